// Reference bond lengths and angles of sh2185 with first-order e.s.d.s (metric_esd_reference.inc,
// made by tests/data/make_metric_esd_reference.py).
#pragma once

namespace ket::test {

struct DistanceEsdReference {
  const char* a;
  const char* b;
  double distance;
  double esd;
};
struct AngleEsdReference {
  const char* a;
  const char* vertex;
  const char* b;
  double angle;
  double esd;
};

#include "tests/core/model/geometry/metric_esd_reference.inc"

}  // namespace ket::test
