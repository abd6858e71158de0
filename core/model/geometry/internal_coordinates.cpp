#include "core/model/geometry/internal_coordinates.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/base/io/io_units.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/blocks/atomi.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/geometry/local_atom_frame.hpp"
#include "core/model/geometry/plane_requests.hpp"
#include "core/model/geometry/zmatrix_rows.hpp"

namespace ket {

ZMATRIX_TYPE ZMatrix;
Array<float, 2> ZMatrixPoints;
NEW_ATOM_REQUEST_TYPE NewAtomRequest;

namespace {

// Degrees to radians in single precision.
constexpr float kRadiansPerDegree = 0.017453294f;
// Shorter vectors than this give no direction.
constexpr float kNoDirection = 1e-9f;

using Vec = std::array<float, 3>;

Vec Point(const Array<float, 2>& points, int slot) { return {points(1, slot), points(2, slot), points(3, slot)}; }

Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// v / |v|, false when v is too short to have a direction.
bool Unit(Vec& v) {
  const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length <= kNoDirection) return false;
  for (float& x : v) x /= length;
  return true;
}

// point = A + d cos(theta) u + d sin(theta) (cos(phi) m + sin(phi) n), angles in degrees.
void PlaceFromFrame(Array<float, 2>& points, int slot, const Vec& a, const Vec& u, const Vec& m, const Vec& n, float d,
                    float theta, float phi) {
  const float t = theta * kRadiansPerDegree;
  const float p = phi * kRadiansPerDegree;
  for (int k = 1; k <= 3; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    points(k, slot) = a[i] + d * std::cos(t) * u[i] + d * std::sin(t) * std::cos(p) * m[i] +
                      d * std::sin(t) * std::sin(p) * n[i];
  }
}

void EnsurePoints(int slots) {
  if (!ZMatrixPoints.allocated() || ZMatrixPoints.size(2) < slots) ZMatrixPoints.allocate(3, slots);
}

void Refuse(std::string_view text, int& status) {
  MessageText = std::string(text);
  int answer = 0;
  ShowErrorBox("Warning", MessageText, message_kind::kWarning, answer);
  status = -1;
}

// The new atom at the end of the working list, its fields from the request and from R1.
void AppendNewAtom(std::string_view name, const std::array<float, 3>& x) {
  const int r1 = NewAtomRequest.R1;
  const int species = NewAtomRequest.Species;
  const int a = ++WorkingAtomCount;
  AtomLabelText(a) = std::string(name);
  for (int k = 1; k <= 3; ++k) AtomSite(k, a) = x[static_cast<std::size_t>(k - 1)];
  AtomSite(4, a) = AtomSite(4, r1);
  AtomSite(5, a) = AtomSite(5, r1);
  for (int k = 1; k <= 3; ++k) AtomSiteEsd(k, a) = 0.0f;
  AtomBiso(a) = AtomBiso(r1);
  for (int k = 1; k <= 6; ++k) AtomAniso(k, a) = 0.0f;
  AtomAdpKind(a) = 2;
  AtomSerial(a) = species <= 8 ? NewAtomRequest.SpeciesNumbers(species) : 0;
  AtomSpeciesCode(a) = species * 10000;
  AtomAtomicNumber(a) = SpeciesAtomicNumber(species);
}

// The bond R1 - new atom when the distance lies within the bond window of the species pair and
// the bond list has room.
void BondToR1(int atom) {
  const int r1 = NewAtomRequest.R1;
  const int s1 = SpeciesOfCode(AtomSpeciesCode(r1));
  const int s2 = NewAtomRequest.Species;
  if (s1 < 1) return;
  const float d = NewAtomRequest.Distance;
  if (d < SpeciesPairDistance(1, s2, s1) || d > SpeciesPairDistance(2, s2, s1)) return;
  if (!AtomBondList.allocated()) return;
  const int n = std::max(AtomBondList(1), 0) + 1;
  if (3 * n + 1 > AtomBondList.size()) {
    WriteListingLine(" The bond list is full: the new atom is not bonded");
    return;
  }
  AtomBondList(3 * n - 1) = r1;
  AtomBondList(3 * n) = atom;
  AtomBondList(3 * n + 1) = 0;
  AtomBondList(1) = n;
}

}  // namespace

void PlaceAtomByInternalCoordinates(Array<float, 2>& points, int slot, int a, int b, int c, float d, float theta,
                                    float phi) {
  for (int k = 1; k <= 3; ++k) points(k, slot) = 0.0f;
  const Vec pa = Point(points, a), pb = Point(points, b), pc = Point(points, c);
  Vec u = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
  if (!Unit(u)) return;
  Vec n = Cross({pc[0] - pb[0], pc[1] - pb[1], pc[2] - pb[2]}, u);
  if (!Unit(n)) return;
  PlaceFromFrame(points, slot, pa, u, Cross(u, n), n, d, theta, phi);
}

void PlaceAtomByAngleFromAxis(Array<float, 2>& points, int slot, int a, int b, float d, float theta,
                              std::string_view axis) {
  for (int k = 1; k <= 3; ++k) points(k, slot) = 0.0f;
  Vec e{};
  if (axis == "x") e[0] = 1.0f;
  if (axis == "y") e[1] = 1.0f;
  if (axis == "z") e[2] = 1.0f;
  if (e == Vec{}) return;
  const Vec pa = Point(points, a), pb = Point(points, b);
  Vec u = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
  if (!Unit(u)) return;
  Vec n = Cross(e, u);
  if (!Unit(n)) return;
  PlaceFromFrame(points, slot, pa, u, Cross(u, n), n, d, theta, 0.0f);
}

