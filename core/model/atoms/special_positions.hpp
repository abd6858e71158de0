// Atoms on special positions: an atom that n symmetry operations map onto itself gets the site
// factor 1/n, and atoms that are placed anew are moved exactly onto their special position. Two
// settings: a model readied for the working atom list, and the atom list that the viewer's atom
// editor hands back, merged into the model. Both read SpecialPositionTolerance, the current space
// group and the working species tables as they stand at the call.
#pragma once

#include <optional>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"

namespace ket {

// One record of the atom editor's list: the atom record's layout, with xyz, biso, occ and label
// as edited and, in place of spcode, the atomic number of the element chosen (0 = none).
using EditedAtom = ATOM_TYPE;
using EditedAtomArray = Array<EditedAtom, 1>;

// Readies a model for the working atom list and copies it there: site factors from the site
// symmetry (positions are not moved), occ = 1 (resetOccupancy, default true), default B from the
// element (setDefaultB, default true), zcode from the species, fresh labels numbered per species;
// then WorkingAtomCount = number of atoms and the working arrays receive the atoms. The caller
// allocates the working list for them first.
void PrepareWorkingAtoms(AtomArray& atoms, std::optional<bool> setDefaultB = std::nullopt,
                         std::optional<bool> resetOccupancy = std::nullopt);

// Every atom labelled anew: the species symbol followed by its number within the species, in
// array order ("Q" for peaks); old labels are ignored.
void RelabelBySpecies(AtomArray& atoms);

// Merges the editor's list into the model. Records past the model's end are added: the species
// is the first one with the chosen atomic number (a peak when none has it), occ = 1, and the atom
// is moved onto its special position with its site factor. Records that face existing atoms
// replace each field that differs (x, y, z and biso by 1e-5 or more, occ by 0.001 or more, the
// element, the label with trailing blanks ignored); existing atoms are not re-analysed and atoms
// past the list's end stay. changes = added atoms + replaced fields.
void MergeEditedAtoms(AtomArray& atoms, const EditedAtomArray& edited, int& changes);

}  // namespace ket
