// Switch of the map-grid choice that procedures set before they choose a grid and that the
// sizing of the atom list and the grid blocks read.
#pragma once

namespace ket {

// 0 automatic; 1 spacing d/3 of the resolution d; 2 spacing 0.5 Angstrom; 3 spacing d/2.
extern int GridSpacingMode;

}  // namespace ket
