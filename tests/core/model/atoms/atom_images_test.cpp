#include "core/model/atoms/atom_images.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/model/atoms/atoms_uncalled.hpp"
#include "tests/core/model/atoms/image_list_values.hpp"

namespace ket {
namespace {

using test::Entries;
using test::Images;

TEST(SymCode, PacksAndUnpacksOperatorAndTranslation) {
  struct Case {
    int k;
    LatticeShift t;
    int code;
  };
  for (const Case& c : {Case{3, {0, 0, 0}, 3555}, Case{2, {-1, 0, 1}, 2456}, Case{1, {-5, -5, -5}, 1000},
                        Case{1, {4, 4, 4}, 1999}, Case{12, {0, 4, -5}, 12590}}) {
    EXPECT_EQ(PackSymOpCode(c.k, c.t), c.code) << c.code;
    EXPECT_EQ(SymCodeTranslation(c.code), c.t) << c.code;
    EXPECT_EQ(SymCodeOperator(c.code), c.k) << c.code;
  }
}

// A component outside -5..+4 would carry into the next digit: (1, (0, 0, 5)) would read as
// (1, (0, 1, -5)). Such a translation has no code.
TEST(SymCode, TranslationOutsideTheDigitRangeHasNoCode) {
  for (const LatticeShift& t : {LatticeShift{0, 0, 5}, LatticeShift{-6, 0, 0}, LatticeShift{0, 10, 0}}) {
    EXPECT_FALSE(PackSymOpCode(1, t).has_value()) << t[0] << " " << t[1] << " " << t[2];
  }
  EXPECT_EQ(ShiftSymCode(1555, {1, -1, 0}), 1645);
  EXPECT_FALSE(ShiftSymCode(1955, {1, 0, 0}).has_value());
}

TEST(SymCode, TranslationRangeAxisByAxis) {
  const std::vector<int> codes = {1555, 2456, 1655};
  LatticeShift tmin;
  LatticeShift tmax;
  SymCodeTranslationRange(codes, tmin, tmax);
  EXPECT_EQ(tmin, (LatticeShift{-1, 0, 0}));
  EXPECT_EQ(tmax, (LatticeShift{1, 0, 1}));
}

TEST(HasImage, ComparesSourceAndCodeNotOperator) {
  const ImageList list = Images({{7, 3, 2555}, {4, 1, 1555}});
  EXPECT_TRUE(HasImage({7, 2, 2555}, list));
  EXPECT_FALSE(HasImage({7, 2, 2556}, list));
  EXPECT_FALSE(HasImage({4, 1, 1555}, ImageList()));
}

TEST(ImageLists, ResetAndResize) {
  ImageList list;
  ResetImageList(list, 3);
  EXPECT_EQ(Entries(list), (std::vector<ImageTriplet>{{1, 1, 1555}, {2, 1, 1555}, {3, 1, 1555}}));
  ResetImageList(list, 0);
  EXPECT_FALSE(list.allocated());
  EXPECT_EQ(ImageCount(list), 0);

  list = Images({{1, 1, 1555}, {2, 2, 2555}, {3, 3, 3555}, {4, 4, 4555}});
  ResizePointArrayKeep(list, 2);
  EXPECT_EQ(Entries(list), (std::vector<ImageTriplet>{{1, 1, 1555}, {2, 2, 2555}}));
  ResizePointArrayKeep(list, 4);
  ASSERT_EQ(ImageCount(list), 4);
  EXPECT_EQ(list(2), (ImageTriplet{2, 2, 2555}));
  ResizePointArrayKeep(list, -1);
  EXPECT_TRUE(list.allocated());
  EXPECT_EQ(ImageCount(list), 0);
}

TEST(CompactImageList, KeepsFlaggedSourcesRenumbered) {
  ImageList list = Images({{1, 1, 1555}, {2, 1, 1555}, {3, 1, 1555}, {3, 2, 2655}, {1, 4, 4555}});
  Array<int> flags(3);
  flags(1) = 0;
  flags(2) = 1;
  flags(3) = 5;
  CompactImageList(list, flags);
  EXPECT_EQ(Entries(list), (std::vector<ImageTriplet>{{1, 1, 1555}, {2, 1, 1555}, {2, 2, 2655}}));
}

}  // namespace
}  // namespace ket
