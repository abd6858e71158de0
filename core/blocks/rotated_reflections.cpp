#include "core/blocks/rotated_reflections.hpp"

#include "core/blocks/module_data.hpp"
#include "core/crystal/space_group_setup.hpp"

namespace ket {

int RotReflCount = 0;

Array<float, 2> RotAmplitudePair;
Array<float, 3> SymModelTerms;
Array<float, 3> SymModelTerms2;
Array<float, 2> RotWeightPair;
Array<float> RotReflFcalc;
Array<float> RotReflFobs;
Array<float> RotReflEpsilon;
Array<float> RotReflS2;

namespace {

// Counts: selected reflections, operators. The weights come last: the reflection selection
// fills them, so they alone are not cleared.
const BlockMember kMembers[] = {
    {RotAmplitudePair, {2, kCount1}},     {SymModelTerms, {kCount2, 2, kCount1}},
    {SymModelTerms2, {kCount2, 2, kCount1}}, {RotReflFcalc, {kCount1}},
    {RotReflFobs, {kCount1}},             {RotReflEpsilon, {kCount1}},
    {RotReflS2, {kCount1}},               {RotWeightPair, {2, kCount1}},
};
constexpr std::size_t kClearedMembers = 7;

}  // namespace

int FullSymmetryCount() { return (1 + SymmetryData.Centrosymmetric) * SymmetryData.OperatorCount; }

void AllocRuotaRiflessi(int mode) {
  if (mode == kAllocate) {
    const long counts[] = {RotReflCount, FullSymmetryCount()};
    AllocateKeptMembers(kMembers, counts, {"RuotaRiflessi Allocation error", ReportUnit::kOutputUnit});
    ZeroBlockMembers(std::span(kMembers).first(kClearedMembers));
  } else {
    ReleaseGatedMembers(kMembers, kMembers[0], {"RuotaRiflessi DeAllocation Error"});
  }
}

namespace {
const StartValue kStartValues[] = {RotReflCount};
}  // namespace

void ResetRuotaRiflessi() { ResetBlock({kMembers}, kStartValues); }

}  // namespace ket
