// Sets up a space group from its symbol in a cell, as a structure reader does: the cell first,
// then the rhombohedral-axes test of the cell, then the set-up against the installation's data base.
#pragma once

#include <array>
#include <string>

#include "core/crystal/cell_metric.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/base/services/run_values.hpp"

namespace ket::test {

// Returns the set-up's status (0 success); spg_path is the data base to read.
inline int SetUpGroupInCell(const std::string& symbol, const std::array<float, 6>& cell, const std::string& spg_path) {
  CellRecord record;
  FixedArray<float, 6> edges;
  for (int i = 1; i <= 6; ++i) record(i) = edges(i) = cell[static_cast<std::size_t>(i - 1)];
  SetCellFromRecord(record);
  CellMetric.MetricState = kMetricStale;
  SymmetryData = SYMMETRY_DATA_TYPE();
  SymmetryData.SpaceGroupSymbol = symbol;
  SymmetryData.SpaceGroupSymbol.resize(kSpaceGroupSymbolLength, ' ');
  DetectRhombohedralAxes(SymmetryData.SpaceGroupSymbol, edges, SymmetryData.RhombohedralAxes);
  const std::string saved = SpgFilePath;
  SpgFilePath = spg_path;
  int status = 0;
  SetupSpaceGroup(status);
  SpgFilePath = saved;
  return status;
}

}  // namespace ket::test
