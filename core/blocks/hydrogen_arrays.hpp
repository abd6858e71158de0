// HydroStuff: the per-atom work arrays of the automatic placement of hydrogen atoms, with one
// result record per atom that the refinement dialogs of the window layer read in place.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/base/arrays.hpp"

namespace ket {

// Result of the placement for one atom: eleven 32-bit words, copied as they are by the window
// layer, which reads the label at the seventh word as a NUL-terminated text.
struct HydroAtomRecord {
  int nlegati;    // bonded neighbours; the other fields are filled only for 1 to 4
  int ibcal;      // |hybridisation code|: tens digit hybridisation, units digit hydrogens
  int nHybcal;    // hybridisation found: ibcal / 10
  int nHydcal;    // hydrogens to add: ibcal mod 10, 0 when nHybcal is 9
  int userHyb;    // hybridisation given in the atom list, 0 when none
  int userHyd;    // hydrogens given in the atom list
  char label[17];  // 16-character atom label and a NUL
  char filler[3];
};
static_assert(sizeof(HydroAtomRecord) == 44 && alignof(HydroAtomRecord) == 4);
static_assert(offsetof(HydroAtomRecord, userHyd) == 20 && offsetof(HydroAtomRecord, label) == 24);

// Writes the label blank-padded (or cut) to 16 characters, followed by the NUL.
void SetHydroRecordLabel(HydroAtomRecord& record, std::string_view label);

// Set to AtomCapacity by every caller right before it allocates.
extern int HydroCapacity;

// In allocation order; n = HydroCapacity.
extern Array<int> HydroCode;                   // (n): tens hybridisation, units hydrogens; 99 untreated
extern Array<int> HydroRemoved;                // (n): 10 x first hydrogen taken off + count
extern Array<float> HydroBondLength;           // (n): X-H distance, Angstrom
extern Array<int> HydroExcluded;               // (n): atoms to leave without hydrogens
extern Array<int, 2> HydroHybridTable;         // (n, 10)
extern Array<float, 2> HydroGeometry;          // (n, 10): distances 1-4, angles 5-10 (degrees)
extern Array<int, 2> HydroBonds;               // (12, n): own number, count, up to 10 neighbours
extern Array<HydroAtomRecord> HydroAtomRecords;  // (n)

// Mode 1 allocates the arrays that are absent (the others keep their extents and contents);
// nothing is cleared, the users fill what they need. Any other mode releases the block.
void AllocHydroStuff(int mode);
// Every array released and HydroCapacity back to its start.
void ResetHydroStuff();

}  // namespace ket
