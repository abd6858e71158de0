#include "core/maps/origin_table.hpp"

#include "core/crystal/permissible_origins.hpp"
#include "core/crystal/space_group_setup.hpp"

namespace ket {

void BuildHalfCellOriginTable() {
  ALLOWED_ORIGINS_TYPE& o = AllowedOrigins;
  o.AllowedOriginX.fill(0.0f);
  o.AllowedOriginY.fill(0.0f);
  o.AllowedOriginZ.fill(0.0f);
  FixedArray<float, kMaxAllowedOrigins>* lists[3] = {&o.AllowedOriginX, &o.AllowedOriginY, &o.AllowedOriginZ};
  // A polar axis takes only the first value (step 2 over 0..1), and keeps its floating mark.
  FixedArray<int, 3> step;
  for (int axis = 1; axis <= 3; ++axis) {
    const bool polar = SymmetryData.PolarFlags(axis) == 1;
    step(axis) = polar ? 2 : 1;
    if (polar)
      for (int e = 1; e <= 8; ++e) (*lists[axis - 1])(e) = kPolarOrigin;
  }
  for (int i = 0; i <= 1; i += step(1)) {
    for (int j = 0; j <= 1; j += step(2)) {
      for (int k = 0; k <= 1; k += step(3)) {
        if (o.AllowedOriginCount >= kMaxAllowedOrigins) return;  // the list is full
        const int e = ++o.AllowedOriginCount;
        const int value[3] = {i, j, k};
        for (int axis = 1; axis <= 3; ++axis)
          if (step(axis) == 1) (*lists[axis - 1])(e) = static_cast<float>(value[axis - 1]) * 0.5f;
      }
    }
  }
}

}  // namespace ket
