#include "core/model/molecules/polyhedra.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/array_resize.hpp"
#include "core/base/numerics/index_sort.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/atoms/atom_removal.hpp"
#include "core/model/atoms/image_expansion.hpp"
#include "core/model/bond_search.hpp"
#include "core/model/geometry.hpp"

namespace ket {

namespace {

// Calls f(atom) for the centre and every face vertex within the face count.
template <class F>
void ForEachAtomOf(const POLYHEDRON_TYPE& p, F f) {
  f(p.cent);
  for (int k = 0; k < 3 * PolyhedronFaceCount(p.nvert); ++k) f(p.faces[k]);
}

bool NamesAtom(const POLYHEDRON_TYPE& p, int atom) {
  bool named = false;
  ForEachAtomOf(p, [&](int a) { named = named || a == atom; });
  return named;
}

// The eight faces of an octahedron around neighbours q(1..6) (Cartesian positions): the planes
// through three neighbours ranked by the summed distance of all six from them, the highest
// first, a plane taken as a face unless one of its vertices is on four faces already. A regular
// octahedron's faces outscore the planes through its centre (2 sqrt(3) d against 2 d). False when
// fewer than eight faces can be taken.
bool OctahedronFaces(std::span<const int> q, const AtomArray& cartesian, const Array<int, 2>& triples,
                     POLYHEDRON_TYPE& record) {
  const int ntriples = static_cast<int>(triples.size(2));
  std::vector<float> scores(static_cast<std::size_t>(ntriples));
  const auto position = [&](int i) { return Position(cartesian(q[static_cast<std::size_t>(i - 1)]).xyz); };
  for (int t = 1; t <= ntriples; ++t) {
    const std::array<float, 4> plane =
        PlaneFromThreePoints(position(triples(1, t)), position(triples(2, t)), position(triples(3, t)), 1);
    float score = 0.0f;
    for (int i = 1; i <= 6; ++i) {
      const Position p = position(i);
      score += std::fabs(plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3]);
    }
    scores[static_cast<std::size_t>(t - 1)] = score;
  }
  std::vector<int> rank(scores.size());
  indexx(scores, rank);
  std::array<int, 6> used = {};
  int faces = 0;
  for (int r = ntriples; r >= 1 && faces < kMaxPolyhedronFaces; --r) {
    const int t = rank[static_cast<std::size_t>(r - 1)];
    bool free = true;
    for (int v = 1; v <= 3; ++v) free = free && used[static_cast<std::size_t>(triples(v, t) - 1)] <= 3;
    if (!free) continue;
    ++faces;
    for (int v = 1; v <= 3; ++v) {
      record.Face(faces, v) = q[static_cast<std::size_t>(triples(v, t) - 1)];
      ++used[static_cast<std::size_t>(triples(v, t) - 1)];
    }
  }
  return faces == kMaxPolyhedronFaces;
}

}  // namespace

void BuildPolyhedra(const AtomArray& baseAtoms, const BondList& baseBonds, const CELL_TYPE& cell, AtomArray& atoms,
                    BondList& bonds, ImageList& images, PolyhedronVector& polyhedra, int& count, bool keepModel) {
  if (!keepModel) InitImageModel(baseAtoms, baseBonds, atoms, bonds, images);
  count = 0;
  const int n0 = AtomCount(atoms);
  if (n0 == 0) {
    FreePolyhedra(polyhedra);
    return;
  }
  const int b0 = BondCount(bonds);
  BuildModelBonds(baseAtoms, cell, atoms, images, bonds);
  FindPolyhedra(atoms, bonds, cell, polyhedra, count);
  const int n1 = AtomCount(atoms);
  if (n1 <= n0) return;
  if (count == 0) {
    ResizeAtomArray(atoms, n0, true);
    ResizeBondArray(bonds, b0, true);
    ResizePointArrayKeep(images, n0, true);
    return;
  }
  // Keep of the added images only the centres and vertices.
  std::vector<bool> used(static_cast<std::size_t>(n1) + 1, false);
  for (const POLYHEDRON_TYPE& p : polyhedra) {
    ForEachAtomOf(p, [&](int a) {
      if (a >= 1 && a <= n1) used[static_cast<std::size_t>(a)] = true;
    });
  }
  bool marked = false;
  for (int k = n0 + 1; k <= n1; ++k) {
    if (used[static_cast<std::size_t>(k)]) continue;
    atoms(k).spcode = DeletionMark;
    images(k).op = 0;
    marked = true;
  }
  if (!marked) return;
  Array<int> map(n1);
  ExtractAtomSubset(atoms, SpeciesCodeColumn(atoms), DeletionMark, &bonds, &map);
  DropPolyhedraOfRemovedAtoms(polyhedra, map);
  DropUnusedImageEntries(images);
}

