#include "core/model/geometry/geometry_requests_uncalled.hpp"

#include <algorithm>
#include <string>

#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "core/model/geometry/internal_coordinates.hpp"
#include "core/model/geometry/plane_requests.hpp"

namespace ket {
namespace {

void DumpList(std::string_view title, int count, const Array<std::string>& labels, const Array<float, 2>& site) {
  WriteListingLine(title);
  for (int k = 1; k <= count; ++k) {
    const std::string label = TrimmedText(labels(k));
    WriteListingLine(FormatText("(a,2x,3f10.5)", {std::string_view(label), site(1, k), site(2, k), site(3, k)}));
  }
}

}  // namespace

void FindPlaneByName(std::string_view name) { SelectItemByName(GeometryPlaneTable, name); }

void DumpFirstAtomList() {
  DumpList("Coordinate lista 25", geometry::AtomSelection.Count, GeometryAtomLabel, GeometryAtomSite);
}

void DumpSecondAtomList() {
  DumpList("Coordinate lista 26", SecondAtomSelection.Count, PlaneItemLabel, PlaneItemSite);
}

void PlaceAtomAlongAxis(Array<float, 2>& points, int slot, int a, float d, std::string_view axis) {
  for (int k = 1; k <= 3; ++k) points(k, slot) = 0.0f;
  int along = 0;
  if (axis == "x") along = 1;
  if (axis == "y") along = 2;
  if (axis == "z") along = 3;
  if (along == 0) return;
  for (int k = 1; k <= 3; ++k) points(k, slot) = points(k, a);
  points(along, slot) += d;
}

void ExtendCartesianFromZMatrix(int first, int& status) {
  status = 0;
  const int n = ZMatrix.Count;
  if (n < 1) return;
  int slots = 0;
  for (int i = 1; i <= n; ++i) slots = std::max(slots, ZMatrix.Rows(i).Slot);
  if (!ZMatrixPoints.allocated() || ZMatrixPoints.size(2) < slots) ZMatrixPoints.allocate(3, slots);
  for (int i = 1; i < first && i <= n; ++i)
    for (int k = 1; k <= 3; ++k) ZMatrixPoints(k, ZMatrix.Rows(i).Slot) = ZMatrix.Rows(i).Position(k);
  for (int i = std::max(first, 1); i <= n; ++i) {
    const ZMATRIX_ROW_TYPE& row = ZMatrix.Rows(i);
    PlaceAtomByInternalCoordinates(ZMatrixPoints, row.Slot, row.A, row.B, row.C, row.Distance, row.Angle, row.Torsion);
    for (int k = 1; k <= 3; ++k) ZMatrix.Rows(i).Position(k) = ZMatrixPoints(k, row.Slot);
  }
}

}  // namespace ket
