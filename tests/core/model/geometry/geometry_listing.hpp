// Helpers of the geometry tests: a cell made current, and the listing lines that a geometry
// routine writes, read back from a temporary file put in place of the output unit for the call.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/crystal/cell_metric.hpp"
#include "tests/core/crystal/space_group_record_test_support.hpp"

namespace ket::test {

// a, b, c (Angstrom), alpha, beta, gamma (degrees) as the current cell.
inline void UseCell(const std::array<float, 6>& cell) {
  CellRecord record;
  for (int i = 1; i <= 6; ++i) record(i) = cell[static_cast<std::size_t>(i - 1)];
  SetCellFromRecord(record);
}

// The lines written to the listing while write() runs.
inline std::vector<std::string> CaptureListing(const std::function<void()>& write) {
  return testing_support::CapturedLines([&](int unit) {
    const int saved = OutputUnit;
    OutputUnit = unit;
    write();
    OutputUnit = saved;
  });
}

}  // namespace ket::test
