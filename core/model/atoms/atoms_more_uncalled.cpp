#include "core/model/atoms/atoms_more_uncalled.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/numerics/random_stats.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/base/numerics/small_matrix.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/model/atoms/atom_removal.hpp"
#include "core/model/atoms/atom_sphere.hpp"
#include "core/model/atoms/random_models.hpp"
#include "core/model/atoms/special_positions.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

namespace {

constexpr float kDegreesToRadians = 0.017453294f;
constexpr int kSpeciesCodeStep = 10000;
// Positions drawn again for one atom that lies too close to another before the last draw stays.
constexpr int kMaxRejections = 20;

// One species' share of the atoms: the next count atoms get spcode (and elem when setElem).
struct SpeciesShare {
  int spcode = 0;
  int elem = 0;
  int count = 0;
};

// Gives the atoms their species share by share, in atom order; atoms left over take the species
// of the last atom that got one.
void ShareOutSpecies(AtomArray& atoms, const std::vector<SpeciesShare>& shares, bool setElem) {
  const int n = AtomCount(atoms);
  int next = 1;
  for (const SpeciesShare& share : shares) {
    for (int k = 0; k < share.count && next <= n; ++k, ++next) {
      atoms(next).spcode = share.spcode;
      if (setElem) atoms(next).elem = share.elem;
    }
    if (next > n) break;
  }
  if (next == 1) return;
  const ATOM_TYPE& last = atoms(next - 1);
  for (int i = next; i <= n; ++i) {
    atoms(i).spcode = last.spcode;
    if (setElem) atoms(i).elem = last.elem;
  }
}

// Number of symmetry operators that divides the cell content.
float OperatorCount() { return static_cast<float>(std::max(SymmetryData.FullOperatorCount, 1)); }

// Three (or six) uniform numbers in [0, 1).
Array<float> Draw(int n) {
  Array<float> r(n);
  FillRandomUniform(r, n, 0.0f, 1.0f);
  return r;
}

void SetPosition(ATOM_TYPE& atom, const Array<float>& r) {
  for (int i = 0; i < 3; ++i) atom.xyz[i] = r(i + 1);
}

// True when another of atoms 1..l, or an image of one, lies within radius of atom l.
bool Crowded(const AtomArray& atoms, int l, float radius) {
  AtomArray first(l);
  for (int i = 1; i <= l; ++i) first(i) = atoms(i);
  int count = 0;
  FindAtomsInSphere(first, l, radius, kSphereAllImages, count);
  return count > 0;
}

void PlaceSingleAtoms(AtomArray& atoms, int u, std::optional<float> minDistance) {
  ResizeAtomArray(atoms, 0);
  if (u < 1) return;
  ResizeAtomArray(atoms, u);
  SetPosition(atoms(1), Draw(3));
  for (int l = 2; l <= u; ++l) {
    for (int rejections = 0;; ++rejections) {
      SetPosition(atoms(l), Draw(3));
      if (!minDistance || rejections == kMaxRejections || !Crowded(atoms, l, *minDistance)) break;
    }
  }
}

// A triple (or its first two atoms and first bond, when pair) at a random place and orientation.
void AppendTriple(AtomArray& atoms, BondList& bonds, float d, float angle, bool pair) {
  const Array<float> r = Draw(6);
  AtomArray unit;
  BondList unitBonds;
  const float origin[3] = {r(1), r(2), r(3)};
  MakeTriatomicUnit(unit, d, angle, SharedMatrixA, origin, unitBonds);
  if (pair) {
    ResizeAtomArray(unit, 2);
    ResizeBondArray(unitBonds, 1);
  }
  const float turn[3] = {r(4), r(5), r(6)};
  RotatePointsAboutCentroid(unit, turn);
  int n = 0;
  AppendAtoms(atoms, unit, n, &bonds, &unitBonds);
}

void AppendPair(AtomArray& atoms, BondList& bonds, float d) {
  const Array<float> r = Draw(6);
  AtomArray pair(2);
  BondList pairBonds(1);
  pairBonds(1) = BOND_TYPE{1, 2, d, 0.3f, 0};
  SetPosition(pair(1), r);
  const float along[3] = {d, 0.0f, 0.0f};
  float step[3];
  MatVecMul3(std::span<const float, 9>(SharedMatrixA.data(), 9), along, step);
  for (int i = 0; i < 3; ++i) pair(2).xyz[i] = pair(1).xyz[i] + step[i];
  const float turn[3] = {r(4), r(5), r(6)};
  RotatePointsAboutCentroid(pair, turn);
  int n = 0;
  AppendAtoms(atoms, pair, n, &bonds, &pairBonds);
}

}  // namespace

