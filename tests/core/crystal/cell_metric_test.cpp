#include "core/crystal/cell_metric.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/blocks/loaded_data.hpp"
#include "core/crystal/permissible_origins.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/output/display_cell.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {
namespace {

// One cell of the reference file (tests/data/cell_metric_reference.txt, written with gemmi by
// make_cell_metric_reference.py next to it) with the quantities gemmi derives for it and the orbit
// of a general point under its space group.
struct ReferenceCase {
  std::string name;
  std::string symbol;  // lower case, one blank between the parts
  std::array<double, 6> cell{};
  double volume = 0;
  std::vector<double> reciprocal, G, Gstar, frac, orth, orthcz, recipbasis;
  int lattice = 0, centro = 0, family = 0;
  std::vector<std::array<int, 9>> rotations;
  std::vector<std::array<float, 3>> translations;
  std::array<float, 3> point{};
  std::vector<std::array<double, 3>> orbit;
};

std::vector<double> Numbers(std::istringstream& in) {
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

std::vector<ReferenceCase> LoadReference() {
  std::ifstream file(std::string(KET_TEST_DATA) + "/cell_metric_reference.txt");
  std::vector<ReferenceCase> cases;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string key;
    in >> key;
    if (key == "cell") {
      cases.emplace_back();
      in >> cases.back().name;
      const std::vector<double> v = Numbers(in);
      std::copy(v.begin(), v.end(), cases.back().cell.begin());
      continue;
    }
    ReferenceCase& c = cases.back();
    if (key == "volume") c.volume = Numbers(in).at(0);
    else if (key == "reciprocal") c.reciprocal = Numbers(in);
    else if (key == "G") c.G = Numbers(in);
    else if (key == "Gstar") c.Gstar = Numbers(in);
    else if (key == "frac") c.frac = Numbers(in);
    else if (key == "orth") c.orth = Numbers(in);
    else if (key == "orthcz") c.orthcz = Numbers(in);
    else if (key == "recipbasis") c.recipbasis = Numbers(in);
    else if (key == "group") {
      int count;
      in >> c.symbol >> c.lattice >> c.centro >> c.family >> count;
      for (char& ch : c.symbol) ch = ch == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    } else if (key == "op") {
      const std::vector<double> v = Numbers(in);
      std::array<int, 9> r{};
      for (int i = 0; i < 9; ++i) r[i] = static_cast<int>(v.at(i));
      c.rotations.push_back(r);
      c.translations.push_back({static_cast<float>(v.at(9)), static_cast<float>(v.at(10)), static_cast<float>(v.at(11))});
    } else if (key == "orbit") {
      const std::vector<double> v = Numbers(in);
      c.point = {static_cast<float>(v.at(1)), static_cast<float>(v.at(2)), static_cast<float>(v.at(3))};
    } else if (key == "image") {
      const std::vector<double> v = Numbers(in);
      c.orbit.push_back({v.at(0), v.at(1), v.at(2)});
    }
  }
  return cases;
}

CellRecord RecordOf(const std::array<double, 6>& cell) {
  CellRecord r;
  for (int i = 1; i <= 6; ++i) r(i) = static_cast<float>(cell[i - 1]);
  for (int i = 7; i <= 13; ++i) r(i) = 0.001f * static_cast<float>(i);
  return r;
}

// Agreement to 1e-5 of the largest reference value of the quantity (of 1 for cosines).
template <class A>
void ExpectMatches(const A& got, const std::vector<double>& ref, const std::string& what, double scale = 0) {
  for (double x : ref) scale = std::max(scale, std::fabs(x));
  ASSERT_EQ(static_cast<long>(ref.size()), got.size()) << what;
  for (std::size_t k = 0; k < ref.size(); ++k) EXPECT_NEAR(got.flat(k), ref[k], 1e-5 * scale) << what << " element " << k;
}

// The current group from a reference case: basic operators, and the expanded list as the set-up
// lays it out (inverted copies, then one block per further centring vector).
void LoadGroup(const ReferenceCase& c) {
  SymmetryData = SYMMETRY_DATA_TYPE();
  SYMMETRY_DATA_TYPE& s = SymmetryData;
  s.LatticeType = c.lattice;
  s.Centrosymmetric = c.centro;
  s.FamilyCode = c.family;
  s.OperatorCount = static_cast<int>(c.rotations.size());
  const int n = s.OperatorCount;
  for (int k = 1; k <= n; ++k) {
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) s.Rotation(k, i, j) = c.rotations[k - 1][(i - 1) + 3 * (j - 1)];
    for (int i = 1; i <= 3; ++i) s.Translation(k, i) = c.translations[k - 1][i - 1];
  }
  int m = n;
  if (c.centro == 1) {
    for (int k = 1; k <= n; ++k) {
      for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i) s.Rotation(n + k, i, j) = -s.Rotation(k, i, j);
      for (int i = 1; i <= 3; ++i) s.Translation(n + k, i) = -s.Translation(k, i);
    }
    m = 2 * n;
  }
  const int points[8] = {0, 1, 2, 2, 2, 2, 4, 3};
  const int block = m;
  for (int v = 2; v <= points[c.lattice]; ++v) {
    for (int k = 1; k <= block; ++k) {
      const int e = ++m;
      for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i) s.Rotation(e, i, j) = s.Rotation(k, i, j);
      for (int i = 1; i <= 3; ++i) s.Translation(e, i) = s.Translation(k, i) + s.CentringTable(c.lattice, i, v);
    }
  }
  s.FullOperatorCount = m;
}

