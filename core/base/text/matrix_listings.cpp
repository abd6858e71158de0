#include "core/base/text/matrix_listings.hpp"

#include <algorithm>

#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/number_format.hpp"
#include "core/base/text/text.hpp"

namespace ket {

namespace {

constexpr int kDefaultWidth = 70;

struct Layout {
  int cell;     // characters per cell
  int columns;  // cells per block
};

Layout LayoutFor(int digits, int width) {
  const int cell = digits + 7;
  return {cell, width / cell};
}

std::string ValueCell(double x, int digits, int cell) {
  return FormatDoubleSig(x, digits).substr(0, static_cast<std::size_t>(cell));
}

std::string LabelCells(std::span<const std::string> labels, int j0, int j1, int cell) {
  std::string line;
  for (int j = j0; j <= j1; ++j) line += CentreText(labels[static_cast<std::size_t>(j - 1)], cell);
  return line;
}

// Cells from column 15, after the text from column 2 (overwritten where it runs past column 14).
void WriteRow(int unit, std::string_view lead, const std::string& cells) {
  WriteFormatted(unit, "(t2,a,t15,a)", {lead, cells});
}

void WriteTitle(std::optional<std::string_view> title, int width) {
  if (!title) return;
  UnitWriteLine(kStandardOutput, "");
  UnitWriteLine(kStandardOutput, CentreText(*title, width + 16));
}

}  // namespace

void PrintLabelledMatrix(const Array<double, 2>& m, int n, std::span<const std::string> labels, int digits, int unit,
                         std::optional<std::string_view> title, std::optional<int> width) {
  const int w = width.value_or(kDefaultWidth);
  const Layout layout = LayoutFor(digits, w);
  WriteTitle(title, w);
  for (int j0 = 1; j0 <= n; j0 += layout.columns) {
    const int j1 = std::min(j0 + layout.columns - 1, n);
    WriteRow(unit, "", LabelCells(labels, j0, j1, layout.cell));
    for (int i = 1; i <= n; ++i) {
      std::string cells;
      for (int j = j0; j <= j1; ++j) cells += ValueCell(m(j, i), digits, layout.cell);
      WriteRow(unit, TrimmedText(labels[static_cast<std::size_t>(i - 1)]), cells);
    }
  }
}

void PrintLabelledVector(std::span<const double> v, std::span<const std::string> labels, int digits, int unit,
                         std::optional<std::string_view> title) {
  const Layout layout = LayoutFor(digits, kDefaultWidth);
  const int n = static_cast<int>(v.size());
  WriteTitle(title, kDefaultWidth);
  for (int j0 = 1; j0 <= n; j0 += layout.columns) {
    const int j1 = std::min(j0 + layout.columns - 1, n);
    std::string cells;
    for (int j = j0; j <= j1; ++j) cells += ValueCell(v[static_cast<std::size_t>(j - 1)], digits, layout.cell);
    WriteRow(unit, "", LabelCells(labels, j0, j1, layout.cell));
    WriteRow(unit, "", cells);
  }
}

}  // namespace ket
