#include "core/blocks/pseudo_translation.hpp"

#include <array>
#include <cmath>

#include "core/blocks/module_data.hpp"

namespace ket {

Array<float> PseudoInSum;
Array<float> PseudoOutSum;
Array<float> PseudoScore;
Array<float> PseudoOutDeficit;
Array<float> PseudoOutScaled;
Array<float> PseudoClassDeficit;
Array<float> PseudoClassScaled;
Array<float> PseudoOutMean;
Array<float, 3> PseudoClassTable;
Array<int> PseudoInWeight;
Array<int> PseudoOutWeight;
Array<int> PseudoRanking;
Array<int> PseudoStatus;
Array<int> PseudoAdmitted;
Array<int> PseudoGeneratorCount;
Array<int> PseudoClassCount;
Array<int, 2> PseudoGenerators;
Array<int, 2> PseudoEquivIndices;

namespace {
const BlockMember kPseudoStuff[] = {
    {PseudoInSum, {kPseudoSlotCount}},
    {PseudoOutSum, {kPseudoSlotCount}},
    {PseudoScore, {kPseudoSlotCount}},
    {PseudoOutDeficit, {kPseudoSlotCount}},
    {PseudoOutScaled, {kPseudoSlotCount}},
    {PseudoClassDeficit, {kPseudoSlotCount}},
    {PseudoClassScaled, {kPseudoSlotCount}},
    {PseudoOutMean, {kPseudoSlotCount}},
    {PseudoClassTable, {kPseudoClassGroups, 3, kPseudoSlotCount}},
    {PseudoInWeight, {kPseudoSlotCount}},
    {PseudoOutWeight, {kPseudoSlotCount}},
    {PseudoRanking, {kPseudoSlotCount}},
    {PseudoStatus, {kPseudoSlotCount}},
    {PseudoAdmitted, {kPseudoSlotCount}},
    {PseudoGeneratorCount, {kPseudoSlotCount}},
    {PseudoClassCount, {kPseudoSlotCount}},
    {PseudoGenerators, {4 * 3, kPseudoSlotCount}},
    {PseudoEquivIndices, {kPseudoEquivRows, 3}}};
// The members that start at zero: all but the candidate table and the two the analysis fills.
const BlockMember kCleared[] = {kPseudoStuff[0],  kPseudoStuff[1],  kPseudoStuff[2],  kPseudoStuff[3],
                                kPseudoStuff[4],  kPseudoStuff[5],  kPseudoStuff[6],  kPseudoStuff[7],
                                kPseudoStuff[8],  kPseudoStuff[9],  kPseudoStuff[10], kPseudoStuff[11],
                                kPseudoStuff[12], kPseudoStuff[15]};

using Generator = std::array<int, 4>;  // u, v, w, d

// Candidates 2-64: one generator each.
constexpr Generator kSingleGenerators[] = {
    // d = 2
    {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 0, 1, 2}, {1, 1, 1, 2}, {1, 1, 0, 2}, {1, 0, 1, 2}, {0, 1, 1, 2},
    // d = 3
    {1, 0, 0, 3}, {0, 1, 0, 3}, {0, 0, 1, 3}, {1, 1, 0, 3}, {1, 0, 1, 3}, {0, 1, 1, 3}, {1, 1, 1, 3},
    {1, 1, 2, 3}, {1, 2, 1, 3}, {2, 1, 1, 3}, {1, 2, 0, 3}, {1, 0, 2, 3}, {0, 1, 2, 3},
    // d = 4
    {0, 0, 1, 4}, {0, 1, 0, 4}, {1, 0, 0, 4}, {1, 1, 0, 4}, {1, 0, 1, 4}, {0, 1, 1, 4}, {1, 1, 1, 4},
    {2, 2, 1, 4}, {2, 1, 2, 4}, {1, 2, 2, 4}, {2, 1, 1, 4}, {1, 2, 1, 4}, {1, 1, 2, 4}, {1, 2, 0, 4},
    {1, 0, 2, 4}, {0, 1, 2, 4}, {2, 1, 0, 4}, {2, 0, 1, 4}, {0, 2, 1, 4}, {3, 3, 1, 4}, {3, 1, 3, 4},
    {1, 3, 3, 4}, {1, 2, 3, 4}, {1, 3, 2, 4}, {3, 1, 2, 4}, {1, 3, 0, 4}, {1, 0, 3, 4}, {0, 1, 3, 4},
    // d = 6
    {0, 3, 2, 6}, {0, 2, 3, 6}, {2, 3, 0, 6}, {3, 2, 0, 6}, {3, 0, 2, 6}, {2, 0, 3, 6}, {2, 2, 3, 6},
    {3, 2, 3, 6}, {3, 3, 2, 6},
    // d = 12
    {0, 4, 3, 12}, {4, 0, 3, 12}, {4, 3, 0, 12}, {0, 3, 4, 12}, {3, 4, 0, 12}, {3, 0, 4, 12}};
static_assert(std::size(kSingleGenerators) == 63);

// Candidates 65-72: two or three halvings.
constexpr Generator kHalfA{1, 0, 0, 2};
constexpr Generator kHalfB{0, 1, 0, 2};
constexpr Generator kHalfC{0, 0, 1, 2};
struct MultiCandidate {
  int count;
  Generator g[3];
};
constexpr Generator kUnused{1, 1, 1, 1};
constexpr MultiCandidate kMultiCandidates[] = {
    {2, {kHalfA, kHalfB, kUnused}},        {2, {kHalfA, kHalfC, kUnused}},
    {2, {kHalfB, kHalfC, kUnused}},        {2, {kHalfA, {0, 1, 1, 2}, kUnused}},
    {2, {kHalfB, {1, 0, 1, 2}, kUnused}},  {2, {kHalfC, {1, 1, 0, 2}, kUnused}},
    {2, {{1, 1, 0, 2}, {1, 0, 1, 2}, kUnused}}, {3, {kHalfA, kHalfB, kHalfC}}};

void SetGenerator(int slot, int position, const Generator& g) {
  for (int w = 0; w < 4; ++w) PseudoGenerators(4 * (position - 1) + w + 1, slot) = g[static_cast<std::size_t>(w)];
}

void WriteBuiltInCandidates() {
  PseudoGenerators.fill(1);
  PseudoGeneratorCount.fill(0);
  PseudoGeneratorCount(1) = 1;  // slot 1: (1, 1, 1, 1), every reflection
  int slot = 2;
  for (const Generator& g : kSingleGenerators) {
    SetGenerator(slot, 1, g);
    PseudoGeneratorCount(slot) = 1;
    ++slot;
  }
  for (const MultiCandidate& c : kMultiCandidates) {
    for (int p = 1; p <= 3; ++p) SetGenerator(slot, p, c.g[p - 1]);
    PseudoGeneratorCount(slot) = c.count;
    ++slot;
  }
}
}  // namespace

void AllocPseudoStuff(int mode) {
  if (mode == kAllocate) {
    AllocateFreshMembers(kPseudoStuff, {}, BlockMessage{"PseudoStuff Allocation Error"});
    WriteBuiltInCandidates();
    ZeroBlockMembers(kCleared);
  } else {
    ReleaseGatedMembers(kPseudoStuff, kPseudoStuff[16], BlockMessage{"PseudoStuff Deallocation Error"});
  }
}

bool AddPseudoClassEntry(int candidate, float key, float weighted_intensity, float weight) {
  int& used = PseudoClassCount(candidate);
  int group = 1;
  while (group <= used && std::fabs(PseudoClassTable(group, 1, candidate) - key) >= 0.001f) ++group;
  if (group > used) {
    if (used == kPseudoClassGroups) return false;
    used = group;
    PseudoClassTable(group, 1, candidate) = key;
  }
  PseudoClassTable(group, 2, candidate) += weighted_intensity;
  PseudoClassTable(group, 3, candidate) += weight;
  return true;
}

void ResetPseudoStuff() { ResetBlock({kPseudoStuff}); }

}  // namespace ket