// Group, cell and metric of a reference case, as a crystal-data set-up leaves them.
void SetUpCrystal(const ReferenceCase& c) {
  LoadGroup(c);
  SetCellFromRecord(RecordOf(c.cell));
  CellMetric.MetricState = kMetricStale;
  SetCellMetric();
}

std::array<double, 3> Reduced(const FixedArray<float, 3>& x) {
  std::array<double, 3> r{};
  for (int i = 0; i < 3; ++i) {
    r[i] = x(i + 1) - std::floor(x(i + 1));
    if (r[i] > 1.0 - 2e-5) r[i] = 0.0;
  }
  return r;
}

// Every image is in the reference orbit, and the images cover it.
void ExpectSameOrbit(const std::vector<std::array<double, 3>>& images, const ReferenceCase& c) {
  EXPECT_EQ(images.size(), c.orbit.size()) << c.name;
  std::vector<bool> seen(c.orbit.size(), false);
  for (const auto& image : images) {
    bool found = false;
    for (std::size_t r = 0; r < c.orbit.size(); ++r) {
      bool same = true;
      for (int i = 0; i < 3; ++i) {
        double d = std::fabs(image[i] - c.orbit[r][i]);
        same = same && std::min(d, 1.0 - d) < 2e-5;
      }
      if (same) found = seen[r] = true;
    }
    EXPECT_TRUE(found) << c.name << " image " << image[0] << " " << image[1] << " " << image[2];
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(c.orbit.size())) << c.name;
}

// Images under the basic operators with sign and centring vector, as the callers enumerate them.
std::vector<std::array<double, 3>> ImagesByBasicOperators(const FixedArray<float, 3>& x) {
  std::vector<std::array<double, 3>> images;
  FixedArray<float, 3> out;
  for (int n = 1; n <= SymmetryData.LatticePointCount; ++n)
    for (float s : {1.0f, -1.0f}) {
      if (s < 0 && SymmetryData.Centrosymmetric == 0) continue;
      for (int k = 1; k <= SymmetryData.OperatorCount; ++k) {
        ApplySymOp(x, k, s, out, n);
        images.push_back(Reduced(out));
      }
    }
  return images;
}

class CellMetricTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CellMetric = CELL_METRIC_TYPE();
    SymmetryData = SYMMETRY_DATA_TYPE();
    cases_ = LoadReference();
    ASSERT_EQ(cases_.size(), 6u);
  }
  std::vector<ReferenceCase> cases_;
};

