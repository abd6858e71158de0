#include "core/model/molecules/torsion_rotations.hpp"

#include <cmath>
#include <vector>

#include "core/base/array_resize.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/numerics/array_compare.hpp"
#include "core/base/numerics/index_sort.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/label_lists.hpp"
#include "core/base/text/text.hpp"
#include "core/model/connectivity_walks.hpp"
#include "core/model/geometry.hpp"
#include "core/model/molecules/fragments.hpp"

namespace ket {

namespace {
constexpr std::size_t kTextWidth = 100;
// A moving side whose first atom lies this close (radians) to the straight continuation of the
// bond turns about its own line: no rotation.
constexpr float kLinearTolerance = 0.02f;

bool IsMoved(const ROTATION_TYPE& rotation, int atom) {
  for (int k = 1; k <= rotation.nmov; ++k) {
    if (rotation.moved(k) == atom) return true;
  }
  return false;
}

// The neighbours of atom other than away, in list order.
std::vector<int> OtherNeighbours(const NeighbourLists& lists, int atom, int away) {
  std::vector<int> others;
  if (atom < 1 || atom > lists.ubound()) return others;
  const NEIGHBOUR_TYPE& entry = lists(atom);
  for (int k = 1; k <= entry.count; ++k) {
    if (entry.atoms(k) != away) others.push_back(entry.atoms(k));
  }
  return others;
}

}  // namespace

void ResizeRotationVector(RotationVector& rotations, int n, std::optional<bool> keep) {
  detail::ResizeWithRule(rotations, n, keep.value_or(true), false, ROTATION_TYPE{});
}

void GrowRotationVector(RotationVector& rotations, int n) { ResizeRotationVector(rotations, n, true); }

int RotationCount(const RotationVector& rotations) {
  return rotations.allocated() ? static_cast<int>(rotations.size()) : 0;
}

void FindRotatableBonds(const AtomArray& atoms, const NeighbourLists& lists, const BondList& bonds,
                        const CELL_TYPE& cell, int& count, RotationVector& rotations) {
  count = 0;
  const int n = AtomCount(atoms);
  Array<int> side_a(std::max(n, 1));
  Array<int> side_b(std::max(n, 1));
  Array<int> moved;
  const Matrix33 g = cell.CellGetMetricTensor();
  for (int k = 1; k <= BondCount(bonds); ++k) {
    int count_a = 0;
    int count_b = 0;
    bool ring = false;
    SplitAtBond(k, bonds, lists, side_a, count_a, side_b, count_b, ring);
    if (count_a == 1 || count_b == 1 || ring) continue;
    const bool a_moves = count_a < count_b;
    const Array<int>& side = a_moves ? side_a : side_b;
    const int pivot = side(1);
    const int far = a_moves ? bonds(k).atom2 : bonds(k).atom1;
    const int size = a_moves ? count_a : count_b;
    const float angle = FracAngle(atoms(far).xyz, atoms(pivot).xyz, atoms(side(2)).xyz, g);
    if (std::fabs(angle - Pi) <= kLinearTolerance) continue;
    ResizeArray4(moved, size - 1, false);
    for (int u = 2; u <= size; ++u) moved(u - 1) = side(u);
    AddTorsionRotation(lists, count, rotations, {bonds(k).atom1, bonds(k).atom2}, moved, atoms);
  }
}

void AddTorsionRotation(const NeighbourLists& lists, int& count, RotationVector& rotations,
                        const FixedArray<int, 2>& axis, Array<int>& moved, const AtomArray& atoms,
                        std::optional<float> half_width) {
  const int v = static_cast<int>(moved.size());
  if (v < 1) return;
  std::vector<int> order(static_cast<std::size_t>(v));
  indexx_int(std::span<const int>(moved.data(), moved.size()), order);
  std::vector<int> sorted;
  sorted.reserve(order.size());
  for (const int u : order) sorted.push_back(moved(u));
  for (int u = 1; u <= v; ++u) moved(u) = sorted[static_cast<std::size_t>(u - 1)];
  ++count;
  GrowRotationVector(rotations, count);
  ROTATION_TYPE& r = rotations(count);
  r.axis = axis;
  r.nmov = v;
  r.moved = moved;
  r.refine = 1;
  r.tors(2) = axis(1);
  r.tors(3) = axis(2);
  SetTorsionEndAtoms(lists, r);
  r.ang = TorsionAngleOfRotation(r, atoms);
  SetRotationLimits(r, half_width.value_or(0.0f));
}

float TorsionAngleOfRotation(const ROTATION_TYPE& rotation, const AtomArray& atoms) {
  std::array<ATOM_TYPE, 4> cart;
  for (int k = 1; k <= 4; ++k) {
    const int t = rotation.tors(k);
    if (t < 1 || t > AtomCount(atoms)) return 0.0f;
    CopyAtomRecord(cart[static_cast<std::size_t>(k - 1)], atoms(t));
  }
  return TorsionAngle(cart[0].xyz, cart[1].xyz, cart[2].xyz, cart[3].xyz);
}

void SetRotationLimits(ROTATION_TYPE& rotation, float w) {
  if (w > 0.0f) {
    rotation.angmin = rotation.ang - w;
    rotation.angmax = rotation.ang + w;
  } else {
    rotation.angmin = -180.0f;
    rotation.angmax = 180.0f;
  }
}

void SetTorsionEndAtoms(const NeighbourLists& lists, ROTATION_TYPE& rotation) {
  const int a1 = rotation.axis(1);
  const int a2 = rotation.axis(2);
  rotation.tors(2) = a1;
  rotation.tors(3) = a2;
  const std::vector<int> first = OtherNeighbours(lists, a1, a2);
  if (rotation.nmov == 1 || first.empty()) {
    const int only = rotation.nmov >= 1 ? rotation.moved(1) : 0;
    rotation.tors(1) = only;
    rotation.tors(4) = only;
    return;
  }
  rotation.tors(1) = first.front();
  // Exactly one end atom turns, so the dihedral angle follows the rotation.
  const bool t1_turns = IsMoved(rotation, rotation.tors(1));
  rotation.tors(4) = 0;
  for (const int x : OtherNeighbours(lists, a2, a1)) {
    if (IsMoved(rotation, x) != t1_turns) {
      rotation.tors(4) = x;
      break;
    }
  }
}

int FindRotationByAxis(const RotationVector& rotations, const FixedArray<int, 2>& pair) {
  for (int k = 1; k <= RotationCount(rotations); ++k) {
    if (IntListContains(rotations(k).axis, pair)) return k;
  }
  return 0;
}

int CountNestedRotations(const RotationVector& rotations) {
  int nested = 0;
  const int n = RotationCount(rotations);
  for (int i = 1; i <= n; ++i) {
    if (rotations(i).refine <= 0) continue;
    for (int j = 1; j <= n; ++j) {
      if (j != i && rotations(j).refine > 0 && IntListContains(rotations(i).moved, rotations(j).moved)) ++nested;
    }
  }
  return nested;
}

std::string TorsionListLine(std::span<const std::string> labels, const ROTATION_TYPE& rotation, int i) {
  const auto named = [&](int t) {
    const bool known = t >= 1 && static_cast<std::size_t>(t) <= labels.size();
    return TrimmedText(LabelWithIndex(known ? labels[static_cast<std::size_t>(t - 1)] : std::string(), t));
  };
  std::string axis = named(rotation.tors(1)) + ":" + named(rotation.tors(2)) + "-" + named(rotation.tors(3)) + ":" +
                     named(rotation.tors(4));
  if (axis.size() > kTextWidth) axis.resize(kTextWidth);
  std::string moved;
  LabelList(moved, std::span<const int>(rotation.moved.data(), rotation.moved.size()), labels);
  // The moved atoms start in column 52 and overwrite a longer axis text.
  return FormatText("(1x,i5,6x,a1,6x,a,t52,a)", {i, std::string_view(rotation.refine > 0 ? "Y" : "N"),
                                                 std::string_view(axis),
                                                 std::string_view(ShortenedLabelList(moved, kTextWidth))});
}

void PrintTorsionList(std::span<const std::string> labels, const RotationVector& rotations, int header,
                      std::optional<int> unit) {
  const int n = RotationCount(rotations);
  if (n == 0) return;
  const int out = unit.value_or(kStandardOutput);
  if (header > 0) {
    WriteDofListTitle(out, "List of Internal DOFs",
                      "   n.   refined             axis                             rotated atoms");
  }
  for (int i = 1; i <= n; ++i) UnitWriteLine(out, TorsionListLine(labels, rotations(i), i));
}

}  // namespace ket
