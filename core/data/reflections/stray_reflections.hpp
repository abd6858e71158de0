// Reflections read far beyond the resolution of the rest of the data: a misread line or a wrong
// index, not a measurement. Taken as data, one such reflection would alone set the resolution of
// the data, and with it the index box that the merging and the search for unmeasured reflections
// walk (its volume grows with the cube of the largest index), so the data job refuses it by its
// line instead.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace ket {

// How far a reflection may lie beyond the median of the data, in 1/d. Half of a data set lies
// beyond 0.79 of its largest 1/d when it fills a sphere of reciprocal space, 0.71 when it fills a
// plane, 0.5 when it fills a row: data reach at most twice their median 1/d even when they thin
// out toward their limit. Twice that again (a sphere 64 times the volume of the one holding half
// the data) is no measured resolution.
constexpr int kStrayReach = 4;

// A reflection kept by a read: its rho = (sin(theta) / lambda)^2 = 1 / (4 d^2), and where it was
// read (the line of a reflection file, the row of an MTZ file).
struct TakenReflection {
  float rho = 0.0f;
  int place = 0;
};

struct STRAY_REFLECTIONS_TYPE {
  float median_rho = 0.0f;         // the lower median rho of all reflections
  std::vector<std::size_t> stray;  // those beyond kStrayReach times its 1/d, in read order
};

STRAY_REFLECTIONS_TYPE FindStrayReflections(std::span<const TakenReflection> taken);

}  // namespace ket
