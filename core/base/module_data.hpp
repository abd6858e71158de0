// The allocate-and-release contract of the run-wide module data blocks. A block is a set of
// arrays at namespace scope plus a table of BlockMember entries that says each array's shape in
// terms of the block's sizing counts; its one allocate-and-release routine hands the table to the
// routines below, so that every block allocates, releases and reports failure the same way.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "core/base/arrays.hpp"

namespace ket {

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
  long Resolve(std::span<const int> counts) const;

 private:
  int count_index_;
  int fixed_;
};
// The first and second sizing count of a pass.
inline constexpr Extent kCount1 = Extent::Count(0);
inline constexpr Extent kCount2 = Extent::Count(1);

constexpr int kMaxMemberRank = 7;

// One allocatable array of a block with its shape; lower bounds are 1.
class BlockMember {
 public:
  template <class T, int R>
  BlockMember(Array<T, R>& array, const std::array<Extent, R>& shape)
      : array_(&array), ops_(&kOps<T, R>), rank_(R) {
    for (int d = 0; d < R; ++d) shape_[d] = shape[d];
  }

  bool Allocated() const { return ops_->allocated(array_); }
  // Extents that the shape gives for the counts.
  std::array<long, kMaxMemberRank> Extents(std::span<const int> counts) const;
  bool HasExtents(const std::array<long, kMaxMemberRank>& extents) const {
    return ops_->has_extents(array_, extents.data());
  }
  void Allocate(const std::array<long, kMaxMemberRank>& extents) const { ops_->allocate(array_, extents.data()); }
  void Release() const { ops_->release(array_); }
  void Zero() const { ops_->zero(array_); }

 private:
  struct Ops {
    bool (*allocated)(const void*);
    bool (*has_extents)(const void*, const long*);
    void (*allocate)(void*, const long*);
    void (*release)(void*);
    void (*zero)(void*);
  };
  template <class T, int R>
  static bool IsAllocated(const void* p) {
    return static_cast<const Array<T, R>*>(p)->allocated();
  }
  template <class T, int R>
  static bool HasExtentsOf(const void* p, const long* ext) {
    const auto& a = *static_cast<const Array<T, R>*>(p);
    for (int d = 1; d <= R; ++d) {
      if (a.lbound(d) != 1 || a.size(d) != ext[d - 1]) return false;
    }
    return true;
  }
  template <class T, int R>
  static void AllocateWith(void* p, const long* ext) {
    std::array<Bounds, R> b;
    for (int d = 0; d < R; ++d) b[d] = Bounds(ext[d]);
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
  std::array<Extent, kMaxMemberRank> shape_{Extent(0), Extent(0), Extent(0), Extent(0),
                                            Extent(0), Extent(0), Extent(0)};
};

// Brings every member to the shape that the counts give: an absent member is allocated, a member
// of another shape is allocated anew (its contents are not kept), a member of the right shape is
// left as it is. New elements are zero. When memory runs out, writes the block's message and
// stops the run (StopOnBlockFailure).
void AllocateBlockMembers(std::span<const BlockMember> members, std::span<const int> counts,
                          std::string_view failure_message);
// Releases every member that is allocated; releasing twice, or a block never allocated, does
// nothing.
void ReleaseBlockMembers(std::span<const BlockMember> members);
// Sets every element of every allocated member to zero.
void ZeroBlockMembers(std::span<const BlockMember> members);
// True when every member is allocated.
bool BlockMembersAllocated(std::span<const BlockMember> members);

// Writes the message as one free-format line (a blank, then the text) to the standard output
// and ends the run through the fatal stop with a text of one blank.
[[noreturn]] void StopOnBlockFailure(std::string_view message);

// For tests: the n-th member allocation from now on fails as if memory had run out (0 or less
// switches this off).
void SimulateBlockAllocationFailure(int n);

}  // namespace ket
