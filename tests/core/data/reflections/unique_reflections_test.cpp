#include "core/data/reflections/unique_reflections.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/crystal/cell_metric.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/base/services/run_values.hpp"
#include "tests/core/data/normalisation/normalisation_test_support.hpp"

namespace ket {
namespace {

struct ClassRow {
  int h, k, l, eps, mult, rh, rk, rl, phase, code;
};
struct GroupRows {
  std::string symbol;
  std::vector<ClassRow> rows;
};

// The reference table written by tests/data/make_norm_reflection_classes.py (gemmi operators,
// cctbx epsilon, multiplicity and centricity).
std::vector<GroupRows> ReferenceClasses() {
  std::ifstream in(std::string(KET_TEST_DATA) + "/norm_reflection_classes.txt");
  std::vector<GroupRows> groups;
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("# ")) {
      groups.push_back({line.substr(2), {}});
      continue;
    }
    std::istringstream s(line);
    ClassRow r{};
    s >> r.h >> r.k >> r.l >> r.eps >> r.mult >> r.rh >> r.rk >> r.rl >> r.phase >> r.code;
    groups.back().rows.push_back(r);
  }
  return groups;
}

class UniqueReflectionsTest : public ::testing::Test {
 protected:
  void SetUp() override { RhoLimit = 1.0e8f; }
  static void Setup(const std::string& symbol, const CellRecord& cell) { test::SetUpGroup(symbol, cell); }
  static CellRecord CellFor(const std::string& symbol) {
    CellRecord c;
    const bool hexagonal = symbol[2] == '3' || symbol[2] == '6' || symbol.starts_with("r") ||
                           symbol.starts_with("p 6") || symbol.starts_with("p -6") || symbol.starts_with("p 31") ||
                           symbol.starts_with("p 32");
    const bool cubic = symbol.find(" 3") != std::string::npos && !hexagonal;
    if (cubic) {
      c = {12.0f, 12.0f, 12.0f, 90.0f, 90.0f, 90.0f};
    } else if (hexagonal) {
      c = {9.0f, 9.0f, 14.0f, 90.0f, 90.0f, 120.0f};
    } else {
      c = {9.0f, 10.0f, 11.0f, 90.0f, 97.0f, 90.0f};
    }
    return c;
  }
};

// Epsilon, multiplicity, representative, the phase it carries and the restriction code of every
// reflection with indices in -2..3 in 32 groups against gemmi and cctbx. The phase that the
// representative takes when the reflection has phase 0 is compared modulo 360 for acentric and 180
// for centric reflections restricted to 0 or 180, and not for absent ones; the restriction
// code of present reflections in groups without a centre (a centrosymmetric group always gives 13).
TEST_F(UniqueReflectionsTest, AgreesWithTheReferenceTableInManyGroups) {
  const auto groups = ReferenceClasses();
  ASSERT_EQ(groups.size(), 32u);
  for (const GroupRows& g : groups) {
    SCOPED_TRACE(g.symbol);
    Setup(g.symbol, CellFor(g.symbol));
    const bool centre = SymmetryData.Centrosymmetric == 1;
    const bool p1 = g.symbol == "p 1";
    int bad = 0;
    for (const ClassRow& r : g.rows) {
      SCOPED_TRACE(::testing::Message() << r.h << " " << r.k << " " << r.l);
      float eps = 0.0f;
      int mult = 0;
      ReflectionEpsilon({r.h, r.k, r.l}, eps, mult);
      EXPECT_EQ(eps, static_cast<float>(r.eps));
      EXPECT_EQ(mult, r.mult);
      int mode = 0, h = r.h, k = r.k, l = r.l, shift = 0, code = 0, sign = 0, unchanged = -1, beyond = -1;
      float rho = 0.0f;
      ReduceToUniqueReflection(mode, h, k, l, shift, code, sign, unchanged, rho, beyond);
      EXPECT_EQ(beyond, 0);
      EXPECT_EQ(h, r.rh);
      EXPECT_EQ(k, r.rk);
      EXPECT_EQ(l, r.rl);
      // Compared with the index as the reduction starts from it (in P1 its Friedel form).
      const bool same = (h == r.h && k == r.k && l == r.l) || (p1 && h == -r.h && k == -r.k && l == -r.l);
      EXPECT_EQ(unchanged, same ? 1 : 0);
      // A centric reflection whose phase cannot be 0 has no operator-independent reference phase.
      if (r.phase >= 0 && (r.code == 1 || r.code == 13)) {
        const int period = r.code == 1 ? 360 : 180;
        const int phase = ((sign * shift) % period + period) % period;
        EXPECT_EQ(phase, r.phase % period);
      }
      if (r.phase >= 0 || centre) {
        EXPECT_EQ(code, centre ? 13 : r.code);
      }
      if (::testing::Test::HasFailure() && ++bad > 5) return;
    }
  }
}

