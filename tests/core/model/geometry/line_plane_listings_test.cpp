#include "core/model/geometry/line_plane_listings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/blocks/atomi.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "tests/core/model/geometry/geometry_listing.hpp"

namespace ket {
namespace {

void SelectLabels(const std::vector<std::string>& labels) {
  AllocAtomi(0);
  EnsureAtomCapacity(static_cast<int>(labels.size()));
  geometry::AtomSelection.Count = 0;
  for (std::size_t k = 0; k < labels.size(); ++k) {
    AtomLabelText(static_cast<int>(k) + 1) = labels[k];
    ASSERT_TRUE(AppendToAtomSelection(static_cast<int>(k) + 1));
  }
}

void DefinePlane(const std::string& name, const std::string& description) {
  auto& planes = GeometryPlaneTable;
  const int n = ++planes.Count;
  planes.Name(n) = name;
  planes.Description(n) = description;
  const float values[4] = {0.5f, -1.25f, 2.0f, 3.5f};
  for (int i = 1; i <= 4; ++i) {
    planes.Coefficients(i, n) = values[i - 1];
    planes.CoefficientEsd(i, n) = 0.001f * static_cast<float>(i);
  }
}

TEST(PrintGeometryPlane, ShortFormRightAlignsAShortNameAndCutsHugeEsds) {
  DefinePlane("L", "");
  GeometryPlaneTable.CoefficientEsd(4, 1) = 12345.0f;
  const auto lines = test::CaptureListing([] { PrintGeometryPlane(1, 1); });
  const std::vector<std::string> expected = {
      " ", "  ", "        L        0.50000  -1.25000   2.00000   3.50000",
      "                 0.00100   0.00200   0.003009999.00000", " "};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(GeometryPlaneTable.CoefficientEsd(4, 1), 9999.0f);
}

TEST(PrintGeometryPlane, FullFormLabelsBesideTheCoefficients) {
  DefinePlane("ring", "phenyl ring");
  SelectLabels({"C1", "C2", "C3", "C4", "C5", "C6"});
  auto lines = test::CaptureListing([] { PrintGeometryPlane(1, 0); });
  std::vector<std::string> expected = {
      " ", " phenyl ring", " ring  C1-C2-C3-C4-C5-C6              0.50000  -1.25000   2.00000   3.50000",
      "                                      0.00100   0.00200   0.00300   0.00400", " "};
  EXPECT_EQ(lines, expected);
  // Long labels go on to further lines, the e.s.d.s beside the second.
  SelectLabels({"CARBON1", "CARBON2", "CARBON3", "CARBON4", "CARBON5", "CARBON6", "CARBON7"});
  lines = test::CaptureListing([] { PrintGeometryPlane(1, 0); });
  expected = {" ",
              " phenyl ring",
              " ring  CARBON1-CARBON2-CARBON3        0.50000  -1.25000   2.00000   3.50000",
              "       -CARBON4-CARBON5-CARBON6       0.00100   0.00200   0.00300   0.00400",
              "       -CARBON7",
              " "};
  EXPECT_EQ(lines, expected);
  // One selected atom: the description alone.
  SelectLabels({"C1"});
  lines = test::CaptureListing([] { PrintGeometryPlane(1, 0); });
  EXPECT_EQ(lines, (std::vector<std::string>{" ", " phenyl ring", " "}));
}

TEST(PrintGeometryLine, PointDirectionAndEsds) {
  auto& table = GeometryLineTable;
  table.Count = 1;
  table.Name(1) = "axis1";
  table.Description(1) = "long axis";
  for (int i = 1; i <= 3; ++i) {
    table.Point(i, 1) = 0.1f * static_cast<float>(i);
    table.Direction(i, 1) = -0.2f * static_cast<float>(i);
    table.DirectionEsd(i, 1) = 0.0001f;
  }
  const auto lines = test::CaptureListing([] { PrintGeometryLine(1); });
  const std::vector<std::string> expected = {
      "", " long axis", "     axis xg(i) =    0.10000   0.20000   0.30000",
      "                     0.00000   0.00000   0.00000", "          u(i)  =   -0.20000  -0.40000  -0.60000",
      "                     0.00010   0.00010   0.00010"};
  EXPECT_EQ(lines, expected);
  ClearGeometryLinesAndPlanes();
  EXPECT_EQ(table.Count, 0);
  EXPECT_EQ(table.Direction(1, 1), 0.0f);
  EXPECT_TRUE(table.Name(1).empty());
}

}  // namespace
}  // namespace ket
