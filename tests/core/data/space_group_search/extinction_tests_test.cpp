// The extinction tests on synthetic reflection sets: every index triple of a box gets an E^2 drawn
// from the acentric Wilson distribution (fixed seed), except those that the reflection conditions
// of a known space group extinguish, which are unobserved with E^2 = 0. The statistics are gathered
// under the operators of the group's Laue class, and the best-ranked extinction group must be the
// group's own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/data/space_group_search/absence_listing.hpp"
#include "core/data/space_group_search/absence_statistics.hpp"
#include "core/data/space_group_search/extinction_groups.hpp"
#include "core/data/space_group_search/extinction_tests_dispatch.hpp"
#include "core/data/space_group_search/laue_tables.hpp"
#include "core/data/space_group_search/space_group_search.hpp"
#include "core/data/space_group_search/space_group_search_tables.hpp"
#include "core/base/services/run_values.hpp"
#include "tests/core/data/space_group_search/extinction_test_support.hpp"

namespace ket::test {
namespace {

using Absent = std::function<bool(int, int, int)>;

bool Odd(int v) { return std::abs(v) % 2 == 1; }
bool NotMultiple(int v, int n) { return std::abs(v) % n != 0; }

struct Fixture {
  const char* group;      // the known space group (for messages)
  const char* laue;       // symbol of its Laue class for the operators
  int system;             // CrystalSystemCode
  int laue_ordinal;       // its Laue class within the system
  int expected;           // extinction-group number of the group
  Absent absent;
};

class ExtinctionTestsFixture : public ExtinctionSearchTest {
 protected:
  // Gathers the statistics of a synthetic set and runs the absent-subset analysis.
  void Analyse(const Fixture& f, int box = 7, unsigned seed = 12345) {
    SymmetryData.SpaceGroupSymbol = f.laue;
    SymmetryData.SpaceGroupSymbol.resize(kSpaceGroupSymbolLength, ' ');
    int status = 0;
    SetupSpaceGroup(status);
    ASSERT_EQ(status, 0) << f.laue;
    CrystalSystemCode = f.system;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(1e-6, 1.0);
    int n = 0;
    const int side = 2 * box + 1;
    Array<double, 2> xstore(26, side * side * side);
    Array<float> spacing(side * side * side);
    for (int h = -box; h <= box; ++h) {
      for (int k = -box; k <= box; ++k) {
        for (int l = -box; l <= box; ++l) {
          ++n;
          const bool absent = f.absent(h, k, l);
          const double e2 = -std::log(uniform(random));
          xstore(1, n) = h;
          xstore(2, n) = k;
          xstore(3, n) = l;
          xstore(5, n) = absent ? -1.0 : 1.0;
          xstore(5 + f.laue_ordinal, n) = absent ? 0.0 : e2;
          spacing(n) = 2.0f;
        }
      }
    }
    ClearAbsenceStatistics();
    for (int c = 1; c <= kClasses; ++c) {
      for (int j = 1; j <= kConditions; ++j) ListedConditions(c, j) = ReflectionConditions(c, j);
    }
    SetSymmetryElementIndex(CrystalSystemCode);
    ResetGroupNames();
    GatherAbsenceStatistics(xstore, n, f.laue_ordinal, spacing);
    TestAbsentSubsets(f.laue_ordinal);
  }

