#include "core/blocks/atomi.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/core/blocks/atom_model_fixture.hpp"
#include "tests/core/base/services/stop_capture.hpp"

namespace ket {
namespace {

using AtomiBlock = testing_support::AtomModelTest;

struct CapacityCase {
  const char* name;
  int mode;
  int working_count;
  int structure_type;
  int species_count;
  int z[3];
  int cell[3];
  float positions;
  int expected_atoms;
};

TEST_F(AtomiBlock, CapacityFollowsCellContentOrPresentList) {
  const CapacityCase cases[] = {
      // 102 C atoms over 5 positions: 20.4 per asymmetric unit, 30.6 rounds to 31, 3 x 31 + 60.
      {"cell content", 1, 0, 2, 1, {6, 0, 0}, {102, 0, 0}, 5.0f, 153},
      // Hydrogen as species 1 adds its count per position, not multiplied by 1.5: 37.5 + 10.
      {"hydrogen first", 0, 0, 1, 2, {1, 6, 0}, {40, 60, 0}, 4.0f, 3 * 48 + 60},
      // 1.5 x (2000 + 2 x (100 C + 20 N + 30 O)) + 20.
      {"present list", -1, 2000, 5, 3, {6, 7, 8}, {100, 20, 30}, 4.0f, 3470},
      // From 3000 atoms on the C, N, O term is dropped: 1.5 x 3000 + 20.
      {"large list", -2, 3000, 5, 3, {6, 7, 8}, {100, 20, 30}, 4.0f, 4520},
      // No space group yet: nothing per asymmetric unit.
      {"no group", 1, 0, 1, 1, {6, 0, 0}, {10, 0, 0}, 0.0f, 60},
  };
  for (const CapacityCase& c : cases) {
    SCOPED_TRACE(c.name);
    WorkingAtomCount = c.working_count;
    StructureType = c.structure_type;
    SpeciesCount = c.species_count;
    for (int k = 1; k <= 3; ++k) {
      SpeciesAtomicNumber(k) = c.z[k - 1];
      SpeciesCellCount(k) = c.cell[k - 1];
    }
    SymmetryData.FullOperatorCountReal = c.positions;
    EXPECT_EQ(EstimateAtomCapacity(c.mode), c.expected_atoms);
  }
  EXPECT_EQ(BondCapacityFor(153, 0), 9800);
  EXPECT_EQ(BondCapacityFor(1089, 0), 9801);
  EXPECT_EQ(BondCapacityFor(1089, 1), 9800);
  EXPECT_EQ(BondCapacityFor(3470, 2), 31230);
}

TEST_F(AtomiBlock, FirstAllocationSetsStartingValuesAndCompanionBlocks) {
  StructureType = 2;
  SpeciesCount = 1;
  SpeciesAtomicNumber(1) = 6;
  SpeciesCellCount(1) = 102;
  SymmetryData.FullOperatorCountReal = 5.0f;
  GridSpacingMode = 2;
  RadiationKind = 1;
  ModelCapacity = 2;
  int mode = 1;
  AllocAtomi(mode);

  EXPECT_EQ(AtomCapacity, 153);
  EXPECT_EQ(BondCapacity, 9800);
  EXPECT_EQ(AtomSite.size(1), 5);
  EXPECT_EQ(AtomSite.size(2), 153);
  EXPECT_EQ(EllipsoidAxes.size(3), 153);
  EXPECT_EQ(AtomBondList.size(), 29401);
  EXPECT_EQ(DisplayBondList.size(), 29400);
  EXPECT_EQ(AtomSpeciesIndex.size(), 30000);
  EXPECT_FALSE(DlsqWork1.allocated());
  EXPECT_TRUE(NeutronAtomSite.allocated());
  for (int i = 1; i <= AtomCapacity; ++i) {
    EXPECT_EQ(AtomOccupancy(i), 1.0f);
    EXPECT_EQ(AtomAdpKind(i), 2);
    EXPECT_EQ(AtomLabelText(i), std::string(16, ' '));
  }
  EXPECT_EQ(AtomBondList(1), 0);
  // Window layer: both atom arrays handed over, the species index last.
  EXPECT_EQ(core_species_index, AtomSpeciesIndex.data());
  EXPECT_EQ(core_site_components, SiteComponentCount.data());
  EXPECT_EQ(core_array_count, 30000);
  // Companion blocks: the picture, the stored models sized with the atom capacity, the bonds.
  EXPECT_TRUE(ViewCoordinates.allocated());
  ASSERT_EQ(ModelAtomCount.size(), 2);
  EXPECT_EQ(ModelAtomCount(1), 153);
  EXPECT_EQ(ModelAtomCount(2), 153);
  EXPECT_TRUE(ModelBondCount.allocated());
  EXPECT_TRUE(ModelBondLists.allocated());
}

TEST_F(AtomiBlock, AllocatingAgainResetsWithoutReallocatingOrShrinking) {
  AllocateForAtoms(100);  // capacity 170
  const float* site = AtomSite.data();
  AtomSite(1, 170) = 0.5f;
  AtomBiso(1) = 7.0f;
  PreviousBiso(1) = 3.0f;  // keeps what it holds
  AllocateForAtoms(40);    // capacity 80: nothing reallocated
  EXPECT_EQ(AtomSite.data(), site);
  EXPECT_EQ(AtomSite.size(2), 170);
  EXPECT_EQ(AtomCapacity, 80);
  EXPECT_EQ(WorkingAtomCount, 40);
  EXPECT_EQ(AtomBiso(1), 0.0f);
  EXPECT_EQ(PreviousBiso(1), 3.0f);
  EXPECT_EQ(AtomSite(1, 170), 0.5f);  // beyond the new capacity
}

TEST_F(AtomiBlock, GrowthKeepsTheCopiesAndHandsOverTheNewArrays) {
  AllocateForAtoms(100);  // capacity 170
  const int* species_index = AtomSpeciesIndex.data();
  SavedBestAtomSite(3, 170) = 0.25f;
  SavedBestAtomLabel(170) = "N7";
  PreviousAtomLabel(2) = "O2";
  EllipsoidAxes(3, 2, 170) = 1.5f;
  MapPeakList(5, 1) = 9.0f;
  BestAtomCount = 4;
  SavedPointStyle(5) = 6;

  AllocateForAtoms(1000);  // capacity 1520
  ASSERT_EQ(AtomSite.size(2), 1520);
  EXPECT_EQ(SavedBestAtomSite(3, 170), 0.25f);
  EXPECT_EQ(SavedBestAtomLabel(170), "N7");
  EXPECT_EQ(PreviousAtomLabel(2), "O2");
  EXPECT_EQ(EllipsoidAxes(3, 2, 170), 1.5f);
  EXPECT_EQ(MapPeakList(5, 1), 9.0f);
  EXPECT_EQ(SavedBestAtomSite(3, 1520), 0.0f);
  EXPECT_EQ(AtomBondList.size(), 3 * 9 * 1520 + 1);
  EXPECT_EQ(BestAtomCount, 0);
  EXPECT_EQ(core_site_components, SiteComponentCount.data());
  EXPECT_EQ(AtomSpeciesIndex.data(), species_index);  // 30000 entries still enough
  EXPECT_EQ(SavedPointStyle(5), 6);                   // the picture was made anew, saved styles kept
  EXPECT_EQ(core_point_style, PointStyle.data());
}

TEST_F(AtomiBlock, ListsLargerThanThePictureSizeTheSpeciesIndexAndPicture) {
  AllocateForAtoms(40000);
  EXPECT_EQ(AtomCapacity, 60020);
  EXPECT_EQ(AtomSpeciesIndex.size(), 60020);
  EXPECT_EQ(MolcomCapacity, 60020);
  EXPECT_EQ(PointStyle.size(), 60020);
  EXPECT_EQ(core_species_index, AtomSpeciesIndex.data());
  EXPECT_EQ(core_array_count, 60020);
}

TEST_F(AtomiBlock, ReleaseEmptiesTheListAndTakesTheArraysFromTheWindow) {
  AllocateForAtoms(10);
  GuiControl.drawn_atom_count = 10;
  SavedPointStyle(1) = 4;
  int mode = 2;
  AllocAtomi(mode);
  EXPECT_EQ(WorkingAtomCount, 0);
  EXPECT_EQ(AtomCapacity, 0);
  EXPECT_EQ(GuiControl.drawn_atom_count, 0);
  EXPECT_FALSE(AtomSite.allocated());
  EXPECT_FALSE(AtomSpeciesIndex.allocated());
  EXPECT_FALSE(ViewCoordinates.allocated());
  EXPECT_EQ(SavedPointStyle(1), 4);
  EXPECT_EQ(core_species_index, nullptr);
  EXPECT_EQ(core_site_components, nullptr);
  EXPECT_EQ(core_point_text, nullptr);
  EXPECT_EQ(core_pixel_position, nullptr);
  // Releasing again writes nothing.
  ::testing::internal::CaptureStdout();
  WorkingAtomCount = 5;
  AllocAtomi(mode);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(WorkingAtomCount, 0);
}

TEST_F(AtomiBlock, FailuresStopTheRunWithTheBlockMessage) {
  SimulateBlockAllocationFailure(3);
  const std::string allocation = testing_support::OutputOfStop([] { AllocateForAtoms(10); });
  EXPECT_EQ(allocation, testing_support::StopListing(" Atomi Allocation Error", " "));
  SimulateBlockAllocationFailure(0);

  // A failure in the first release group (AtomSite released by a procedure of its own) is not
  // reported; one in a later group is.
  AllocateForAtoms(10);
  SimulateBlockReleaseFailure(1);
  ::testing::internal::CaptureStdout();
  int mode = 2;
  AllocAtomi(mode);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  SimulateBlockReleaseFailure(0);

  AllocateForAtoms(10);
  SimulateBlockReleaseFailure(5);  // group 3
  const std::string release = testing_support::OutputOfStop([] {
    int release_mode = 2;
    AllocAtomi(release_mode);
  });
  EXPECT_EQ(release, testing_support::StopListing(" Atomi DeAllocation Error", " "));
}

TEST_F(AtomiBlock, ArraysReleasedOrShortenedElsewhereAreSizedAgain) {
  AllocateForAtoms(10);  // capacity 35
  AtomMark.allocate(5);  // re-created by a procedure with an extent of its own
  AtomWorkValue.deallocate();
  AtomSite.deallocate();
  AllocateForAtoms(10);
  EXPECT_EQ(AtomMark.size(), 35);
  EXPECT_EQ(AtomWorkValue.size(), 35);
  EXPECT_EQ(AtomSite.size(2), 35);
  // A grid-spacing switch that lifts the bond capacity lengthens the bond lists.
  GridSpacingMode = 1;
  AllocateForAtoms(1200);  // 1820 atoms, bonds held at 9800
  EXPECT_EQ(AtomBondList.size(), 29401);
  GridSpacingMode = 0;
  AllocateForAtoms(1200);
  EXPECT_EQ(AtomBondList.size(), 3 * 9 * 1820 + 1);
}

TEST_F(AtomiBlock, EnsureCapacityGrowsOnlyWhenTheListCannotHoldTheAtoms) {
  AllocateForAtoms(10);  // capacity 35
  const float* site = AtomSite.data();
  EnsureAtomCapacity(30);
  EXPECT_EQ(AtomSite.data(), site);
  EXPECT_EQ(WorkingAtomCount, 30);
  EnsureAtomCapacity(200);
  EXPECT_GE(AtomSite.size(2), 200);
  EXPECT_EQ(WorkingAtomCount, 200);
}

}  // namespace
}  // namespace ket