TEST_F(CellMetricTest, DerivedQuantitiesAgreeWithTheReference) {
  for (const ReferenceCase& c : cases_) {
    SCOPED_TRACE(c.name);
    const CellRecord record = RecordOf(c.cell);
    LoadedDataStatus(data_flag::kCell) = 0;
    SetCellFromRecord(record);
    EXPECT_EQ(LoadedDataStatus(data_flag::kCell), 1);
    EXPECT_TRUE(WorkingCell == record);
    const CELL_METRIC_TYPE& m = CellMetric;
    EXPECT_NEAR(m.Volume, c.volume, 1e-5 * c.volume);
    ExpectMatches(m.ReciprocalEdges, {c.reciprocal.begin(), c.reciprocal.begin() + 3}, "a* b* c*");
    ExpectMatches(m.ReciprocalCosines, {c.reciprocal.begin() + 3, c.reciprocal.end()}, "reciprocal cosines", 1.0);
    for (int i = 1; i <= 3; ++i)
      EXPECT_NEAR(std::cos(m.ReciprocalAngles(i)), c.reciprocal[2 + i], 1e-5) << "reciprocal angle " << i;
    ExpectMatches(m.DirectMetric, c.G, "G");
    ExpectMatches(m.ReciprocalMetric, c.Gstar, "G*");
    ExpectMatches(FracMatrix, c.frac, "fractionalisation, a along X");
    ExpectMatches(OrthoMatrix, c.orth, "orthogonalisation, a along X");
    ExpectMatches(m.OrthogonalisationCz, c.orthcz, "orthogonalisation, c along Z");
    ExpectMatches(m.ReciprocalBasis, c.recipbasis, "reciprocal basis");

    // The forms other readers take, from the same G and G*.
    const FixedArray<float, 3, 3>& g = m.DirectMetric;
    const FixedArray<float, 3, 3>& gs = m.ReciprocalMetric;
    EXPECT_TRUE(m.FourThirdsMetric == (FixedArray<float, 6>{4.0f / 3.0f * g(1, 1), 4.0f / 3.0f * g(2, 1), 4.0f / 3.0f * g(3, 1),
                                                             4.0f / 3.0f * g(2, 2), 4.0f / 3.0f * g(3, 2), 4.0f / 3.0f * g(3, 3)}));
    EXPECT_TRUE(m.ResolutionCoefficients == (FixedArray<float, 6>{gs(1, 1) / 4, gs(2, 2) / 4, gs(3, 3) / 4, gs(1, 2) / 2,
                                                                   gs(1, 3) / 2, gs(2, 3) / 2}));
    EXPECT_TRUE(m.ResolutionCoefficientsByColumn == (FixedArray<float, 6>{gs(1, 1) / 4, gs(2, 1) / 2, gs(3, 1) / 2,
                                                                           gs(2, 2) / 4, gs(3, 2) / 2, gs(3, 3) / 4}));
    const double two_pi_sq = 2 * M_PI * M_PI;
    const std::vector<double>& r = c.reciprocal;
    ExpectMatches(m.UToBeta, {two_pi_sq * r[0] * r[0], two_pi_sq * r[1] * r[1], two_pi_sq * r[2] * r[2],
                              2 * two_pi_sq * r[0] * r[1], 2 * two_pi_sq * r[0] * r[2], 2 * two_pi_sq * r[1] * r[2]},
                  "U to beta");
    for (int i = 1; i <= 6; ++i) EXPECT_FLOAT_EQ(m.BetaToU(i) * m.UToBeta(i), 1.0f);
    EXPECT_NEAR(m.BetaToU(7), 1.0 / (8 * M_PI * M_PI), 1e-9);
  }
}

