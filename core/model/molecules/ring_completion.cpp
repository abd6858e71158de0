#include "core/base/io/io_units.hpp"
#include "core/model/molecules/ring_completion.hpp"

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/base/services/run_values.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_labels.hpp"
#include "core/model/atoms/atom_removal.hpp"
#include "core/model/atoms/axis_rotation.hpp"
#include "core/model/atoms/distance_search.hpp"
#include "core/model/bond_deletion.hpp"
#include "core/model/bonds/search_bonds.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"
#include "core/model/neighbour_lists.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

namespace {
constexpr float kRingAngle = 120.0f;
// Three unbonded atoms give no direction to grow along; they are closed with right angles.
constexpr float kUnbondedRingAngle = 90.0f;

// The picked atoms copied in picking order, in Cartesian coordinates.
AtomArray CartesianCopies(const AtomArray& atoms, std::span<const int> picked) {
  AtomArray copies(static_cast<int>(picked.size()));
  for (std::size_t i = 0; i < picked.size(); ++i) copies(static_cast<int>(i) + 1) = atoms(picked[i]);
  TransformAtomCoords(copies, OrthMatrixCz(CurrentCellParameters()));
  return copies;
}

// New ring atoms, Cartesian, each a copy of a reference record.
struct NewAtoms {
  float length = 0.0f;
  std::vector<ATOM_TYPE> atoms;

