// An orthonormal frame laid on three atoms, in which fractional positions become Cartesian
// coordinates in Angstrom: the frame of a rigid group, and of atoms placed from internal
// coordinates. Kept below the refinement and the model builders that use it.
#pragma once

#include <span>

#include "core/base/arrays.hpp"

namespace ket {

// Columns: the three frame axes in fractional components, so that x = origin + LocalFrameAxes c
// for local coordinates c (Angstrom). Set by every ToLocalAtomFrame.
extern FixedArray<float, 3, 3> LocalFrameAxes;

// xyz_out(:, i) = the offset of xyz_in(:, i) from atom io along e1, e2, e3 (Angstrom): e1 from io
// towards the axis atom ip, e3 normal to the plane of io, ip and the plane atom iq (the product
// (ip - io) x (iq - io) under the metric of the current cell), e2 = e3 x e1 in that plane on the
// side of iq. Positions are fractional, (3, n), 1-based atom numbers. Coincident or collinear
// atoms span no frame: the axes and every output are then zero.
void ToLocalAtomFrame(int n, const Array<float, 2>& xyz_in, Array<float, 2>& xyz_out, int io, int ip, int iq);

void ResetLocalAtomFrame();

}  // namespace ket
