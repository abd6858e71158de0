#include "core/crystal/site_symmetry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/crystal/cell_metric.hpp"
#include "core/base/io/io_units.hpp"
#include "core/crystal/site_constraints.hpp"
#include "core/crystal/site_symmetry_symbol.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "tests/core/crystal/site_symmetry_test_support.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

using Matrix = std::array<int, 9>;

// Sets up the group of symbol (the installation's data base) in the cell.
void SetUpGroup(const std::string& symbol, const std::array<float, 6>& cell) {
  ASSERT_EQ(test::SetUpGroupInCell(symbol, cell, std::string(KET_FILES_DIR) + "/Ket.spg"), 0) << symbol;
  ASSERT_EQ(CellMetric.MetricState, kMetricCurrent);
}

struct Analysis {
  int result = 0;
  SiteAtomRecord output;
  SiteConstraintRecord codes;
};

Analysis Analyse(float x, float y, float z, int level = 3) {
  SiteAtomRecord input;
  input = {x, y, z, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 1.0f};
  Analysis a;
  int header = 0;
  a.result = AnalyseSiteSymmetry(SiteOperatorList, input, a.output, a.codes, "C1  ", 1, header, level);
  return a;
}

std::vector<int> Codes(const SiteConstraintRecord& c) {
  std::vector<int> v;
  for (int n = 1; n <= 9; ++n) v.push_back(c(n));
  return v;
}

// Rank of a matrix of doubles given by rows.
int Rank(std::vector<std::vector<double>> rows) {
  int rank = 0;
  const std::size_t cols = rows.empty() ? 0 : rows[0].size();
  for (std::size_t c = 0; c < cols && rank < static_cast<int>(rows.size()); ++c) {
    std::size_t pivot = static_cast<std::size_t>(rank);
    for (std::size_t r = pivot; r < rows.size(); ++r)
      if (std::fabs(rows[r][c]) > std::fabs(rows[pivot][c])) pivot = r;
    if (std::fabs(rows[pivot][c]) < 1e-6) continue;
    std::swap(rows[pivot], rows[static_cast<std::size_t>(rank)]);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (r == static_cast<std::size_t>(rank)) continue;
      const double f = rows[r][c] / rows[static_cast<std::size_t>(rank)][c];
      for (std::size_t k = 0; k < cols; ++k) rows[r][k] -= f * rows[static_cast<std::size_t>(rank)][k];
    }
    ++rank;
  }
  return rank;
}

// Columns of the map from the free parameters to the parameters first..first+count-1 that the
// codes describe (free parameter j is column j; code n is parameter n's own column).
std::vector<std::vector<double>> ParameterMap(const SiteConstraintRecord& codes, int first, int count) {
  std::vector<std::vector<double>> rows(static_cast<std::size_t>(count), std::vector<double>(static_cast<std::size_t>(count), 0.0));
  for (int r = 0; r < count; ++r) {
    const int c = codes(first + r);
    int column = 0;
    double factor = 1.0;
    if (c < 0) {
      column = -c;
      factor = -1.0;
    } else if (c > 20) {
      column = c - 20;
      factor = 2.0;
    } else if (c > 10) {
      column = c - 10;
      factor = 0.5;
    } else {
      column = c;
    }
    if (column != 0) rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(column - first)] = factor;
  }
  return rows;
}

// Columns of a (rows given) as vectors.
std::vector<std::vector<double>> Columns(const std::vector<std::vector<double>>& rows) {
  std::vector<std::vector<double>> cols(rows[0].size(), std::vector<double>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[0].size(); ++c) cols[c][r] = rows[r][c];
  return cols;
}

// The column spaces of the two sets of vectors agree.
void ExpectSameSpan(const std::vector<std::vector<double>>& ours, const std::vector<std::vector<double>>& theirs,
                    const char* what) {
  std::vector<std::vector<double>> both = ours;
  both.insert(both.end(), theirs.begin(), theirs.end());
  const int r1 = Rank(ours);
  const int r2 = Rank(theirs);
  EXPECT_EQ(r1, r2) << what;
  EXPECT_EQ(Rank(both), r1) << what;
}

