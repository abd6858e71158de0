#include "core/model/molecules/packed_model.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/base/numerics/small_matrix.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"
#include "tests/core/crystal/site_symmetry_test_support.hpp"
#include "tests/core/model/bond_list_values.hpp"
#include "tests/core/model/bond_pairs.hpp"
#include "tests/core/model/element_atoms.hpp"

namespace ket {
namespace {

using test::PairsOf;
using test::TestAtom;

class PackDisplayModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillBondLengthTable();
    test::SetTestSpecies();
  }

  void Group(const std::string& symbol, const std::array<float, 6>& cell) {
    SetCurrentCell(cell);
    ASSERT_EQ(test::SetUpGroupInCell(symbol, cell, std::string(KET_FILES_DIR) + "/Ket.spg"), 0) << symbol;
  }

  void Pack(const AtomArray& atoms, const BondList& bonds, std::array<float, 3> range, int rule) {
    PackDisplayModel(atoms, packed, bonds, packedBonds, origins, range, rule);
  }

  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (int k = 1; k <= ImageCount(origins); ++k) codes.push_back(origins(k).symcode);
    return codes;
  }

  std::multiset<float> XCoordinates() const {
    std::multiset<float> x;
    for (int i = 1; i <= AtomCount(packed); ++i) x.insert(packed(i).xyz[0]);
    return x;
  }

  // Every packed atom has its entry, and the entry names the model atom it is a copy of.
  void ExpectOriginsParallel(const AtomArray& atoms) const {
    ASSERT_EQ(ImageCount(origins), AtomCount(packed));
    for (int i = 1; i <= AtomCount(packed); ++i) {
      ASSERT_GE(origins(i).src, 1);
      ASSERT_LE(origins(i).src, AtomCount(atoms));
      EXPECT_EQ(packed(i).label, atoms(origins(i).src).label) << i;
      EXPECT_EQ(origins(i).symcode / 1000, origins(i).op) << i;
    }
  }

  AtomArray packed;
  BondList packedBonds;
  ImageList origins;
};

constexpr std::array<float, 6> kCube = {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};
constexpr std::array<float, 3> kNoRange = {0.0f, 0.0f, 0.0f};

// A bent chain C1-C2-C3 (bonds of 1.39 and 1.52 A in the 10 A cube) with its centroid at (x, 0.3, 0.3).
AtomArray BentChain(float x) {
  AtomArray atoms = testing_species::AtomsOf({TestAtom("C", x - 0.1f, 0.3f, 0.3f, "C1"),
                                              TestAtom("C", x + 0.02f, 0.37f, 0.3f, "C2"),
                                              TestAtom("C", x + 0.08f, 0.23f, 0.3f, "C3")});
  return atoms;
}

// In P1 with no range only the translation that brings the molecule into the cell survives: the
// packed molecule is the model, moved by that translation, which its code records.
TEST_F(PackDisplayModelTest, P1MoleculeIsPackedOnceWithTheTranslationThatBringsItIn) {
  Group("p 1", kCube);
  struct Case {
    float centroid;
    float shift;
    int code;
  };
  for (const Case& c : {Case{0.3f, 0.0f, 1555}, Case{1.3f, -1.0f, 1455}}) {
    SCOPED_TRACE(c.centroid);
    const AtomArray atoms = BentChain(c.centroid);
    const BondList bonds = Bonds({{1, 2}, {2, 3}});
    Pack(atoms, bonds, kNoRange, kBoxDropByCentroid);
    ASSERT_EQ(AtomCount(packed), 3);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_NEAR(packed(i).xyz[0], atoms(i).xyz[0] + c.shift, 1e-6f);
      EXPECT_NEAR(packed(i).xyz[1], atoms(i).xyz[1], 1e-6f);
      EXPECT_NEAR(packed(i).xyz[2], atoms(i).xyz[2], 1e-6f);
      EXPECT_EQ(origins(i), (ImageTriplet{i, 1, c.code}));
    }
    EXPECT_EQ(PairsOf(packedBonds), PairsOf(bonds));
    EXPECT_EQ(packedBonds(1).order, 0);
  }
}

