#include "core/blocks/mr_renormalisation.hpp"

#include "core/blocks/module_data.hpp"
#include "core/blocks/mr_solution_lists.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/saved_reflections.hpp"

namespace ket {
namespace arrays_mr {

int NShell = 0;

Array<float> ReflResolution;
Array<int> ReflShell;
Array<float> ReflNormAmplitude;
Array<float> ReflSortKey;
Array<int> ReflSortOrder;
Array<float, 2> ShellLimits;
Array<float> ShellMeanWork;
Array<float> ShellScale;

}  // namespace arrays_mr

namespace {

namespace mr = arrays_mr;

// Counts: reflections of the chosen list, shells. The shell limits come last: the renormalisation
// sets every shell's pair itself, so they alone are not cleared.
const BlockMember kMembers[] = {
    {mr::ReflResolution, {kCount1}}, {mr::ReflShell, {kCount1}},     {mr::ReflNormAmplitude, {kCount1}},
    {mr::ReflSortKey, {kCount1}},    {mr::ReflSortOrder, {kCount1}}, {mr::ShellMeanWork, {kCount2}},
    {mr::ShellScale, {kCount2}},     {mr::ShellLimits, {kCount2, 2}},
};
constexpr std::size_t kClearedMembers = 6;

}  // namespace

void AllocArraysMR(int mode) {
  if (mode == kAllocate || mode == kAllocateForTranslations || mode == kAllocateFromWorkingList) {
    const int n = mode == kAllocate                   ? riflessi_c::CalcReflCount
                  : mode == kAllocateForTranslations ? TraReflCount
                                                     : nreflDim;
    const long counts[] = {n, mr::NShell};
    AllocateKeptMembers(kMembers, counts, {"Arrays Allocation error", ReportUnit::kOutputUnit});
    ZeroBlockMembers(std::span(kMembers).first(kClearedMembers));
    mr::ShellScale.fill(1.0f);
  } else if (mode == kRelease) {
    ReleaseGatedMembers(kMembers, kMembers[0], {"Arrays DeAllocation Error"});
  }
}

namespace {
const StartValue kStartValues[] = {mr::NShell};
}  // namespace

void ResetArraysMR() { ResetBlock({kMembers}, kStartValues); }

}  // namespace ket