struct ReferenceCase {
  std::string symbol;
  std::array<float, 6> cell{};
  std::array<float, 3> position{};
  int order = 0;
  std::array<double, 3> exact{};
  std::array<double, 9> projector{};
  std::vector<std::array<double, 6>> adp;  // u11 u22 u33 u12 u13 u23 per free parameter
  std::vector<std::pair<Matrix, int>> operators;
};

std::vector<ReferenceCase> LoadReference() {
  std::ifstream in(std::string(KET_TEST_DATA) + "/site_symmetry_reference.txt");
  std::vector<ReferenceCase> cases;
  std::string line;
  ReferenceCase c;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string key;
    s >> key;
    if (key == "case") {
      c = ReferenceCase();
      std::getline(s >> std::ws, c.symbol);
    } else if (key == "cell") {
      for (float& v : c.cell) s >> v;
    } else if (key == "position") {
      for (float& v : c.position) s >> v;
    } else if (key == "order") {
      s >> c.order;
    } else if (key == "exact") {
      for (double& v : c.exact) s >> v;
    } else if (key == "projector") {
      for (double& v : c.projector) s >> v;
    } else if (key == "adp") {
      std::array<double, 6> v{};
      for (double& x : v) s >> x;
      c.adp.push_back(v);
    } else if (key == "operator") {
      Matrix m{};
      int type = 0;
      for (int& v : m) s >> v;
      s >> type;
      c.operators.emplace_back(m, type);
    } else if (key == "end") {
      cases.push_back(c);
    }
  }
  return cases;
}

// The oriented site symbols of the reference cases, in file order; blank where the case is not
// checked for its symbol.
const std::vector<std::string> kExpectedSymbols{
    "-1",    "-1",   "1",    "-1",    ".2.",  ".m.",  "-1",   ".2/m.", "m2m",  "mm2",  "4/mmm", "4mm",  "m.2m",
    "",      "2mm.", "..2",  "..m",   "-4m2", "-6m2", "mm2",  ".2/m.", ".m.",  "",     "-6m2",  "3m",   ".2/m",
    ".m",    "",     "",     ".3.",   "4/mm.m", "",   "m-3m", "-43m",  "4m.m", ".3m",  "-43m",  "-4..",
};

class SiteSymmetryTest : public ::testing::Test {};

