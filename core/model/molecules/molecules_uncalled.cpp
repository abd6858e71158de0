#include "core/model/molecules/molecules_uncalled.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/base/io/io_units.hpp"
#include "core/base/numerics/array_compare.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/connectivity_walks.hpp"
#include "core/model/molecules/fragment_moves.hpp"

namespace ket {

void WrapFragmentIntoCell(FRAGMENT_TYPE& fragment, AtomArray* atoms) {
  if (atoms != nullptr) detail::TakeFragmentAtoms(fragment, *atoms);
  MoveModelIntoCell(fragment.atoms);
  if (atoms != nullptr) detail::PutFragmentAtoms(fragment, *atoms);
}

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

namespace {

// The value truncated to an integer; one beyond any integer column (printed as stars) when it has
// no integer part that a long holds.
long TruncatedForColumn(float value) {
  constexpr float kBeyond = 1.0e15f;
  return std::fabs(value) < kBeyond ? static_cast<long>(value) : static_cast<long>(kBeyond);
}

}  // namespace

void AllocateModelList(ModelList& list, int n) {
  if (n < 0 || n == ModelCount(list)) return;
  ResizeModelList(list, 0);
  if (n >= 1) ResizeModelList(list, n, false);
}

void AppendModel(ModelList& list, const AtomArray* atoms, std::span<const float> scores, const BondList* bonds) {
  const int n = ModelCount(list) + 1;
  ResizeModelListKeep(list, n);
  SetModelEntry(list(n), atoms, bonds, scores);
}

float MeanModelScore(const ModelList& list, int key, int& count) {
  count = ModelCount(list);
  float sum = 0.0f;
  for (int i = 1; i <= count; ++i) sum += list(i).scores(key);
  return sum / static_cast<float>(count);
}

void PrintModelScores(const ModelList& list, std::optional<int> ncols, std::span<const int> intcols,
                      std::optional<std::string_view> title) {
  const int columns = std::min(ncols.value_or(kModelScoreCount), kModelScoreCount);
  for (int j = 1; j <= ModelCount(list); ++j) {
    std::string line;
    for (int k = 1; k <= columns; ++k) {
      const float value = list(j).scores(k);
      const bool integer = std::find(intcols.begin(), intcols.end(), k) != intcols.end();
      line += integer ? FormatText("(3x,i10)", {TruncatedForColumn(value)}) : FormatText("(3x,f10.4)", {value});
    }
    const std::string text =
        title ? "  " + TrimmedText(*title) + "  " + TrimmedText(line) : "  " + TrimmedText(line);
    if (UnitWriteLine(kStandardOutput, text) != iostat::kOk) {
      UnitWriteLine(kStandardOutput, "PROGRAM ERROR on writing output file");
      return;
    }
  }
}

}  // namespace ket