void FindPolyhedra(const AtomArray& atoms, const BondList& bonds, const CELL_TYPE& cell, PolyhedronVector& polyhedra,
                   int& count) {
  count = 0;
  if (BondCount(bonds) == 0) {
    FreePolyhedra(polyhedra);
    return;
  }
  Array<int, 2> faceTriples;
  Array<int, 2> planeTriples;
  ListThreeSubsets(faceTriples, 4);
  ListThreeSubsets(planeTriples, 6);
  const int n = AtomCount(atoms);
  NeighbourLists lists;
  BuildNeighbourLists(n, bonds, lists);
  const auto coordination = [&](int c) { return n > 0 && lists.allocated() ? lists(c).count : 0; };
  int m = 0;
  for (int c = 1; c <= n; ++c) m += (coordination(c) == 4 || coordination(c) == 6) ? 1 : 0;
  ResizePolyhedronVector(polyhedra, m, false);
  AtomArray cartesian;
  CopyAtomsTransformed(atoms, cartesian, cell.CellGetOrthMatrix());
  for (int c = 1; c <= n; ++c) {
    const int k = coordination(c);
    if (k != 4 && k != 6) continue;
    int rejected = 0;
    PolyhedronCentreRejected(c, lists(c), cartesian, rejected);
    if (rejected != 0) continue;
    const std::span<const int> q(lists(c).atoms.data(), static_cast<std::size_t>(k));
    POLYHEDRON_TYPE record;
    record.nvert = k;
    record.cent = c;
    if (k == 4) {
      for (int f = 1; f <= 4; ++f) {
        for (int v = 1; v <= 3; ++v) record.Face(f, v) = q[static_cast<std::size_t>(faceTriples(v, f) - 1)];
      }
    } else if (!OctahedronFaces(q, cartesian, planeTriples, record)) {
      continue;
    }
    polyhedra(++count) = record;
  }
  ResizePolyhedronVector(polyhedra, count, true);
}

int PolyhedronCount(const PolyhedronVector& polyhedra) {
  return polyhedra.allocated() ? static_cast<int>(polyhedra.size()) : 0;
}

int PolyhedronFaceCount(int nvert) {
  if (nvert == 4) return 4;
  if (nvert == 6) return 8;
  return 0;
}

void ResizePolyhedronVector(PolyhedronVector& polyhedra, int n, std::optional<bool> keep) {
  detail::ResizeWithRule(polyhedra, n, keep.value_or(true), false, POLYHEDRON_TYPE{});
}

void ResizePolyhedronVectorKeep(PolyhedronVector& polyhedra, int n) { ResizePolyhedronVector(polyhedra, n, true); }

void FreePolyhedra(PolyhedronVector& polyhedra) {
  if (polyhedra.allocated()) polyhedra.deallocate();
}

void CopyPolyhedra(PolyhedronVector& destination, const PolyhedronVector& source) {
  ResizePolyhedronVector(destination, PolyhedronCount(source), false);
  for (int k = 1; k <= PolyhedronCount(source); ++k) destination(k) = source(k);
}

void DeletePolyhedra(PolyhedronVector& polyhedra, std::span<const int> positions) {
  const int n = PolyhedronCount(polyhedra);
  if (positions.empty() || n == 0) return;
  std::vector<bool> gone(static_cast<std::size_t>(n) + 1, false);
  for (int k : positions) {
    if (k >= 1 && k <= n) gone[static_cast<std::size_t>(k)] = true;
  }
  std::vector<POLYHEDRON_TYPE> kept;
  for (int k = 1; k <= n; ++k) {
    if (!gone[static_cast<std::size_t>(k)]) kept.push_back(polyhedra(k));
  }
  ResizePolyhedronVector(polyhedra, static_cast<int>(kept.size()), false);
  for (std::size_t k = 0; k < kept.size(); ++k) polyhedra.flat(k) = kept[k];
}

