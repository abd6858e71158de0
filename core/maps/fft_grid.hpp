// The current FFT grid: the grid that the next map transform works on. The grid choosers set it;
// procedures that work on a map of another grid write their own numbers and put the old ones back.
#pragma once

#include <array>

namespace ket {

struct FFT_GRID_SIZE_TYPE {
  int nx = 0;  // grid points along a
  int ny = 0;  // along b
  int nz = 0;  // along c
};
extern FFT_GRID_SIZE_TYPE FFTGridSize;

// Number of points of the current grid, nx ny nz, in 64 bits so that a large grid cannot wrap;
// 0 when any number is below 1.
long FFTGridPointCount();
// The three numbers as extents of a 0-based grid (0 .. n-1 along each axis).
std::array<long, 3> FFTGridExtents();

}  // namespace ket
