// A character plot of the selected atoms projected on their least-squares plane: each label at
// its in-plane position inside a frame of asterisks 80 characters wide.
#pragma once

namespace ket {

// "prz". Needs four selected atoms. Afterwards the selection holds each atom's three principal
// coordinates (Angstrom along the plane normal and the two in-plane directions).
void PlotProjectionOnPlane();

}  // namespace ket
