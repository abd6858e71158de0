// The current crystal data of the run: the cell and space group that the structure-model code
// measures in.
#pragma once

#include "core/model/unit_cell.hpp"

namespace ket {

// Direct metric tensor of the current cell, all nine elements; recomputed with MetricTensor
// whenever the current cell changes. Zero until a cell is set.
extern Matrix33 CurrentMetricTensor;

// CurrentMetricTensor back to its definition.
void ResetCrystalData();

}  // namespace ket
