#include "core/base/arrays.hpp"

#include <gtest/gtest.h>

namespace ket {
namespace {

TEST(Arrays, ColumnMajorWithLowerBounds) {
  Array<int, 2> a(Bounds(0, 2), 3);  // a(0:2, 1:3)
  EXPECT_EQ(a.size(), 9);
  EXPECT_EQ(a.lbound(1), 0);
  EXPECT_EQ(a.ubound(1), 2);
  EXPECT_EQ(a.lbound(2), 1);
  EXPECT_EQ(a.ubound(2), 3);
  for (long j = 1; j <= 3; ++j)
    for (long i = 0; i <= 2; ++i) a(i, j) = static_cast<int>(10 * i + j);
  // The first index runs fastest in storage.
  EXPECT_EQ(a.data()[0], a(0, 1));
  EXPECT_EQ(a.data()[1], a(1, 1));
  EXPECT_EQ(a.data()[3], a(0, 2));
  a.deallocate();
  EXPECT_FALSE(a.allocated());
  EXPECT_EQ(a.size(), 0);
}

TEST(Arrays, FixedMatrixStoredByColumns) {
  FixedArray<float, 3, 3> m{1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(m(2, 1), 2.0f);
  EXPECT_EQ(m(1, 2), 4.0f);
  EXPECT_EQ(m(3, 3), 9.0f);
  EXPECT_EQ(m.size(), 9);
}

#ifdef KET_BOUNDS_CHECK
TEST(ArraysDeathTest, IndexOutsideBoundsStops) {
  Array<double, 1> v(5);
  EXPECT_DEATH(v(6) = 1.0, "out of bounds");
  FixedArray<int, 2, 2> f;
  EXPECT_DEATH(f(0, 1) = 1, "out of bounds");
}
#endif

}  // namespace
}  // namespace ket
