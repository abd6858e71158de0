#include "core/blocks/atom_basic.hpp"

#include <cmath>

#include "core/base/array_resize.hpp"
#include "core/base/numerics/small_matrix.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"

namespace ket {

AtomMatrix SharedMatrixB = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
AtomMatrix SharedMatrixA = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
AtomArray SavedAtoms;

namespace {
const StartValue kStartValues[] = {SharedMatrixB, SharedMatrixA};

// Copies the records of src over the same number of records of dest, in index order.
void CopyRecords(AtomArray& dest, const AtomArray& src) {
  for (std::size_t k = 0; k < static_cast<std::size_t>(src.size()); ++k) dest.flat(k) = src.flat(k);
}
}  // namespace

void ResizeAtomArray(AtomArray& a, int n, bool keep) { detail::ResizeWithRule(a, n, keep, false, ATOM_TYPE{}); }

void AssignAtomArray(AtomArray& dest, const AtomArray& src) {
  const int a = AtomCount(src);
  if (a != AtomCount(dest)) {
    ResizeAtomArray(dest, 0);
    if (a >= 1) ResizeAtomArray(dest, a);
  }
  if (a > 0) CopyRecords(dest, src);
}

int AtomCount(const AtomArray& atoms) { return atoms.allocated() ? static_cast<int>(atoms.size()) : 0; }

void CopyAtomRecord(ATOM_TYPE& dest, const ATOM_TYPE& src) {
  const ATOM_TYPE copy = src;
  dest = copy;
  MatVecMul3(std::span<const float, 9>(SharedMatrixB.data(), 9), copy.xyz, dest.xyz);
}

void AtomsFromArrays(AtomArray& atoms, const Array<float, 2>& coords, const Array<float>* B,
                     const Array<float, 2>* aniso, const Array<float>* sitefac, const Array<float>* occ,
                     const Array<int>* spcode, const Array<std::string>* labels, const Array<float>* zcode) {
  const int n = coords.allocated() ? static_cast<int>(coords.size(2)) : 0;
  ResizeAtomArray(atoms, n);
  // Element i of an argument, whatever its lower bounds.
  const auto at = [](const auto& v, int i) { return v(v.lbound() + i - 1); };
  for (int i = 1; i <= n; ++i) {
    ATOM_TYPE& atom = atoms(i);
    const long column = coords.lbound(2) + i - 1;
    for (int k = 0; k < 3; ++k) atom.xyz[k] = coords(coords.lbound(1) + k, column);
    if (B) atom.biso = at(*B, i);
    if (aniso) {
      for (int k = 0; k < 6; ++k) atom.aniso[k] = (*aniso)(aniso->lbound(1) + k, aniso->lbound(2) + i - 1);
    }
    if (sitefac) atom.sitefac = at(*sitefac, i);
    if (occ) atom.occ = at(*occ, i);
    if (spcode) atom.spcode = at(*spcode, i);
    if (labels) atom.label = FitText(at(*labels, i), kAtomLabelLength);
    if (zcode) atom.zcode = at(*zcode, i);
  }
}

void AtomsToWorkingList(const AtomArray& atoms) {
  for (int i = 1; i <= WorkingAtomCount; ++i) {
    const ATOM_TYPE& atom = atoms(i);
    for (int k = 1; k <= 3; ++k) AtomSite(k, i) = atom.xyz[k - 1];
    AtomSite(4, i) = atom.zcode;
    AtomSite(5, i) = atom.sitefac;
    AtomSpeciesCode(i) = atom.spcode;
    AtomOccupancy(i) = atom.occ;
    AtomBiso(i) = atom.biso;
    AtomLabelText(i) = atom.label;
  }
}

void SaveAtoms(const AtomArray& atoms) {
  ResizeAtomArray(SavedAtoms, AtomCount(atoms));
  CopyRecords(SavedAtoms, atoms);
}

void RestoreAtoms(AtomArray& atoms, int& n) {
  if (!SavedAtoms.allocated()) return;
  n = AtomCount(SavedAtoms);
  ResizeAtomArray(atoms, n);
  CopyRecords(atoms, SavedAtoms);
}

void FreeSavedAtoms() { ResizeAtomArray(SavedAtoms, 0); }

bool SamePoint(std::span<const float, 3> p, std::span<const float, 3> q) {
  for (std::size_t k = 0; k < 3; ++k) {
    if (std::fabs(p[k] - q[k]) > kSamePointTolerance) return false;
  }
  return true;
}

ATOM_TYPE AtomAtPointSum(std::span<const float, 3> p, std::span<const float, 3> q) {
  ATOM_TYPE atom;
  for (std::size_t k = 0; k < 3; ++k) atom.xyz[k] = p[k] + q[k];
  return atom;
}

void ResetAtomBasic() {
  RestoreStartValues(kStartValues);
  FreeSavedAtoms();
}

}  // namespace ket
