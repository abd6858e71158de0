#include "core/blocks/window_handover.hpp"

#include <gtest/gtest.h>

namespace ket {
namespace {

TEST(WindowHandOver, SlotsStoreAddressesAndUnknownSlotsOnlyTheCount) {
  Array<int> shown(4);
  Array<int, 2> pixels(3, 4);
  Array<CorePointText> texts(4);
  PassArrayToWindow(shown, 1, 4);
  PassArray2DToWindow(pixels, 1, 3, 4);
  PassPointerToWindow(texts);
  EXPECT_EQ(core_label_shown, shown.data());
  EXPECT_EQ(core_pixel_position, pixels.data());
  EXPECT_EQ(core_pixel_position_extents[1], 4);
  EXPECT_EQ(core_point_text, texts.data());

  Array<int> other(7);
  PassArrayToWindow(other, 5, 7);
  EXPECT_EQ(core_array_count, 7);
  EXPECT_EQ(core_label_shown, shown.data());
  Array<int, 2> other2(2, 2);
  PassArray2DToWindow(other2, 3, 2, 2);
  EXPECT_EQ(core_pixel_position, pixels.data());
  EXPECT_EQ(core_label_pixel, nullptr);

  // A released array is handed over as null, never as a stale address.
  shown.deallocate();
  texts.deallocate();
  pixels.deallocate();
  PassArrayToWindow(shown, 1, 0);
  PassPointerToWindow(texts);
  PassArray2DToWindow(pixels, 1, 3, 0);
  EXPECT_EQ(core_label_shown, nullptr);
  EXPECT_EQ(core_point_text, nullptr);
  EXPECT_EQ(core_pixel_position, nullptr);
}

}  // namespace
}  // namespace ket
