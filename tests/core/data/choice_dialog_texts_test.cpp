#include "core/data/choice_dialog_texts.hpp"

#include <gtest/gtest.h>

#include "core/base/molcom.hpp"

namespace ket {
namespace {

TEST(ChoiceDialogTexts, OwnListWhileOpenThenTheViewTextsAgain) {
  ASSERT_FALSE(PointText.allocated());
  OpenChoiceDialogTexts(1000);
  ASSERT_TRUE(ChoiceDialogTexts.allocated());
  EXPECT_EQ(ChoiceDialogTexts.size(), 1000);
  EXPECT_EQ(core_point_text, ChoiceDialogTexts.data());
  EXPECT_EQ(ChoiceDialogTexts(1000)[0], ' ');
  EXPECT_FALSE(PointText.allocated());  // the view's texts are left alone
  CloseChoiceDialogTexts();
  EXPECT_FALSE(ChoiceDialogTexts.allocated());
  EXPECT_EQ(core_point_text, nullptr);  // no stale address in the slot
}

}  // namespace
}  // namespace ket
