#include "core/model/molecules/molecules_uncalled.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"

namespace ket {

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
  constexpr int kStandardOutput = 6;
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
