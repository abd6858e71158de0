#include "core/model/atoms/random_models.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/numerics/random_stats.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/model/atoms/atoms_uncalled.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"
#include "core/model/unit_cell.hpp"
#include "tests/core/crystal/site_symmetry_test_support.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"

namespace ket {
namespace {

constexpr std::array<float, 6> kCell = {5.2f, 6.3f, 7.4f, 71.0f, 83.0f, 97.0f};

Vec3 Cartesian(const ATOM_TYPE& a) {
  Vec3 p{};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) p[i - 1] += SharedMatrixB(i, j) * a.xyz[j - 1];
  return p;
}

float Distance(const ATOM_TYPE& a, const ATOM_TYPE& b) { return CartDistance(Cartesian(a), Cartesian(b)); }
float AngleDegrees(const ATOM_TYPE& a, const ATOM_TYPE& centre, const ATOM_TYPE& b) {
  return CartAngle(Cartesian(a), Cartesian(centre), Cartesian(b)) * 57.295776f;
}

class RandomModelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentCell(kCell);
    SharedMatrixB = OrthMatrixCz(kCell);
    SharedMatrixA = FractMatrixCz(kCell);
  }
};

TEST_F(RandomModelsTest, RotationAboutTheCentroidIsRigid) {
  // Parameters whose rotation is the unit matrix leave the points where they were.
  const Matrix33 unit = UniformRotationMatrix(0.5f, 0.0f, 0.0f);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) ASSERT_NEAR(unit(i, j), i == j ? 1.0f : 0.0f, 1e-6f);
  AtomArray triple;
  BondList bonds;
  MakeTriatomicUnit(triple, 1.4f, 117.0f, SharedMatrixA, std::array<float, 3>{0.3f, 0.6f, 0.1f}, bonds);
  AtomArray same = triple;
  RotatePointsAboutCentroid(same, std::array<float, 3>{0.5f, 0.0f, 0.0f});
  for (int k = 1; k <= 3; ++k)
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(same(k).xyz[i], triple(k).xyz[i], 1e-6f);

  for (const std::array<float, 3>& r : {std::array<float, 3>{0.1f, 0.7f, 0.3f}, std::array<float, 3>{0.9f, 0.2f, 0.95f}}) {
    AtomArray turned = triple;
    RotatePointsAboutCentroid(turned, r);
    EXPECT_NEAR(Distance(turned(1), turned(2)), 1.4f, 1e-5f);
    EXPECT_NEAR(Distance(turned(1), turned(3)), 1.4f, 1e-5f);
    EXPECT_NEAR(AngleDegrees(turned(2), turned(1), turned(3)), 117.0f, 1e-3f);
    EXPECT_GT(std::fabs(turned(2).xyz[0] - triple(2).xyz[0]), 1e-3f);

    PointList one(1);
    one(1) = {0.3f, -0.2f, 0.9f};
    RotatePointsAboutCentroid(one, r);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(one(1)[i], (Vec3{0.3f, -0.2f, 0.9f})[i], 1e-6f);
  }
  PointList none;
  RotatePointsAboutCentroid(none, std::array<float, 3>{0.1f, 0.2f, 0.3f});
  EXPECT_FALSE(none.allocated());
}

TEST_F(RandomModelsTest, TriatomicUnitInAUnitFrame) {
  const Matrix33 unit = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  AtomArray atoms;
  BondList bonds;
  MakeTriatomicUnit(atoms, 1.0f, 90.0f, unit, std::array<float, 3>{0, 0, 0}, bonds);
  const std::array<Vec3, 3> expected = {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}};
  for (int k = 1; k <= 3; ++k)
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(atoms(k).xyz[i], expected[k - 1][i], 1e-6f);
  EXPECT_EQ(bonds(1), (BOND_TYPE{1, 2, 1.0f, 0.3f, 0}));
  EXPECT_EQ(bonds(2), (BOND_TYPE{1, 3, 1.0f, 0.3f, 0}));
}

