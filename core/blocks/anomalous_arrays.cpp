#include "core/blocks/anomalous_arrays.hpp"

#include "core/blocks/module_data.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/data/reflections/data_job_values.hpp"

namespace ket {

Array<float, 2> MadEPlus;
Array<float, 2> MadEMinus;
Array<int> MadReflectionCode;
Array<int> MadPairCode;
Array<int, 2> MadPairIndex;
Array<int> MadAccepted;
Array<float> MadSortKey;
Array<int> MadSortIndex;
Array<float> MadValue;
Array<int> MadCode;
Array<float, 2> MadTable;

namespace {

// Counts: n reflections, h Friedel pairs, w wavelengths.
const BlockMember kMembers[] = {
    {MadEPlus, {kCount2, kCount3}},
    {MadEMinus, {kCount2, kCount3}},
    {MadReflectionCode, {kCount1}},
    {MadPairCode, {kCount2}},
    {MadPairIndex, {kCount1, kCount3}},
    {MadAccepted, {kCount1}},
    {MadSortKey, {kCount1}},
    {MadSortIndex, {kCount1}},
    {MadValue, {kCount1}},
    {MadCode, {kCount1}},
    {MadTable, {kCount1, 20}},
};

}  // namespace

void AllocMAD(int mode) {
  if (mode == kAllocate) {
    const long counts[] = {nrefl, nrefl / 2, WavelengthCount};
    AllocateKeptMembers(kMembers, counts, {"MAD Allocation error", ReportUnit::kOutputUnit});
    ZeroBlockMembers(kMembers);
  } else {
    ReleaseGatedMembers(kMembers, kMembers[0], {"MAD DeAllocation Error"});
  }
}

void ResetMAD() { ResetBlock({kMembers}); }

}  // namespace ket
