// The allocate-and-release contract of the run-wide module data blocks. A block is a set of
// arrays at namespace scope plus a table of BlockMember entries that says each array's shape in
// terms of the block's sizing counts; its one allocate-and-release routine hands the table to the
// routines below, so that every block allocates, releases and reports failure the same way.
//
// Four ways to allocate, as the blocks need them:
//   AllocateBlockMembers  brings every member to the shape of the counts (lists that follow the
//                         reflection count);
//   AllocateKeptMembers   allocates the members that are absent and keeps the others as they are,
//                         with their old extents and contents (most work blocks);
//   RenewBlockMembers     releases the whole block when its first member exists, then allocates
//                         every member afresh (tables that each run sizes anew);
//   AllocateFreshMembers  allocates a block that must not exist yet: an existing member is a
//                         failure.
// The keep and renew ways attempt every member, also after one has failed; any failure then writes
// the block's message and stops the run. Releasing frees the members that are allocated and skips the others,
// so a member that a user released on its own never turns a release into a failure.
//
// Each block also has a reset beside its allocate-and-release routine (through ResetBlock): its
// members released, and its sizing counts and other values back to the start that their definitions
// give, kept in a table of StartValue (core/base/run_state_reset.hpp). One table in core/run lists
// the resets of every block.
#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>

#include "core/base/arrays.hpp"
#include "core/base/run_state_reset.hpp"

namespace ket {

// The modes of the allocate-and-release routines. Every block allocates with kAllocate and releases
// with kRelease (most release with any mode but kAllocate); the other modes belong to the blocks
// named beside them.
inline constexpr int kAllocate = 1;
inline constexpr int kRelease = 2;
inline constexpr int kAllocateModule = 0;            // KanuModel, Connectivity: the module, before a model's arrays
inline constexpr int kReleaseAll = 99;               // Connectivity: every model's bonds and the module
inline constexpr int kAllocateFromWorkingList = -1;  // Atomi: sized by WorkingAtomCount; ArraysMR: by nreflDim
inline constexpr int kAllocateForTranslations = 3;   // ArraysMR: sized by TraReflCount
inline constexpr int kAllocateGroupB = 3;            // CorrMod: the second group

// One dimension of a member's shape: a fixed extent, or one of the sizing counts given to the
// allocation pass (a negative count gives extent 0, so the array exists with no elements).
class Extent {
 public:
  constexpr Extent(int fixed) : count_index_(-1), fixed_(fixed) {}  // NOLINT: 3 means extent 3
  static constexpr Extent Count(int index) {
    Extent e(0);
    e.count_index_ = index;
    return e;
  }
  long Resolve(std::span<const long> counts) const;

 private:
  int count_index_;
  int fixed_;
};
// The sizing counts of a pass, in the order the counts are given.
inline constexpr Extent kCount1 = Extent::Count(0);
inline constexpr Extent kCount2 = Extent::Count(1);
inline constexpr Extent kCount3 = Extent::Count(2);
inline constexpr Extent kCount4 = Extent::Count(3);

constexpr int kMaxMemberRank = 7;

// One allocatable array of a block with its shape; every dimension starts at lower_bound (1, or 0
// for the map grids).
class BlockMember {
 public:
  template <class T, int R>
  BlockMember(Array<T, R>& array, const std::type_identity_t<std::array<Extent, R>>& shape,
              int lower_bound = 1)
      : array_(&array), ops_(&kOps<T, R>), rank_(R), lower_bound_(lower_bound) {
    for (int d = 0; d < R; ++d) shape_[d] = shape[d];
  }

  bool Allocated() const { return ops_->allocated(array_); }
  // Extents that the shape gives for the counts.
  std::array<long, kMaxMemberRank> Extents(std::span<const long> counts) const;
  bool HasExtents(const std::array<long, kMaxMemberRank>& extents) const {
    return ops_->has_extents(array_, lower_bound_, extents.data());
  }
  void Allocate(const std::array<long, kMaxMemberRank>& extents) const {
    ops_->allocate(array_, lower_bound_, extents.data());
  }
  void Release() const { ops_->release(array_); }
  void Zero() const { ops_->zero(array_); }

 private:
  struct Ops {
    bool (*allocated)(const void*);
    bool (*has_extents)(const void*, long, const long*);
    void (*allocate)(void*, long, const long*);
    void (*release)(void*);
    void (*zero)(void*);
  };
  template <class T, int R>
  static bool IsAllocated(const void* p) {
    return static_cast<const Array<T, R>*>(p)->allocated();
  }
  template <class T, int R>
  static bool HasExtentsOf(const void* p, long lower, const long* ext) {
    const auto& a = *static_cast<const Array<T, R>*>(p);
    for (int d = 1; d <= R; ++d) {
      if (a.lbound(d) != lower || a.size(d) != ext[d - 1]) return false;
    }
    return true;
  }
  template <class T, int R>
  static void AllocateWith(void* p, long lower, const long* ext) {
    std::array<Bounds, R> b;
    for (int d = 0; d < R; ++d) b[d] = Bounds(lower, lower + ext[d] - 1);
    static_cast<Array<T, R>*>(p)->allocate_bounds(b);
  }
  template <class T, int R>
  static void ReleaseArray(void* p) {
    static_cast<Array<T, R>*>(p)->deallocate();
  }
  template <class T, int R>
  static void ZeroArray(void* p) {
    static_cast<Array<T, R>*>(p)->fill(T{});
  }
  template <class T, int R>
  static constexpr Ops kOps{IsAllocated<T, R>, HasExtentsOf<T, R>, AllocateWith<T, R>, ReleaseArray<T, R>,
                            ZeroArray<T, R>};

