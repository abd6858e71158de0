// LoadedDataStatus: what the run holds. Loaders set a flag when they establish a piece of data
// and clear it when they discard it; jobs test the flags before they act, so that a job without
// its input refuses with a message instead of working on empty arrays. The window layer reads
// flags 6, 15 and 17 of the same record and never writes it.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kLoadedDataFlagCount = 100;

// Flags 1..100, one 4-byte integer each; 0 means absent or not done. All 0 at program start.
extern FixedArray<int, kLoadedDataFlagCount> LoadedDataStatus;

// The flags in use, by number.
namespace data_flag {
constexpr int kCell = 1;                 // cell parameters defined
constexpr int kSpaceGroup = 2;           // 1 set up from a symbol, 2 operators given explicitly
constexpr int kCellContent = 3;          // atomic species with their scattering data
constexpr int kLsqSetUp = 4;             // least-squares refinement set up
constexpr int kAtomModel = 5;            // a model in the working atom list
constexpr int kReflections = 6;          // 1 reflections loaded, 2 working list allocated
constexpr int kInvariants = 8;           // triplet and quartet invariants computed
constexpr int kRefinementInfo = 13;      // refinement information gathered
constexpr int kStructuralModel = 15;     // a model available for display and export
constexpr int kInitialPhases = 16;       // initial phases available
constexpr int kFinalPhases = 17;         // final phases available
constexpr int kJobStateBlock = 19;       // job-state block in use
constexpr int kSavedModel = 32;          // a model and its data saved and reloadable
constexpr int kJobFlag = 45;             // job flag
constexpr int kRefinementList = 62;      // refinement instruction list present
constexpr int kReflectionRanges = 68;    // reflection ranges of the structure-factor calculation
}  // namespace data_flag

// Values of the reflection-data flag.
constexpr int kReflectionsLoaded = 1;
constexpr int kWorkingListAllocated = 2;

// Nothing loaded: every flag back to its definition.
void ResetLoadedData();

}  // namespace ket
