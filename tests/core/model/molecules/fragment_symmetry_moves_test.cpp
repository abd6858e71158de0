#include "core/model/molecules/fragment_symmetry_moves.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "core/model/bond_table.hpp"
#include "core/model/crystal_data.hpp"
#include "tests/core/crystal/site_symmetry_test_support.hpp"
#include "tests/core/model/bond_list_values.hpp"
#include "tests/core/model/bond_pairs.hpp"
#include "tests/core/model/element_atoms.hpp"

namespace ket {
namespace {

using test::TestAtom;
using testing_species::AtomsOf;
using PairSet = std::set<std::array<int, 2>>;

constexpr std::array<float, 6> kCube = {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};

// The bonded pairs, each written low atom first; a pair listed twice shows in the count only.
PairSet PairSetOf(const BondList& bonds) {
  PairSet pairs;
  for (const auto& p : test::PairsOf(bonds)) pairs.insert({std::min(p[0], p[1]), std::max(p[0], p[1])});
  return pairs;
}

void ExpectAt(const ATOM_TYPE& atom, std::array<float, 3> xyz) {
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(atom.xyz[c], xyz[c], 1e-5f) << TrimmedText(atom.label) << " " << c;
}

class FragmentSymmetryMovesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillBondLengthTable();
    test::SetTestSpecies();
    Group("p 1");
  }

  void Group(const std::string& symbol) {
    SetCurrentCell(kCube);
    ASSERT_EQ(test::SetUpGroupInCell(symbol, kCube, std::string(KET_FILES_DIR) + "/Ket.spg"), 0) << symbol;
  }

  const CELL_TYPE cell_ = BuildCell(kCube);
};

// C1-C2 in the cell and its continuation C3-C4 one cell on: the second molecule comes back next to
// the first and the new search bonds C2 to C3.
TEST_F(FragmentSymmetryMovesTest, AssemblyBringsATranslatedMoleculeBackAndBondsIt) {
  AtomArray atoms = AtomsOf({TestAtom("C", 0.300f, 0.5f, 0.5f, "C1"), TestAtom("C", 0.454f, 0.5f, 0.5f, "C2"),
                             TestAtom("C", 1.608f, 0.5f, 0.5f, "C3"), TestAtom("C", 1.762f, 0.5f, 0.5f, "C4")});
  BondList bonds = Bonds({{1, 2}, {3, 4}});
  AssembleFragmentsBySymmetry(atoms, bonds, cell_);
  ExpectAt(atoms(1), {0.300f, 0.5f, 0.5f});
  ExpectAt(atoms(3), {0.608f, 0.5f, 0.5f});
  ExpectAt(atoms(4), {0.762f, 0.5f, 0.5f});
  EXPECT_EQ(PairSetOf(bonds), (PairSet{{1, 2}, {2, 3}, {3, 4}}));
  EXPECT_EQ(BondCount(bonds), 3);
}

// One molecule keeps the bonds it was given and moves only to bring its centroid into the cell.
TEST_F(FragmentSymmetryMovesTest, AssemblyOfOneMoleculeOnlyBringsItIntoTheCell) {
  for (float x : {0.3f, 1.3f}) {
    SCOPED_TRACE(x);
    AtomArray atoms = AtomsOf({TestAtom("C", x, 0.5f, 0.5f, "C1"), TestAtom("C", x + 0.154f, 0.5f, 0.5f, "C2")});
    BondList bonds = Bonds({{2, 1}});
    bonds(1).distance = 9.0f;
    AssembleFragmentsBySymmetry(atoms, bonds, cell_);
    ExpectAt(atoms(1), {0.3f, 0.5f, 0.5f});
    ASSERT_EQ(BondCount(bonds), 1);
    EXPECT_EQ(bonds(1).atom1, 2);
    EXPECT_EQ(bonds(1).distance, 9.0f);
  }
}

// A C-O solvent molecule (C3-O4) far from the target C1 of the C1-C2 molecule moves to its image
// nearest to C1: by a lattice translation in P1, by the inversion in P-1. Its bond to C2 goes,
// its own bond is found again once, and the other bonds stay.
TEST_F(FragmentSymmetryMovesTest, SelectedMoleculeMovesNextToTheTarget) {
  struct Case {
    const char* group;
    std::array<float, 3> c3;
    std::array<float, 3> o4;
  };
  for (const Case& c : {Case{"p 1", {0.2f, 0.5f, 0.5f}, {0.2f, 0.643f, 0.5f}},
                        Case{"p -1", {0.8f, 0.5f, 0.5f}, {0.8f, 0.357f, 0.5f}}}) {
    SCOPED_TRACE(c.group);
    Group(c.group);
    AtomArray atoms = AtomsOf({TestAtom("C", 0.55f, 0.5f, 0.5f, "C1"), TestAtom("C", 0.55f, 0.5f, 0.654f, "C2"),
                               TestAtom("C", 1.2f, 0.5f, 0.5f, "C3"), TestAtom("O", 1.2f, 0.643f, 0.5f, "O4")});
    BondList bonds = Bonds({{1, 2}, {3, 4}, {2, 3}});
    const std::array<int, 2> selected = {3, 4};
    int status = -1;
    MoveFragmentsNearAtom(atoms, bonds, selected, 1, status);
    EXPECT_EQ(status, 0);
    ExpectAt(atoms(1), {0.55f, 0.5f, 0.5f});
    ExpectAt(atoms(3), c.c3);
    ExpectAt(atoms(4), c.o4);
    EXPECT_EQ(PairSetOf(bonds), (PairSet{{1, 2}, {3, 4}}));
    EXPECT_EQ(BondCount(bonds), 2);
  }
}

