// Hand-over of core arrays that the window layer reads and writes in place. Each routine passes
// the array's address (null when the array is not allocated) and its count or extents to the
// window layer's setters. The window layer re-reads the handed-over addresses after every core
// call, because a call may allocate or release these arrays.
#pragma once

#include "core/base/arrays.hpp"
#include "core/base/services/shared_records.hpp"

namespace ket {

// 1-D slots 1-4 (label shown, point style, species index, site components).
void PassArrayToWindow(Array<int>& array, int slot, int count);
// 2-D slots 1 and 2 (pixel position, label pixel).
void PassArray2DToWindow(Array<int, 2>& array, int slot, int extent1, int extent2);
// The pointer slot (point texts).
void PassPointerToWindow(Array<CorePointText>& array);

}  // namespace ket