TEST_F(UniqueReflectionsTest, FriedelFormInP1AndTheResolutionLimit) {
  Setup("p 1", CellFor("p 1"));
  struct Case {
    int h, k, l, rh, rk, rl, sign;
  };
  for (const Case& c : {Case{-1, 2, 3, 1, -2, -3, -1}, Case{0, 0, -4, 0, 0, 4, -1}, Case{2, -1, 0, 2, -1, 0, 1}}) {
    int mode = 0, h = c.h, k = c.k, l = c.l, shift = 9, code = 0, sign = 0, unchanged = 0, beyond = 0;
    float rho = 0.0f;
    ReduceToUniqueReflection(mode, h, k, l, shift, code, sign, unchanged, rho, beyond);
    EXPECT_EQ(std::vector<int>({h, k, l}), std::vector<int>({c.rh, c.rk, c.rl}));
    EXPECT_EQ(sign, c.sign);
    EXPECT_EQ(shift, 0);
    EXPECT_EQ(code, 1);
  }
  // Exactly at the limit counts as beyond: indices, shift and code stay as they were.
  int mode = 0, h = 0, k = 0, l = 2, shift = 7, code = 5, sign = 0, unchanged = 3, beyond = 0;
  float rho = 0.0f;
  RhoLimit = ReflectionRho(0, 0, 2);
  ReduceToUniqueReflection(mode, h, k, l, shift, code, sign, unchanged, rho, beyond);
  EXPECT_EQ(beyond, 1);
  EXPECT_EQ(sign, 1);
  EXPECT_EQ(shift, 7);
  EXPECT_EQ(code, 5);
  EXPECT_EQ(unchanged, 3);
  EXPECT_FLOAT_EQ(rho, 4.0f * CellMetric.ResolutionCoefficients(3));
}

// While reading (mode 1) RhoMax follows sin(theta)/lambda and MaxIndex the largest equivalents.
TEST_F(UniqueReflectionsTest, ReadingModeKeepsTheLargestIndicesAndSinThetaOverLambda) {
  Setup("p 1 21 1", CellFor("p 1 21 1"));
  int mode = 1, h = -3, k = 1, l = 2, shift = 0, code = 0, sign = 0, unchanged = 5, beyond = 0;
  float rho = 0.0f;
  ReduceToUniqueReflection(mode, h, k, l, shift, code, sign, unchanged, rho, beyond);
  EXPECT_EQ(unchanged, 0);
  EXPECT_FLOAT_EQ(RhoMax, std::sqrt(rho));
  EXPECT_EQ(MaxIndex(1), 3);
  EXPECT_EQ(MaxIndex(2), 1);
  EXPECT_EQ(MaxIndex(3), 2);
}

TEST_F(UniqueReflectionsTest, EpsilonOfTheOriginAndAnomalousMultiplicities) {
  Setup("p 1 21/c 1", CellFor("p 1 21/c 1"));
  float eps = 0.0f;
  int mult = 0;
  ReflectionEpsilon({0, 0, 0}, eps, mult);
  EXPECT_EQ(eps, 3.0f);  // 2n - 1 with n = 2 in a centrosymmetric group
  EXPECT_EQ(mult, 1);
  DataKind = 1;
  ReflectionEpsilon({1, 2, 3}, eps, mult);
  EXPECT_EQ(eps, 1.0f);
  EXPECT_EQ(mult, 1);  // halved operator count
  Setup("p -1", CellFor("p -1"));
  ReflectionEpsilon({1, 2, 3}, eps, mult);
  EXPECT_EQ(mult, 0);  // one independent operator: 1 / 2 = 0
}

}  // namespace
}  // namespace ket
