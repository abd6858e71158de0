// Listings of a labelled square matrix (a correlation matrix of named parameters, say) or a
// labelled vector, in blocks of columns that fit a line. Cells are d + 7 characters wide, d the
// significant digits; labels are centred in their cells.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/base/arrays.hpp"

namespace ket {

// For each block of columns: a header line of label cells from column 15, then one line per row
// i with label i from column 2 and the cells of m(j, i) from column 15 (the tab is absolute: a
// longer label is overwritten). A title goes to standard output, centred in width + 16.
void PrintLabelledMatrix(const Array<double, 2>& m, int n, std::span<const std::string> labels, int digits, int unit,
                         std::optional<std::string_view> title = std::nullopt,
                         std::optional<int> width = std::nullopt);
// For each block: a line of label cells and a line of value cells, from column 15; line width 70.
void PrintLabelledVector(std::span<const double> v, std::span<const std::string> labels, int digits, int unit,
                         std::optional<std::string_view> title = std::nullopt);

}  // namespace ket
