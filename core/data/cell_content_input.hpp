// The cell content as the data directives give it: the parser of species-and-count texts, the
// size class of the structure with the normalisation defaults that depend on it, and the scattering
// power of the content. The species table itself is the working species table
// (core/base/species_tables.hpp: SpeciesCount, SpeciesSymbolCodes, SpeciesSymbols, SpeciesNames,
// SpeciesCellCount).
#pragma once

#include <string>

#include "core/base/arrays.hpp"
#include "core/data/data_directives.hpp"

namespace ket {

// One flag per species position: set for species added by "anom", "heta" or a content estimate.
extern FixedArray<int, kMaxSpecies> ContentItemFlags;

// Reads pairs of a species symbol and its number of atoms in the unit cell off the front of text
// into species positions 1, 2, ... (symbol code, symbol, count as the integer part of the number),
// at most kMaxSpecies of them (further pairs are ignored). With mark_mode 1 the flag of every
// species read is set. count: the pairs read, or -1 for a symbol without a readable number (an
// empty text included). word is scratch for one word.
void ParseCellContent(std::string& text, std::string& word, FixedArray<int, kMaxSpecies>& flags, int mark_mode,
                      int& count);

// Atoms in the asymmetric unit (real), from the cell content.
extern float AsymmetricUnitAtoms;
// Matthews volume V / mass, protein fraction 1.23 / V_M and solvent fraction.
extern float MatthewsVolume;
extern float ProteinFraction;
extern float SolventFraction;
// The class that StructureSizeClass returned last; the timers read it (up to 3 seconds, from 4 on
// minutes).
extern int SizeClassCopy;

// Sorts the structure into size class 1..7 (StructureType) from AsymmetricUnitAtoms unless "size"
// fixed it, and, once per data job (NormalisationDefaultsSet), chooses the automatic shell
// renormalisation and low-angle correction switches from size, data kind, solvent content and the
// protein declaration. Returns the class.
int StructureSizeClass();

}  // namespace ket
