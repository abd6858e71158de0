#include "core/model/bonds/alternating_bonds.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/model/bonds/bonds_uncalled.hpp"

namespace ket {
namespace {

constexpr int kC = kCandidateBond;

TEST(AlternatingBonds, DistributionsOfSmallSystems) {
  struct Case {
    const char* name;
    std::vector<int> z;                      // atomic numbers of atoms 1..n
    std::vector<std::pair<int, int>> atoms;  // bonds
    std::vector<int> orders;                 // on entry
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {"one isolated candidate, whatever its atoms", {8, 16}, {{1, 2}}, {kC}, {20}},
      {"benzene ring, bond 1 first: the first distribution",
       {6, 6, 6, 6, 6, 6},
       {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}},
       {kC, kC, kC, kC, kC, kC},
       {10, 20, 10, 20, 10, 20}},
      {"pyridine ring: every distribution scores alike, the first stays",
       {7, 6, 6, 6, 6, 6},
       {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}},
       {kC, kC, kC, kC, kC, kC},
       {10, 20, 10, 20, 10, 20}},
      {"C-C-C-N chain: C=C plus C=N outscores the first distribution",
       {6, 6, 6, 7},
       {{1, 2}, {2, 3}, {3, 4}},
       {kC, kC, kC},
       {20, 10, 20}},
      {"carbon chain of three: the second start outscores the first",
       {6, 6, 6, 6},
       {{1, 2}, {2, 3}, {3, 4}},
       {kC, kC, kC},
       {20, 10, 20}},
      {"odd ring: a second single bond where no double bond fits",
       {6, 6, 6, 6, 6},
       {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}},
       {kC, kC, kC, kC, kC},
       {10, 20, 10, 20, 10}},
      {"other bonds unchanged; two separate systems",
       {6, 6, 6, 6, 1, 6},
       {{1, 2}, {2, 5}, {2, 3}, {3, 4}, {4, 6}},
       {kC, 1, 3, kC, 0},
       {20, 1, 3, 20, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.z.size());
    Array<int> z(n);
    for (int i = 1; i <= n; ++i) z(i) = c.z[static_cast<std::size_t>(i - 1)];
    const int nb = static_cast<int>(c.atoms.size());
    BondList bonds(nb);
    for (int k = 1; k <= nb; ++k) {
      const auto [a, b] = c.atoms[static_cast<std::size_t>(k - 1)];
      bonds(k) = BOND_TYPE{a, b, 1.4f, 0.3f, c.orders[static_cast<std::size_t>(k - 1)]};
    }
    ResolveAlternatingBonds(bonds, z, n, nb);
    std::vector<int> orders;
    for (const BOND_TYPE& bond : bonds) orders.push_back(bond.order);
    EXPECT_EQ(orders, c.expected);
  }
}

TEST(AlternatingBonds, ConjugationScoreCountsCarbonDoubleBonds) {
  Array<int> z(4);
  z(1) = 6;
  z(2) = 6;
  z(3) = 7;
  z(4) = 8;
  BondList bonds(4);
  bonds(1) = BOND_TYPE{1, 2, 1.3f, 0.3f, 20};  // C=C 8
  bonds(2) = BOND_TYPE{3, 2, 1.3f, 0.3f, 20};  // N=C 6
  bonds(3) = BOND_TYPE{1, 4, 1.3f, 0.3f, 20};  // C=O 0
  bonds(4) = BOND_TYPE{1, 2, 1.3f, 0.3f, 10};  // single 0
  EXPECT_EQ(ConjugationScore(bonds, z), 14.0f);
}

}  // namespace
}  // namespace ket
