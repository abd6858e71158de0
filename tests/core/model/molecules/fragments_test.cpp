#include "core/model/molecules/fragments.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/core/model/bond_list_values.hpp"

namespace ket {
namespace {

AtomArray AtomsAlongX(int n) {
  AtomArray atoms;
  if (n > 0) atoms.allocate(n);
  for (int i = 1; i <= n; ++i) atoms(i).xyz[0] = 0.1f * static_cast<float>(i);
  return atoms;
}

std::vector<int> Members(const FRAGMENT_TYPE& f) { return std::vector<int>(f.members.begin(), f.members.end()); }

std::vector<std::vector<int>> AllMembers(const FragmentVector& fragments) {
  std::vector<std::vector<int>> all;
  for (const FRAGMENT_TYPE& f : fragments) all.push_back(Members(f));
  return all;
}

void ExpectDefault(const FRAGMENT_TYPE& f) {
  EXPECT_FALSE(f.members.allocated());
  EXPECT_FALSE(f.atoms.allocated());
  EXPECT_EQ(f.natoms, 0);
  EXPECT_EQ(f.refpos, (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(f.refrot, (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(f.centre, (Vec3{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(f.poshi, (Vec3{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(f.rothi, 0.0f);
}

// Isolated atoms come first in atom order, then each bonded group in the order in which the first
// atom of a bond first reaches it.
TEST(GroupAtomsIntoFragments, OrdersIsolatedAtomsFirstThenGroupsByTheirFirstBond) {
  struct Case {
    const char* name;
    int atoms;
    std::vector<std::array<int, 2>> bonds;
    std::vector<std::vector<int>> fragments;
  };
  const std::vector<Case> cases = {
      {"one bond and a lone atom", 3, {{1, 2}}, {{3}, {1, 2}}},
      {"ring", 3, {{1, 2}, {2, 3}, {3, 1}}, {{1, 2, 3}}},
      {"group reached by a later bond", 6, {{5, 6}, {1, 2}, {2, 5}}, {{3}, {4}, {1, 2, 5, 6}}},
      {"two molecules listed in reverse", 5, {{4, 5}, {1, 2}, {2, 3}}, {{4, 5}, {1, 2, 3}}},
      {"reached from the second atom of the bond", 4, {{3, 4}, {2, 3}, {1, 2}}, {{1, 2, 3, 4}}},
      {"no bonds", 3, {}, {{1}, {2}, {3}}},
      {"no atoms", 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AtomArray atoms = AtomsAlongX(c.atoms);
    FragmentVector fragments;
    int nfrag = -1;
    GroupAtomsIntoFragments(atoms, Bonds(c.bonds), nfrag, fragments);
    EXPECT_EQ(nfrag, static_cast<int>(c.fragments.size()));
    EXPECT_EQ(AllMembers(fragments), c.fragments);
  }
}

TEST(GroupAtomsIntoFragments, GivesNewRecordsTheirCopiesCentreAndFreedoms) {
  AtomArray atoms = AtomsAlongX(3);
  atoms(1).xyz[1] = 0.3f;
  atoms(2).label = "C2              ";
  FragmentVector fragments;
  int nfrag = 0;
  GroupAtomsIntoFragments(atoms, Bonds({{1, 2}}), nfrag, fragments);
  ASSERT_EQ(nfrag, 2);
  const FRAGMENT_TYPE& lone = fragments(1);
  const FRAGMENT_TYPE& pair = fragments(2);
  EXPECT_EQ(lone.natoms, 1);
  EXPECT_EQ(lone.refpos, (std::array<int, 3>{1, 1, 1}));
  EXPECT_EQ(lone.refrot, (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(pair.refrot, (std::array<int, 3>{1, 1, 1}));
  EXPECT_EQ(pair.natoms, 2);
  ASSERT_EQ(pair.atoms.size(), 2);
  EXPECT_EQ(pair.atoms(1), atoms(1));
  EXPECT_EQ(pair.atoms(2), atoms(2));
  EXPECT_FLOAT_EQ(pair.centre[0], 0.15f);
  EXPECT_FLOAT_EQ(pair.centre[1], 0.15f);
  EXPECT_EQ(pair.orient, (Vec3{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(pair.poslo, (Vec3{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(pair.poshi, (Vec3{1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(pair.rotlo, 0.0f);
  EXPECT_EQ(pair.rothi, 1.0f);
}

// A bond to an atom outside the array (a bond list out of step with its atoms) is left out
// rather than walked into.
TEST(GroupAtomsIntoFragments, IgnoresBondsToAtomsOutsideTheArray) {
  FragmentVector fragments;
  int nfrag = 0;
  GroupAtomsIntoFragments(AtomsAlongX(3), Bonds({{1, 2}, {3, 7}}), nfrag, fragments);
  EXPECT_EQ(AllMembers(fragments), (std::vector<std::vector<int>>{{3}, {1, 2}}));
}

TEST(GroupAtomsIntoFragments, AppendsToTheRecordsAlreadyThereAndLookUpsFindTheFirst) {
  const AtomArray atoms = AtomsAlongX(3);
  FragmentVector fragments;
  int nfrag = 0;
  GroupAtomsIntoFragments(atoms, Bonds({{1, 2}}), nfrag, fragments);
  GroupAtomsIntoFragments(atoms, Bonds({{1, 2}}), nfrag, fragments);
  EXPECT_EQ(nfrag, 2);
  EXPECT_EQ(AllMembers(fragments), (std::vector<std::vector<int>>{{3}, {1, 2}, {3}, {1, 2}}));
  EXPECT_EQ(FindFragmentOfAtom(fragments, 2), 2);
  EXPECT_EQ(FindFragmentOfAtom(fragments, 3), 1);
  EXPECT_EQ(FragmentSizeOfAtom(fragments, 1), 2);
  EXPECT_EQ(FindFragmentOfAtom(fragments, 4), 0);
  EXPECT_EQ(FragmentSizeOfAtom(fragments, 4), 0);
  EXPECT_EQ(FindFragmentOfAtom(FragmentVector(), 1), 0);
}

TEST(ResizeFragmentVector, KeepsOrReleasesRecordsWithTheirArrays) {
  FragmentVector grouped;
  int nfrag = 0;
  GroupAtomsIntoFragments(AtomsAlongX(5), Bonds({{1, 2}, {3, 4}}), nfrag, grouped);
  ASSERT_EQ(AllMembers(grouped), (std::vector<std::vector<int>>{{5}, {1, 2}, {3, 4}}));

  FragmentVector same = grouped;
  const int* storage = same(2).members.data();
  ResizeFragmentVector(same, 3);
  EXPECT_EQ(same(2).members.data(), storage);
  EXPECT_EQ(AllMembers(same), AllMembers(grouped));

  FragmentVector smaller = grouped;
  ResizeFragmentVectorKeep(smaller, 2);
  EXPECT_EQ(AllMembers(smaller), (std::vector<std::vector<int>>{{5}, {1, 2}}));
  EXPECT_EQ(smaller(2).atoms(2), grouped(2).atoms(2));

  FragmentVector larger = grouped;
  ResizeFragmentVectorKeep(larger, 4);
  EXPECT_EQ(Members(larger(3)), (std::vector<int>{3, 4}));
  ExpectDefault(larger(4));

  FragmentVector fresh = grouped;
  ResizeFragmentVector(fresh, 3, false);
  ASSERT_EQ(FragmentCount(fresh), 3);
  for (const FRAGMENT_TYPE& f : fresh) ExpectDefault(f);

  ResizeFragmentVector(fresh, 0);
  EXPECT_FALSE(fresh.allocated());
  EXPECT_EQ(FragmentCount(fresh), 0);
  ResizeFragmentVectorKeep(fresh, 0);
  EXPECT_FALSE(fresh.allocated());
  ResizeFragmentVectorKeep(fresh, 2);
  ASSERT_EQ(FragmentCount(fresh), 2);
  ExpectDefault(fresh(1));
}

TEST(CopyFragment, CopiesDeeplyAndSwapsExchangeRecords) {
  FragmentVector grouped;
  int nfrag = 0;
  GroupAtomsIntoFragments(AtomsAlongX(3), Bonds({{1, 2}}), nfrag, grouped);

  FRAGMENT_TYPE target = grouped(2);
  CopyFragment(FRAGMENT_TYPE{}, target);
  ExpectDefault(target);

  CopyFragment(grouped(2), target);
  target.members(1) = 9;
  EXPECT_EQ(Members(grouped(2)), (std::vector<int>{1, 2}));
  EXPECT_EQ(target.atoms(2), grouped(2).atoms(2));

  SwapFragments(grouped(1), grouped(1));
  EXPECT_EQ(Members(grouped(1)), (std::vector<int>{3}));
  SwapFragments(grouped(1), grouped(2));
  EXPECT_EQ(AllMembers(grouped), (std::vector<std::vector<int>>{{1, 2}, {3}}));
  EXPECT_EQ(grouped(2).refrot, (std::array<int, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace ket
