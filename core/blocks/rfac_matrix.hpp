// RfacMatrix: the trial table of a structure-solution run, one record of eight values per trial
// slot and strategy block: (1) trial number, (2) figure of merit of the tangent stage by which
// stored trials are ranked, (3) final figure of merit (-9999 or less: none yet), (4) R in percent,
// (5-8) further values that always travel with their record. Each run sizes it anew.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kTrialRecordLength = 8;

extern Array<float, 3> TrialTable;      // (8, TrialSlotCount, TrialBlockCount)
extern Array<float, 3> TrialTableCopy;  // same shape: saved records of strategy block 1

// Sizes of the table, set by the phasing driver right before it allocates.
extern int TrialSlotCount;
extern int TrialBlockCount;

// Mode 1: releases the table when it exists and allocates it with the current sizes (contents
// are set by the callers); any other mode releases it. Failures write "RfacMatrix Allocation
// Error" or "RfacMatrix DeAllocation Error" to the listing unit and stop the run.
void AllocRfacMatrix(int mode);
// Both tables released and the counts back to their start.
void ResetRfacMatrix();

}  // namespace ket
