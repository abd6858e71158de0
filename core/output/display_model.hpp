// Run values of the displayed model that other parts of the core keep with a model: the view
// rotation of the structure drawing and the counts of the points placed behind the displayed
// ones.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// Rotation matrix of the structure drawing of the working model; the identity at start.
extern FixedArray<float, 3, 3> WorkingViewRotation;
// Auxiliary display points (cell frame, axis markers) behind the displayed points.
extern int AuxiliaryPointCount;
// Points added by the cell-packing expansion.
extern int PackingCount;

// The view rotation and the point counts back to their definitions.
void ResetDisplayModel();

}  // namespace ket
