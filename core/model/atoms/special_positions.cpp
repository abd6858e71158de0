#include "core/model/atoms/special_positions.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/blocks/atomi.hpp"
#include "core/base/text/text.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_labels.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/atoms/species_codes.hpp"

namespace ket {

namespace {

// Smallest edits of a position or B, and of an occupancy, that count as a change.
constexpr float kCoordinateChange = 1.0e-5f;
constexpr float kOccupancyChange = 0.001f;

int SpeciesCodeOfAtomicNumber(int z) {
  int code = 0;
  SpeciesCodesOfAtomicNumbers(std::span<int>(&code, 1), std::span<const int>(&z, 1));
  return code;
}

// Copies edited into value when they differ by at least limit; counts the change.
void MergeValue(float& value, float edited, float limit, int& changes) {
  if (std::fabs(value - edited) < limit) return;
  value = edited;
  ++changes;
}

}  // namespace

void PrepareWorkingAtoms(AtomArray& atoms, std::optional<bool> setDefaultB, std::optional<bool> resetOccupancy) {
  const int n = AtomCount(atoms);
  ApplySiteSymmetry(atoms, false);
  for (int i = 1; i <= n; ++i) {
    ATOM_TYPE& atom = atoms(i);
    if (resetOccupancy.value_or(true)) atom.occ = 1.0f;
    if (setDefaultB.value_or(true)) SetDefaultBiso(atom);
    SetAtomZCode(atom);
  }
  RelabelBySpecies(atoms);
  WorkingAtomCount = n;
  AtomsToWorkingList(atoms);
}

void RelabelBySpecies(AtomArray& atoms) { RelabelAtoms(atoms); }

void MergeEditedAtoms(AtomArray& atoms, const EditedAtomArray& edited, int& changes) {
  changes = 0;
  const int c = AtomCount(atoms);
  const int d = edited.allocated() ? static_cast<int>(edited.size()) : 0;

  if (d > c) {
    // Atoms placed in the editor go exactly onto their special position.
    AtomArray added;
    added.allocate(d - c);
    for (int i = c + 1; i <= d; ++i) {
      ATOM_TYPE atom = edited(i);
      atom.spcode = SpeciesCodeOfAtomicNumber(edited(i).spcode);
      SetAtomZCode(atom);
      atom.occ = 1.0f;
      added(i - c) = atom;
    }
    ApplySiteSymmetry(added, true);
    ResizeAtomArray(atoms, d);
    for (int i = c + 1; i <= d; ++i) atoms(i) = added(i - c);
    changes += d - c;
  }

  for (int i = 1; i <= std::min(c, d); ++i) {
    ATOM_TYPE& atom = atoms(i);
    const EditedAtom& e = edited(i);
    for (int k = 0; k < 3; ++k) MergeValue(atom.xyz[k], e.xyz[k], kCoordinateChange, changes);
    MergeValue(atom.biso, e.biso, kCoordinateChange, changes);
    MergeValue(atom.occ, e.occ, kOccupancyChange, changes);
    // The element: only the species code follows; zcode keeps the old element's value.
    if (AtomicNumberOfAtom(atom) != e.spcode) {
      atom.spcode = SpeciesCodeOfAtomicNumber(e.spcode);
      ++changes;
    }
    if (TrimmedText(atom.label) != TrimmedText(e.label)) {
      atom.label = e.label;
      ++changes;
    }
  }
}

}  // namespace ket
