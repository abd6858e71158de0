#include "core/blocks/lsq_matrix.hpp"

#include <algorithm>

#include "core/blocks/module_data.hpp"

namespace ket {

int BlockCount = 1;
int MaxBlockSize = 0;
int MaxBlockTriangle = 0;
int DerivativeComponentCount = 0;
int RestraintLineCount = -1;

Array<int> BlockSize;
Array<int, 3> BlockParameters;
Array<double, 2> BlockNormalMatrix;
Array<double, 2> BlockRightHandSide;
Array<float, 3> BlockDerivativeParts;
Array<float, 2> BlockDerivatives;
Array<double, 2> BlockSolution;

Array<int> RestraintKind;
Array<std::string> RestraintLines;

namespace {

constexpr BlockMessage kAllocationError{"LsqStuff22 Allocation Error"};
constexpr BlockMessage kReleaseError{"LsqStuff22 DeAllocation Error"};

const BlockMember kBlockSizes[] = {{BlockSize, {kCount1}}};

// Counts: n blocks, m largest block, p its triangle, q derivative components.
const BlockMember kWorkMembers[] = {
    {BlockParameters, {kCount1, kCount2, 2}},
    {BlockNormalMatrix, {kCount3, kCount1}},
    {BlockRightHandSide, {kCount2, kCount1}},
    {BlockDerivativeParts, {kCount1, kCount2, kCount4}},
    {BlockDerivatives, {kCount1, kCount2}},
    {BlockSolution, {kCount2, kCount1}},
};

const BlockMember kRestraintMembers[] = {{RestraintKind, {kCount1}}, {RestraintLines, {kCount1}}};

// Allocates the absent members with the counts and clears them all; releases behind the first.
void AllocCleared(std::span<const BlockMember> members, std::span<const long> counts, int mode,
                  const BlockMessage& allocation_error, const BlockMessage& release_error) {
  if (mode == kAllocate) {
    AllocateKeptMembers(members, counts, allocation_error);
    ZeroBlockMembers(members);
  } else {
    ReleaseGatedMembers(members, members.front(), release_error);
  }
}

}  // namespace

void AllocLsqStuff22(int mode) {
  const long counts[] = {BlockCount};
  AllocCleared(kBlockSizes, counts, mode, kAllocationError, kReleaseError);
}

void AllocLsqStuff22Work(int mode) {
  const long counts[] = {BlockCount, MaxBlockSize, MaxBlockTriangle, DerivativeComponentCount};
  AllocCleared(kWorkMembers, counts, mode, kAllocationError, kReleaseError);
}

void AllocLsqRestraint(int mode) {
  const long counts[] = {RestraintLineCount};
  AllocCleared(kRestraintMembers, counts, mode, {"LsqRestraint Allocation Error"},
               {"LsqRestraint DeAllocation Error"});
}

void BlockSizeExtremes(int& max_size, int& max_triangle, int& total) {
  max_size = 0;
  max_triangle = 0;
  total = 0;
  const long n = std::min<long>(BlockCount, BlockSize.size());
  for (long b = 1; b <= n; ++b) {
    const int q = BlockSize(b);
    if (q < 1) continue;
    max_size = std::max(max_size, q);
    max_triangle = std::max(max_triangle, q * (q + 1) / 2);
    total += q;
  }
}

namespace {
const StartValue kStartValues[] = {BlockCount, MaxBlockSize, MaxBlockTriangle, DerivativeComponentCount,
                                   RestraintLineCount};
}  // namespace

void ResetLsqMatrix() { ResetBlock({kBlockSizes, kWorkMembers, kRestraintMembers}, kStartValues); }

}  // namespace ket
