#include "core/base/numerics/cell_translation.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace ket {
namespace {

TEST(CellTranslation, EncodeRoundsHalvesAwayFromZero) {
  struct Case {
    std::array<float, 3> t;
    float code;
  };
  for (const Case& c : {Case{{0, 0, 0}, 555}, Case{{-1, 2, 0}, 475}, Case{{0.5f, -0.5f, 0.49f}, 645},
                        Case{{-5, 4, -5}, 90}}) {
    EXPECT_EQ(EncodeCellTranslation(c.t), c.code) << c.t[0] << " " << c.t[1] << " " << c.t[2];
  }
}

TEST(CellTranslation, ReduceRemovesWholeCells) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::array<float, 3> v, reduced, t;
  };
  for (const Case& c : {Case{{1.5f, -0.5f, 2.7f}, {0.5f, -0.5f, 2.7f - 3.0f}, {1, 0, 3}},
                        Case{{-1.5f, 0.5f, -2.25f}, {-0.5f, 0.5f, -0.25f}, {-1, 0, -2}},
                        // Far beyond the reach of single steps of one cell.
                        Case{{3.0e7f, -1.0e9f, 0.0f}, {0, 0, 0}, {3.0e7f, -1.0e9f, 0}},
                        Case{{inf, 0.75f, -inf}, {inf, -0.25f, -inf}, {0, 1, 0}}}) {
    std::array<float, 3> v = c.v;
    std::array<float, 3> t = {9, 9, 9};
    ReduceToNearestCell(v, t);
    EXPECT_EQ(v, c.reduced);
    EXPECT_EQ(t, c.t);
  }
  // Steps are exact: the old vector is the new one plus the steps.
  std::array<float, 3> v = {12.3456f, -7.891f, 0.5001f};
  const std::array<float, 3> old = v;
  std::array<float, 3> t{};
  ReduceToNearestCell(v, t);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(v[i] + t[i], old[i]);
}

}  // namespace
}  // namespace ket