TEST_F(CellMetricTest, OrthogonalCellAndMonoclinicMetricTermsAreExact) {
  SetCellFromRecord(RecordOf({10.0, 12.0, 14.0, 90.0, 90.0, 90.0}));
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      if (i != j) {
        EXPECT_NEAR(CellMetric.DirectMetric(i, j), 0.0f, 1e-5f * 196.0f);
      }
      EXPECT_NEAR(CellMetric.OrthogonalisationCz(i, j), OrthoMatrix(i, j), 1e-5f);
    }
  SetCellFromRecord(RecordOf({7.0, 8.0, 9.0, 90.0, 100.0, 90.0}));
  EXPECT_EQ(CellMetric.DirectMetric(1, 1), 49.0f);
  EXPECT_NEAR(CellMetric.DirectMetric(1, 3), 63.0 * std::cos(100.0 * M_PI / 180.0), 1e-5);
}

TEST_F(CellMetricTest, OperatorsGiveTheReferenceOrbit) {
  for (const ReferenceCase& c : cases_) {
    SCOPED_TRACE(c.name);
    SetUpCrystal(c);
    const FixedArray<float, 3> x{c.point[0], c.point[1], c.point[2]};

    ExpectSameOrbit(ImagesByBasicOperators(x), c);

    // The expanded list: a general position has no repeats.
    std::vector<std::array<double, 3>> images;
    FixedArray<float, 3> out;
    for (int k = 1; k <= SymmetryData.FullOperatorCount; ++k) {
      int flag = 0;
      ApplySymOpToPoint(k, x, out, flag);
      EXPECT_EQ(flag, 0) << "operator " << k;
      images.push_back(Reduced(out));
    }
    ExpectSameOrbit(images, c);
  }
}