  // A copy of reference at length from a, with angle X-a-b and torsion X-a-b-c = 0.
  const ATOM_TYPE& Build(const ATOM_TYPE& reference, Position a, Position b, Position c,
                         float angle = kRingAngle) {
    ATOM_TYPE x = reference;
    const std::array<float, 3> internal = {length, angle, 0.0f};
    PlaceAtomFromInternal(internal, x.xyz, a, b, c);
    atoms.push_back(x);
    return atoms.back();
  }
};

// The copy (1-based) nearest to point among those not excluded.
int NearestCopy(Position point, const AtomArray& copies, std::span<const int> excluded) {
  Array<int> order(AtomCount(copies));
  AtomsByDistance(point, copies, order, nullptr, excluded);
  return order(1);
}

// Five picked atoms: the sixth closes the chain at the end farthest from the others.
void CloseFromFive(const AtomArray& c, NewAtoms& added) {
  int e = 1;
  float largest = -1.0f;
  for (int i = 1; i <= 5; ++i) {
    float sum = 0.0f;
    for (int j = 1; j <= 5; ++j) {
      if (j != i) sum += CartDistance(c(i).xyz, c(j).xyz);
    }
    if (sum > largest) {
      largest = sum;
      e = i;
    }
  }
  const std::array<int, 1> notE = {e};
  const int f = NearestCopy(c(e).xyz, c, notE);
  const std::array<int, 2> notEF = {e, f};
  const int g = NearestCopy(c(f).xyz, c, notEF);
  added.Build(c(e), c(e).xyz, c(f).xyz, c(g).xyz);
}

// The neighbours of each copy by the bonds a default search finds among them.
void NeighboursAmongCopies(AtomArray& copies, NeighbourLists& lists, BondList& bonds) {
  SearchBonds(copies, &bonds, BuildCell(CurrentCellParameters()), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
              std::nullopt, std::nullopt, true);
  BuildNeighbourLists(AtomCount(copies), bonds, lists);
}

int FirstWithNeighbours(const NeighbourLists& lists, int count) {
  for (int i = 1; i <= lists.ubound(); ++i) {
    if (lists(i).count == count) return i;
  }
  return 0;
}

int LastWithNeighbours(const NeighbourLists& lists, int count) {
  for (int i = lists.ubound(); i >= 1; --i) {
    if (lists(i).count == count) return i;
  }
  return 0;
}

void CloseFromFour(AtomArray& c, NewAtoms& added) {
  NeighbourLists lists;
  BondList bonds;
  NeighboursAmongCopies(c, lists, bonds);
  const int nb = BondCount(bonds);
  if (nb == 2 && FirstWithNeighbours(lists, 0) != 0) {
    // A chain P-M-Q and a lone atom: the ring grows from both chain ends.
    const int m = LastWithNeighbours(lists, 2);
    const int p = lists(m).atoms(1);
    const int q = lists(m).atoms(2);
    added.Build(c(p), c(p).xyz, c(m).xyz, c(q).xyz);
    added.Build(c(p), c(q).xyz, c(m).xyz, c(p).xyz);
  } else if (nb == 2) {
    // Two pairs A-B and C-D: both new atoms lie on the side of the second pair.
    const ATOM_TYPE& a = c(bonds(1).atom1);
    const ATOM_TYPE& b = c(bonds(1).atom2);
    const ATOM_TYPE& third = c(bonds(2).atom1);
    added.Build(a, a.xyz, b.xyz, third.xyz);
    added.Build(a, b.xyz, a.xyz, third.xyz);
  } else if (nb == 3) {
    // A chain S-T-U-V: two atoms grown from the end S.
    const int s = FirstWithNeighbours(lists, 1);
    if (s == 0) return;
    const int t = lists(s).atoms(1);
    int u = 0;
    for (int k = 1; k <= lists(t).count; ++k) {
      if (lists(t).atoms(k) != s) u = lists(t).atoms(k);
    }
    if (u == 0) return;
    const ATOM_TYPE first = added.Build(c(s), c(s).xyz, c(t).xyz, c(u).xyz);
    added.Build(c(s), first.xyz, c(s).xyz, c(t).xyz);
  }
}

void CloseFromThree(AtomArray& c, NewAtoms& added) {
  NeighbourLists lists;
  BondList bonds;
  NeighboursAmongCopies(c, lists, bonds);
  const int nb = BondCount(bonds);
  if (nb == 0) {
    added.Build(c(1), c(1).xyz, c(2).xyz, c(3).xyz, kUnbondedRingAngle);
    added.Build(c(1), c(1).xyz, c(3).xyz, c(2).xyz, kUnbondedRingAngle);
    added.Build(c(1), c(2).xyz, c(1).xyz, c(3).xyz, kUnbondedRingAngle);
  } else if (nb == 1) {
    // A pair P-Q and a lone atom R: grow two atoms from the pair, and close on the side of R.
    const int p = bonds(1).atom1;
    const int q = bonds(1).atom2;
    const int r = 6 - p - q;
    const ATOM_TYPE first = added.Build(c(p), c(p).xyz, c(q).xyz, c(r).xyz);
    const ATOM_TYPE second = added.Build(c(p), c(q).xyz, c(p).xyz, first.xyz);
    if (CartDistance(first.xyz, c(r).xyz) <= CartDistance(second.xyz, c(r).xyz)) {
      added.Build(c(p), second.xyz, c(q).xyz, c(p).xyz);
    } else {
      added.Build(c(p), first.xyz, c(p).xyz, c(q).xyz);
    }
  } else if (nb == 2) {
    // A chain X-M-Z: three atoms grown one after the other from X.
    const int m = FirstWithNeighbours(lists, 2);
    const int x = lists(m).atoms(1);
    const int z = lists(m).atoms(2);
    const ATOM_TYPE first = added.Build(c(x), c(x).xyz, c(m).xyz, c(z).xyz);
    const ATOM_TYPE second = added.Build(c(x), first.xyz, c(x).xyz, c(m).xyz);
    added.Build(c(x), second.xyz, first.xyz, c(x).xyz);
  }
}

// Searches and appends the bonds of the listed atoms (fractional) in the current cell.
void ReconnectAtoms(AtomArray& atoms, BondList& bonds, const Array<int>& list) {
  SearchBonds(atoms, &bonds, BuildCell(CurrentCellParameters()), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
              std::nullopt, std::nullopt, std::nullopt, &list);
}

}  // namespace

