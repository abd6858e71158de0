// The questions the core asks of single atoms and atom arrays: element and symbol, hydrogen or
// metal, default B, expected bond length, label number, unique labels. An atom names its element
// through its species code (spcode: species number x 10000, the species of the working species
// tables) or through its element-table index (elem); species number 0 is a peak, symbol "Q".
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// One species number in a species code.
constexpr int kSpeciesCodeStep = 10000;
// Width of the element symbol handed out for an atom.
constexpr int kAtomSymbolLength = 8;

// Species number of a species code: |code| / 10000. A number outside the species tables (a
// corrupt code) is taken as 0, a peak, so that no look-up leaves the tables.
int SpeciesOfCode(int code);
// Element symbol of a species code, 8 characters blank-padded; "Q" for species 0.
std::string SpeciesSymbolOfCode(int code);
std::string AtomElementSymbol(const ATOM_TYPE& atom);
// The symbols compare ignoring letter case and every blank.
bool AtomSymbolIs(const ATOM_TYPE& atom, std::string_view text);
bool AtomSymbolInList(const ATOM_TYPE& atom, std::span<const std::string> texts);
int CountAtomsWithSymbol(const AtomArray& atoms, std::string_view text);

// Atomic number of the atom's species, 0 for a peak.
int AtomicNumberOfAtom(const ATOM_TYPE& atom);
bool AnyAtomWithAtomicNumber(const AtomArray& atoms, int z);
bool AtomIsHydrogen(const ATOM_TYPE& atom);
bool ModelHasHydrogen(const AtomArray& atoms);
// True unless the atomic number is one of H, He, C, N, O, F, Ne, P, S, Cl, Ar, Br, Kr, I, Xe,
// Rn; a peak (atomic number 0) counts as a metal.
bool AtomIsMetal(const ATOM_TYPE& atom);
bool IsNonMetal(int z);
// Some species 1..SpeciesCount of the cell content has atomic number z.
bool CellContentHasAtomicNumber(int z);
// count = the atoms whose element-table index is n; list(1..count) their positions, ascending.
// The list grows when it is too short; it is not touched when no atom has the element.
void AtomsWithElement(int n, const AtomArray& atoms, Array<int>& list, int& count);

// biso: 6 for hydrogen, 3 for the other non-metals, 1 otherwise (a peak included). z defaults to
// the atom's atomic number.
void SetDefaultBiso(ATOM_TYPE& atom, std::optional<int> z = std::nullopt);
// zcode = 10000 x atomic number.
void SetAtomZCode(ATOM_TYPE& atom);

// Cell volume per non-hydrogen atom: volume / (mult x sum of sitefac x occ); peaks count, 0 when
// nothing is counted.
float VolumePerAtom(const AtomArray& atoms, int mult, float volume);
// Cell volume per non-hydrogen atom of a cell content (symbols "H" in any case left out).
float VolumePerCellContentAtom(std::span<const std::string> symbols, std::span<const int> counts, float volume);

// Expected bonded distance of two atoms' elements (BondLengthOrRadiusSum of their atomic
// numbers): the tabulated single-bond length, else the sum of the covalent radii.
float ExpectedAtomBondDistance(const ATOM_TYPE& atom1, const ATOM_TYPE& atom2);
// Bond order of two atoms from their distance (Cartesian xyz). length is the tabulated length of
// the order found, or the distance itself when none fits.
void AtomPairBondOrder(const ATOM_TYPE& atom1, const ATOM_TYPE& atom2, int* order = nullptr, float* length = nullptr,
                       float* deviation = nullptr);

// Number at the end of the label (C12A gives 12), -1 when there is none.
int LabelNumber(const ATOM_TYPE& atom);
// Every label that repeats an earlier one (letter case ignored) becomes its letters followed by
// one more than the highest number any atom with those letters bears: "O", "O", "O1" give "O",
// "O2", "O1". Later atoms are compared with the new labels of the earlier ones.
void MakeLabelsUnique(AtomArray& atoms);

}  // namespace ket
