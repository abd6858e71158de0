#include "core/blocks/reflection_keys.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/module_data.hpp"
#include "core/base/services/bridge.hpp"

namespace ket {

int ReflectionKeyCount = 0;
int KeyStrideK = 0;
int KeyStrideH = 0;
int EquivCapacity = 0;

Array<int> ReflectionKeyTable;
Array<int> EquivKey;
Array<int> EquivH;
Array<int> EquivK;
Array<int> EquivL;
Array<int> EquivShift;
Array<int, 2> TripletTable;
Array<int, 2> QuartetTable;
Array<float> TripletStrength;
Array<float> TripletStrengthRaw;

namespace {
constexpr int kMinimumEquivCapacity = 8000;
constexpr int kStatusWords = 10;

const BlockMember kIsr[] = {{ReflectionKeyTable, {kCount1}}};
const BlockMember kInvarStuff[] = {{EquivKey, {kCount1}},
                                   {EquivH, {kCount1}},
                                   {EquivK, {kCount1}},
                                   {EquivL, {kCount1}},
                                   {EquivShift, {kCount1}},
                                   {TripletTable, {3, kTripletCapacity}},
                                   {QuartetTable, {7, kQuartetCapacity}},
                                   {TripletStrength, {kTripletCapacity}},
                                   {TripletStrengthRaw, {kTripletCapacity}}};

// Half-width of the index range that a stride of 2n + 1 covers.
int HalfRange(int stride) { return (stride - 1) / 2; }

// The index limits behind the current strides; false while no strides are set.
bool CurrentLimits(int& max_h, int& max_k, int& max_l) {
  if (KeyStrideK < 1 || KeyStrideH < KeyStrideK) return false;
  max_l = HalfRange(KeyStrideK);
  max_k = HalfRange(KeyStrideH / KeyStrideK);
  max_h = (ReflectionKeyCount - max_k * KeyStrideK - max_l) / KeyStrideH;
  return true;
}

// Splits value into q (2n + 1) + r with r in -n .. n.
void SplitBalanced(std::int64_t value, int stride, std::int64_t& q, int& r) {
  const int n = HalfRange(stride);
  std::int64_t rem = value % stride;
  if (rem > n) rem -= stride;
  if (rem < -n) rem += stride;
  r = static_cast<int>(rem);
  q = (value - rem) / stride;
}
}  // namespace

void AllocIsr(int mode) {
  // The key table is left as it is: the stages that fill it clear it first.
  const long counts[] = {ReflectionKeyCount};
  AllocKeptBlock(mode, kIsr, counts, {}, BlockMessage{"Isr Allocation error ", ReportUnit::kOutputUnit},
                 BlockMessage{"Isr DeAllocation Error"});
}

void AllocInvarStuff(int mode) {
  AllocIsr(mode);
  if (mode == kAllocate) {
    const long counts[] = {EquivCapacity};
    int statuses[kStatusWords] = {};
    if (TryAllocateMissingMembers(kInvarStuff, counts, statuses) != 0) {
      const int unit = OutputUnit;
      UnitWriteLine(unit, " InvarStuff Allocation error ");
      FormatValue line[kStatusWords + 1] = {std::string_view("Errors ")};
      for (int i = 0; i < kStatusWords; ++i) line[i + 1] = statuses[i];
      WriteListDirected(unit, line);
      FatalStop(" ");
    }
    ZeroBlockMembers(kInvarStuff);
  } else {
    // Each array on its own: one that is absent does not keep the others from being released.
    int failures = 0;
    for (const BlockMember& member : kInvarStuff) failures += TryReleaseMembers(std::span(&member, 1));
    if (failures != 0) StopOnBlockFailure(BlockMessage{"InvarStuff DeAllocation Error"});
  }
}

bool SetReflectionKeyLimits(int max_h, int max_k, int max_l) {
  const std::int64_t stride_k = 2 * static_cast<std::int64_t>(max_l) + 1;
  const std::int64_t stride_h = (2 * static_cast<std::int64_t>(max_k) + 1) * stride_k;
  const std::int64_t count = max_h * stride_h + max_k * stride_k + max_l;
  if (max_h < 0 || max_k < 0 || max_l < 0 || count > std::numeric_limits<int>::max()) return false;
  KeyStrideK = static_cast<int>(stride_k);
  KeyStrideH = static_cast<int>(stride_h);
  ReflectionKeyCount = static_cast<int>(count);
  return true;
}

int PackedReflectionKey(int h, int k, int l) {
  // Formed in 64 bits so that indices outside the limits give a wrong key, never an overflow.
  return static_cast<int>(static_cast<std::int64_t>(h) * KeyStrideH + static_cast<std::int64_t>(k) * KeyStrideK + l);
}

bool ReflectionKeyEntry(int h, int k, int l, int& entry) {
  int max_h = 0;
  int max_k = 0;
  int max_l = 0;
  if (!CurrentLimits(max_h, max_k, max_l)) return false;
  if (std::abs(static_cast<std::int64_t>(h)) > max_h || std::abs(static_cast<std::int64_t>(k)) > max_k ||
      std::abs(static_cast<std::int64_t>(l)) > max_l || (h == 0 && k == 0 && l == 0)) {
    return false;
  }
  entry = std::abs(PackedReflectionKey(h, k, l));
  return true;
}

void UnpackReflectionKey(int key, int& h, int& k, int& l) {
  h = k = l = 0;
  if (KeyStrideK < 1 || KeyStrideH < KeyStrideK) return;
  std::int64_t rest = 0;
  SplitBalanced(key, KeyStrideK, rest, l);
  std::int64_t hk = 0;
  SplitBalanced(rest, KeyStrideH / KeyStrideK, hk, k);
  h = static_cast<int>(hk);
}

int EquivCapacityFor(int operator_count, int strong_count, int weak_count) {
  const std::int64_t wanted =
      static_cast<std::int64_t>(operator_count) * (static_cast<std::int64_t>(strong_count) + weak_count);
  return static_cast<int>(
      std::clamp<std::int64_t>(wanted, kMinimumEquivCapacity, std::numeric_limits<int>::max()));
}

namespace {
const StartValue kStartValues[] = {ReflectionKeyCount, KeyStrideK, KeyStrideH, EquivCapacity};
}  // namespace

void ResetInvarStuff() { ResetBlock({kIsr, kInvarStuff}, kStartValues); }

}  // namespace ket