void CompleteSixMemberedRing(AtomArray& atoms, std::span<const int> picked, float bondLength, BondList* bonds) {
  const int k = static_cast<int>(picked.size());
  if (k < 3 || k > 5) return;
  AtomArray copies = CartesianCopies(atoms, picked);
  NewAtoms added{bondLength, {}};
  if (k == 5) {
    CloseFromFive(copies, added);
  } else if (k == 4) {
    CloseFromFour(copies, added);
  } else {
    CloseFromThree(copies, added);
  }
  if (added.atoms.empty()) return;

  const int nnew = static_cast<int>(added.atoms.size());
  AtomArray second(nnew);
  for (int i = 1; i <= nnew; ++i) second(i) = added.atoms[static_cast<std::size_t>(i - 1)];
  TransformAtomCoordsAlt(second, FractMatrixCz(CurrentCellParameters()));
  const int before = AtomCount(atoms);
  int count = 0;
  AppendAtoms(atoms, second, count);
  Array<int> list(nnew);
  for (int i = 1; i <= nnew; ++i) list(i) = before + i;
  RelabelAtoms(atoms, std::span<const int>(list.data(), static_cast<std::size_t>(nnew)));
  if (bonds == nullptr) return;
  ReconnectAtoms(atoms, *bonds, list);
  std::vector<FormatValue> trace = {count, std::string_view("Ho connesso ")};
  for (int i = 1; i <= nnew; ++i) trace.emplace_back(list(i));
  WriteListDirected(kErrorUnit, trace);
}

void RegularizeRing(AtomArray& atoms, std::span<const int> picked, float bondLength, BondList& bonds, int& status) {
  const int n = static_cast<int>(picked.size());
  if (n < 3) {
    status = 1;
    return;
  }
  status = 0;
  AtomArray copies = CartesianCopies(atoms, picked);

  // Project the copies onto their least-squares plane N . p + d = 0.
  Array<float, 2> points(3, n);
  for (int i = 1; i <= n; ++i) {
    for (int c = 1; c <= 3; ++c) points(c, i) = copies(i).xyz[c - 1];
  }
  std::array<float, 4> plane = {};
  FitLSQPlane(points, plane);
  for (int i = 1; i <= n; ++i) {
    float* p = copies(i).xyz;
    const float h = plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3];
    for (std::size_t c = 0; c < 3; ++c) p[c] -= plane[c] * h;
  }
  const Vec3 centre = PointCentroid(copies);

  // Circumradius of the regular n-gon of side L: R = L / (2 sin(pi / n)).
  const float radius = 0.5f * bondLength / std::sin(kPi / static_cast<float>(n));
  const int first = NearestCopy(centre, copies, {});
  float* r = copies(first).xyz;
  const Vec3 ray = {r[0] - centre[0], r[1] - centre[1], r[2] - centre[2]};
  const float along = std::sqrt(ray[0] * ray[0] + ray[1] * ray[1] + ray[2] * ray[2]);
  for (std::size_t c = 0; c < 3; ++c) r[c] = centre[c] + ray[c] * radius / along;

  const Vec3 axis = {-plane[0], -plane[1], -plane[2]};
  std::vector<int> excluded = {first};
  for (int m = 1; m <= n - 1; ++m) {
    PointList vertex(1);
    vertex(1) = {copies(first).xyz[0], copies(first).xyz[1], copies(first).xyz[2]};
    RotateAboutAxis(vertex, centre, axis, static_cast<float>(m) * kTwoPi / static_cast<float>(n), true);
    const int next = NearestCopy(vertex(1), copies, excluded);
    for (std::size_t c = 0; c < 3; ++c) copies(next).xyz[c] = vertex(1)[c];
    excluded.push_back(next);
  }

  TransformAtomCoordsAlt(copies, FractMatrixCz(CurrentCellParameters()));
  for (int i = 1; i <= n; ++i) {
    for (std::size_t c = 0; c < 3; ++c) atoms(picked[static_cast<std::size_t>(i - 1)]).xyz[c] = copies(i).xyz[c];
  }
  SubsetBonds(bonds, picked, false);
  Array<int> list(n);
  for (int i = 1; i <= n; ++i) list(i) = picked[static_cast<std::size_t>(i - 1)];
  ReconnectAtoms(atoms, bonds, list);
}

}  // namespace ket
