// The torsion listing along the selection and the projection plot on the least-squares plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/blocks/atomi.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "core/model/geometry/projection_plot.hpp"
#include "core/model/geometry/torsion_angles.hpp"
#include "tests/core/model/geometry/geometry_listing.hpp"

namespace ket {
namespace {

void UseCell(float a, float b, float c) { test::UseCell({a, b, c, 90.0f, 90.0f, 90.0f}); }

void Select(const std::vector<Vec3>& points, float su) {
  AllocAtomi(0);
  EnsureAtomCapacity(static_cast<int>(points.size()));
  geometry::AtomSelection.Count = 0;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const int atom = static_cast<int>(k) + 1;
    for (int i = 1; i <= 3; ++i) {
      AtomSite(i, atom) = points[k][i - 1];
      AtomSiteEsd(i, atom) = su;
    }
    AtomLabelText(atom) = "C" + std::to_string(atom);
    ASSERT_TRUE(AppendToAtomSelection(atom));
  }
}

std::vector<std::string> AngleLines(const std::vector<std::string>& lines) {
  std::vector<std::string> angles;
  for (const std::string& line : lines) {
    if (line.rfind(" Angle (degree)= ", 0) == 0) angles.push_back(line.substr(17));
  }
  return angles;
}

TEST(ListTorsionAngles, EveryFourConsecutiveAtoms) {
  UseCell(8.0f, 8.0f, 8.0f);
  // A planar zig-zag: every torsion is trans.
  std::vector<Vec3> chain;
  for (int k = 0; k < 6; ++k) chain.push_back({0.125f * static_cast<float>(k), k % 2 == 0 ? 0.25f : 0.375f, 0.5f});
  Select(chain, 0.0f);
  auto angles = AngleLines(test::CaptureListing(ListTorsionAngles));
  EXPECT_EQ(angles, (std::vector<std::string>{"180.00", "180.00", "180.00"}));
  EXPECT_EQ(GeometryResultText, std::string("180.00") + '\0');
  // With s.u.s the angles carry e.s.d.s, unless the job leaves them out.
  Select(chain, 0.001f);
  angles = AngleLines(test::CaptureListing(ListTorsionAngles));
  ASSERT_EQ(angles.size(), 3u);
  EXPECT_NE(angles[0].find('('), std::string::npos);
  GeometryJobSettings.UseCoordinateEsds = 0;
  angles = AngleLines(test::CaptureListing(ListTorsionAngles));
  EXPECT_EQ(angles[0], "180.00");
  // Three atoms make no torsion.
  Select({chain[0], chain[1], chain[2]}, 0.0f);
  EXPECT_EQ(test::CaptureListing(ListTorsionAngles), std::vector<std::string>{"Error! Increase the number of atoms"});
}

TEST(PlotProjectionOnPlane, RectangleCentredInTheFrame) {
  UseCell(10.0f, 10.0f, 10.0f);
  // A 4 x 2 A rectangle in the plane z = 0.5; its coordinates become the principal ones.
  Select({{0.3f, 0.4f, 0.5f}, {0.7f, 0.4f, 0.5f}, {0.7f, 0.6f, 0.5f}, {0.3f, 0.6f, 0.5f}}, 0.0f);
  const auto lines = test::CaptureListing(PlotProjectionOnPlane);
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    if (line.find('C') != std::string::npos && line.rfind(" *", 0) == 0) rows.push_back(line);
  }
  ASSERT_EQ(rows.size(), 4u);
  for (const std::string& row : rows) {
    EXPECT_EQ(row.size(), 80u);
    EXPECT_EQ(row.back(), '*');
  }
  // The long side runs down the page at the largest scale, 9.84 characters per A; the short side
  // (19.7 characters) is centred in the 70-column plot area. Two atoms share each height: the
  // second follows on the next row, and 24 frame rows (4 A at 0.6 rows per character) separate
  // the pairs.
  const auto column = [](const std::string& row) { return row.find('C'); };
  EXPECT_EQ(std::min(column(rows[0]), column(rows[1])), 28u);
  EXPECT_EQ(std::max(column(rows[0]), column(rows[1])), 48u);
  EXPECT_EQ(std::find(lines.begin(), lines.end(), rows[2]) - std::find(lines.begin(), lines.end(), rows[1]), 25);
  EXPECT_NEAR(std::fabs(GeometryAtomSite(2, 1)), 1.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(GeometryAtomSite(3, 1)), 2.0f, 1e-5f);
  EXPECT_NEAR(GeometryAtomSite(1, 1), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace ket