void BuildCartesianFromZMatrix(int& status) {
  status = 0;
  const int n = ZMatrix.Count;
  if (n < 1) return;
  int slots = 0;
  for (int i = 1; i <= n; ++i) slots = std::max(slots, ZMatrix.Rows(i).Slot);
  EnsurePoints(slots);
  for (int i = 1; i <= n; ++i) ZMatrix.Rows(i).Placed = false;
  auto slot = [](int i) { return ZMatrix.Rows(i).Slot; };
  for (int k = 1; k <= 3; ++k) ZMatrixPoints(k, slot(1)) = 0.0f;
  ZMatrix.Rows(1).Placed = true;
  for (int i = 2; i <= n; ++i) {
    const ZMATRIX_ROW_TYPE& row = ZMatrix.Rows(i);
    if (i == 2) {
      for (int k = 1; k <= 3; ++k) ZMatrixPoints(k, row.Slot) = ZMatrixPoints(k, row.A);
      ZMatrixPoints(1, row.Slot) += row.Distance;
    } else if (i == 3) {
      PlaceAtomByAngleFromAxis(ZMatrixPoints, row.Slot, row.A, row.B, row.Distance, row.Angle, "y");
    } else {
      PlaceAtomByInternalCoordinates(ZMatrixPoints, row.Slot, row.A, row.B, row.C, row.Distance, row.Angle,
                                     row.Torsion);
    }
    ZMatrix.Rows(i).Placed = true;
  }
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= 3; ++k) ZMatrix.Rows(i).Position(k) = ZMatrixPoints(k, slot(i));
}

void GenerateAtomFromInternal(std::string_view name, int& status) {
  status = 0;
  const NEW_ATOM_REQUEST_TYPE& request = NewAtomRequest;
  const std::array<int, 3> references = {request.R3, request.R2, request.R1};
  if (request.Species < 1 || request.Species > kSpeciesTableSize) {
    Refuse(" No species chosen for the new atom", status);
    return;
  }
  for (int r : references) {
    if (r < 1 || r > WorkingAtomCount) {
      Refuse(" The new atom needs three atoms of the list", status);
      return;
    }
  }
  if (WorkingAtomCount >= AtomCapacity || !PlaneItemSite.allocated() || PlaneItemSite.size(2) < 4) {
    Refuse(" No room for a new atom in the atom list", status);
    return;
  }

  // The three references in a frame of their own: R3 at the origin, R2 on +x, R1 in the xy plane.
  CopySelectionToSecondList(references);
  PlaneItemLabel(4) = std::string(name);
  Array<float, 2> fractional(3, 3), local(3, 3);
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 3; ++k) fractional(k, i) = PlaneItemSite(k, i);
  ToLocalAtomFrame(3, fractional, local, 1, 2, 3);
  if (LocalFrameAxes(1, 1) == 0.0f && LocalFrameAxes(2, 1) == 0.0f && LocalFrameAxes(3, 1) == 0.0f) {
    // A new atom on top of R3 would be no answer.
    Refuse(" The three atoms lie on one line", status);
    return;
  }
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 3; ++k) PlaneItemSite(k, i) = local(k, i);

  ZMatrix.Count = 4;
  ZMatrix.Rows.allocate(4);
  const std::array<std::array<int, 3>, 4> refs = {{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 2, 1}}};
  for (int i = 1; i <= 4; ++i) {
    ZMATRIX_ROW_TYPE& row = ZMatrix.Rows(i);
    row.A = refs[static_cast<std::size_t>(i - 1)][0];
    row.B = refs[static_cast<std::size_t>(i - 1)][1];
    row.C = refs[static_cast<std::size_t>(i - 1)][2];
    row.Slot = i;
    row.Label = PlaneItemLabel(i);
    row.Symbol = i <= 3 ? SpeciesSymbolOfCode(AtomSpeciesCode(PlaneItemSource(i))).substr(0, 4)
                        : SpeciesSymbols(request.Species);
    if (i <= 3) InternalCoordinatesOfAtom(local, i, row.A, row.B, row.C, row.Distance, row.Angle, row.Torsion);
  }
  ZMatrix.Rows(4).Distance = request.Distance;
  ZMatrix.Rows(4).Angle = request.Angle;
  ZMatrix.Rows(4).Torsion = request.Torsion;
  int built = 0;
  BuildCartesianFromZMatrix(built);

  std::array<float, 3> x{};
  for (int k = 1; k <= 3; ++k) {
    float offset = 0.0f;
    for (int j = 1; j <= 3; ++j) offset += LocalFrameAxes(k, j) * ZMatrix.Rows(4).Position(j);
    x[static_cast<std::size_t>(k - 1)] = offset + AtomSite(k, request.R3);
  }
  AppendNewAtom(name, x);
  const int a = WorkingAtomCount;
  BondToR1(a);

  const std::string rule(70, '-');
  WriteListingLine("");
  WriteListingLine(" " + rule);
  WriteListingLine(" A new atom was generated");
  // The label and symbol fields as the list holds them, cut by the A edits.
  const std::string label = FitText(AtomLabelText(a), static_cast<std::size_t>(kAtomLabelLength));
  const std::string symbol = FitText(SpeciesSymbols(request.Species), 4);
  WriteListingLine(FormatText("(1x,a8,1x,a4,i5,3f10.5,2f10.3)",
                              {std::string_view(label), std::string_view(symbol), AtomSerial(a), AtomSite(1, a),
                               AtomSite(2, a), AtomSite(3, a), AtomBiso(a), AtomSite(5, a)}));
  WriteListingLine(" " + rule);
  WriteListingLine("");
}

void ResetInternalCoordinates() {
  ZMatrix.Count = 0;
  ZMatrix.Rows.deallocate();
  ZMatrixPoints.deallocate();
  NewAtomRequest = NEW_ATOM_REQUEST_TYPE{};
}

}  // namespace ket
