#include "core/model/atoms/image_expansion.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/base/numerics/rounding.hpp"
#include "core/base/numerics/small_matrix.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/model/atoms/atom_removal.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/bond_list_ops.hpp"
#include "core/model/bond_search.hpp"
#include "core/model/bond_table.hpp"

namespace ket {

namespace {

Vec3 Point(const ATOM_TYPE& atom) { return {atom.xyz[0], atom.xyz[1], atom.xyz[2]}; }

// Two atoms of one base atom closer than this (Angstrom) are the same image.
constexpr float kSameImage = 0.6f;
// How far beyond the displayed model's extent an image is still looked at (Angstrom).
constexpr float kImageReach = 4.0f;

// The translation window: per axis from the smallest translation of the displayed atoms' codes
// minus one to the largest plus one.
void TranslationWindow(const ImageList& images, int m, LatticeShift& low, LatticeShift& high) {
  std::vector<int> codes;
  for (int j = 1; j <= m; ++j) codes.push_back(images(j).symcode);
  SymCodeTranslationRange(codes, low, high);
  for (std::size_t i = 0; i < 3; ++i) {
    --low[i];
    ++high[i];
  }
}

}  // namespace

void InitImageModel(const AtomArray& baseAtoms, const BondList& baseBonds, AtomArray& atoms, BondList& bonds,
                    ImageList& images) {
  if (atoms.allocated()) atoms.deallocate();
  if (bonds.allocated()) bonds.deallocate();
  AssignAtomArray(atoms, baseAtoms);
  ResetImageList(images, AtomCount(atoms));
  CopyBonds(bonds, baseBonds);
}

void BuildModelBonds(const AtomArray& baseAtoms, const CELL_TYPE& cell, AtomArray& atoms, ImageList& images,
                     BondList& bonds) {
  const int n = AtomCount(baseAtoms);
  const int m = AtomCount(atoms);
  const int nops = SymmetryData.FullOperatorCount;
  const int capacity = 4 * m;
  if (m < 1) return;

  LatticeShift low;
  LatticeShift high;
  TranslationWindow(images, m, low, high);
  ResizePointArrayKeep(images, 5 * m);

  const Matrix33 orth = cell.CellGetOrthMatrix();
  const Matrix33 metric = cell.CellGetMetricTensor();
  AtomArray cartesian;
  CopyAtomsTransformed(atoms, cartesian, orth);
  std::vector<Vec3> shown;
  for (const ATOM_TYPE& a : cartesian) shown.push_back(Point(a));
  Vec3 centroid;
  float extent = 0.0f;
  AtomCentreAndRadius(cartesian, extent, &centroid);
  const float reach = extent + kImageReach;

  std::vector<int> baseZ;
  for (int i = 1; i <= n; ++i) baseZ.push_back(AtomicNumberOfAtom(baseAtoms(i)));
  std::vector<int> shownZ;
  for (int j = 1; j <= m; ++j) shownZ.push_back(AtomicNumberOfAtom(atoms(j)));

  std::vector<ATOM_TYPE> made;
  std::vector<BOND_TYPE> madeBonds;
  // An image of base atom i already stands at p (fractional) or cart: a displayed one with this
  // code or within kSameImage, or one made earlier in this search.
  const auto present = [&](int i, int code, const Vec3& p, const Vec3& cart) {
    for (int j = 1; j <= m; ++j) {
      if (images(j).src != i) continue;
      if (images(j).symcode == code || CartDistance(cart, shown[static_cast<std::size_t>(j - 1)]) < kSameImage) {
        return true;
      }
    }
    for (std::size_t k = 0; k < made.size(); ++k) {
      if (images(m + static_cast<int>(k) + 1).src == i && FracDistance(p, PositionOf(made[k]), metric) < kSameImage) {
        return true;
      }
    }
    return false;
  };
  const auto full = [&made, capacity] { return static_cast<int>(made.size()) >= capacity; };
  for (int i = 1; i <= n && !full(); ++i) {
    for (int s = 1; s <= nops && !full(); ++s) {
      AtomArray image(1);
      image(1) = baseAtoms(i);
      const Vec3 x = SymOpImageOfPoint(s, PositionOf(baseAtoms(i)));
      std::copy(x.begin(), x.end(), image(1).xyz);
      Vec3 u = {0.0f, 0.0f, 0.0f};
      MoveModelIntoCell(image, &u);
      const Vec3 moved = Point(image(1));
      for (int a = low[0]; a <= high[0] && !full(); ++a) {
        for (int b = low[1]; b <= high[1] && !full(); ++b) {
          for (int c = low[2]; c <= high[2] && !full(); ++c) {
            const std::optional<int> code =
                PackSymOpCode(s, {Nint(u[0] + static_cast<float>(a)), Nint(u[1] + static_cast<float>(b)),
                                  Nint(u[2] + static_cast<float>(c))});
            if (!code) continue;
            const Vec3 p = {moved[0] + static_cast<float>(a), moved[1] + static_cast<float>(b),
                            moved[2] + static_cast<float>(c)};
            Vec3 cart;
            MatVecMul3(std::span<const float, 9>(orth.data(), 9), p, cart);
            if (present(i, *code, p, cart) || CartDistance(centroid, cart) > reach) continue;
            const int index = m + static_cast<int>(made.size()) + 1;
            bool bonded = false;
            for (int j = 1; j <= m; ++j) {
              const BOND_TYPE bond = MatchBondRange(index, j, cart, shown[static_cast<std::size_t>(j - 1)],
                                                    baseZ[static_cast<std::size_t>(i - 1)],
                                                    shownZ[static_cast<std::size_t>(j - 1)], 0.0f, 0.0f);
              if (bond.atom1 == 0) continue;
              madeBonds.push_back(bond);
              bonded = true;
            }
            if (!bonded) continue;
            made.push_back(image(1));
            std::copy(p.begin(), p.end(), made.back().xyz);
            images(index) = {i, s, *code};
          }
        }
      }
    }
  }

  const int b = static_cast<int>(made.size());
  ResizePointArrayKeep(images, m + b);
  if (b == 0) return;
  AtomArray newAtoms(b);
  std::copy(made.begin(), made.end(), newAtoms.begin());
  int count = 0;
  AppendAtoms(atoms, newAtoms, count);
  BondList newBonds(static_cast<long>(madeBonds.size()));
  std::copy(madeBonds.begin(), madeBonds.end(), newBonds.begin());
  AppendBonds(bonds, newBonds);
}

BOND_TYPE MatchBondRange(int proposed, int partner, Position p, Position q, int z1, int z2, float lower, float upper) {
  // Peaks and unknown elements have no row in the table.
  if (!BondMaxDistance.allocated() || z1 < 1 || z2 < 1 || z1 > kBondTableElements || z2 > kBondTableElements) {
    return {};
  }
  const float d = CartDistance(p, q);
  if (!DistanceInBondWindows(z1, z2, d, lower, upper)) return {};
  return {proposed, partner, d, 0.3f, 0};
}

void ExpandBondImages(const AtomArray& atoms, const ImageList& images, const BondList& baseBonds,
                      BondList& imageBonds) {
  const int n = AtomCount(atoms);
  const int nb = BondCount(baseBonds);
  if (n < 1 || nb == 0) return;
  const int capacity = SymmetryData.FullOperatorCount * 27 * nb;
  ResizeBondArray(imageBonds, capacity, false);
  int made = 0;
  for (int k = 1; k <= nb; ++k) {
    const int a = baseBonds(k).atom1;
    const int b = baseBonds(k).atom2;
    // One image of each end atom, made by the same operator and translation.
    const auto joins = [a, b](int s, int t) { return (s == a && t == b) || (s == b && t == a); };
    for (int o = 1; o <= n - 1; ++o) {
      if (images(o).src != a && images(o).src != b) continue;
      for (int v = o + 1; v <= n; ++v) {
        if (!joins(images(o).src, images(v).src) || images(v).symcode != images(o).symcode) continue;
        if (made == capacity) return;
        imageBonds(++made) = {o, v, baseBonds(k).distance, 0.3f, 0};
      }
    }
  }
  ResizeBondArray(imageBonds, made);
}

bool AppendTransformedCopy(AtomArray& atoms, BondList& bonds, ImageList& images, int op, AffineOperator a,
                           const LatticeShift& lattice, std::span<const int> selection) {
  const std::optional<int> code = PackSymOpCode(op, lattice);
  if (!code) return false;
  const int h = AtomCount(atoms);
  std::vector<int> from;
  AtomArray copies;
  BondList copyBonds;
  if (!selection.empty()) {
    from.assign(selection.begin(), selection.end());
    ResizeAtomArray(copies, static_cast<int>(from.size()));
    for (std::size_t k = 0; k < from.size(); ++k) copies.flat(k) = atoms(from[k]);
    if (BondCount(bonds) > 0) {
      int count = 0;
      BondsWithinSubset(bonds, selection, copyBonds, count);
    }
  } else {
    for (int i = 1; i <= h; ++i) from.push_back(i);
    AssignAtomArray(copies, atoms);
    CopyBonds(copyBonds, bonds);
  }
  AffineTransformAtoms(copies, a);
  const Vec3 l = {static_cast<float>(lattice[0]), static_cast<float>(lattice[1]), static_cast<float>(lattice[2])};
  ShiftAtoms(copies, l);
  int count = 0;
  AppendAtoms(atoms, copies, count);
  AppendBonds(bonds, copyBonds, h);
  ResizePointArrayKeep(images, count);
  for (std::size_t k = 0; k < from.size(); ++k) {
    images(h + static_cast<int>(k) + 1) = {images(from[k]).src, op, *code};
  }
  return true;
}

void TransformImageAniso(AtomArray& atoms, const ImageList& images) {
  for (int k = 1; k <= AtomCount(atoms); ++k) {
    float* b = atoms(k).aniso;
    const int op = images(k).op;
    if (b[0] <= 0.0f || op < 1 || op > SymmetryData.FullOperatorCount) continue;
    Matrix33 r;
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) r(i, j) = static_cast<float>(SymmetryData.Rotation(op, i, j));
    }
    const Matrix33 beta = {b[0], b[3], b[4], b[3], b[1], b[5], b[4], b[5], b[2]};
    Matrix33 rt;
    Matrix33 rb;
    Matrix33 turned;
    Transpose3x3(r, rt);
    MatMul3(r, beta, rb);
    MatMul3(rb, rt, turned);
    b[0] = turned(1, 1);
    b[1] = turned(2, 2);
    b[2] = turned(3, 3);
    b[3] = turned(1, 2);
    b[4] = turned(1, 3);
    b[5] = turned(2, 3);
  }
}

void CopyImageList(ImageList& destination, const ImageList& source) {
  const int n = ImageCount(source);
  ResizePointArrayKeep(destination, n, false);
  for (int k = 1; k <= n; ++k) destination(k) = source(k);
}

void DropUnusedImageEntries(ImageList& list) {
  std::vector<ImageTriplet> used;
  for (const ImageTriplet& e : list) {
    if (e.op != 0) used.push_back(e);
  }
  if (static_cast<int>(used.size()) == ImageCount(list)) return;
  ResizePointArrayKeep(list, static_cast<int>(used.size()), false);
  std::copy(used.begin(), used.end(), list.begin());
}

}  // namespace ket
