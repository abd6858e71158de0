// Rigid rotation of positions about an arbitrary axis in space: the common step of the viewer's
// angle and torsion edits, of the torsional degrees of freedom of fragments and of the moves of
// the annealing.
#pragma once

#include <optional>

#include "core/blocks/atom_basic.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/geometry.hpp"

namespace ket {

// Turns every position of points by angle (radians) about the axis through axisPoint along
// direction, p' = R (p - axisPoint) + axisPoint with R = AxisAngleRotationMatrix: a positive angle
// turns clockwise seen from the head of direction looking back to its tail. axisPoint and
// direction are Cartesian and direction must be a unit vector (it is not normalised). Unless
// cartesian is true the points are fractional and pass through SharedMatrixB and back through
// SharedMatrixA, which the caller sets from the model's cell.
void RotateAboutAxis(AtomArray& points, Position axisPoint, Position direction, float angle,
                     std::optional<bool> cartesian = std::nullopt);
void RotateAboutAxis(PointList& points, Position axisPoint, Position direction, float angle,
                     std::optional<bool> cartesian = std::nullopt);

}  // namespace ket
