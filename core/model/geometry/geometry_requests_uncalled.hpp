// Entries of the window's geometry requests that nothing calls yet. The line above each says what
// it is for.
#pragma once

#include <string_view>

#include "core/base/arrays.hpp"

namespace ket {

// The plane-table twin of FindLineByName: the first plane named name goes into the next plane
// slot (at most two). The requests make the same search themselves.
void FindPlaneByName(std::string_view name);

// The geometry selection ("Coordinate lista 25") and the second list ("Coordinate lista 26") on
// the listing: per atom the label, two blanks and x, y, z (3F10.5). For tracing a request.
void DumpFirstAtomList();
void DumpSecondAtomList();

// Point slot := point a + d along the axis "x", "y" or "z"; another letter leaves it at the
// origin. The simplest Z-matrix placement.
void PlaceAtomAlongAxis(Array<float, 2>& points, int slot, int a, float d, std::string_view axis);

// Positions of the Z-matrix atoms first..Count from their three references, the positions of the
// earlier atoms kept as they are: for growing a built Z-matrix. status 0.
void ExtendCartesianFromZMatrix(int first, int& status);

}  // namespace ket
