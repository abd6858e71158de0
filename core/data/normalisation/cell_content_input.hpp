// The cell content as the data directives give it: the parser of species-and-count texts, the
// size class of the structure with the normalisation defaults that depend on it, and the scattering
// power of the content. The species table itself is the working species table
// (core/crystal/species_tables.hpp: SpeciesCount, SpeciesSymbolCodes, SpeciesSymbols, SpeciesNames,
// SpeciesCellCount).
#pragma once

#include <string>

#include "core/base/arrays.hpp"
#include "core/data/normalisation/normalisation_values.hpp"
#include "core/data/reflections/data_directives.hpp"

namespace ket {

// One flag per species position: set for species added by "anom", "heta" or a content estimate.
extern FixedArray<int, kMaxSpecies> ContentItemFlags;

// The most atoms of one species that a cell content may give. The largest crystals known hold a
// few million atoms of one kind per cell; the bound leaves room for them and keeps the sum over
// all kMaxSpecies species inside the int range.
constexpr int kMaxSpeciesCellCount = 100000000;

// Whether a cell can hold count atoms of one species: a number from 0 to kMaxSpeciesCellCount.
bool PossibleAtomCount(double count);
// The same for a number read as a real and its integer part: the sign from the real, the size from
// the integer part, which is exact where the real is rounded.
bool PossibleAtomCount(float real, int integer);

// Reads pairs of a species symbol and its number of atoms in the unit cell off the front of text
// into species positions 1, 2, ... (symbol code, symbol, count as the integer part of the number),
// at most kMaxSpecies of them (further pairs are ignored). With mark_mode 1 the flag of every
// species read is set. count: the pairs read, -1 for a symbol without a readable number (an
// empty text included), -2 for a number that no cell holds (PossibleAtomCount). word is scratch
// for one word.
void ParseCellContent(std::string& text, std::string& word, FixedArray<int, kMaxSpecies>& flags, int mark_mode,
                      int& count);

// Atoms in the asymmetric unit (real), from the cell content.
extern float AsymmetricUnitAtoms;
// Volume per light-atom mass unit (V / mass), protein fraction 1.23 / that and solvent fraction.
extern float VolumePerLightAtom;
extern float ProteinFraction;
extern float SolventFraction;
extern int CellAtomCount;          // atoms in the cell
// sigma3 / sigma2^(3/2) sqrt(c) of the cell content and its copy; 1 / SigmaRatio^2 is the
// equivalent number of equal atoms.
extern float SigmaRatio;
extern float SigmaRatioCopy;
extern int EquivalentAtomCount;    // equal atoms giving the same moments, primitive cell
extern float VolumePerAtom;

// The strong reflections for phasing from the atoms of the asymmetric unit: 4.5 N + 100, 50 more
// in P1, half-way towards 4000 when within 100 of it, at least 7 N up to 200 atoms.
int StrongReflectionCount(float asymmetric_atoms, int operator_count);

// Atoms in the asymmetric unit, size class, normalisation switches, moments of the scattering
// powers, density, F(000) and absorption of the cell content, with their listing. flag 0 makes
// EquivalentAtomCount 0 for electron data; status -1 when the cell holds no atom.
void ProcessCellContent(int flag, int& status);


// Sorts the structure into size class 1..7 (StructureType) from AsymmetricUnitAtoms unless "size"
// fixed it, and, once per data job (NormalisationDefaultsSet), chooses the automatic shell
// renormalisation and low-angle correction switches from size, data kind, solvent content and the
// protein declaration. Returns the class.
int StructureSizeClass();

// The cell-content values back to their definitions.
void ResetCellContentInput();

}  // namespace ket
