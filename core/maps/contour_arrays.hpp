// MapCont and Contorno: the map whose sections the window contours, and the contour-line points
// computed from it. Both exist only in window mode: their routines do nothing while
// GuiSessionState is 0.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kContourPointCapacity = 380000;

// MapCont: on the current FFT grid, indexed from 0 along each axis.
extern Array<float, 3> ContourMap;

// Contorno: one record per point, (1-3) coordinates, (4) contour level number; consecutive
// records form the line segments. The list never grows: its fillers stay within the capacity.
extern int ContourPointCapacity;
extern Array<float, 2> ContourPoints;  // (4, ContourPointCapacity)

// Mode 1 allocates ContourMap when absent and sets it to 0; any other mode releases it. Failures
// write "MapCont Allocation Error" or "MapCont DeAllocation Error" to standard output and stop.
void AllocMapCont(int mode);
// Sets ContourPointCapacity to 380000, then mode 1 allocates ContourPoints when absent and sets it
// to 0; any other mode releases it. Failures write "Contorno Allocation Error" or "Contorno
// DeAllocation Error" to standard output and stop.
void AllocContorno(int mode);
// MapCont and Contorno released and the capacity back to its start.
void ResetContourArrays();

}  // namespace ket