// The same orbits from the operators that the symbol set-up builds.
TEST_F(CellMetricTest, GroupsSetUpFromTheirSymbolsGiveTheReferenceOrbit) {
  const std::string saved_path = SpgFilePath;
  SpgFilePath = std::string(KET_FILES_DIR) + "/Ket.spg";
  for (const ReferenceCase& c : cases_) {
    SCOPED_TRACE(c.symbol);
    SetCellFromRecord(RecordOf(c.cell));
    SymmetryData = SYMMETRY_DATA_TYPE();
    SymmetryData.SpaceGroupSymbol = c.symbol;
    SymmetryData.SpaceGroupSymbol.resize(16, ' ');
    int status = 0;
    SetupSpaceGroup(status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(CellMetric.MetricState, kMetricCurrent);
    const FixedArray<float, 3> x{c.point[0], c.point[1], c.point[2]};
    ExpectSameOrbit(ImagesByBasicOperators(x), c);
    EXPECT_EQ(AllowedOrigins.AllowedOriginsComputed, 1);
  }
  SpgFilePath = saved_path;
}

TEST_F(CellMetricTest, MetricSetUpGivesPolarAxesAndLatticePoints) {
  struct Expected {
    const char* name;
    int polar;
    int points;
  };
  const Expected expected[] = {{"sucrose", 10, 1}, {"cuoac", 0, 2}, {"cssncl3", 0, 1},
                               {"phos", 1, 1},     {"rnase", 0, 1}, {"triclinic", 0, 1}};
  for (const ReferenceCase& c : cases_) {
    SCOPED_TRACE(c.name);
    SetUpCrystal(c);
    const Expected& e = *std::find_if(std::begin(expected), std::end(expected), [&](const Expected& x) { return c.name == x.name; });
    EXPECT_EQ(SymmetryData.PolarCode, e.polar);
    EXPECT_EQ(SymmetryData.LatticePointCount, e.points);
    EXPECT_EQ(CellMetric.MetricState, kMetricCurrent);
    const FixedArray<float, 3, 3>& g = CellMetric.DirectMetric;
    ExpectMatches(CellMetric.DistanceCoefficients,
                  {g(1, 1), g(2, 2), g(3, 3), 2 * g(1, 2), 2 * g(1, 3), 2 * g(2, 3)}, "distance coefficients");
  }

  // P 1: every axis polar. A second call without a stale state does nothing.
  SymmetryData = SYMMETRY_DATA_TYPE();
  SymmetryData.LatticeType = 1;
  SymmetryData.FamilyCode = 1;
  SymmetryData.OperatorCount = 1;
  for (int i = 1; i <= 3; ++i) SymmetryData.Rotation(1, i, i) = 1;
  CellMetric.MetricState = kMetricStale;
  SetCellMetric();
  EXPECT_EQ(SymmetryData.PolarCode, 111);
  const FixedArray<float, 6> before = CellMetric.DistanceCoefficients;
  WorkingCell(1) = 99.0f;
  SetCellMetric();
  EXPECT_TRUE(CellMetric.DistanceCoefficients == before);
}

TEST_F(CellMetricTest, ShortestLatticeDistance) {
  SymmetryData.LatticeType = 1;
  SymmetryData.OperatorCount = 1;
  const ReferenceCase& triclinic = cases_.back();
  SetCellFromRecord(RecordOf(triclinic.cell));
  CellMetric.MetricState = kMetricStale;
  SetCellMetric();
  struct Case {
    FixedArray<float, 3> p1, p2;
    float distance;
    FixedArray<float, 3> vector;
  };
  // Distances from a search over all translations within two cells (gemmi cell).
  const Case cases[] = {
      {{0.1f, 0.2f, 0.3f}, {0.9f, 0.8f, 0.75f}, 1.9478442f, {-0.2f, -0.4f, -0.55f}},
      {{0.05f, 0.95f, 0.5f}, {0.95f, 0.05f, 0.02f}, 1.7454911f, {-0.1f, 0.1f, -0.48f}},
      {{0.3f, 0.3f, 0.3f}, {2.3f, -0.7f, 1.3f}, 0.0f, {0.0f, 0.0f, 0.0f}},
      {{0.4f, 0.4f, 0.4f}, {0.4f, 0.4f, 0.4f}, 0.0f, {0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    float distance = -1.0f;
    FixedArray<float, 3> vector;
    ShortestLatticeDistance(c.p1, c.p2, distance, vector);
    EXPECT_NEAR(distance, c.distance, 1e-5f);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(vector(i), c.vector(i), 1e-5f);
  }

  // Half a cell along an orthogonal axis: +0.5 and -0.5 each keep their sign (the tie loses).
  SetCellFromRecord(RecordOf({10.0, 10.0, 10.0, 90.0, 90.0, 90.0}));
  CellMetric.MetricState = kMetricStale;
  SetCellMetric();
  for (float half : {0.5f, -0.5f}) {
    float distance = 0.0f;
    FixedArray<float, 3> vector;
    ShortestLatticeDistance({0.0f, 0.0f, 0.0f}, {half, 0.0f, 0.0f}, distance, vector);
    EXPECT_FLOAT_EQ(distance, 5.0f);
    EXPECT_EQ(vector(1), half);
  }
}

TEST_F(CellMetricTest, InvertedOperatorTakesTheComplementOfItsTranslation) {
  SymmetryData.LatticeType = 1;
  SymmetryData.OperatorCount = 1;
  for (int i = 1; i <= 3; ++i) SymmetryData.Rotation(1, i, i) = 1;
  SymmetryData.Translation(1, 1) = 0.25f;
  SymmetryData.Translation(1, 3) = 0.005f;
  FixedArray<float, 3> out;
  ApplySymOp({0.1f, 0.2f, 0.3f}, 1, -1.0f, out, 1);
  EXPECT_FLOAT_EQ(out(1), 0.75f - 0.1f);
  EXPECT_FLOAT_EQ(out(2), -0.2f);
  EXPECT_FLOAT_EQ(out(3), 0.005f - 0.3f);
}

TEST_F(CellMetricTest, RepeatedImagesAreFlaggedWithoutLatticeReduction) {
  // P 1 2 1: x,y,z and -x,y,-z.
  SymmetryData.LatticeType = 1;
  SymmetryData.OperatorCount = 2;
  SymmetryData.FullOperatorCount = 2;
  for (int i = 1; i <= 3; ++i) SymmetryData.Rotation(1, i, i) = 1;
  SymmetryData.Rotation(2, 1, 1) = -1;
  SymmetryData.Rotation(2, 2, 2) = 1;
  SymmetryData.Rotation(2, 3, 3) = -1;
  FixedArray<float, 3> out;
  int flag = 0;
  ApplySymOpToPoint(1, {0.0f, 0.3f, 0.0f}, out, flag);
  EXPECT_EQ(flag, 0);
  ApplySymOpToPoint(2, {0.0f, 0.3f, 0.0f}, out, flag);
  EXPECT_EQ(flag, 1);
  // On the axis only after a lattice translation: not a repeat.
  ApplySymOpToPoint(1, {0.5f, 0.3f, 0.5f}, out, flag);
  ApplySymOpToPoint(2, {0.5f, 0.3f, 0.5f}, out, flag);
  EXPECT_EQ(flag, 0);
  // A flag of -1 computes the image but records nothing, also for the first operator.
  EquivalentPositionList(1, 1) = 7.0f;
  flag = -1;
  ApplySymOpToPoint(1, {0.1f, 0.2f, 0.3f}, out, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_FLOAT_EQ(out(1), 0.1f);
  EXPECT_EQ(EquivalentPositionList(1, 1), 7.0f);
}

struct CellProblemCase {
  std::array<float, 6> cell;
  const char* reason;  // a part of the reason, empty for a cell
};

// A cell needs finite positive edges up to the bound, angles strictly inside (0, 180) and a
// positive volume; a flat cell has none, however the angles get there.
TEST_F(CellMetricTest, CellProblemNamesWhatMakesNoCell) {
  const float nan = std::nanf("");
  const float inf = INFINITY;
  const CellProblemCase cases[] = {
      {{10, 10, 10, 90, 90, 90}, ""},
      {{5, 5, 5, 60, 60, 60}, ""},
      {{10, 10, 10, 119.9f, 119.9f, 119.9f}, ""},
      {{3, 4, 5, 20, 25, 30}, ""},
      {{kMaxCellEdge, 1, 1, 90, 90, 90}, ""},
      {{10, 10, 10, 90, 90, 179.9f}, ""},
      {{0, 10, 10, 90, 90, 90}, "cell edge a = 0.00000 is not positive"},
      {{10, -0.0f, 10, 90, 90, 90}, "cell edge b = -0.00000 is not positive"},
      {{10, 10, -5, 90, 90, 90}, "cell edge c = -5.00000 is not positive"},
      {{10, 1e20f, 10, 90, 90, 90}, "cell edge b = 0.100000E+21 is beyond 10000 Angstrom"},
      {{nan, 10, 10, 90, 90, 90}, "cell parameter a is not a number"},
      {{10, 10, 10, 90, inf, 90}, "cell parameter beta is not a number"},
      {{10, 10, 10, 90, 90, 200}, "cell angle gamma = 200.000 is not between 0 and 180 degrees"},
      {{10, 10, 10, 0, 90, 90}, "cell angle alpha = 0.00000 is not between 0 and 180 degrees"},
      {{10, 10, 10, 90, 180, 90}, "cell angle beta = 180.000"},
      {{10, 10, 10, 120, 120, 120}, "cell angles 120.000 120.000 120.000 make no cell"},
      {{10, 10, 10, 60, 60, 130}, "make no cell"},
      {{10, 10, 10, 100, 110, 170}, "make no cell"},
      {{10, 10, 10, 90, 90, 0.0001f}, "make no cell"},
      {{10, 10, 10, 90, 90, 179.99f}, "make no cell"},
      {{3, 4, 5, 0.5f, 0.3f, 0.4f}, "make no cell"},
  };
  for (const CellProblemCase& c : cases) {
    const std::string problem = CellProblem(c.cell);
    SCOPED_TRACE(problem);
    if (c.reason[0] == '\0') {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.reason), std::string::npos);
    }
  }
  for (const ReferenceCase& c : cases_) {
    const std::array<float, 6> cell = {static_cast<float>(c.cell[0]), static_cast<float>(c.cell[1]),
                                       static_cast<float>(c.cell[2]), static_cast<float>(c.cell[3]),
                                       static_cast<float>(c.cell[4]), static_cast<float>(c.cell[5])};
    EXPECT_EQ(CellProblem(cell), "") << c.name;
  }
}

}  // namespace
}  // namespace ket
