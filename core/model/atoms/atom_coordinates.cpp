#include "core/model/atoms/atom_coordinates.hpp"

#include <algorithm>
#include <cmath>

#include "core/base/numerics/small_matrix.hpp"
#include "core/crystal/site_symmetry.hpp"
#include "core/crystal/space_group_setup.hpp"

namespace ket {

namespace {

std::span<const float, 9> MatrixValues(const Matrix33& m) { return std::span<const float, 9>(m.data(), 9); }

void Transform(std::span<float, 3> p, const Matrix33& m) { MatVecMul3(MatrixValues(m), p, p); }

template <class List>
void ApplySymOp(int k, List& list) {
  for (auto& element : list) {
    const std::span<float, 3> p = PositionOf(element);
    const Vec3 image = SymOpImageOfPoint(k, p);
    for (std::size_t i = 0; i < 3; ++i) p[i] = image[i];
  }
}

template <class List>
Vec3 Centroid(const List& list) {
  Vec3 sum = {0.0f, 0.0f, 0.0f};
  for (const auto& element : list) {
    const std::span<const float, 3> p = PositionOf(element);
    for (std::size_t i = 0; i < 3; ++i) sum[i] += p[i];
  }
  if (list.size() == 0) return sum;
  const auto n = static_cast<float>(list.size());
  for (float& s : sum) s /= n;
  return sum;
}

}  // namespace

void TransformAtomCoords(AtomArray& atoms, const Matrix33& m) {
  for (ATOM_TYPE& atom : atoms) Transform(atom.xyz, m);
}

void TransformAtomCoordsAlt(AtomArray& atoms, const Matrix33& m) { TransformAtomCoords(atoms, m); }

ATOM_TYPE TransformedAtom(const ATOM_TYPE& atom, const Matrix33& m) {
  ATOM_TYPE copy = atom;
  Transform(copy.xyz, m);
  return copy;
}

ATOM_TYPE TransformedAtomShared(const ATOM_TYPE& atom) { return TransformedAtom(atom, SharedMatrixA); }

void CopyAtomsTransformed(const AtomArray& src, AtomArray& dest, const Matrix33& m) {
  const int n = AtomCount(src);
  ResizeAtomArray(dest, n);
  for (int i = 1; i <= n; ++i) dest(i) = TransformedAtom(src(i), m);
}

void ShiftAtoms(AtomArray& atoms, Position v) {
  for (ATOM_TYPE& atom : atoms) {
    for (std::size_t i = 0; i < 3; ++i) atom.xyz[i] += v[i];
  }
}

void AffineTransformPoint(std::span<float, 3> p, AffineOperator a) {
  MatVecMul3(a.first<9>(), p, p);
  for (std::size_t i = 0; i < 3; ++i) p[i] += a[9 + i];
}

void AffineTransformAtoms(AtomArray& atoms, AffineOperator a) {
  for (ATOM_TYPE& atom : atoms) AffineTransformPoint(atom.xyz, a);
}

Vec3 SymOpImageOfPoint(int k, Position p) {
  const SYMMETRY_DATA_TYPE& sym = SymmetryData;
  Vec3 image;
  for (int i = 1; i <= 3; ++i) {
    const auto row = static_cast<float>(sym.Rotation(k, i, 1)) * p[0] + static_cast<float>(sym.Rotation(k, i, 2)) * p[1] +
                     static_cast<float>(sym.Rotation(k, i, 3)) * p[2];
    image[static_cast<std::size_t>(i - 1)] = row + sym.Translation(k, i);
  }
  return image;
}

void ApplySymOpToList(int k, AtomArray& list) { ApplySymOp(k, list); }
void ApplySymOpToList(int k, PointList& list) { ApplySymOp(k, list); }

Vec3 PointCentroid(const AtomArray& list) { return Centroid(list); }
Vec3 PointCentroid(const PointList& list) { return Centroid(list); }

void AtomCentreAndRadius(const AtomArray& atoms, float& radius, Vec3* centre) {
  const Vec3 c = Centroid(atoms);
  radius = 0.0f;
  for (int i = 1; i <= AtomCount(atoms); ++i) radius = std::max(radius, CartDistance(atoms(i).xyz, c));
  if (centre) *centre = c;
}

void MoveModelIntoCell(AtomArray& atoms, Vec3* shift) {
  Vec3 s = {0.0f, 0.0f, 0.0f};
  if (AtomCount(atoms) > 0) {
    const Vec3 c = Centroid(atoms);
    bool outside = false;
    for (float ci : c) outside = outside || ci < 0.0f || ci >= 1.0f;
    if (outside) {
      // mod(10 + c, 1) keeps the sign of the dividend: inside [0, 1) for every centroid above -10.
      for (std::size_t i = 0; i < 3; ++i) s[i] = std::fmod(10.0f + c[i], 1.0f) - c[i];
      ShiftAtoms(atoms, s);
    }
  }
  if (shift) *shift = s;
}

void ApplySiteSymmetry(AtomArray& atoms, std::optional<bool> move, std::optional<float> tolerance) {
  const float saved_tolerance = SpecialPositionTolerance;
  if (tolerance) SpecialPositionTolerance = *tolerance;
  const bool moving = move.value_or(true);
  for (int i = 1; i <= AtomCount(atoms); ++i) {
    ATOM_TYPE& atom = atoms(i);
    SiteAtomRecord input;
    input.fill(0.0f);
    for (int k = 1; k <= 3; ++k) input(k) = atom.xyz[k - 1];
    input(11) = atom.sitefac;
    SiteAtomRecord output;
    SiteConstraintRecord codes;
    int header = 0;
    AnalyseSiteSymmetry(SiteOperatorList, input, output, codes, atom.label, i, header, 1);
    atom.sitefac = output(11);
    if (moving) {
      for (int k = 1; k <= 3; ++k) atom.xyz[k - 1] = output(k);
    }
  }
  SpecialPositionTolerance = saved_tolerance;
}

float NormaliseAngle(float a) {
  const float r = std::fmod(a + 36000.0f, 360.0f);
  if (r > 180.0f) return r - 360.0f;
  if (r < -180.0f) return r + 360.0f;
  return r;
}

}  // namespace ket
