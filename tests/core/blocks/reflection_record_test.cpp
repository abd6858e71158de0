#include "core/blocks/reflection_record.hpp"

#include <gtest/gtest.h>

#include "core/base/array_resize.hpp"

namespace ket {
namespace {

// Growing a list keeps its records and adds zero records.
TEST(ReflectionRecord, ListGrowsKeepingItsRecords) {
  ReflectionRecordList list;
  ResizeArray64(list, 2);
  list(2).h = -3;
  list(2).phase = 270;
  ResizeArray64(list, 5);
  ASSERT_EQ(list.size(), 5);
  EXPECT_EQ(list(2).h, -3);
  EXPECT_EQ(list(2).phase, 270);
  EXPECT_EQ(list(5).l, 0);
  EXPECT_FLOAT_EQ(list(5).fObs, 0.0f);
}

}  // namespace
}  // namespace ket
