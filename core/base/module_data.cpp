#include "core/base/module_data.hpp"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

#include "core/base/io_units.hpp"
#include "core/run/bridge.hpp"

namespace ket {

namespace {
int simulated_failure_countdown = 0;
}  // namespace

long Extent::Resolve(std::span<const int> counts) const {
  const int value = count_index_ < 0 ? fixed_ : counts[static_cast<std::size_t>(count_index_)];
  return std::max(value, 0);
}

std::array<long, kMaxMemberRank> BlockMember::Extents(std::span<const int> counts) const {
  std::array<long, kMaxMemberRank> extents{};
  for (int d = 0; d < rank_; ++d) extents[d] = shape_[d].Resolve(counts);
  return extents;
}

void AllocateBlockMembers(std::span<const BlockMember> members, std::span<const int> counts,
                          std::string_view failure_message) {
  for (const BlockMember& member : members) {
    const auto extents = member.Extents(counts);
    if (member.Allocated()) {
      if (member.HasExtents(extents)) continue;
      member.Release();
    }
    try {
      if (simulated_failure_countdown > 0 && --simulated_failure_countdown == 0) throw std::bad_alloc();
      member.Allocate(extents);
    } catch (const std::bad_alloc&) {
      StopOnBlockFailure(failure_message);
    } catch (const std::length_error&) {  // more elements than a vector can address
      StopOnBlockFailure(failure_message);
    }
  }
}

void ReleaseBlockMembers(std::span<const BlockMember> members) {
  for (const BlockMember& member : members) {
    if (member.Allocated()) member.Release();
  }
}

void ZeroBlockMembers(std::span<const BlockMember> members) {
  for (const BlockMember& member : members) {
    if (member.Allocated()) member.Zero();
  }
}

bool BlockMembersAllocated(std::span<const BlockMember> members) {
  return std::all_of(members.begin(), members.end(), [](const BlockMember& m) { return m.Allocated(); });
}

void StopOnBlockFailure(std::string_view message) {
  UnitWriteLine(6, " " + std::string(message));
  FatalStop(" ");
}

void SimulateBlockAllocationFailure(int n) { simulated_failure_countdown = std::max(n, 0); }

}  // namespace ket