void MakeTriatomicUnit(AtomArray& atoms, float d, float angle, const Matrix33& m, std::span<const float, 3> origin,
                       BondList& bonds) {
  if (AtomCount(atoms) < 3) ResizeAtomArray(atoms, 3);
  if (BondCount(bonds) < 2) ResizeBondArray(bonds, 2);
  const float theta = angle * kDegreesToRadians;
  const float start[3][3] = {{0.0f, 0.0f, 0.0f}, {d, 0.0f, 0.0f}, {d * std::cos(theta), d * std::sin(theta), 0.0f}};
  for (int i = 1; i <= 3; ++i) {
    atoms(i) = ATOM_TYPE{};
    MatVecMul3(std::span<const float, 9>(m.data(), 9), start[i - 1], atoms(i).xyz);
    for (std::size_t k = 0; k < 3; ++k) atoms(i).xyz[k] += origin[k];
  }
  bonds(1) = BOND_TYPE{1, 2, d, 0.3f, 0};
  bonds(2) = BOND_TYPE{1, 3, d, 0.3f, 0};
}

void BuildRandomModel(int unitSize, AtomArray& atoms, BondList& bonds, float d, float angle, std::optional<int> count,
                      std::optional<float> minDistance) {
  ResizeBondArray(bonds, 0);
  if (unitSize < 1) return;
  int f = 0;
  if (count) {
    f = *count;
  } else {
    int heavy = 0;
    for (int s = 1; s <= SpeciesCount; ++s) {
      if (SpeciesAtomicNumber(s) >= 2) heavy += SpeciesCellCount(s);
    }
    f = Nint(static_cast<float>(heavy) / OperatorCount());
  }
  const int u = f / unitSize;
  const int h = f % unitSize;
  const std::span<const float, 6> cell(CurrentCell.data(), 6);
  SharedMatrixB = OrthMatrixCz(cell);
  SharedMatrixA = FractMatrixCz(cell);

  if (unitSize == 1) {
    PlaceSingleAtoms(atoms, u, minDistance);
  } else {
    ResizeAtomArray(atoms, 0);
    if (unitSize == 2 || unitSize == 3) {
      for (int k = 1; k <= u; ++k) {
        if (unitSize == 2) AppendPair(atoms, bonds, d);
        else AppendTriple(atoms, bonds, d, angle, false);
      }
    }
  }
  if (h == 1) {
    AtomArray single(1);
    SetPosition(single(1), Draw(3));
    int n = 0;
    AppendAtoms(atoms, single, n);
  } else if (h == 2) {
    AppendTriple(atoms, bonds, d, angle, true);
  }

  std::vector<SpeciesShare> shares;
  for (int s = SpeciesCount; s >= 1; --s) {
    if (SpeciesAtomicNumber(s) == 1 && IncludeHydrogens == 0) continue;
    shares.push_back({kSpeciesCodeStep * s, 0, Nint(static_cast<float>(SpeciesCellCount(s)) / OperatorCount())});
  }
  ShareOutSpecies(atoms, shares, false);
  RelabelBySpecies(atoms);
}

void AssignSpeciesByContent(AtomArray& atoms, const ElementList& species, int divisor, int includeHydrogens) {
  std::vector<SpeciesShare> shares;
  const int m = species.allocated() ? static_cast<int>(species.size()) : 0;
  for (int s = m; s >= 1; --s) {
    const ElementRecord& record = species(species.lbound() + s - 1);
    if (record.AtomicNumber == 1 && includeHydrogens == 0) continue;
    shares.push_back({kSpeciesCodeStep * s, record.TableIndex, Nint(record.CellCount / static_cast<float>(std::max(divisor, 1)))});
  }
  ShareOutSpecies(atoms, shares, true);
  RelabelBySpecies(atoms);
}

}  // namespace ket
