#include "core/model/geometry/plane_line_definitions.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/blocks/atomi.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "core/model/geometry/line_plane_relations.hpp"
#include "tests/core/model/geometry/geometry_listing.hpp"

namespace ket {
namespace {

using Cell = std::array<float, 6>;

struct Point {
  Vec3 xyz;
  Vec3 esd;
};

using test::UseCell;

void Select(const std::vector<Point>& points) {
  AllocAtomi(0);
  EnsureAtomCapacity(static_cast<int>(points.size()));
  geometry::AtomSelection.Count = 0;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const int atom = static_cast<int>(k) + 1;
    for (int i = 1; i <= 3; ++i) {
      AtomSite(i, atom) = points[k].xyz[i - 1];
      AtomSiteEsd(i, atom) = points[k].esd[i - 1];
    }
    AtomLabelText(atom) = "C" + std::to_string(atom);
    ASSERT_TRUE(AppendToAtomSelection(atom));
  }
}

// A slightly puckered ring of six atoms about z = 0.3 in a monoclinic cell.
std::vector<Point> Ring(float su) {
  std::vector<Point> points;
  for (int k = 0; k < 6; ++k) {
    const float t = static_cast<float>(k) * 1.0471976f;
    const float z = 0.3f + (k % 2 == 0 ? 0.004f : -0.004f);
    points.push_back({{0.4f + 0.15f * std::cos(t), 0.5f + 0.13f * std::sin(t), z}, {su, 1.5f * su, 0.5f * su}});
  }
  return points;
}

class PlaneLineDefinitions : public ::testing::Test {
 protected:
  void SetUp() override {
    UseCell({9.0f, 10.5f, 8.0f, 90.0f, 104.0f, 90.0f});
    StartGeometryRandomState();
  }
  std::vector<std::string> Run(const std::function<void()>& f) { return test::CaptureListing(f); }
};

TEST_F(PlaneLineDefinitions, LeastSquaresPlaneEsdsFollowTheCoordinateEsds) {
  Select(Ring(0.0f));
  Run([] { DefineLeastSquaresPlane("ring", "the ring", 0); });
  ASSERT_EQ(GeometryPlaneTable.Count, 1);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(GeometryPlaneTable.CoefficientEsd(i, 1), 0.0f) << i;
  // The normal is close to c* and of unit length under G*.
  EXPECT_NEAR(std::fabs(GeometryPlaneTable.Coefficients(3, 1)) * CellMetric.ReciprocalEdges(3), 1.0f, 1e-3f);

  std::array<float, 4> single{}, doubled{};
  for (float su : {0.001f, 0.002f}) {
    StartGeometryRandomState();
    Select(Ring(su));
    Run([] { DefineLeastSquaresPlane("ring", "the ring", 0); });
    const int n = GeometryPlaneTable.Count;
    for (int i = 1; i <= 4; ++i) (su == 0.001f ? single : doubled)[i - 1] = GeometryPlaneTable.CoefficientEsd(i, n);
    // The coordinates of the selection are put back.
    EXPECT_EQ(GeometryAtomSite(1, 1), AtomSite(1, 1));
  }
  EXPECT_GT(single[2], 0.0f);
  EXPECT_GT(single[3], 0.0f);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(doubled[i], 2.0f * single[i], 0.02f * single[i] + 1e-6f) << i;
}

TEST_F(PlaneLineDefinitions, ThreeAtomsGiveThePlaneThroughThem) {
  const std::vector<Point> three = {{{0.1f, 0.2f, 0.3f}, {0.01f, 0.01f, 0.01f}},
                                    {{0.3f, 0.25f, 0.35f}, {0.01f, 0.01f, 0.01f}},
                                    {{0.2f, 0.45f, 0.3f}, {0.01f, 0.01f, 0.01f}}};
  Select(three);
  Run([] { DefineLeastSquaresPlane("pqm", "", 0); });
  Select(three);
  Run([] { PlaneThroughThreeAtoms("p3p", "", 0); });
  ASSERT_EQ(GeometryPlaneTable.Count, 2);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(GeometryPlaneTable.Coefficients(i, 1), GeometryPlaneTable.Coefficients(i, 2));
    EXPECT_EQ(GeometryPlaneTable.CoefficientEsd(i, 1), 0.0f);
  }
  // Collinear atoms define no plane.
  Select({{{0.1f, 0.1f, 0.1f}, {}}, {{0.2f, 0.2f, 0.2f}, {}}, {{0.3f, 0.3f, 0.3f}, {}}});
  Run([] { PlaneThroughThreeAtoms("none", "", 0); });
  EXPECT_EQ(GeometryPlaneTable.Count, 2);
  // A full table takes no more planes.
  Select(three);
  GeometryPlaneTable.Count = kGeometryTableCapacity;
  const auto lines = Run([] { PlaneThroughThreeAtoms("extra", "", 0); });
  EXPECT_EQ(GeometryPlaneTable.Count, kGeometryTableCapacity);
  EXPECT_EQ(lines.back(), " Warning! (DunaGeom) no room for more planes: the job keeps 100");
}