  void* array_;
  const Ops* ops_;
  int rank_;
  long lower_bound_;
  std::array<Extent, kMaxMemberRank> shape_{Extent(0), Extent(0), Extent(0), Extent(0),
                                            Extent(0), Extent(0), Extent(0)};
};

// Where a block writes its failure line: standard output (unit 6) or the run's listing unit
// (OutputUnit, 6 until the listing file is open).
enum class ReportUnit { kStandardOutput, kOutputUnit };

// A block's failure message and the unit it goes to.
struct BlockMessage {
  std::string_view text;
  ReportUnit unit = ReportUnit::kStandardOutput;
};

// Brings every member to the shape that the counts give: an absent member is allocated, a member
// of another shape is allocated anew (its contents are not kept), a member of the right shape is
// left as it is. New elements are zero. When memory runs out, writes the block's message and
// stops the run (StopOnBlockFailure).
void AllocateBlockMembers(std::span<const BlockMember> members, std::span<const int> counts,
                          std::string_view failure_message);

// Allocates every member that is not allocated with the extents of the counts and leaves the
// allocated ones untouched. Each member's result goes to statuses (0 success, when statuses is
// given and long enough); returns the number of failures. Reports nothing: the caller decides.
int TryAllocateMissingMembers(std::span<const BlockMember> members, std::span<const long> counts,
                              std::span<int> statuses = {});
// The keep strategy: TryAllocateMissingMembers, then the message and the stop on any failure.
void AllocateKeptMembers(std::span<const BlockMember> members, std::span<const long> counts,
                         const BlockMessage& failure);
// The renew strategy: when the first member is allocated the block is released (failure is the
// release message), then every member is allocated with the current counts.
void RenewBlockMembers(std::span<const BlockMember> members, std::span<const long> counts,
                       const BlockMessage& allocation_failure, const BlockMessage& release_failure);
// Allocation of a block that must be absent: the members are allocated in order, and the first
// that is already allocated or cannot be had ends the pass with the message and the stop.
void AllocateFreshMembers(std::span<const BlockMember> members, std::span<const long> counts,
                          const BlockMessage& failure);

// Releases every member that is allocated; releasing twice, or a block never allocated, does
// nothing.
void ReleaseBlockMembers(std::span<const BlockMember> members);
// The gated release: nothing happens unless gate is allocated; then the allocated members are
// released in order (the others skipped), and a release that really fails ends the chain with
// the message and the stop.
void ReleaseGatedMembers(std::span<const BlockMember> members, const BlockMember& gate,
                         const BlockMessage& failure);
// Releases the allocated members in order without a gate; returns the number of real failures
// (the chain stops at the first). Reports nothing.
int TryReleaseMembers(std::span<const BlockMember> members);
// The same, but only when gate is allocated (0 otherwise).
int TryReleaseGatedMembers(std::span<const BlockMember> members, const BlockMember& gate);

// The routine of most kept blocks: kAllocate allocates the members that are absent (AllocateKeptMembers)
// and sets the members of cleared to zero; any other mode releases the block when its first member
// is allocated (ReleaseGatedMembers).
void AllocKeptBlock(int mode, std::span<const BlockMember> block, std::span<const long> counts,
                    std::span<const BlockMember> cleared, const BlockMessage& allocation_failure,
                    const BlockMessage& release_failure);

// A block's reset: releases every allocated member of its tables (without the simulated failures
// below) and puts its other variables back to the values of their definitions.
void ResetBlock(std::initializer_list<std::span<const BlockMember>> member_tables,
                std::span<const StartValue> values = {});

// Sets every element of every allocated member to zero.
void ZeroBlockMembers(std::span<const BlockMember> members);
// True when every member is allocated.
bool BlockMembersAllocated(std::span<const BlockMember> members);

// Writes the message as one free-format line (a blank, then the text) to the standard output
// and ends the run through the fatal stop with a text of one blank.
[[noreturn]] void StopOnBlockFailure(std::string_view message);
// The same on the unit the block's message names.
[[noreturn]] void StopOnBlockFailure(const BlockMessage& failure);
// The unit number behind a ReportUnit at this moment.
int ReportUnitNumber(ReportUnit unit);

// For tests: the n-th member allocation from now on fails as if memory had run out (0 or less
// switches this off).
void SimulateBlockAllocationFailure(int n);
// For tests: the n-th member release from now on fails (0 or less switches this off).
void SimulateBlockReleaseFailure(int n);
// Switches both simulations off.
void ResetSimulatedBlockFailures();

}  // namespace ket
