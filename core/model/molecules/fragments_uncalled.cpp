#include "core/model/molecules/fragments_uncalled.hpp"

#include <algorithm>

#include "core/base/io/io_units.hpp"
#include "core/base/numerics/array_compare.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/model/connectivity_walks.hpp"

namespace ket {

namespace {

constexpr int kStandardOutput = 6;

}  // namespace

void CompleteRotationSides(const NeighbourLists& lists, RotationVector& rotations, int natoms) {
  Array<int> first(std::max(natoms, 1));
  Array<int> second(std::max(natoms, 1));
  for (ROTATION_TYPE& r : rotations) {
    if (r.nmov != 0) continue;
    const auto side = [&](int from, int away, Array<int>& list) {
      list.fill(0);
      list(1) = from;
      int count = 1;
      CollectConnectedAtoms(lists, from, away, count, list);
      return count;
    };
    const int c1 = side(r.axis(1), r.axis(2), first);
    const int c2 = side(r.axis(2), r.axis(1), second);
    const Array<int>& moving = c1 < c2 ? first : second;
    r.nmov = (c1 < c2 ? c1 : c2) - 1;
    r.moved.deallocate();
    if (r.nmov > 0) r.moved.allocate(r.nmov);
    for (int k = 1; k <= r.nmov; ++k) r.moved(k) = moving(k + 1);
  }
}

void CompareRotationSets(const RotationVector& a, const RotationVector& b, std::span<const std::string> labels,
                         std::optional<int> unit) {
  const int out = unit.value_or(kStandardOutput);
  if (RotationCount(a) != RotationCount(b)) {
    WriteListDirected(out, {std::string_view("WARNING: differente numero di rotazioni"), RotationCount(a),
                            RotationCount(b)});
    return;
  }
  for (const ROTATION_TYPE& ra : a) {
    const bool matched = std::any_of(b.begin(), b.end(), [&](const ROTATION_TYPE& rb) {
      return IntListContains(ra.axis, rb.axis) && IntListContains(ra.moved, rb.moved);
    });
    if (matched) continue;
    WriteListDirected(out, {std::string_view("WARNING, rotazione non trovata")});
    UnitWriteLine(out, TorsionListLine(labels, ra, 1));
  }
}

}  // namespace ket