TEST_F(RandomModelsTest, RandomModelsAreReproducibleAndMadeOfUnits) {
  testing_species::SetSpecies({{"C", 6}, {"O", 8}});
  SpeciesCellCount(1) = 8;
  SpeciesCellCount(2) = 4;
  SymmetryData.FullOperatorCount = 2;
  struct Case {
    int unitSize;
    int count;
    int atoms, bonds;
  };
  for (const Case& c : {Case{1, 6, 6, 0}, Case{2, 5, 5, 2}, Case{3, 7, 7, 4}, Case{3, 8, 8, 5}}) {
    InitRandomSeed(4711);
    AtomArray atoms;
    BondList bonds;
    BuildRandomModel(c.unitSize, atoms, bonds, 1.5f, 109.5f, c.count);
    ASSERT_EQ(AtomCount(atoms), c.atoms) << c.unitSize;
    ASSERT_EQ(BondCount(bonds), c.bonds) << c.unitSize;
    for (const BOND_TYPE& b : bonds) EXPECT_NEAR(Distance(atoms(b.atom1), atoms(b.atom2)), 1.5f, 1e-5f);
    if (c.unitSize == 1) {
      for (const ATOM_TYPE& a : atoms)
        for (float x : a.xyz) EXPECT_TRUE(x >= 0.0f && x < 1.0f) << x;
    }
    InitRandomSeed(4711);
    AtomArray again;
    BondList againBonds;
    BuildRandomModel(c.unitSize, again, againBonds, 1.5f, 109.5f, c.count);
    for (int i = 1; i <= c.atoms; ++i) EXPECT_EQ(again(i), atoms(i)) << c.unitSize;
  }
  // Without a count: the non-hydrogen atoms per operator, (8 + 4) / 2; species from the last
  // species down, nint(4 / 2) = 2 O, then 4 C.
  InitRandomSeed(1);
  AtomArray atoms;
  BondList bonds;
  BuildRandomModel(1, atoms, bonds, 1.5f, 109.5f);
  ASSERT_EQ(AtomCount(atoms), 6);
  std::vector<std::string> labels;
  for (const ATOM_TYPE& a : atoms) labels.push_back(a.label.substr(0, a.label.find(' ')));
  EXPECT_EQ(labels, (std::vector<std::string>{"O1", "O2", "C1", "C2", "C3", "C4"}));
}

TEST_F(RandomModelsTest, CrowdedAtomsAreDrawnAgainAtMostTwentyTimes) {
  ASSERT_EQ(test::SetUpGroupInCell("P 1", kCell, std::string(KET_FILES_DIR) + "/Ket.spg"), 0);
  CurrentMetricTensor = MetricTensor(kCell);
  InitRandomSeed(99);
  AtomArray atoms;
  BondList bonds;
  BuildRandomModel(1, atoms, bonds, 1.5f, 109.5f, 5, 50.0f);
  EXPECT_EQ(AtomCount(atoms), 5);

  // A distance the cell has room for keeps every pair of atoms (and lattice images) apart.
  InitRandomSeed(99);
  BuildRandomModel(1, atoms, bonds, 1.5f, 109.5f, 4, 2.5f);
  ASSERT_EQ(AtomCount(atoms), 4);
  for (int i = 1; i <= 4; ++i) {
    for (int j = i + 1; j <= 4; ++j) EXPECT_GE(NearestCellImageLength(atoms(i).xyz, atoms(j).xyz, CurrentMetricTensor), 2.5f);
  }
}

TEST_F(RandomModelsTest, SpeciesFromTheCellContent) {
  testing_species::SetSpecies({{"C", 6}, {"H", 1}});
  SpeciesCellCount(1) = 4;
  SpeciesCellCount(2) = 8;
  SymmetryData.FullOperatorCount = 4;
  struct Case {
    int includeHydrogens;
    std::vector<int> species;
  };
  for (const Case& c : {Case{0, {1, 1, 1, 1, 1}}, Case{1, {2, 2, 1, 1, 1}}}) {
    IncludeHydrogens = c.includeHydrogens;
    AtomArray atoms;
    BondList bonds;
    BuildRandomModel(1, atoms, bonds, 1.5f, 109.5f, 5);
    std::vector<int> species;
    for (const ATOM_TYPE& a : atoms) species.push_back(a.spcode / 10000);
    EXPECT_EQ(species, c.species) << c.includeHydrogens;

    ElementList records(2);
    records(1).AtomicNumber = 6;
    records(1).CellCount = 4.0f;
    records(1).TableIndex = 12;
    records(2).AtomicNumber = 1;
    records(2).CellCount = 8.0f;
    records(2).TableIndex = 3;
    AtomArray byContent(5);
    AssignSpeciesByContent(byContent, records, 4, c.includeHydrogens);
    std::vector<int> elements, codes;
    for (const ATOM_TYPE& a : byContent) {
      elements.push_back(a.elem);
      codes.push_back(a.spcode / 10000);
    }
    EXPECT_EQ(codes, c.species);
    EXPECT_EQ(elements[4], 12);
    EXPECT_EQ(elements[0], c.includeHydrogens ? 3 : 12);
  }
}

}  // namespace
}  // namespace ket
