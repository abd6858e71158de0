// Set-up of the data for the direct-space annealing, and the cell-content line.
#pragma once

#include "core/model/unit_cell.hpp"

namespace ket {

// The orthogonalisation (c along z) and fractionalisation matrices of the current cell.
extern Matrix33 AnnealingOrthMatrix;
extern Matrix33 AnnealingFractMatrix;
// The d-spacing of the lowest-resolution working reflection, Angstrom.
extern float AnnealingLowResolution;
// Set when the MTZ input takes the anomalous columns; the annealing then uses anomalous data.
extern int MtzAnomalousFlag;
extern int AnnealingAnomalousFlag;

// Prepares the working reflections (task 2), the two cell matrices and the lowest resolution
// (0.5 / sqrt(9999) without reflections). status as the working-set preparation leaves it.
void PrepareAnnealingData(int& status);
// "Content " and, per species of the cell content, its symbol, its count (I5) and two blanks,
// with runs of blanks collapsed, on the output unit.
void WriteCellContentLine();

// The annealing matrices, resolution and anomalous flags back to their definitions.
void ResetAnnealingSetup();

}  // namespace ket