void DropPolyhedraOfRemovedAtoms(PolyhedronVector& polyhedra, const Array<int>& map) {
  const int n = map.allocated() ? static_cast<int>(map.size()) : 0;
  Array<int> positions;
  int count = 0;
  for (int a = 1; a <= n; ++a) {
    if (map(a) != 0) continue;
    PolyhedraOfAtom(polyhedra, a, positions, count);
    if (count > 0) DeletePolyhedra(polyhedra, std::span<const int>(positions.data(), static_cast<std::size_t>(count)));
  }
  const auto renumber = [&](std::int32_t& a) {
    if (a >= 1 && a <= n) a = map(a);
  };
  for (POLYHEDRON_TYPE& p : polyhedra) {
    renumber(p.cent);
    for (int k = 0; k < 3 * PolyhedronFaceCount(p.nvert); ++k) renumber(p.faces[k]);
  }
}

bool AtomInAnyPolyhedron(const PolyhedronVector& polyhedra, int atom) {
  return std::any_of(polyhedra.begin(), polyhedra.end(), [&](const POLYHEDRON_TYPE& p) { return NamesAtom(p, atom); });
}

void PolyhedraOfAtom(const PolyhedronVector& polyhedra, int atom, Array<int>& positions, int& count) {
  std::vector<int> found;
  for (int k = 1; k <= PolyhedronCount(polyhedra); ++k) {
    if (NamesAtom(polyhedra(k), atom)) found.push_back(k);
  }
  count = static_cast<int>(found.size());
  positions = Array<int>(std::max(count, 1));
  for (int k = 1; k <= count; ++k) positions(k) = found[static_cast<std::size_t>(k - 1)];
}

void PolyhedronCentreRejected(int centre, const NEIGHBOUR_TYPE& neighbours, const AtomArray& cartesian, int& flag) {
  const std::span<const int> q(neighbours.atoms.data(), static_cast<std::size_t>(neighbours.count));
  CountBadCoordinationAngles(centre, q, cartesian, flag);
  if (flag != 0 || AtomIsMetal(cartesian(centre))) return;
  if (std::all_of(q.begin(), q.end(), [&](int a) { return AtomIsMetal(cartesian(a)); })) flag = 1;
}

// The two headings are the listing's own and stay as they are read.
void ListPolyhedra(int unit, const PolyhedronVector& polyhedra, const AtomArray& atoms, const ImageList& images) {
  const int n = PolyhedronCount(polyhedra);
  if (n == 0) return;
  WriteFormatted(unit, "(a)", {std::string_view("Tutti i poliedri")});
  int largest = 0;
  for (const POLYHEDRON_TYPE& p : polyhedra) {
    const std::string label = TrimmedText(atoms(p.cent).label);
    const int src = images(p.cent).src;
    largest = std::max(largest, src);
    WriteFormatted(unit, "(a,i5,a,i5,a,a,a,i5)",
                   {std::string_view("nvert="), p.nvert, std::string_view(" cent="), p.cent, std::string_view(" at="),
                    std::string_view(label), std::string_view(" asym="), src});
  }
  WriteFormatted(unit, "(a)", {std::string_view("Poliedri distinti")});
  std::vector<bool> printed(static_cast<std::size_t>(largest) + 1, false);
  for (const POLYHEDRON_TYPE& p : polyhedra) {
    const int src = images(p.cent).src;
    if (src >= 0 && printed[static_cast<std::size_t>(src)]) continue;
    if (src >= 0) printed[static_cast<std::size_t>(src)] = true;
    const std::string label = TrimmedText(atoms(p.cent).label);
    WriteFormatted(unit, "(a,i5,a,i5,a,a)",
                   {std::string_view("nvert="), p.nvert, std::string_view(" cent="), p.cent, std::string_view(" at="),
                    std::string_view(label)});
  }
}

}  // namespace ket
