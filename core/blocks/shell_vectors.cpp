#include "core/blocks/shell_vectors.hpp"

#include <algorithm>

#include "core/blocks/module_data.hpp"
#include "core/blocks/riflessi.hpp"

namespace ket {

int NShell = 0;
int PhaseRelationsLength = 0;
namespace shell_vectors {
int NreflDim = 0;
}  // namespace shell_vectors

Array<float> ReflResolution;
Array<int> ReflShell;
Array<float> ReflNormAmplitude;
Array<float> ReflSortKey;
Array<int> ReflSortOrder;
Array<float> ShellMeanWork;
Array<float> ShellScale;
Array<float, 2> ShellLimits;
Array<int> iph;

namespace {
// Counts: reflections, shells.
const BlockMember kArrays[] = {{ReflResolution, {kCount1}},    {ReflShell, {kCount1}},
                               {ReflNormAmplitude, {kCount1}}, {ReflSortKey, {kCount1}},
                               {ReflSortOrder, {kCount1}},     {ShellMeanWork, {kCount2}},
                               {ShellScale, {kCount2}},        {ShellLimits, {kCount2, 2}}};
const BlockMember kReleaseOrder[] = {kArrays[0], kArrays[3], kArrays[1], kArrays[4],
                                     kArrays[2], kArrays[5], kArrays[6], kArrays[7]};
const BlockMember kPhaseStuff[] = {{iph, {kCount1}}};
constexpr BlockMessage kArraysAllocationError{"Arrays Allocation error", ReportUnit::kOutputUnit};

// Every per-reflection vector can hold reflections 1 .. NreflDim.
bool VectorsHoldShellReflections() {
  return std::min({ReflResolution.size(), static_cast<long>(ReflShell.size()), ReflNormAmplitude.size(),
                   ReflSortKey.size(), static_cast<long>(ReflSortOrder.size())}) >= shell_vectors::NreflDim;
}
}  // namespace

void AllocArrays(int mode) {
  if (mode == kAllocate) {
    const long counts[] = {std::max(nreflDim, shell_vectors::NreflDim), NShell};
    AllocateKeptMembers(kArrays, counts, kArraysAllocationError);
    if (!VectorsHoldShellReflections()) StopOnBlockFailure(kArraysAllocationError);
    ZeroBlockMembers(kArrays);
    ShellScale.fill(1.0f);
  } else {
    ReleaseGatedMembers(kReleaseOrder, kArrays[0], BlockMessage{"Arrays DeAllocation Error"});
  }
}

void AllocPhaseStuff(int mode) {
  const long counts[] = {PhaseRelationsLength};
  AllocKeptBlock(mode, kPhaseStuff, counts, kPhaseStuff,
                 BlockMessage{"PhaseStuff Allocation error ", ReportUnit::kOutputUnit},
                 BlockMessage{"PhaseStuff DeAllocation Error"});
}

void ShellPositions(int shell, int shell_count, int reflection_count, int& first, int& last) {
  const int per_shell = shell_count > 0 ? reflection_count / shell_count : 0;
  first = (shell - 1) * per_shell + 1;
  last = shell == shell_count ? reflection_count : shell * per_shell;
}

namespace {
const StartValue kArraysStart[] = {NShell, shell_vectors::NreflDim};
const StartValue kPhaseStuffStart[] = {PhaseRelationsLength};
}  // namespace

void ResetArrays() { ResetBlock({kArrays}, kArraysStart); }

void ResetPhaseStuff() { ResetBlock({kPhaseStuff}, kPhaseStuffStart); }

}  // namespace ket
