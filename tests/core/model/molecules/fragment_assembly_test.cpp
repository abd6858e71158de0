#include "core/model/molecules/fragment_assembly.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <string>
#include <vector>

#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/unit_cell.hpp"
#include "tests/core/crystal/site_symmetry_test_support.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"
#include "tests/core/model/bond_list_values.hpp"

namespace ket {
namespace {

using testing_species::AtomOf;
using testing_species::SetSpecies;

constexpr int kCarbon = 1;  // species number
constexpr int kPeak = 0;

// P 1 21 1 (operator 2: -x, y + 1/2, -z) in a 10 A cubic cell, carbon as species 1.
class FragmentAssembly : public ::testing::Test {
 protected:
  void SetUp() override { UseGroup("P 1 21 1", {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f}); }
  static void UseGroup(const std::string& symbol, const std::array<float, 6>& cell) {
    ASSERT_EQ(test::SetUpGroupInCell(symbol, cell, std::string(KET_FILES_DIR) + "/Ket.spg"), 0);
    CurrentMetricTensor = MetricTensor(cell);
    FillBondLengthTable();
    SetSpecies({{"C", 6}});
  }
};

ATOM_TYPE At(int species, float x, float y, float z) {
  ATOM_TYPE a = AtomOf(species);
  a.xyz[0] = x;
  a.xyz[1] = y;
  a.xyz[2] = z;
  return a;
}

AtomArray Atoms(const std::vector<ATOM_TYPE>& list) {
  AtomArray atoms(static_cast<long>(list.size()));
  for (std::size_t i = 0; i < list.size(); ++i) atoms(static_cast<long>(i) + 1) = list[i];
  return atoms;
}

// The start position whose image under operator 2 of P 1 21 1 plus a lattice translation is p.
ATOM_TYPE ImageSource(float x, float y, float z) { return At(kCarbon, 1.0f - x, y - 0.5f, 1.0f - z); }

void ExpectAt(const ATOM_TYPE& atom, const std::array<float, 3>& p) {
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(atom.xyz[i], p[i], 2e-6f) << "coordinate " << i + 1;
}

std::vector<std::vector<int>> AllMembers(const FragmentVector& fragments) {
  std::vector<std::vector<int>> all;
  for (const FRAGMENT_TYPE& f : fragments) all.emplace_back(f.members.begin(), f.members.end());
  return all;
}

// Two molecules of two carbons: of equal sizes the index sort keeps entry order and the reversed
// order puts the second first, so the second is the reference; the first is brought by operator 2
// and a translation of (1, 0, 1) to lie bonded next to it.
TEST_F(FragmentAssembly, BringsTheOtherMoleculeOfEqualSizeNextToTheReference) {
  AtomArray atoms = Atoms({ImageSource(0.79f, 0.5f, 0.5f), ImageSource(0.93f, 0.5f, 0.5f), At(kCarbon, 0.5f, 0.5f, 0.5f),
                           At(kCarbon, 0.64f, 0.5f, 0.5f)});
  FragmentVector fragments;
  int nfrag = 0;
  GroupAtomsIntoFragments(atoms, Bonds({{1, 2}, {3, 4}}), nfrag, fragments);
  const FragmentVector before = fragments;
  AssembleFragments(fragments, atoms);
  ExpectAt(atoms(1), {0.79f, 0.5f, 0.5f});
  ExpectAt(atoms(2), {0.93f, 0.5f, 0.5f});
  ExpectAt(atoms(3), {0.5f, 0.5f, 0.5f});
  ExpectAt(atoms(4), {0.64f, 0.5f, 0.5f});
  // Only the model atoms move: the records keep their order and their snapshots.
  EXPECT_EQ(AllMembers(fragments), AllMembers(before));
  EXPECT_EQ(fragments(1).atoms(1), before(1).atoms(1));
  EXPECT_EQ(fragments(1).centre, before(1).centre);
}

// A fixed single atom (no position refined, here with the parameter numbers 0 and -1) is the
// reference although it is the smallest fragment; the others are placed around it, and a second
// fixed fragment stays where it is.
TEST_F(FragmentAssembly, PlacesAroundTheFirstFixedFragmentAndNeverMovesFixedOnes) {
  struct Case {
    const char* name;
    bool chain_fixed;
  };
  for (const Case& c : {Case{"one fixed atom", false}, Case{"fixed atom and fixed chain", true}}) {
    SCOPED_TRACE(c.name);
    // Atoms 1-2: a pair whose image under operator 2 bonds to the fixed atom 3; atoms 4-6: a chain
    // one lattice translation (-1, 0, 1) away from bonding to it.
    AtomArray atoms = Atoms({ImageSource(0.65f, 0.5f, 0.5f), ImageSource(0.79f, 0.5f, 0.5f), At(kCarbon, 0.5f, 0.5f, 0.5f),
                             At(kCarbon, -0.5f, 0.5f, 1.65f), At(kCarbon, -0.5f, 0.5f, 1.79f),
                             At(kCarbon, -0.5f, 0.5f, 1.93f)});
    const AtomArray start = atoms;
    FragmentVector fragments;
    int nfrag = 0;
    GroupAtomsIntoFragments(atoms, Bonds({{1, 2}, {4, 5}, {5, 6}}), nfrag, fragments);
    ASSERT_EQ(AllMembers(fragments), (std::vector<std::vector<int>>{{3}, {1, 2}, {4, 5, 6}}));
    fragments(1).refpos = {0, -1, 0};
    if (c.chain_fixed) fragments(3).refpos = {0, 0, 0};
    const FragmentVector before = fragments;
    AssembleFragments(fragments, atoms);
    EXPECT_EQ(atoms(3), start(3));
    ExpectAt(atoms(1), {0.65f, 0.5f, 0.5f});
    ExpectAt(atoms(2), {0.79f, 0.5f, 0.5f});
    for (int i = 4; i <= 6; ++i) {
      if (c.chain_fixed) {
        EXPECT_EQ(atoms(i), start(i));
      } else {
        ExpectAt(atoms(i), {0.5f, 0.5f, start(i).xyz[2] - 1.0f});
      }
    }
    EXPECT_EQ(AllMembers(fragments), AllMembers(before));
    EXPECT_EQ(fragments(1).refpos, before(1).refpos);
  }
}

// A candidate already nearest to the reference gets operator 1 and no translation.
TEST_F(FragmentAssembly, LeavesACandidateInPlaceWhenNoImageComesCloser) {
  AtomArray atoms = Atoms({At(kCarbon, 0.5f, 0.5f, 0.5f), At(kCarbon, 0.5f, 0.5f, 0.65f), At(kCarbon, 0.5f, 0.5f, 0.79f)});
  const AtomArray start = atoms;
  FragmentVector fragments;
  int nfrag = 0;
  GroupAtomsIntoFragments(atoms, Bonds({{2, 3}}), nfrag, fragments);
  float score = 0.0f;
  int op = 0;
  Vec3 shift;
  FRAGMENT_TYPE set = fragments(2);
  AtomArray set_atoms = Atoms({atoms(2), atoms(3)});
  FindBondedFragmentImage(set, fragments(1), set_atoms, Atoms({atoms(1)}), score, op, shift);
  EXPECT_EQ(op, 1);
  EXPECT_EQ(shift, (Vec3{0.0f, 0.0f, 0.0f}));
  EXPECT_NEAR(score, 1.5f - 0.2f, 1e-5f);
  AssembleFragments(fragments, atoms);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(atoms(i), start(i));
}

// Minimum rule: under operator 1 a peak meets a carbon at 1.2 A (a peak never bonds); under
// operator 2 two carbon pairs lie in bond windows, the nearer at 1.5 A, which scores 1.5 - 2 x 0.2.
TEST_F(FragmentAssembly, ABondedImageBeatsANearerContactByItsBondBonus) {
  FRAGMENT_TYPE reference;
  reference.natoms = 2;
  FRAGMENT_TYPE candidate;
  candidate.natoms = 2;
  const AtomArray reference_atoms = Atoms({At(kPeak, 0.5f, 0.5f, 0.5f), At(kCarbon, 0.53f, 0.0f, 0.5f)});
  const AtomArray candidate_atoms = Atoms({At(kCarbon, 0.62f, 0.5f, 0.5f), At(kCarbon, 0.47f, 0.5f, 0.34f)});
  float score = 0.0f;
  int op = 0;
  Vec3 shift;
  FindBondedFragmentImage(reference, candidate, reference_atoms, candidate_atoms, score, op, shift);
  EXPECT_NEAR(score, 1.1f, 1e-5f);
  EXPECT_EQ(op, 2);
  EXPECT_EQ(shift, (Vec3{1.0f, -1.0f, 1.0f}));
  // Without the bond test the peak's contact is the nearest.
  FindNearestFragmentImage(reference, candidate, reference_atoms, candidate_atoms, score, op, shift);
  EXPECT_NEAR(score, 1.2f, 1e-5f);
  EXPECT_EQ(op, 1);
  EXPECT_EQ(shift, (Vec3{0.0f, 0.0f, 0.0f}));
}

// Ten reference atoms on a grid 3 A apart, each with a candidate partner about 2 A away through
// no translation, except the first, whose partner comes within 0.5 A through a translation along
// a. Ten atoms a side use the image that most atoms agree on; nine a side take the nearest one.
TEST_F(FragmentAssembly, LargeFragmentsFollowTheImageMostAtomsAgreeOn) {
  UseGroup("P 1", {20.0f, 20.0f, 20.0f, 90.0f, 90.0f, 90.0f});
  struct Case {
    int atoms;
    int op;
    Vec3 shift;
    float low, high;
  };
  for (const Case& c : {Case{10, 1, {0.0f, 0.0f, 0.0f}, 2.0f, 2.1f}, Case{9, 1, {1.0f, 0.0f, 0.0f}, 0.49f, 0.51f}}) {
    SCOPED_TRACE(c.atoms);
    std::vector<ATOM_TYPE> reference, candidate;
    for (int k = 1; k <= c.atoms; ++k) {
      const float x = 0.15f * static_cast<float>((k - 1) % 5 + 1);
      const float z = k <= 5 ? 0.3f : 0.6f;
      reference.push_back(At(kPeak, x, 0.5f, z));
      if (k == 1) {
        candidate.push_back(At(kPeak, x - 1.0f, 0.525f, z));
      } else {
        candidate.push_back(At(kPeak, x, 0.6f + 0.0005f * static_cast<float>(k), z));
      }
    }
    FRAGMENT_TYPE a;
    a.natoms = c.atoms;
    FRAGMENT_TYPE b = a;
    float score = 0.0f;
    int op = 0;
    Vec3 shift;
    FindNearestFragmentImage(a, b, Atoms(reference), Atoms(candidate), score, op, shift);
    EXPECT_EQ(op, c.op);
    EXPECT_EQ(shift, c.shift);
    EXPECT_GE(score, c.low);
    EXPECT_LE(score, c.high);
  }
}

// Beyond 4 A no large image counts: nothing scores and the start values stay.
TEST_F(FragmentAssembly, LargeFragmentsFarApartKeepTheStartValues) {
  UseGroup("P 1", {50.0f, 50.0f, 50.0f, 90.0f, 90.0f, 90.0f});
  std::vector<ATOM_TYPE> reference, candidate;
  for (int k = 1; k <= 10; ++k) {
    reference.push_back(At(kPeak, 0.01f * static_cast<float>(k), 0.1f, 0.1f));
    candidate.push_back(At(kPeak, 0.01f * static_cast<float>(k), 0.5f, 0.5f));
  }
  FRAGMENT_TYPE a;
  a.natoms = 10;
  float score = 0.0f;
  int op = 0;
  Vec3 shift;
  FindNearestFragmentImage(a, a, Atoms(reference), Atoms(candidate), score, op, shift);
  EXPECT_EQ(score, FLT_MAX);
  EXPECT_EQ(op, 1);
  EXPECT_EQ(shift, (Vec3{1.0f, 1.0f, 1.0f}));
}

TEST_F(FragmentAssembly, AddFragmentToSetPutsTheNewMembersFirst) {
  FRAGMENT_TYPE set;
  set.natoms = 1;
  set.members.allocate(1);
  set.members(1) = 4;
  set.atoms = Atoms({At(kCarbon, 0.4f, 0.0f, 0.0f)});
  set.refpos = {0, 0, 0};
  FRAGMENT_TYPE f;
  f.natoms = 2;
  f.members.allocate(2);
  f.members(1) = 1;
  f.members(2) = 2;
  f.atoms = Atoms({At(kCarbon, 0.1f, 0.0f, 0.0f), At(kCarbon, 0.2f, 0.0f, 0.0f)});
  f.refpos = {1, 1, 1};
  AddFragmentToSet(f, set);
  EXPECT_EQ(set.natoms, 3);
  EXPECT_EQ(std::vector<int>(set.members.begin(), set.members.end()), (std::vector<int>{1, 2, 4}));
  ASSERT_EQ(set.atoms.size(), 3);
  EXPECT_FLOAT_EQ(set.atoms(3).xyz[0], 0.4f);
  EXPECT_EQ(set.refpos, (std::array<int, 3>{0, 0, 0}));
}

TEST_F(FragmentAssembly, EmptyAndSingleFragmentVectorsMoveNothing) {
  AtomArray atoms = Atoms({At(kCarbon, 1.7f, -0.2f, 0.5f)});
  const AtomArray start = atoms;
  FragmentVector fragments;
  AssembleFragments(fragments, atoms);
  EXPECT_FALSE(fragments.allocated());
  int nfrag = 0;
  GroupAtomsIntoFragments(atoms, BondList(), nfrag, fragments);
  AssembleFragments(fragments, atoms);
  EXPECT_EQ(atoms(1), start(1));
  EXPECT_EQ(FragmentCount(fragments), 1);
}

// The second model: the first model's molecule under operator 2 and one cell along a, and a lone
// atom near the chain's end. The molecule comes back onto the first model's; the atom is moved
// next to the nearest first-model atom. An identical model stays.
TEST_F(FragmentAssembly, MovesTheFragmentsOfOneModelOntoAnother) {
  const AtomArray first = Atoms({At(kCarbon, 0.5f, 0.5f, 0.5f), At(kCarbon, 0.64f, 0.5f, 0.5f), At(kCarbon, 0.7f, 0.62f, 0.5f)});
  const BondList bonds = Bonds({{1, 2}, {2, 3}});
  FragmentVector first_fragments;
  int nfrag = 0;
  GroupAtomsIntoFragments(first, bonds, nfrag, first_fragments);

  AtomArray same = first;
  FragmentVector same_fragments;
  GroupAtomsIntoFragments(same, bonds, nfrag, same_fragments);
  MoveFragmentsOntoModel(first_fragments, same_fragments, first, same);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(same(i), first(i));

  AtomArray second = first;
  ApplySymOpToList(2, second);
  ShiftAtoms(second, Vec3{1.0f, 0.0f, 0.0f});
  ResizeAtomArray(second, 4);
  second(4) = At(kCarbon, 0.7f, 0.62f, 0.66f - 3.0f);
  FragmentVector second_fragments;
  GroupAtomsIntoFragments(second, bonds, nfrag, second_fragments);
  ASSERT_EQ(nfrag, 2);
  const FragmentVector kept = second_fragments;
  MoveFragmentsOntoModel(first_fragments, second_fragments, first, second);
  for (int i = 1; i <= 3; ++i) ExpectAt(second(i), {first(i).xyz[0], first(i).xyz[1], first(i).xyz[2]});
  ExpectAt(second(4), {0.7f, 0.62f, 0.66f});
  EXPECT_EQ(AllMembers(second_fragments), AllMembers(kept));
}

}  // namespace
}  // namespace ket
