#include "core/model/molecules/fragment_moves.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/random_models.hpp"
#include "core/model/molecules/fragment_dof.hpp"
#include "core/model/molecules/molecules_uncalled.hpp"
#include "core/model/unit_cell.hpp"
#include "tests/core/model/molecules/positioned_atoms.hpp"

namespace ket {
namespace {

using testing_atoms::AtomsFrom;

Array<int> Indices(const std::vector<int>& v) {
  Array<int> list(static_cast<long>(v.size()));
  for (std::size_t k = 0; k < v.size(); ++k) list(static_cast<long>(k) + 1) = v[k];
  return list;
}

class MoveFragmentRigidlyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const CELL_TYPE cell = BuildCell(std::array<float, 6>{7.0f, 9.0f, 11.0f, 80.0f, 100.0f, 95.0f});
    SharedMatrixB = cell.CellGetOrthMatrix();
    SharedMatrixA = cell.CellGetFractMatrix();
  }
  const AtomArray model_ = AtomsFrom({{0.1f, 0.2f, 0.3f}, {0.3f, 0.2f, 0.1f}, {0.2f, 0.4f, 0.2f}, {0.9f, 0.9f, 0.9f}});
  const Array<int> members_ = Indices({3, 1, 2});
};

TEST_F(MoveFragmentRigidlyTest, NothingMovesWithoutFreeValues) {
  AtomArray atoms = model_;
  MoveFragmentRigidly(atoms, members_, Vec3{0.5f, 0.5f, 0.5f}, Vec3{0.3f, 0.6f, 0.9f}, 0, 0);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(atoms(i), model_(i));
}

// Only the third orientation number is clamped to [0, 1]; the first two are used as given.
TEST_F(MoveFragmentRigidlyTest, ClampsOnlyTheThirdOrientationNumber) {
  struct Case {
    Vec3 given;
    Vec3 used;
  };
  const std::vector<Case> cases = {
      {{0.3f, 0.6f, 1.7f}, {0.3f, 0.6f, 1.0f}},
      {{0.3f, 0.6f, -0.2f}, {0.3f, 0.6f, 0.0f}},
      {{1.3f, -0.4f, 0.5f}, {1.3f, -0.4f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given[2]);
    AtomArray atoms = model_;
    MoveFragmentRigidly(atoms, members_, Vec3{0.0f, 0.0f, 0.0f}, c.given, 0, 1);
    AtomArray expected = AtomsFrom({{0.2f, 0.4f, 0.2f}, {0.1f, 0.2f, 0.3f}, {0.3f, 0.2f, 0.1f}});
    RotatePointsAboutCentroid(expected, c.used);
    EXPECT_EQ(atoms(3), expected(1));
    EXPECT_EQ(atoms(1), expected(2));
    EXPECT_EQ(atoms(2), expected(3));
    EXPECT_EQ(atoms(4), model_(4)) << "not a member";
  }
}

// The turn comes first, so the centroid ends at its old place plus the shift.
TEST_F(MoveFragmentRigidlyTest, TurnsThenShifts) {
  AtomArray atoms = model_;
  const Vec3 shift = {0.25f, -0.5f, 1.0f};
  MoveFragmentRigidly(atoms, members_, shift, Vec3{0.3f, 0.6f, 0.9f}, 3, 3);
  const Vec3 before = PointCentroid(AtomsFrom({{0.1f, 0.2f, 0.3f}, {0.3f, 0.2f, 0.1f}, {0.2f, 0.4f, 0.2f}}));
  const Vec3 after = PointCentroid(AtomsAt(atoms, members_));
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(after[k], before[k] + shift[k], 1e-6f);
  EXPECT_NE(atoms(1).xyz[0] - atoms(2).xyz[0], model_(1).xyz[0] - model_(2).xyz[0]) << "turned";
  EXPECT_EQ(atoms(4), model_(4));
}

FragmentVector OneAtomFragments(const AtomArray& atoms, const std::vector<int>& members) {
  FragmentVector fragments;
  for (const int m : members) AppendFragment(fragments, atoms, std::vector<int>{m});
  return fragments;
}

// A centroid at x = 1.0 moves by -1, one at -0.25 by +1, one inside the cell stays; atom 4 is in
// no fragment and stays wherever it is.
TEST(WrapFragmentsIntoCell, MovesOutsideCentroidsByWholeCellsAndLeavesOtherAtoms) {
  const AtomArray placed = AtomsFrom({{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {3.0f, 0.5f, 0.5f}});
  const AtomArray moved =
      AtomsFrom({{1.0f, 0.5f, 0.5f}, {-0.25f, 0.5f, 0.5f}, {0.5f, 0.999f, 0.0f}, {3.0f, 0.5f, 0.5f}});
  const std::vector<float> wrapped_x = {0.0f, 0.75f, 0.5f};
  // The fragments were made from the old places; their copies are taken again from the model.
  FragmentVector fragments = OneAtomFragments(placed, {1, 2, 3});
  AtomArray atoms = moved;
  WrapFragmentsIntoCell(fragments, &atoms);
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(atoms(i).xyz[0], wrapped_x[static_cast<std::size_t>(i - 1)], 1e-6f);
    EXPECT_EQ(atoms(i).xyz[1], moved(i).xyz[1]);
    EXPECT_EQ(fragments(i).atoms(1), atoms(i));
  }
  EXPECT_EQ(atoms(4), moved(4));
}

// Without atoms only the copies move; with atoms a record whose copy was never made (or has the
// wrong size) gets one of its members instead of being read past its end.
TEST(WrapFragmentsIntoCell, WorksOnTheCopiesAloneOrRefillsThemFromTheModel) {
  const AtomArray model = AtomsFrom({{1.5f, 0.5f, 0.5f}, {1.6f, 0.5f, 0.5f}});
  FragmentVector fragments;
  AppendFragment(fragments, model, std::vector<int>{1, 2});
  AtomArray atoms = model;
  FragmentVector copies_only = fragments;
  WrapFragmentsIntoCell(copies_only);
  EXPECT_NEAR(copies_only(1).atoms(1).xyz[0], 0.5f, 1e-6f);
  EXPECT_EQ(atoms(1), model(1));

  fragments(1).atoms.deallocate();
  WrapFragmentsIntoCell(fragments, &atoms);
  ASSERT_EQ(AtomCount(fragments(1).atoms), 2);
  EXPECT_NEAR(atoms(1).xyz[0], 0.5f, 1e-6f);
  EXPECT_NEAR(atoms(2).xyz[0], 0.6f, 1e-6f);
  EXPECT_EQ(fragments(1).atoms(2), atoms(2));
}

TEST(WrapFragmentIntoCell, MovesOneRecordAsTheWholeVectorWould) {
  const AtomArray model = AtomsFrom({{-0.5f, 0.5f, 0.5f}, {2.5f, 0.5f, 0.5f}});
  FragmentVector fragments = OneAtomFragments(model, {1, 2});
  AtomArray atoms = model;
  WrapFragmentIntoCell(fragments(1), &atoms);
  EXPECT_NEAR(atoms(1).xyz[0], 0.5f, 1e-6f);
  EXPECT_EQ(atoms(2), model(2)) << "another record";
}

}  // namespace
}  // namespace ket