// A range of r cells widens the box to -r .. 1 + r: a lone atom at x = 0.3 appears at 1.3 as well
// (code 1655) but not at -0.7, and with the range on every axis in all eight corners of the box.
TEST_F(PackDisplayModelTest, RangeWidensTheBox) {
  Group("p 1", kCube);
  const AtomArray atoms = testing_species::AtomsOf({TestAtom("Cl", 0.3f, 0.5f, 0.5f, "CL1")});
  Pack(atoms, BondList(), {0.5f, 0.0f, 0.0f}, kBoxDropByCentroid);
  EXPECT_EQ(XCoordinates(), (std::multiset<float>{0.3f, 1.3f}));
  EXPECT_EQ(Codes(), (std::vector<int>{1555, 1655}));

  // A range of 5 cells reaches translations whose digit the symmetry code cannot hold: those
  // images are left out rather than given the code of another image.
  Pack(atoms, BondList(), {5.0f, 0.0f, 0.0f}, kBoxDropByCentroid);
  EXPECT_EQ(Codes(), (std::vector<int>{1055, 1155, 1255, 1355, 1455, 1555, 1655, 1755, 1855, 1955}));

  const AtomArray corner = testing_species::AtomsOf({TestAtom("Cl", 0.2f, 0.2f, 0.2f, "CL1")});
  Pack(corner, BondList(), {0.5f, 0.5f, 0.5f}, kBoxDropByCentroid);
  EXPECT_EQ(Codes(), (std::vector<int>{1555, 1556, 1565, 1566, 1655, 1656, 1665, 1666}));
  ExpectOriginsParallel(corner);
}