  int BestGroup() const {
    const int e = static_cast<int>(std::lround(ExtinctionLists(2, 1)) / 100);
    return extinction_groups::GroupNumber(e, 1);
  }
  std::string BestName() const {
    const int e = static_cast<int>(std::lround(ExtinctionLists(2, 1)) / 100);
    return GroupName(e, 1);
  }
};

const Fixture kFixtures[] = {
    {"P 1 21/c 1", "p 1 2/m 1", 2, 1, 20, [](int h, int k, int l) { return (h == 0 && l == 0 && Odd(k)) || (k == 0 && Odd(l)); }},
    {"C 1 2/c 1", "p 1 2/m 1", 2, 1, 24, [](int h, int k, int l) { return Odd(h + k) || (k == 0 && (Odd(h) || Odd(l))); }},
    {"P 1 1 21/n", "p 1 1 2/m", 3, 1, 36, [](int h, int k, int l) { return (h == 0 && k == 0 && Odd(l)) || (l == 0 && Odd(h + k)); }},
    {"P 21/b 1 1", "p 2/m 1 1", 1, 1, 4, [](int h, int k, int l) { return (k == 0 && l == 0 && Odd(h)) || (h == 0 && Odd(k)); }},
    {"P 21 21 21", "p m m m", 4, 1, 50, [](int h, int k, int l) {
       return (k == 0 && l == 0 && Odd(h)) || (h == 0 && l == 0 && Odd(k)) || (h == 0 && k == 0 && Odd(l));
     }},
    {"P b c a", "p m m m", 4, 1, 75, [](int h, int k, int l) {
       return (h == 0 && Odd(k)) || (k == 0 && Odd(l)) || (l == 0 && Odd(h));
     }},
    {"P n a 21", "p m m m", 4, 1, 102, [](int h, int k, int l) {
       return (h == 0 && Odd(k + l)) || (k == 0 && Odd(h)) || (h == 0 && k == 0 && Odd(l));
     }},
    {"F d d 2", "p m m m", 4, 1, 153, [](int h, int k, int l) {
       if (Odd(h + k) || Odd(k + l) || Odd(h + l)) return true;
       return (h == 0 && NotMultiple(k + l, 4)) || (k == 0 && NotMultiple(h + l, 4)) ||
              (l == 0 && NotMultiple(h + k, 4));
     }},
    {"I 41/a", "p 4/m", 5, 1, 182, [](int h, int k, int l) {
       return Odd(h + k + l) || (l == 0 && (Odd(h) || Odd(k))) || (h == 0 && k == 0 && NotMultiple(l, 4));
     }},
    {"P 43 21 2", "p 4/m m m", 5, 2, 159, [](int h, int k, int l) {
       return (h == 0 && k == 0 && NotMultiple(l, 4)) || (k == 0 && l == 0 && Odd(h)) || (h == 0 && l == 0 && Odd(k));
     }},
    {"P 61 2 2", "p 6/m m m", 6, 5, 197, [](int h, int k, int l) { return h == 0 && k == 0 && NotMultiple(l, 6); }},
    {"P 63/m m c", "p 6/m m m", 6, 5, 187, [](int h, int k, int l) {
       return (h == k && Odd(l)) || (h == 0 && k == 0 && Odd(l)) || (h == -2 * k && Odd(l)) || (k == -2 * h && Odd(l));
     }},
    {"R -3 (obverse)", "p -3", 6, 1, 189, [](int h, int k, int l) { return NotMultiple(-h + k + l, 3); }},
    {"P 21 3", "p m -3", 7, 1, 200, [](int h, int k, int l) {
       return (k == 0 && l == 0 && Odd(h)) || (h == 0 && l == 0 && Odd(k)) || (h == 0 && k == 0 && Odd(l));
     }},
    {"I a -3 d", "p m -3 m", 7, 2, 211, [](int h, int k, int l) {
       if (Odd(h + k + l)) return true;
       auto zone = [](int u, int v) { return Odd(u) || Odd(v); };
       auto diag = [](int p, int q) { return Odd(q) || NotMultiple(2 * p + q, 4); };
       return (h == 0 && zone(k, l)) || (k == 0 && zone(h, l)) || (l == 0 && zone(h, k)) ||
              (std::abs(h) == std::abs(k) && diag(h, l)) || (std::abs(h) == std::abs(l) && diag(h, k)) ||
              (std::abs(k) == std::abs(l) && diag(k, h)) ||
              (h == 0 && k == 0 && NotMultiple(l, 4)) || (h == 0 && l == 0 && NotMultiple(k, 4)) ||
              (k == 0 && l == 0 && NotMultiple(h, 4));
     }},
};

TEST_F(ExtinctionTestsFixture, KnownGroupRanksFirst) {
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.group);
    sg_search::FomWordCount = 1;
    Analyse(f);
    EXPECT_EQ(BestGroup(), f.expected) << BestName();
  }
}

}  // namespace
}  // namespace ket::test
