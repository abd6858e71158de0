// Random orientations for direct-space starting models: a group of atoms turned rigidly about
// its centroid by a rotation drawn uniformly over all orientations.
#pragma once

#include <span>

#include "core/blocks/atom_basic.hpp"
#include "core/model/atoms/atom_coordinates.hpp"

namespace ket {

// Turns the fractional positions rigidly about their centroid by UniformRotationMatrix of the
// three numbers in [0, 1) of parameters, working in Cartesian coordinates: SharedMatrixB there,
// SharedMatrixA back, both set by the caller from the cell. An empty list stays as it is.
void RotatePointsAboutCentroid(AtomArray& points, std::span<const float, 3> parameters);
void RotatePointsAboutCentroid(PointList& points, std::span<const float, 3> parameters);

// Whether the species assignment of random starting models gives atoms to hydrogen species: 0
// leaves species of atomic number 1 out. A run-wide setting, 0 at the start of a run.
extern int IncludeHydrogens;

// IncludeHydrogens back to its start.
void ResetRandomModels();

}  // namespace ket