TEST_F(SiteSymmetryTest, SpecialPositionsAgreeWithTheReference) {
  const std::vector<ReferenceCase> cases = LoadReference();
  ASSERT_EQ(cases.size(), kExpectedSymbols.size());
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const ReferenceCase& c = cases[n];
    SCOPED_TRACE(c.symbol + " at " + std::to_string(c.position[0]) + " " + std::to_string(c.position[1]) + " " +
                 std::to_string(c.position[2]));
    SetUpGroup(c.symbol, c.cell);
    const Analysis a = Analyse(c.position[0], c.position[1], c.position[2]);
    EXPECT_EQ(a.codes(10), c.order);
    EXPECT_EQ(a.result, c.order > 1 ? -1 : 1);
    EXPECT_FLOAT_EQ(a.output(11), 1.0f / static_cast<float>(c.order));
    for (int i = 1; i <= 3; ++i) {
      const double d = a.output(i) - c.exact[static_cast<std::size_t>(i - 1)];
      EXPECT_NEAR(d - std::round(d), 0.0, 2e-5) << "coordinate " << i;
    }
    EXPECT_EQ(a.output(4), 4.0f);

    // Site operators: the identity and s R(k) of each entry, as a set of rotations with their
    // signed orders.
    std::vector<std::pair<Matrix, int>> ours{{{1, 0, 0, 0, 1, 0, 0, 0, 1}, 1}};
    for (int j = 1; j < c.order; ++j) {
      const int e = SiteOperatorList.SiteOperators(j);
      Matrix m{};
      for (int i = 0; i < 9; ++i) m[static_cast<std::size_t>(i)] = (e < 0 ? -1 : 1) * SymmetryData.Rotation(std::abs(e), i / 3 + 1, i % 3 + 1);
      ours.emplace_back(m, SiteOperatorList.SiteOperatorTypes(j));
      const int p = SiteOperatorList.SitePointOperations(j);
      ASSERT_GE(p, 1);
      for (int i = 0; i < 9; ++i)
        EXPECT_EQ(PointOperationTable()(p).Matrix(i / 3 + 1, i % 3 + 1), m[static_cast<std::size_t>(i)]);
    }
    std::vector<std::pair<Matrix, int>> theirs = c.operators;
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    EXPECT_EQ(ours, theirs);

    if (c.order > 1) {
      // Free coordinates: the codes span the range of the reference's projector.
      const auto q = ParameterMap(a.codes, 1, 3);
      std::vector<std::vector<double>> projector(3, std::vector<double>(3));
      for (int i = 0; i < 9; ++i) projector[static_cast<std::size_t>(i / 3)][static_cast<std::size_t>(i % 3)] = c.projector[static_cast<std::size_t>(i)];
      ExpectSameSpan(Columns(q), Columns(projector), "coordinates");
      // Free displacement parameters, reordered from u11 u22 u33 u12 u13 u23.
      const auto u = ParameterMap(a.codes, 4, 6);
      std::vector<std::vector<double>> reference;
      for (const auto& v : c.adp) reference.push_back({v[0], v[1], v[2], v[5], v[4], v[3]});
      ExpectSameSpan(Columns(u), reference, "displacements");
    }

    if (!kExpectedSymbols[n].empty()) {
      int code = 0;
      std::string expected = kExpectedSymbols[n];
      expected.resize(kSiteSymbolLength, ' ');
      EXPECT_EQ(SiteSymmetrySymbol(a.codes, 1, code), expected);
      EXPECT_GT(code, 0);
      EXPECT_EQ(SiteSymmetryLine.substr(64, 6), expected);
    }
  }
}