// The operators that map a molecule on a special position onto itself give duplicates of its own
// atoms, which are dropped: the packed molecule is not doubled.
TEST_F(PackDisplayModelTest, MoleculeOnASpecialPositionIsNotDoubled) {
  struct Case {
    const char* group;
    AtomArray atoms;
    int expected;
  };
  const std::vector<Case> cases = {
      // An ion on the inversion centre at (1/2, 1/2, 1/2).
      {"p -1", testing_species::AtomsOf({TestAtom("Cl", 0.5f, 0.5f, 0.5f, "CL1")}), 1},
      // A planar molecule in the mirror y = 1/2 of P2/m: the mirror and the inversion repeat the
      // identity and the twofold axis.
      {"p 1 2/m 1",
       testing_species::AtomsOf({TestAtom("C", 0.30f, 0.5f, 0.30f, "C1"), TestAtom("C", 0.44f, 0.5f, 0.30f, "C2"),
                                 TestAtom("C", 0.51f, 0.5f, 0.42f, "C3")}),
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    Group(c.group, kCube);
    Pack(c.atoms, Bonds({}), kNoRange, kBoxDropByCentroid);
    EXPECT_EQ(AtomCount(packed), c.expected);
    ExpectOriginsParallel(c.atoms);
    for (int i = 1; i <= AtomCount(packed); ++i) {
      for (int j = i + 1; j <= AtomCount(packed); ++j) {
        const Vec3 d = {packed(i).xyz[0] - packed(j).xyz[0], packed(i).xyz[1] - packed(j).xyz[1],
                        packed(i).xyz[2] - packed(j).xyz[2]};
        EXPECT_GE(QuadraticForm3(d, std::span<const float, 9>(CurrentMetricTensor.data(), 9)), 0.09f) << i << " " << j;
      }
    }
  }
}

// A chain C1-C2-C3 across the face x = 0 (x = -0.1, 0.04, 0.18 once in the cell) and its copy one
// cell on (0.9, 1.04, 1.18): each rule keeps its own part of the two.
TEST_F(PackDisplayModelTest, BoxRulesTreatAMoleculeAcrossTheBoxFace) {
  Group("p 1", kCube);
  const AtomArray atoms = testing_species::AtomsOf({TestAtom("C", 0.9f, 0.5f, 0.5f, "C1"),
                                                    TestAtom("C", 1.04f, 0.5f, 0.5f, "C2"),
                                                    TestAtom("C", 1.18f, 0.5f, 0.5f, "C3")});
  const BondList bonds = Bonds({{1, 2}, {2, 3}});
  struct Case {
    int rule;
    std::multiset<float> x;
    test::Pairs bonds;
    std::vector<int> codes;
  };
  const std::vector<Case> cases = {
      // Atom by atom: C2 and C3 of the image in the cell with their bond, C1 of the next one.
      {kBoxDropAtoms, {0.04f, 0.18f, 0.9f}, {{1, 2}}, {1455, 1455, 1555}},
      {kBoxDropByCentroid, {-0.1f, 0.04f, 0.18f}, {{1, 2}, {2, 3}}, {1455, 1455, 1455}},
      {kBoxDropWhenAllOutside, {-0.1f, 0.04f, 0.18f, 0.9f, 1.04f, 1.18f}, {{1, 2}, {2, 3}, {4, 5}, {5, 6}},
       {1455, 1455, 1455, 1555, 1555, 1555}},
      // Every image has an atom outside: nothing is left, and no stale origin either.
      {kBoxDropWhenAnyOutside, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    origins = ImageList(2);
    Pack(atoms, bonds, kNoRange, c.rule);
    std::multiset<float> x;
    for (float v : XCoordinates()) x.insert(std::round(v * 100.0f) / 100.0f);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(PairsOf(packedBonds), c.bonds);
    EXPECT_EQ(Codes(), c.codes);
    ExpectOriginsParallel(atoms);
  }
}

// a = 3.08 A: C2 of one image and C1 of the next are 1.54 A apart and bonded in packed indices.
TEST_F(PackDisplayModelTest, ImagesRelatedByATranslationAreBondedWhereTheyTouch) {
  Group("p 1", {3.08f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
  const AtomArray atoms =
      testing_species::AtomsOf({TestAtom("C", 0.2f, 0.5f, 0.5f, "C1"), TestAtom("C", 0.7f, 0.5f, 0.5f, "C2")});
  Pack(atoms, Bonds({{1, 2}}), {0.5f, 0.0f, 0.0f}, kBoxDropByCentroid);
  EXPECT_EQ(Codes(), (std::vector<int>{1555, 1555, 1655, 1655}));
  EXPECT_EQ(PairsOf(packedBonds), (test::Pairs{{1, 2}, {3, 4}, {2, 3}}));
  EXPECT_NEAR(packedBonds(3).distance, 1.54f, 1e-4f);
  EXPECT_EQ(packedBonds(3).sigma, 0.3f);
}

// Large models are packed as one fragment without the duplicate check and without bonds between
// images: the ion on the inversion centre is placed twice, and the carbons that touch across the
// cell face (x = 0.05 and 0.9 in a 10 A cell) stay unbonded. The same pair in a small model bonds.
TEST_F(PackDisplayModelTest, LargeModelsSkipDuplicatesAndBondsBetweenImages) {
  Group("p -1", kCube);
  for (int n : {3, 700}) {
    SCOPED_TRACE(n);
    AtomArray atoms(n);
    atoms(1) = TestAtom("Cl", 0.5f, 0.5f, 0.5f, "CL1");
    atoms(2) = TestAtom("C", 0.05f, 0.3f, 0.3f, "C1");
    atoms(3) = TestAtom("C", 0.9f, 0.3f, 0.3f, "C2");
    for (int i = 4; i <= n; ++i) {
      const int k = i - 4;
      atoms(i) = TestAtom("", 0.2f + 0.03f * static_cast<float>(k % 20), 0.2f + 0.03f * static_cast<float>(k / 20 % 20),
                          0.6f + 0.03f * static_cast<float>(k / 400), "Q");
    }
    Pack(atoms, BondList(), {0.5f, 0.0f, 0.0f}, kBoxDropWhenAllOutside);
    ExpectOriginsParallel(atoms);
    int ionImages = 0;
    for (int i = 1; i <= AtomCount(packed); ++i) {
      if (origins(i).src == 1 && std::abs(packed(i).xyz[0] - 0.5f) < 1e-5f &&
          std::abs(packed(i).xyz[1] - 0.5f) < 1e-5f && std::abs(packed(i).xyz[2] - 0.5f) < 1e-5f) {
        ++ionImages;
      }
    }
    EXPECT_EQ(ionImages, n > kPackDuplicateCheckLimit ? 2 : 1);
    EXPECT_EQ(BondCount(packedBonds) > 0, n < kPackSingleFragmentAtoms);
  }
}

// Nothing to pack leaves the outputs alone.
TEST_F(PackDisplayModelTest, EmptyModelLeavesTheOutputs) {
  Group("p 1", kCube);
  packed = testing_species::AtomsOf({TestAtom("C", 0.1f, 0.1f, 0.1f, "C9")});
  origins = ImageList(1);
  origins(1) = {1, 1, 1555};
  Pack(AtomArray(), BondList(), kNoRange, kBoxDropByCentroid);
  EXPECT_EQ(AtomCount(packed), 1);
  EXPECT_EQ(Codes(), (std::vector<int>{1555}));
}

}  // namespace
}  // namespace ket
