// Atoms between a structure model (ATOM_TYPE records with a bond list beside them) and the working
// atom list of the run (parallel per-atom arrays of Atomi).
//
// The six anisotropic displacement parameters are held in two orders: a record keeps beta11,
// beta22, beta33, beta12, beta13, beta23; the working list keeps the upper triangle row by row with
// the off-diagonal terms doubled, b11, 2 b12, 2 b13, b22, 2 b23, b33, the coefficients of
// h^2, hk, hl, k^2, kl, l^2 in the exponent of the temperature factor.
#pragma once

#include <array>
#include <span>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

using AnisoGroup = std::array<float, 6>;

// One group from working order to record order: (u1, u4, u6, u2 / 2, u3 / 2, u5 / 2).
AnisoGroup AnisoToRecordOrder(std::span<const float, 6> u);
// One group from record order to working order: (u1, 2 u4, 2 u5, u2, 2 u6, u3).
AnisoGroup AnisoToWorkingOrder(std::span<const float, 6> u);
// A (6, m) array with convert applied to every column.
Array<float, 2> ConvertAnisoColumns(const Array<float, 2>& a, AnisoGroup (*convert)(std::span<const float, 6>));
// Every column of a (6, m) array from working order to record order.
Array<float, 2> AnisoArrayToRecordOrder(const Array<float, 2>& a);

// Makes the model the working model of the run; nothing happens for a model without atoms. The
// working list is released and allocated anew when its atom count differs from the model's, then
// receives the atoms (positions, zcode, sitefac, species codes, occupancies, B, labels, the
// anisotropic parameters in working order and the coordinate uncertainties) and the bonds; the
// species codes are copied into SavedSpeciesCode and its tail cleared. The annealing model
// becomes a copy of the atoms and bonds (no bonds given: none), the model is archived as a
// solution, marked present, and the view refreshed.
void LoadAtomsFromModel(const AtomArray& atoms, const BondList* bonds = nullptr);
// Copies the model into working arrays that already hold room for its atoms; WorkingAtomCount
// becomes its atom count. Given bonds replace the working bond list.
void LoadAtomsIntoWorkingList(const AtomArray& atoms, const BondList* bonds = nullptr);
// atoms receives the working atoms 1..WorkingAtomCount through AtomsFromArrays (records beyond
// the count are dropped, fields the working list does not carry stay as they were); the
// coordinate uncertainties come back with them. No working atoms empty the array.
void StoreAtomsInModel(AtomArray& atoms);

// SavedSpeciesCode from position n + 1 to its end set to 0.
void ClearSpeciesCopyTail(int n);

}  // namespace ket