TEST_F(SiteSymmetryTest, InversionCentreOfPMinus1) {
  SetUpGroup("p -1", {10, 10, 10, 90, 90, 90});
  Analysis a = Analyse(0.0f, 0.0f, 0.0f);
  EXPECT_EQ(a.result, -1);
  EXPECT_EQ(a.codes(10), 2);
  EXPECT_EQ(SiteOperatorList.SiteOperatorTypes(1), -1);
  EXPECT_EQ(SiteOperatorList.SitePointOperations(1), 33);
  EXPECT_EQ(SiteOperatorList.SiteOperators(1), -1);
  EXPECT_FLOAT_EQ(a.output(11), 0.5f);
  EXPECT_EQ(Codes(a.codes), (std::vector<int>{0, 0, 0, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(SiteSymmetryLine.substr(19, kRestrictionsTextLength), "  0   0   0  11  22   33   23   13   12   ");

  a = Analyse(0.1f, 0.2f, 0.3f);
  EXPECT_EQ(a.result, 1);
  EXPECT_EQ(a.codes(10), 1);
  EXPECT_EQ(SiteOperatorList.SiteOperators(1), 1);
  EXPECT_EQ(SiteOperatorList.SitePointOperations(1), 1);
  EXPECT_FLOAT_EQ(a.output(11), 1.0f);
  EXPECT_EQ(Codes(a.codes), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

  // 0.25 A from the centre: the image is 0.5 A away, within the tolerance; the mean is the centre.
  a = Analyse(0.025f, 0.0f, 0.0f);
  EXPECT_EQ(a.codes(10), 2);
  EXPECT_NEAR(a.output(1), 0.0f, 1e-6);

  // With a tolerance of 0.01 A only nearly exact special positions count.
  SpecialPositionTolerance = 0.01f;
  a = Analyse(0.025f, 0.0f, 0.0f);
  EXPECT_EQ(a.codes(10), 1);
  a = Analyse(0.0002f, 0.0f, 0.0f);
  EXPECT_EQ(a.codes(10), 2);
}

TEST_F(SiteSymmetryTest, ImageAcrossTheCellFaceGivesTheFaceCoordinate) {
  SetUpGroup("p 1 2 1", {10, 10, 10, 90, 90, 90});
  const Analysis a = Analyse(0.999f, 0.3f, 0.0f);
  EXPECT_EQ(a.codes(10), 2);
  EXPECT_NEAR(a.output(1), 1.0f, 1e-6);
  EXPECT_NEAR(a.output(2), 0.3f, 1e-6);
}

TEST_F(SiteSymmetryTest, OriginOfP4mmmHasOrder16) {
  SetUpGroup("p 4/m m m", {10, 10, 12, 90, 90, 90});
  const Analysis a = Analyse(0.0f, 0.0f, 0.0f, 1);
  EXPECT_EQ(a.codes(10), 16);
  EXPECT_FLOAT_EQ(a.output(11), 1.0f / 16.0f);
  // Level 1 leaves the constraint codes free.
  EXPECT_EQ(Codes(a.codes), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(SiteSymmetryTest, WithoutAGroupEveryPositionIsGeneral) {
  SymmetryData = SYMMETRY_DATA_TYPE();
  const Analysis a = Analyse(0.0f, 0.0f, 0.0f);
  EXPECT_EQ(a.result, 1);
  EXPECT_EQ(a.codes(10), 1);
  EXPECT_EQ(SiteOperatorList.SiteOperators(1), 1);
}

// Constraint codes and texts of site symmetries, each realised by a group and a position.
TEST_F(SiteSymmetryTest, ConstraintCodesOfSiteSymmetries) {
  struct Case {
    const char* symbol;
    std::array<float, 6> cell;
    std::array<float, 3> position;
    int order;
    std::vector<int> codes;
    const char* text;  // nullptr: not checked
  };
  const std::array<float, 6> mono{8, 9, 10, 90, 90, 90};
  const std::array<float, 6> tetra{10, 10, 12, 90, 90, 90};
  const std::array<float, 6> hex{10, 10, 12, 90, 90, 120};
  const std::array<float, 6> cubic{9, 9, 9, 90, 90, 90};
  const std::vector<Case> cases{
      {"p 1 1 m", mono, {0.1f, 0.2f, 0.0f}, 2, {1, 2, 0, 4, 5, 6, 0, 0, 9}, nullptr},
      {"p 1 2 1", mono, {0.0f, 0.2f, 0.0f}, 2, {0, 2, 0, 4, 5, 6, 0, 8, 0}, nullptr},
      {"p 4", tetra, {0.0f, 0.0f, 0.3f}, 4, {0, 0, 3, 4, 4, 6, 0, 0, 0}, nullptr},
      {"p 3", hex, {0.0f, 0.0f, 0.3f}, 3, {0, 0, 3, 4, 4, 6, 0, 0, 14}, nullptr},
      {"p 3 2 1", hex, {0.3f, 0.0f, 0.0f}, 2, {1, 0, 0, 4, 5, 6, 27, 7, 15},
       "  x   0   0  11  22   33  23*2  23  22/2  "},
      {"p 3 2 1", hex, {0.0f, 0.3f, 0.0f}, 2, {0, 2, 0, 4, 5, 6, 7, 27, 14}, nullptr},
      {"p 4 2 2", tetra, {0.3f, 0.3f, 0.0f}, 2, {1, 1, 0, 4, 4, 6, 7, -7, 9},
       "  x   x   0  11  11   33   23  -23   12   "},
      {"p 4 2 2", tetra, {0.3f, 0.7f, 0.0f}, 2, {1, -1, 0, 4, 4, 6, 7, 7, 9}, nullptr},
      {"p 2 3", cubic, {0.2f, 0.2f, 0.2f}, 3, {1, 1, 1, 4, 4, 4, 7, 7, 7}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.symbol) + " at " + std::to_string(c.position[0]) + " " +
                 std::to_string(c.position[1]));
    SetUpGroup(c.symbol, c.cell);
    SiteSymmetryLine.assign(kSiteSymmetryLineLength, ' ');
    const Analysis a = Analyse(c.position[0], c.position[1], c.position[2]);
    EXPECT_EQ(a.codes(10), c.order);
    EXPECT_EQ(Codes(a.codes), c.codes);
    if (c.text != nullptr) {
      EXPECT_EQ(SiteSymmetryLine.substr(19, kRestrictionsTextLength), c.text);
    }
  }
}

// An operator list longer than the list holds (a tolerance larger than the cell) is cut at the
// list's capacity with a report; K still counts every image.
TEST_F(SiteSymmetryTest, OperatorsBeyondTheListCapacityAreCountedAndReported) {
  SetUpGroup("f m -3 m", {3, 3, 3, 90, 90, 90});
  SpecialPositionTolerance = 10.0f;
  test::ListingCapture listing;
  ASSERT_TRUE(listing.opened());
  const int saved = OutputUnit;
  OutputUnit = 6;
  const Analysis a = Analyse(0.1f, 0.2f, 0.3f);
  OutputUnit = saved;
  EXPECT_EQ(a.codes(10), 192);
  EXPECT_FLOAT_EQ(a.output(11), 1.0f / 192.0f);
  EXPECT_NE(listing.Text().find(" Site symmetry:  191 operators map the position onto itself; the first  48 are listed"),
            std::string::npos)
      << listing.Text();
}

// A rotation outside the 64 point operations (a setting the table does not cover) is left
// unclassified and reported; the analysis goes on.
TEST_F(SiteSymmetryTest, RotationOutsideThePointOperationsIsUnclassified) {
  SetUpGroup("p 1 2 1", {10, 10, 10, 90, 90, 90});
  // Operator 2 becomes -x+y, y, -z... written on other axes: the 2-fold y-x, y, -z has no entry.
  SymmetryData.Rotation(2, 1, 1) = -1;
  SymmetryData.Rotation(2, 1, 2) = 1;
  SymmetryData.Rotation(2, 1, 3) = 1;
  test::ListingCapture listing;
  const int saved = OutputUnit;
  OutputUnit = 6;
  const Analysis a = Analyse(0.0f, 0.0f, 0.0f);
  OutputUnit = saved;
  EXPECT_EQ(a.codes(10), 2);
  EXPECT_EQ(SiteOperatorList.SiteOperatorTypes(1), 0);
  EXPECT_EQ(SiteOperatorList.SitePointOperations(1), 0);
  EXPECT_EQ(listing.Text(),
            " Site symmetry: operator rotation not among the point operations, left unclassified:\n"
            "  -1   1   1\n   0   1   0\n   0   0  -1\n    131863\n");
}

TEST(PointOperationTable, IdentityInversionAndMirror) {
  EXPECT_EQ(PointOperationTable()(1).Code, 273);
  EXPECT_EQ(PointOperationTable()(1).Type, 1);
  EXPECT_EQ(PointOperationTable()(33).Type, -1);
  EXPECT_EQ(PointOperationTable()(33).Matrix(2, 2), -1);
  // Entry 42: x, y, -z, a mirror.
  EXPECT_EQ(PointOperationTable()(42).Type, -2);
  EXPECT_EQ(PointOperationTable()(42).Matrix(3, 3), -1);
  EXPECT_EQ(PointOperationTable()(42).Matrix(1, 1), 1);
  // Every code is distinct, so that a look-up finds its own entry.
  for (int n = 1; n <= kPointOperationCount; ++n) EXPECT_EQ(FindPointOperation(PointOperationTable()(n).Code), n);
}

}  // namespace
}  // namespace ket
