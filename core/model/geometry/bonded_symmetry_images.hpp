// The bonded neighbours of every working atom that are symmetry images of atoms of the asymmetric
// unit: the automatic hydrogens decide an atom's hybridisation from all of its neighbours, and an
// atom on a symmetry element, or one bonded across it, has neighbours that only an operator makes.
// Each such image is appended to the list of generated neighbour positions and entered in the
// atom's column of BondedNeighbourTable.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// Modes of GenerateBondedSymmetryImages: in kImagesSkipHydrogens hydrogens (HydrogenAtomFlag 1)
// are no centres and hydrogens taking part in the automatic placement are no sources, and new
// neighbour entries are stored negative; kImagesAllAtoms clears HydrogenAtomFlag first and stores
// them positive.
constexpr int kImagesSkipHydrogens = 1;
constexpr int kImagesAllAtoms = 2;

// Per working atom (sized like the working list; an absent or short array reads as 0): 1 for a
// hydrogen, and 1 for an atom that takes part in the automatic hydrogen placement.
extern Array<int> HydrogenAtomFlag;
extern Array<int> AutoHydrogenFlag;

// The generated neighbour positions live in the item list of Atomi: PlaneItemSite (row of the
// source atom with x, y, z of the image), PlaneItemEsd, PlaneItemSource (source atom) and
// PlaneItemWeight (symmetry code 1000 x operator + the packed cell translation). Entries
// 1..GeneratedImageCount are filled; the list may not reach AtomCapacity.
extern int GeneratedImageCount;
// Atoms left out of the hybridisation step; set to 0 by every generation.
extern int HybridisationExcludedCount;

// For every centre atom k and source atom j (both with a species; j may be k), the distinct images
// of j under the operators other than the identity, each moved by the lattice translation that
// brings it nearest to k, are kept when their distance to k is at least 0.001 A and at most the
// longest bond of the species pair (SpeciesPairDistance). Each kept image becomes entry
// startCount + 1, ... of the generated list and the neighbour of k: it replaces an entry -j of k's
// column, or is appended when k has between 1 and 9 neighbours. When the list reaches
// AtomCapacity, " Too much atoms in equivalent position" is shown in a "Warning" box and the
// generation ends with what it has. Needs the current cell metric and space group, and
// BondedNeighbourTable built for the working list.
void GenerateBondedSymmetryImages(int mode, int startCount);

void ResetBondedSymmetryImages();

}  // namespace ket
