#include "core/data/normalisation/wilson_plot_graph.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ket {
namespace {

TEST(WilsonPlotGraph, CubicReproducesACubicAndKeepsTheLeadOverANullSpan) {
  const float x[4] = {0.0f, 1.0f, 2.0f, 4.0f};
  float y[4];
  for (int i = 0; i < 4; ++i) y[i] = 2.0f * x[i] * x[i] * x[i] - x[i] + 3.0f;
  float lead = 1e-5f;
  EXPECT_NEAR(CubicThroughFourPointsAt(x, y, 3.0f, lead), 54.0f, 1e-3f);
  EXPECT_NEAR(lead, 2.0f, 1e-5f);
  const float same[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float kept = 0.25f;
  CubicThroughFourPointsAt(same, y, 1.0f, kept);
  EXPECT_EQ(kept, 0.25f);
}

TEST(WilsonPlotGraph, CharacterPlotLayout) {
  // A straight Wilson line: every row holds the line, the points fall on it ("x").
  std::vector<float> x, w;
  for (int i = 0; i < 6; ++i) {
    x.push_back(0.05f + 0.1f * static_cast<float>(i));
    w.push_back(0.2f - 3.0f * x.back());
  }
  const std::vector<std::string> rows = WilsonCharacterPlot(x, w, 0.2f, -3.0f, 1.5f, 0.019f, 0.8f);
  ASSERT_EQ(rows.size(), 6u + 26u + 4u);
  EXPECT_EQ(rows[1], "     -1.450    -1.150    -0.850    -0.550    -0.250     0.050");
  const std::string& first = rows[6];  // rho = 0.05: d = 2.236, the line at the right edge
  EXPECT_EQ(first.substr(0, 7), " 2.236*");
  EXPECT_EQ(first[9 + 50], 'x');
  EXPECT_EQ(first.substr(9 + 53, 2), "**");
  // Legend rows 13 to 25, with B on row 21 (legend line 9).
  EXPECT_EQ(rows[6 + 12].substr(9 + 36), std::string(20, '*') + std::string(14, '*'));
  EXPECT_EQ(rows[6 + 20].substr(9 + 36), "*           b(iso) =     1.50000 *");
  EXPECT_EQ(rows[6 + 22].substr(9 + 36), "*            scale =     0.80000 *");
  EXPECT_EQ(rows.back(), "         *         *         *         *         *         *");
}

}  // namespace
}  // namespace ket
