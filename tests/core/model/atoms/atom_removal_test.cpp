#include "core/model/atoms/atom_removal.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/model/atoms/image_list_values.hpp"
#include "tests/core/model/bond_list_values.hpp"
#include "tests/core/model/bond_pairs.hpp"

namespace ket {
namespace {

using test::Pairs;
using test::PairsOf;

// Atoms labelled A1, A2, ... with species codes 10000, 20000, ...; the label tells where an atom
// came from after a removal.
AtomArray NamedAtoms(int n, const std::string& stem = "A") {
  AtomArray atoms;
  ResizeAtomArray(atoms, n);
  for (int i = 1; i <= n; ++i) {
    atoms(i).label = stem + std::to_string(i);
    atoms(i).label.resize(kAtomLabelLength, ' ');
    atoms(i).spcode = 10000 * i;
    atoms(i).xyz[0] = 0.1f * static_cast<float>(i);
  }
  return atoms;
}

std::vector<std::string> Labels(const AtomArray& atoms) {
  std::vector<std::string> labels;
  for (const ATOM_TYPE& a : atoms) labels.push_back(a.label.substr(0, a.label.find(' ')));
  return labels;
}

std::vector<int> Values(const Array<int>& map) { return {map.begin(), map.end()}; }

// Five atoms in a chain 1-2-3-4-5 with the shortcuts 1-3 and 3-5, each bond with its own length.
BondList FiveAtomBonds() {
  BondList bonds = Bonds({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {1, 3}, {3, 5}});
  for (int k = 1; k <= BondCount(bonds); ++k) bonds(k).distance = 1.0f + 0.1f * static_cast<float>(k);
  return bonds;
}

TEST(DeleteAtoms, ListedOrUnlistedAtomsOfTheFiveAtomChain) {
  struct Case {
    bool keep;
    std::vector<std::string> labels;
    Pairs bonds;
    std::vector<float> distances;
    std::vector<int> map;
  };
  for (const Case& c : {Case{false, {"A1", "A3", "A5"}, {{1, 2}, {2, 3}}, {1.5f, 1.6f}, {1, 0, 2, 0, 3}},
                        Case{true, {"A2", "A4"}, {}, {}, {0, 1, 0, 2, 0}}}) {
    AtomArray atoms = NamedAtoms(5);
    BondList bonds = FiveAtomBonds();
    Array<int> map;
    const std::vector<int> list = {2, 4};
    DeleteAtoms(atoms, &bonds, list, &map, c.keep);
    EXPECT_EQ(Labels(atoms), c.labels) << "keep " << c.keep;
    EXPECT_EQ(PairsOf(bonds), c.bonds) << "keep " << c.keep;
    for (int k = 1; k <= BondCount(bonds); ++k) EXPECT_EQ(bonds(k).distance, c.distances[k - 1]);
    EXPECT_EQ(Values(map), c.map) << "keep " << c.keep;
  }
}

TEST(DeleteAtoms, AnAtomMarkedBeforeGoesWithTheListedOnes) {
  AtomArray atoms = NamedAtoms(4);
  atoms(4).spcode = DeletionMark;
  const std::vector<int> list = {1, 1};
  DeleteAtoms(atoms, nullptr, list);
  EXPECT_EQ(Labels(atoms), (std::vector<std::string>{"A2", "A3"}));
}

TEST(ExtractAtomSubset, NothingToRemoveGivesTheIdentityMapOverItsExtent) {
  AtomArray atoms = NamedAtoms(3);
  BondList bonds = Bonds({{1, 2}, {2, 3}});
  Array<int> map(7);
  map.fill(-1);
  ExtractAtomSubset(atoms, SpeciesCodeColumn(atoms), DeletionMark, &bonds, &map);
  EXPECT_EQ(Labels(atoms), (std::vector<std::string>{"A1", "A2", "A3"}));
  EXPECT_EQ(PairsOf(bonds), (Pairs{{1, 2}, {2, 3}}));
  EXPECT_EQ(Values(map), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(ExtractAtomSubset, RemovingEveryAtomFreesTheArray) {
  AtomArray atoms = NamedAtoms(3);
  BondList bonds = Bonds({{1, 2}, {2, 3}});
  Array<int> map(3);
  const std::vector<int> flags = {1, 1, 1};
  ExtractAtomSubset(atoms, flags, 1, &bonds, &map);
  EXPECT_FALSE(atoms.allocated());
  EXPECT_EQ(BondCount(bonds), 0);
  EXPECT_EQ(Values(map), (std::vector<int>{0, 0, 0}));
}

// The species column is the key while the same atoms are moved: the peaks must go however the
// rearranging moves the codes underneath.
TEST(ExtractAtomSubset, PeaksLeaveByTheirOwnSpeciesColumn) {
  AtomArray atoms = NamedAtoms(6);
  for (int i : {1, 2, 4}) atoms(i).spcode = 0;
  ExtractAtomSubset(atoms, SpeciesCodeColumn(atoms), 0);
  EXPECT_EQ(Labels(atoms), (std::vector<std::string>{"A3", "A5", "A6"}));
}

// Base atoms 1-3 shown with two more images of base atom 2: picking either image takes base atom
// 2 and all three of its displayed copies.
TEST(DeleteDisplayedAtoms, EveryImageOfAPickedBaseAtomGoes) {
  for (int picked : {4, 5}) {
    AtomArray base = NamedAtoms(3);
    AtomArray displayed = NamedAtoms(5, "D");
    BondList baseBonds = Bonds({{1, 2}, {2, 3}});
    BondList displayedBonds = Bonds({{1, 2}, {2, 3}, {3, 4}, {1, 5}, {1, 3}});
    ImageList images = test::Images({{1, 1, 1555}, {2, 1, 1555}, {3, 1, 1555}, {2, 3, 3555}, {2, 5, 5654}});
    Array<int> map;
    const std::vector<int> list = {picked};
    DeleteDisplayedAtoms(base, displayed, baseBonds, displayedBonds, images, list, map);
    EXPECT_EQ(Labels(base), (std::vector<std::string>{"A1", "A3"}));
    EXPECT_EQ(Labels(displayed), (std::vector<std::string>{"D1", "D3"}));
    EXPECT_EQ(PairsOf(baseBonds), Pairs{});
    EXPECT_EQ(PairsOf(displayedBonds), (Pairs{{1, 2}}));
    EXPECT_EQ(test::Entries(images), (std::vector<ImageTriplet>{{1, 1, 1555}, {2, 1, 1555}}));
    EXPECT_EQ(Values(map), (std::vector<int>{1, 0, 2, 0, 0}));
  }
}

TEST(AppendAtoms, AtomsAndShiftedBonds) {
  AtomArray atoms = NamedAtoms(10);
  BondList bonds = Bonds({{1, 2}});
  const AtomArray second = NamedAtoms(2, "B");
  const BondList secondBonds = Bonds({{1, 2}});
  int count = 0;
  AppendAtoms(atoms, second, count, &bonds, &secondBonds);
  EXPECT_EQ(count, 12);
  EXPECT_EQ(Labels(atoms).back(), "B2");
  EXPECT_EQ(PairsOf(bonds), (Pairs{{1, 2}, {11, 12}}));

  AppendAtoms(atoms, second, count, &bonds);
  EXPECT_EQ(count, 14);
  EXPECT_EQ(BondCount(bonds), 2);

  AppendAtoms(atoms, AtomArray(), count, &bonds, &secondBonds);
  EXPECT_EQ(count, 14);

  AtomArray empty;
  AppendAtoms(empty, second, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Labels(empty), (std::vector<std::string>{"B1", "B2"}));
}

}  // namespace
}  // namespace ket
