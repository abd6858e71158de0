#include "core/model/geometry/geometry_uncalled.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/blocks/atomi.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "core/model/geometry/internal_coordinates.hpp"
#include "core/model/geometry/plane_requests.hpp"
#include "tests/core/model/geometry/geometry_listing.hpp"

namespace ket {
namespace {

TEST(PlaceAtomAlongAxis, MovesAlongTheNamedAxisOnly) {
  Array<float, 2> points(3, 2);
  points(1, 1) = 1.0f;
  points(2, 1) = 2.0f;
  points(3, 1) = 3.0f;
  const struct {
    const char* axis;
    std::array<float, 3> expected;
  } cases[] = {{"x", {2.5f, 2, 3}}, {"y", {1, 3.5f, 3}}, {"z", {1, 2, 4.5f}}, {"w", {0, 0, 0}}};
  for (const auto& c : cases) {
    PlaceAtomAlongAxis(points, 2, 1, 1.5f, c.axis);
    for (int k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(points(k, 2), c.expected[static_cast<std::size_t>(k - 1)]) << c.axis;
  }
}

// Growing a built Z-matrix keeps the atoms already placed and places the new ones from them.
TEST(ExtendCartesianFromZMatrix, KeepsTheEarlierAtoms) {
  ZMatrix.Count = 4;
  ZMatrix.Rows.allocate(4);
  const float stored[3][3] = {{5, 5, 5}, {6, 5, 5}, {6, 6, 5}};
  for (int i = 1; i <= 4; ++i) ZMatrix.Rows(i).Slot = i;
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 3; ++k) ZMatrix.Rows(i).Position(k) = stored[i - 1][k - 1];
  ZMATRIX_ROW_TYPE& row = ZMatrix.Rows(4);
  row.A = 3;
  row.B = 2;
  row.C = 1;
  row.Distance = 1.0f;
  row.Angle = 90.0f;
  row.Torsion = 180.0f;
  int status = 1;
  ExtendCartesianFromZMatrix(4, status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(ZMatrix.Rows(1).Position(1), 5.0f);
  EXPECT_NEAR(ZMatrix.Rows(4).Position(1), 7.0f, 1e-5f);
  EXPECT_NEAR(ZMatrix.Rows(4).Position(2), 6.0f, 1e-5f);
  EXPECT_NEAR(ZMatrix.Rows(4).Position(3), 5.0f, 1e-5f);
}

TEST(DumpAtomLists, OneLinePerAtom) {
  EnsureAtomCapacity(2);
  AtomLabelText(1) = "C1";
  AtomSite(1, 1) = 0.125f;
  const std::array<int, 1> atoms = {1};
  CopySelectionToFirstList(atoms);
  CopySelectionToSecondList(atoms);
  for (auto dump : {DumpFirstAtomList, DumpSecondAtomList}) {
    const std::vector<std::string> lines = test::CaptureListing(dump);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "C1     0.12500   0.00000   0.00000");
  }
}

TEST(FindPlaneByName, FillsTheNextSlot) {
  GeometryPlaneTable.Count = 2;
  GeometryPlaneTable.Name(1) = "P1";
  GeometryPlaneTable.Name(2) = "P2";
  for (const char* name : {"P2", "P7", "P1", "P1"}) FindPlaneByName(name);
  EXPECT_EQ(GeometryPlaneTable.SelectedCount, 2);
  EXPECT_EQ(GeometryPlaneTable.Selected(1), 2);
  EXPECT_EQ(GeometryPlaneTable.Selected(2), 1);
}

}  // namespace
}  // namespace ket