// Nothing moves, and the bonds stay, when the selection is already nearest to the target or holds
// the target itself.
TEST_F(FragmentSymmetryMovesTest, FragmentsThatAreNearestOrHoldTheTargetStay) {
  struct Case {
    const char* what;
    std::vector<int> selected;
    int target;
  };
  for (const Case& c : {Case{"nearest already", {3, 4}, 1}, Case{"holds the target", {1, 2, 3, 4}, 2}}) {
    SCOPED_TRACE(c.what);
    AtomArray atoms = AtomsOf({TestAtom("C", 0.55f, 0.5f, 0.5f, "C1"), TestAtom("C", 0.55f, 0.5f, 0.654f, "C2"),
                               TestAtom("C", 0.2f, 0.5f, 0.5f, "C3"), TestAtom("O", 0.2f, 0.643f, 0.5f, "O4")});
    if (c.target == 2) {
      for (int i = 1; i <= 4; ++i) atoms(i).xyz[0] += 2.0f;
    }
    const AtomArray before = atoms;
    BondList bonds = Bonds({{1, 2}, {3, 4}, {2, 3}});
    int status = -1;
    MoveFragmentsNearAtom(atoms, bonds, c.selected, c.target, status);
    EXPECT_EQ(status, 1);
    for (int i = 1; i <= 4; ++i) ExpectAt(atoms(i), {before(i).xyz[0], before(i).xyz[1], before(i).xyz[2]});
    EXPECT_EQ(test::PairsOf(bonds), (test::Pairs{{1, 2}, {3, 4}, {2, 3}}));
  }
}

// Of two selected molecules only the far one moves: the one already nearest keeps its bond to
// the unselected C2.
TEST_F(FragmentSymmetryMovesTest, SelectedMoleculeThatStaysKeepsItsBonds) {
  AtomArray atoms = AtomsOf({TestAtom("C", 0.55f, 0.5f, 0.5f, "C1"), TestAtom("C", 0.55f, 0.5f, 0.654f, "C2"),
                             TestAtom("C", 0.2f, 0.5f, 0.5f, "C3"), TestAtom("O", 0.2f, 0.643f, 0.5f, "O4"),
                             TestAtom("O", 1.9f, 0.5f, 0.5f, "O5")});
  BondList bonds = Bonds({{1, 2}, {3, 4}, {2, 3}});
  const std::array<int, 3> selected = {3, 4, 5};
  int status = -1;
  MoveFragmentsNearAtom(atoms, bonds, selected, 1, status);
  EXPECT_EQ(status, 0);
  ExpectAt(atoms(3), {0.2f, 0.5f, 0.5f});
  ExpectAt(atoms(5), {0.9f, 0.5f, 0.5f});
  EXPECT_EQ(PairSetOf(bonds), (PairSet{{1, 2}, {2, 3}, {3, 4}}));
  EXPECT_EQ(BondCount(bonds), 3);
}

TEST_F(FragmentSymmetryMovesTest, EmptyModelMovesNothing) {
  AtomArray atoms;
  BondList bonds;
  int status = -1;
  MoveFragmentsNearAtom(atoms, bonds, {}, 1, status);
  EXPECT_EQ(status, 1);
}

constexpr std::array<float, 12> kInversion = {-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0};

// (-x, -y, -z) with the lattice translation (1, 0, 0) takes the selected atom from (0.2, 0.3, 0.4)
// to (0.8, -0.3, -0.4): its bond to C2 goes and the one to its new neighbour C3 is found.
TEST_F(FragmentSymmetryMovesTest, OperatorAndTranslationMoveTheSelectedAtoms) {
  AtomArray atoms = AtomsOf({TestAtom("C", 0.2f, 0.3f, 0.4f, "C1"), TestAtom("C", 0.354f, 0.3f, 0.4f, "C2"),
                             TestAtom("C", 0.8f, -0.3f, -0.246f, "C3")});
  BondList bonds = Bonds({{1, 2}});
  const std::array<int, 1> selected = {1};
  TransformAtomsBySymOp(atoms, kInversion, {1, 0, 0}, 1, selected, bonds);
  ExpectAt(atoms(1), {0.8f, -0.3f, -0.4f});
  ExpectAt(atoms(2), {0.354f, 0.3f, 0.4f});
  EXPECT_EQ(PairSetOf(bonds), (PairSet{{1, 3}}));
  EXPECT_EQ(BondCount(bonds), 1);
}

TEST_F(FragmentSymmetryMovesTest, OperatorWithoutCountMovesEveryAtomAndKeepsTheBonds) {
  AtomArray atoms = AtomsOf({TestAtom("C", 0.2f, 0.3f, 0.4f, "C1"), TestAtom("C", 0.354f, 0.3f, 0.4f, "C2")});
  BondList bonds = Bonds({{1, 2}});
  const std::array<int, 1> selected = {1};
  TransformAtomsBySymOp(atoms, kInversion, {1, 0, 0}, std::nullopt, selected, bonds);
  ExpectAt(atoms(1), {0.8f, -0.3f, -0.4f});
  ExpectAt(atoms(2), {0.646f, -0.3f, -0.4f});
  EXPECT_EQ(test::PairsOf(bonds), (test::Pairs{{1, 2}}));
}

}  // namespace
}  // namespace ket
