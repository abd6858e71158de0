#include "core/blocks/saved_reflections.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/blocks/kanu_model.hpp"
#include "core/blocks/module_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/rotated_reflections.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/refinement/saved_crystal_data.hpp"

namespace ket {

namespace riflessi_c {

int CalcReflCount = 0;
int MaxIndexH = 0;
int MaxIndexK = 0;
int MaxIndexL = 0;
int IndexStrideH = 0;
int IndexStrideK = 0;
int IndexTableLength = 0;

Array<int, 2> CalcHkl;
Array<int> HklIndexTable;
Array<float> CalcIntensity;
Array<float> CalcAmplitude;
Array<int> TraReflIndex;
Array<int, 3> SelHklPair;
Array<int> RotReflIndex;
Array<int, 4> SymHklTable;
Array<float> CalcE2;
Array<float> CalcS2;
Array<float, 2> TraslaWork;

}  // namespace riflessi_c

Array<int, 3> SavedSelHklPair;
Array<int> SavedRotReflIndex;
Array<int, 4> SavedSymHklTable;
Array<int> SavedTraReflIndex;
Array<float, 2> SavedRotWeightPair;

Array<int> AppPhase;
Array<float> AppWeight;
Array<float> AppE;

namespace {

namespace rc = riflessi_c;

constexpr BlockMessage kCalcAllocationError{"Riflessi_c Allocation error", ReportUnit::kOutputUnit};
constexpr BlockMessage kSavedAllocationError{"Riflessi_mio Allocation error", ReportUnit::kOutputUnit};

// Counts: n calculated reflections, the look-up length, N working reflections, m operators.
// The first three of each group are the ones cleared on allocation.
const BlockMember kCalcGroup[] = {
    {rc::HklIndexTable, {kCount2}}, {rc::CalcIntensity, {kCount1}}, {rc::CalcAmplitude, {kCount1}},
    {rc::CalcHkl, {3, kCount1}},    {rc::TraReflIndex, {kCount3}},
};
const BlockMember kModelGroup[] = {
    {rc::CalcE2, {kCount1}},
    {rc::CalcS2, {kCount1}},
    {rc::SelHklPair, {3, 2, kCount3}},
    {rc::RotReflIndex, {kCount3}},
    {rc::SymHklTable, {4, kCount4, 3, kCount3}},
};
const BlockMember kTraslaWork[] = {{rc::TraslaWork, {kCount1, kCount2}}};

// Released in this order after a restore; their extents are always those of their sources.
const BlockMember kSavedCopies[] = {
    {SavedSelHklPair, {3, 2, kCount1}},
    {SavedRotReflIndex, {kCount1}},
    {SavedTraReflIndex, {kCount1}},
    {SavedSymHklTable, {4, kCount2, 3, kCount1}},
    {SavedRotWeightPair, {2, kCount1}},
};

const BlockMember kAppMembers[] = {{AppPhase, {kCount1}}, {AppWeight, {kCount1}}, {AppE, {kCount1}}};

// Sets the index-table variables from the largest indices of the reflection data. A table longer
// than a count can hold is an allocation failure, not a wrapped length.
void SetIndexTableVariables() {
  rc::MaxIndexH = MaxIndex(1);
  rc::MaxIndexK = MaxIndex(2);
  rc::MaxIndexL = MaxIndex(3);
  const long stride_k = 2L * rc::MaxIndexL + 1;
  const long stride_h = (2L * rc::MaxIndexK + 1) * stride_k;
  const long length = rc::MaxIndexL + rc::MaxIndexH * stride_h + rc::MaxIndexK * stride_k;
  constexpr long kLimit = std::numeric_limits<int>::max();
  if (std::max({std::labs(stride_h), std::labs(length)}) > kLimit) StopOnBlockFailure(kCalcAllocationError);
  rc::IndexStrideK = static_cast<int>(stride_k);
  rc::IndexStrideH = static_cast<int>(stride_h);
  rc::IndexTableLength = static_cast<int>(length);
}

// Makes `to` an element-by-element copy of `from`, with the extents of `from` (a `to` of other
// extents is allocated anew); releases `to` when `from` is absent. Returns the number of failed
// allocations.
template <class T, int R>
int CopyArrayInto(const Array<T, R>& from, Array<T, R>& to) {
  if (!from.allocated()) {
    to.deallocate();
    return 0;
  }
  const auto shape = [&]<std::size_t... D>(std::index_sequence<D...>) {
    return std::array<Extent, R>{Extent::Count(static_cast<int>(D))...};
  }(std::make_index_sequence<R>{});
  std::array<long, R> counts{};
  for (int d = 0; d < R; ++d) counts[d] = from.size(d + 1);
  const BlockMember member(to, shape);
  if (member.Allocated() && !member.HasExtents(member.Extents(counts))) member.Release();
  if (TryAllocateMissingMembers({&member, 1}, counts) != 0) return 1;
  std::copy(from.begin(), from.end(), to.begin());
  return 0;
}

// Atoms of the current model: the stored model that the model input and the archive work on.
int CurrentModelAtomCount() {
  const bool present = ModelAtomCount.allocated() && CurrentModel >= 1 && CurrentModel <= ModelAtomCount.size();
  return present ? ModelAtomCount(CurrentModel) : 0;
}

}  // namespace

long CanonicalPackedIndex(int h, int k, int l) {
  if (h < 0 || (h == 0 && (k < 0 || (k == 0 && l < 0)))) {
    h = -h;
    k = -k;
    l = -l;
  }
  return static_cast<long>(h) * rc::IndexStrideH + static_cast<long>(k) * rc::IndexStrideK + l;
}

void AllocRiflessi_c(int mode) {
  if (mode == kAllocate) {
    SetIndexTableVariables();
    const bool with_model = CurrentModelAtomCount() > 0;
    const long operators = (1L + SavedCentrosymmetricFlag) * SavedSymOpCountNoInversion;
    const long counts[] = {rc::CalcReflCount, rc::IndexTableLength, nreflDim, operators};
    int failures = TryAllocateMissingMembers(kCalcGroup, counts);
    if (with_model) failures += TryAllocateMissingMembers(kModelGroup, counts);
    if (failures != 0) StopOnBlockFailure(kCalcAllocationError);
    ZeroBlockMembers(std::span(kCalcGroup).first(3));
    if (with_model) ZeroBlockMembers(std::span(kModelGroup).first(2));
  } else {
    const int failures = TryReleaseGatedMembers(kCalcGroup, kCalcGroup[0]) +
                         TryReleaseGatedMembers(kModelGroup, kModelGroup[2]) + TryReleaseMembers(kTraslaWork);
    if (failures != 0) StopOnBlockFailure(BlockMessage{"Riflessi_c DeAllocation Error"});
  }
}

void AllocRiflessi_mio(int mode) {
  // Saving and restoring copy whole arrays, extents included, so that a table resized between the
  // save and the restore is neither overrun nor cut.
  if (mode == kAllocate) {
    const int failures = CopyArrayInto(rc::SelHklPair, SavedSelHklPair) +
                         CopyArrayInto(rc::SymHklTable, SavedSymHklTable) +
                         CopyArrayInto(rc::TraReflIndex, SavedTraReflIndex) +
                         CopyArrayInto(rc::RotReflIndex, SavedRotReflIndex) +
                         CopyArrayInto(RotWeightPair, SavedRotWeightPair);
    if (failures != 0) StopOnBlockFailure(kSavedAllocationError);
  } else {
    if (!SavedSelHklPair.allocated()) return;
    const int failures = CopyArrayInto(SavedSelHklPair, rc::SelHklPair) +
                         CopyArrayInto(SavedSymHklTable, rc::SymHklTable) +
                         CopyArrayInto(SavedTraReflIndex, rc::TraReflIndex) +
                         CopyArrayInto(SavedRotReflIndex, rc::RotReflIndex) +
                         CopyArrayInto(SavedRotWeightPair, RotWeightPair);
    if (failures != 0) StopOnBlockFailure(kSavedAllocationError);
    if (TryReleaseMembers(kSavedCopies) != 0) StopOnBlockFailure(BlockMessage{"Riflessi_mio DeAllocation Error"});
  }
}

void AllocRiflessi_App(int mode) {
  if (mode == kAllocate) {
    const long counts[] = {nreflDim};
    AllocateKeptMembers(kAppMembers, counts, {"Riflessi_App Allocation Error"});
    ZeroBlockMembers(kAppMembers);
  } else {
    ReleaseGatedMembers(kAppMembers, kAppMembers[0], {"Riflessi_App DeAllocation Error"});
  }
}

namespace {
const StartValue kCalcStart[] = {rc::CalcReflCount, rc::MaxIndexH,    rc::MaxIndexK,       rc::MaxIndexL,
                                 rc::IndexStrideH,  rc::IndexStrideK, rc::IndexTableLength};
}  // namespace

void ResetRiflessi_c() { ResetBlock({kCalcGroup, kModelGroup, kTraslaWork}, kCalcStart); }

void ResetRiflessi_mio() { ResetBlock({kSavedCopies}); }

void ResetRiflessi_App() { ResetBlock({kAppMembers}); }

}  // namespace ket
