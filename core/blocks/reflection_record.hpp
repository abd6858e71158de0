// The compact reflection record on which structure models are compared and trial models scored.
// It is also the unit of the binary reflection-record file, so its sixteen 4-byte fields keep
// their order and offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/base/arrays.hpp"

namespace ket {

struct ReflectionRecord {
  std::int32_t h = 0;
  std::int32_t k = 0;
  std::int32_t l = 0;
  std::int32_t multiplicity = 0;  // symmetry-equivalent reflections counted for it
  float twoTheta = 0.0f;          // degrees
  float s2 = 0.0f;                // (sin theta / lambda)^2, 1/Angstrom^2
  float fObs = 0.0f;
  float fCalc = 0.0f;
  std::int32_t phase = 0;         // whole degrees
  float fRef = 0.0f;              // second amplitude, compared with fObs
  std::int32_t phaseRef = 0;      // second phase in whole degrees, or a phase-restriction code
  float weight = 0.0f;
  std::int32_t reserved1 = 0;
  float peakWidth = 0.0f;         // unit of the overlap tolerance
  std::int32_t reserved2[2] = {0, 0};
};

static_assert(sizeof(ReflectionRecord) == 64 && std::is_trivially_copyable_v<ReflectionRecord>);
static_assert(offsetof(ReflectionRecord, phase) == 32 && offsetof(ReflectionRecord, weight) == 44 &&
              offsetof(ReflectionRecord, peakWidth) == 52);

// A growable list of records, lower bound 1, resized by ResizeArray64; unallocated counts as empty.
using ReflectionRecordList = Array<ReflectionRecord, 1>;

}  // namespace ket
