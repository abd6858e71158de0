// Molcom: the picture of the current structure as the 2D drawing shows it, one entry per point
// (model atoms, their symmetry copies, then the cell-frame and axis points), and the lines drawn
// between points. The display routines fill it; five of its arrays are read and written in place
// by the window layer, which takes the number of displayed points from the drawn-point count of
// GuiControl.
//
// Symmetry code of a point: operator x 1000 + (5 - t1) x 100 + (5 - t2) x 10 + (5 - t3) for the
// lattice translation (t1, t2, t3); 1555 is the untranslated first operator.
#pragma once

#include <string>

#include "core/base/arrays.hpp"
#include "core/base/services/shared_records.hpp"

namespace ket {

// Extent of every per-point array (MolcomCapacity, declared with the atom list) and of the two
// line arrays: 30000, or the atom capacity when that is larger.
extern int MolcomBondCapacity;

extern Array<int, 2> PixelPosition;        // (3, C): pixel x, y and radius
extern Array<int, 2> LabelPixel;           // (2, C): where the label is written
extern Array<CorePointText> PointText;     // label text for the window layer, NUL-terminated
extern Array<int> LabelShown;              // 1 drawn, 0 taken off the picture
extern Array<int> PointStyle;              // drawing-style code 1-10
extern Array<float, 2> ViewCoordinates;    // (3, C): Angstrom in the rotated, centred view frame
extern Array<float, 2> LabelFraction;      // (2, C): label position as fractions of the area
// The drawing's bond list shares its name with the bond-list record of the model layer.
namespace molcom {
extern Array<int, 2> BondList;             // (3, B): first point, second point, line code
}  // namespace molcom
extern Array<int, 2> SavedBondList;        // (3, B)
extern Array<float> ShownRadius;
extern Array<float> DrawWeight;
extern Array<float> PointRadius;           // Angstrom; not drawn unless positive
extern Array<int> PointColour;
extern Array<int> PointOrder;
extern Array<int> SourceAtom;              // model atom the point was made from (sign a mark)
extern Array<int> SymmetryCode;
extern Array<int> SavedPointOrder;
extern Array<std::string> PointLabel;      // 16 characters
extern Array<int> SavedPointStyle;         // survives a release, so saved styles outlive a reload
extern Array<int> PackingCode;             // symmetry code used by the cell-packing expansion
extern Array<int> PackingGroup;

// Mode 1 allocates (nothing happens when the picture exists and is large enough for the atom
// list); any other mode releases every array but SavedPointStyle and sets the drawn-point count
// to 0. Failure writes "Molcom Allocation Error" or "Molcom DeAllocation Error" and stops the run.
void AllocMolcom(int mode);
// Every array released (the saved styles too) and MolcomBondCapacity back to its start,
// without the hand-over to the window that a release makes.
void ResetMolcom();

}  // namespace ket
