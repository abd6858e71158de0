#include "core/blocks/molcom.hpp"

#include <gtest/gtest.h>

#include "core/blocks/atomi.hpp"
#include "core/output/display_model.hpp"
#include "tests/core/blocks/atom_model_fixture.hpp"

namespace ket {
namespace {

using MolcomBlock = testing_support::AtomModelTest;

void Allocate() {
  int mode = 1;
  AllocMolcom(mode);
}
void Release() {
  int mode = 2;
  AllocMolcom(mode);
}

TEST_F(MolcomBlock, AllocationSetsValuesAndHandsFiveArraysToTheWindow) {
  PackingCount = 7;
  Allocate();
  EXPECT_EQ(MolcomCapacity, 30000);
  EXPECT_EQ(molcom::BondList.size(2), 30000);
  for (long i = 1; i <= MolcomCapacity; ++i) {
    ASSERT_EQ(SymmetryCode(i), 1555);
    ASSERT_EQ(PackingCode(i), 1555);
    ASSERT_EQ(LabelShown(i), 1);
    ASSERT_EQ(PixelPosition(3, i), 0);
    ASSERT_EQ(PointRadius(i), 0.0f);
  }
  EXPECT_EQ(PackingCount, 0);
  EXPECT_EQ(core_pixel_position, PixelPosition.data());
  EXPECT_EQ(core_pixel_position_extents[0], 3);
  EXPECT_EQ(core_pixel_position_extents[1], 30000);
  EXPECT_EQ(core_label_pixel, LabelPixel.data());
  EXPECT_EQ(core_label_pixel_extents[0], 2);
  EXPECT_EQ(core_point_text, PointText.data());
  EXPECT_EQ(core_label_shown, LabelShown.data());
  EXPECT_EQ(core_point_style, PointStyle.data());

  // A second request changes nothing.
  SymmetryCode(1) = 2456;
  Allocate();
  EXPECT_EQ(SymmetryCode(1), 2456);
  EXPECT_EQ(core_point_style, PointStyle.data());
}

TEST_F(MolcomBlock, ReleaseKeepsSavedStylesAndClearsTheDrawnCount) {
  Allocate();
  SavedPointStyle(12) = 5;
  GuiControl.drawn_atom_count = 12;
  Release();
  EXPECT_FALSE(ViewCoordinates.allocated());
  EXPECT_FALSE(PointText.allocated());
  EXPECT_EQ(GuiControl.drawn_atom_count, 0);
  EXPECT_EQ(core_point_text, nullptr);
  EXPECT_EQ(core_label_shown, nullptr);
  Allocate();
  EXPECT_EQ(SavedPointStyle(12), 5);

  // Release of a released picture only clears the count.
  Release();
  GuiControl.drawn_atom_count = 3;
  ::testing::internal::CaptureStdout();
  Release();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(GuiControl.drawn_atom_count, 0);
}

}  // namespace
}  // namespace ket
