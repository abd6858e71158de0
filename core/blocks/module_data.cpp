#include "core/blocks/module_data.hpp"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/services/bridge.hpp"

namespace ket {

namespace {
int simulated_allocation_countdown = 0;
int simulated_release_countdown = 0;

bool SimulatedFailureDue(int& countdown) { return countdown > 0 && --countdown == 0; }

// Allocates one member; false when memory (or the addressable size) runs out.
bool TryAllocate(const BlockMember& member, const std::array<long, kMaxMemberRank>& extents) {
  try {
    if (SimulatedFailureDue(simulated_allocation_countdown)) throw std::bad_alloc();
    member.Allocate(extents);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {  // more elements than a vector can address
    return false;
  }
}

// Releases one member; false only when the release itself fails.
bool TryRelease(const BlockMember& member) {
  const bool failed = SimulatedFailureDue(simulated_release_countdown);
  if (!failed) member.Release();
  return !failed;
}
}  // namespace

long Extent::Resolve(std::span<const long> counts) const {
  const long value = count_index_ < 0 ? fixed_ : counts[static_cast<std::size_t>(count_index_)];
  return std::max(value, 0L);
}

std::array<long, kMaxMemberRank> BlockMember::Extents(std::span<const long> counts) const {
  std::array<long, kMaxMemberRank> extents{};
  for (int d = 0; d < rank_; ++d) extents[d] = shape_[d].Resolve(counts);
  return extents;
}

void AllocateBlockMembers(std::span<const BlockMember> members, std::span<const int> counts,
                          std::string_view failure_message) {
  const std::vector<long> wide(counts.begin(), counts.end());
  for (const BlockMember& member : members) {
    const auto extents = member.Extents(wide);
    if (member.Allocated()) {
      if (member.HasExtents(extents)) continue;
      member.Release();
    }
    if (!TryAllocate(member, extents)) StopOnBlockFailure(failure_message);
  }
}

int TryAllocateMissingMembers(std::span<const BlockMember> members, std::span<const long> counts,
                              std::span<int> statuses) {
  int failures = 0;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const BlockMember& member = members[i];
    const bool ok = member.Allocated() || TryAllocate(member, member.Extents(counts));
    if (i < statuses.size()) statuses[i] = ok ? 0 : 1;
    if (!ok) ++failures;
  }
  return failures;
}

void AllocateKeptMembers(std::span<const BlockMember> members, std::span<const long> counts,
                         const BlockMessage& failure) {
  if (TryAllocateMissingMembers(members, counts) != 0) StopOnBlockFailure(failure);
}

void RenewBlockMembers(std::span<const BlockMember> members, std::span<const long> counts,
                       const BlockMessage& allocation_failure, const BlockMessage& release_failure) {
  if (!members.empty() && members.front().Allocated() && TryReleaseMembers(members) != 0) {
    StopOnBlockFailure(release_failure);
  }
  AllocateKeptMembers(members, counts, allocation_failure);
}

void AllocateFreshMembers(std::span<const BlockMember> members, std::span<const long> counts,
                          const BlockMessage& failure) {
  for (const BlockMember& member : members) {
    if (member.Allocated() || !TryAllocate(member, member.Extents(counts))) StopOnBlockFailure(failure);
  }
}

void ReleaseBlockMembers(std::span<const BlockMember> members) {
  for (const BlockMember& member : members) {
    if (member.Allocated()) member.Release();
  }
}

int TryReleaseMembers(std::span<const BlockMember> members) {
  for (const BlockMember& member : members) {
    if (member.Allocated() && !TryRelease(member)) return 1;
  }
  return 0;
}

int TryReleaseGatedMembers(std::span<const BlockMember> members, const BlockMember& gate) {
  return gate.Allocated() ? TryReleaseMembers(members) : 0;
}

void ReleaseGatedMembers(std::span<const BlockMember> members, const BlockMember& gate,
                         const BlockMessage& failure) {
  if (TryReleaseGatedMembers(members, gate) != 0) StopOnBlockFailure(failure);
}

void AllocKeptBlock(int mode, std::span<const BlockMember> block, std::span<const long> counts,
                    std::span<const BlockMember> cleared, const BlockMessage& allocation_failure,
                    const BlockMessage& release_failure) {
  if (mode == kAllocate) {
    AllocateKeptMembers(block, counts, allocation_failure);
    ZeroBlockMembers(cleared);
  } else {
    ReleaseGatedMembers(block, block.front(), release_failure);
  }
}

void ResetBlock(std::initializer_list<std::span<const BlockMember>> member_tables, std::span<const StartValue> values) {
  for (std::span<const BlockMember> members : member_tables) ReleaseBlockMembers(members);
  RestoreStartValues(values);
}

void ZeroBlockMembers(std::span<const BlockMember> members) {
  for (const BlockMember& member : members) {
    if (member.Allocated()) member.Zero();
  }
}

bool BlockMembersAllocated(std::span<const BlockMember> members) {
  return std::all_of(members.begin(), members.end(), [](const BlockMember& m) { return m.Allocated(); });
}

int ReportUnitNumber(ReportUnit unit) {
  return unit == ReportUnit::kOutputUnit ? OutputUnit : kStandardOutput;
}

void StopOnBlockFailure(const BlockMessage& failure) {
  UnitWriteLine(ReportUnitNumber(failure.unit), " " + std::string(failure.text));
  FatalStop(" ");
}

void StopOnBlockFailure(std::string_view message) { StopOnBlockFailure(BlockMessage{message}); }

void SimulateBlockAllocationFailure(int n) { simulated_allocation_countdown = std::max(n, 0); }

void SimulateBlockReleaseFailure(int n) { simulated_release_countdown = std::max(n, 0); }

namespace {
const StartValue kStartValues[] = {simulated_allocation_countdown, simulated_release_countdown};
}  // namespace

void ResetSimulatedBlockFailures() { RestoreStartValues(kStartValues); }

}  // namespace ket
