// The molecules of the working atom list: the connected groups of its bond list, numbered for
// the export writers (a molecule code per atom, species x 10000 + molecule number).
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// Per working atom: species of its source atom x 10000 + its molecule number, the sign of the
// species code kept; 0 for an atom without species when there are bonds.
extern Array<int> MoleculeCodes;
// Molecules numbered, and the atoms of each (codes whose remainder by 10000 is positive).
extern int MoleculeTotal;
extern Array<int> MoleculeAtomCounts;

// Numbers the molecules from WorkingBondList, the species codes and the source atoms
// (SourceAtom; an atom without one is its own source). Without bonds every atom is a molecule of
// its own. With bonds, molecule 1 starts at the first atom of the bond list that has a species
// (else at the first such atom of the list) and grows by passes over the bonds until a pass adds
// nothing; the atom of lowest number that has a species and no molecule then starts the next. Bonds that touch an atom without species,
// and entries whose flag is negative, join nothing.
void AssignMoleculeNumbers();

void ResetMoleculeNumbers();

}  // namespace ket
