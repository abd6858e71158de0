// The authors' _geom_bond rows of the published models, with the partner's image and the
// distance computed by gemmi (tests/data/make_geom_bond_reference.py).
#pragma once

namespace ket::test {

struct GeomBondReference {
  const char* model;
  const char* a;
  const char* b;
  double x, y, z;  // atom b's image
  double distance;
};
#include "tests/core/model/geometry/geom_bond_reference.inc"

}  // namespace ket::test
