// Small measures on Cartesian atom records for the hydrogen tests.
#pragma once

#include "core/blocks/atom_basic.hpp"
#include "core/model/geometry.hpp"

namespace ket::test {

inline Vec3 At(const ATOM_TYPE& atom) { return {atom.xyz[0], atom.xyz[1], atom.xyz[2]}; }

// Angle a-b-c at b, degrees.
inline float AngleDegrees(const Vec3& a, const Vec3& b, const Vec3& c) { return CartAngle(a, b, c) * 57.29578f; }

}  // namespace ket::test