TEST_F(PlaneLineDefinitions, LineOfTwoAtomsAndMeanPoint) {
  Select({{{0.3f, 0.2f, 0.1f}, {0.003f, 0.001f, 0.0f}}, {{0.1f, 0.2f, 0.1f}, {0.004f, 0.0f, 0.0f}}});
  const auto lines = Run([] { DefineLeastSquaresLine("ab", "two atoms"); });
  ASSERT_EQ(GeometryLineTable.Count, 1);
  EXPECT_NEAR(GeometryLineTable.Direction(1, 1), 1.0f / 9.0f, 1e-6f);  // from the second atom to the first
  EXPECT_EQ(GeometryLineTable.Point(1, 1), 0.3f);
  EXPECT_EQ(GeometryLineTable.PointEsd(1, 1), 0.003f);
  for (const std::string& line : lines) EXPECT_EQ(line.find("Distance(s)"), std::string::npos);
  std::array<float, 3> mean{}, esd{};
  Run([&] { MeanPointOfSelection(" ", mean, esd); });
  EXPECT_NEAR(mean[0], 0.2f, 1e-6f);
  EXPECT_NEAR(esd[0], 0.0035355f, 1e-6f);
  // A single atom has no direction.
  Select({{{0.3f, 0.2f, 0.1f}, {}}});
  Run([] { DefineLeastSquaresLine("one", ""); });
  EXPECT_EQ(GeometryLineTable.Count, 1);
}

TEST_F(PlaneLineDefinitions, AnglesBetweenLinesAndPlanes) {
  UseCell({9.0f, 10.0f, 11.0f, 90.0f, 90.0f, 90.0f});
  auto& planes = GeometryPlaneTable;
  auto& lines = GeometryLineTable;
  // Plane z = const (normal along c*), plane y = const, the first plane reversed.
  const float normals[3][3] = {{0.0f, 0.0f, 11.0f}, {0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, -11.0f}};
  for (int n = 1; n <= 3; ++n) {
    planes.Count = n;
    for (int i = 1; i <= 3; ++i) planes.Coefficients(i, n) = normals[n - 1][i - 1];
  }
  // A line along a (in both planes' ... in the z plane) and one along c.
  lines.Count = 2;
  lines.Direction(1, 1) = 1.0f / 9.0f;
  lines.Direction(3, 2) = 1.0f / 11.0f;
  struct Case {
    const char* name;
    int line, plane1, plane2;
    void (*listing)();
    float expected;
  };
  const Case cases[] = {
      {"line in the plane", 1, 1, 0, AngleLineToPlane, 90.0f},
      {"line along the normal", 2, 1, 0, AngleLineToPlane, 0.0f},
      {"opposite normals", 0, 1, 3, AngleBetweenPlanes, 180.0f},
      {"normal planes", 0, 1, 2, AngleBetweenPlanes, 90.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.Selected(1) = c.line;
    planes.Selected(1) = c.plane1;
    planes.Selected(2) = c.plane2;
    Run(c.listing);
    EXPECT_NEAR(std::stof(GeometryResultText), c.expected, 0.05f);
  }
  lines.Selected(1) = 1;
  lines.Selected(2) = 2;
  Run(AngleBetweenLines);
  EXPECT_NEAR(std::stof(GeometryResultText), 90.0f, 0.05f);
}

TEST_F(PlaneLineDefinitions, PlaneDistancesStandOnTheirDecimalPoint) {
  UseCell({10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
  auto& planes = GeometryPlaneTable;
  planes.Count = 1;
  planes.Coefficients(3, 1) = 10.0f;  // z = 0
  std::vector<Point> points;
  const float heights[7] = {0.1234f, -0.0123f, 0.0f, 0.05f, 0.06f, 0.07f, 0.08f};
  for (float z : heights) points.push_back({{0.1f, 0.1f, z}, {0.0f, 0.0f, 0.0005f}});
  Select(points);
  GeometryJobSettings.UseCoordinateEsds = 0;
  const auto lines = Run([] { PrintAtomPlaneDistances(1); });
  ASSERT_EQ(lines.size(), 3u);
  // Entries in columns 2, 27 and 52; each value text has its point in its fifth column.
  EXPECT_EQ(lines[0].substr(0, 53), " C1         1.234         C2        -0.123         C3");
  EXPECT_EQ(lines[2], " C7         0.800");
}

}  // namespace
}  // namespace ket
