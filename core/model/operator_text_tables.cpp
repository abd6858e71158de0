#include "core/model/operator_text_tables.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/base/io/io_units.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/crystal/space_group_setup.hpp"

namespace ket {

Array<std::string> OperatorTextList;

namespace {

const StartValue kStartValues[] = {OperatorTextList};

constexpr int kRowTextLength = 20;

// The translation left in a row once its axis terms are taken out: a number, or a fraction p/q.
float RowTranslation(std::string row) {
  const std::size_t slash = row.find('/');
  if (slash == std::string::npos) return TextToRealE(row);
  std::string numerator = row.substr(0, slash);
  std::string denominator = row.substr(slash + 1);
  return TextToRealE(numerator) / TextToRealE(denominator);
}

// Operator n from text. The rows are split at the first two commas (a text without commas is
// read as row 3); each axis letter takes its sign from the character before it.
bool ParseOperator(std::string text, int n) {
  SYMMETRY_DATA_TYPE& sym = SymmetryData;
  int length = 0;
  SqueezeText(text, length);
  text.resize(static_cast<std::size_t>(length));
  std::string rows[3];
  std::string rest = text;
  const std::size_t first = text.find(',');
  if (first != std::string::npos) {
    rows[0] = text.substr(0, first);
    rest = text.substr(first + 1);
  }
  const std::size_t second = rest.find(',');
  if (second != std::string::npos) {
    rows[1] = rest.substr(0, second);
    rest = rest.substr(second + 1);
  }
  rows[2] = rest;

  static constexpr std::string_view kAxes = "xyz";
  for (int k = 1; k <= 3; ++k) {
    std::string row = FitText(rows[k - 1], kRowTextLength);
    ToLowerCase(row);
    for (int m = 1; m <= 3; ++m) {
      const std::size_t at = row.find(kAxes[static_cast<std::size_t>(m - 1)]);
      if (at == std::string::npos) continue;
      if (at == 0) {
        sym.Rotation(n, k, m) = 1;
        row[0] = ' ';
      } else if (row[at - 1] == '+' || row[at - 1] == '-') {
        sym.Rotation(n, k, m) = row[at - 1] == '+' ? 1 : -1;
        row[at - 1] = ' ';
        row[at] = ' ';
      } else {
        return false;
      }
      TidyText(row, length);
    }
    if (TextLengthTrimmed(row) > 0) sym.Translation(n, k) = RowTranslation(TrimmedText(row));
  }
  return true;
}

// The three rows of operator n (rotation and translation), then an empty line.
void ListOperatorRows(int n) {
  const SYMMETRY_DATA_TYPE& sym = SymmetryData;
  for (int k = 1; k <= 3; ++k) {
    WriteFormatted(OutputUnit, "(3I4,4X,F8.3)",
                   {sym.Rotation(n, k, 1), sym.Rotation(n, k, 2), sym.Rotation(n, k, 3), sym.Translation(n, k)});
  }
  WriteListingLine("");
}

}  // namespace

void FillSymOpTablesFromText(int& status) {
  SYMMETRY_DATA_TYPE& sym = SymmetryData;
  status = 0;
  sym.Rotation.fill(0);
  sym.Translation.fill(0.0f);
  for (int i = 1; i <= 3; ++i) sym.Rotation(1, i, i) = 1;
  const int count = std::min(sym.OperatorCount, kMaxOperators);
  if (count < 2) {
    if (DiagnosticLevel > 0) ListOperatorRows(1);
  } else {
    for (int n = 1; n <= count; ++n) {
      const std::string text = n <= OperatorTextList.size() ? OperatorTextList(n) : std::string();
      if (!ParseOperator(text, n)) {
        status = -1;
        return;
      }
      if (DiagnosticLevel > 0) {
        WriteFormatted(OutputUnit, "(I3,')',2X,A)", {n, std::string_view(TrimmedText(text))});
        ListOperatorRows(n);
      }
    }
  }

  if (sym.LatticeType == 0) {
    sym.LatticeType = 1;
    sym.Centrosymmetric = 0;
  } else {
    BuildOperatorTables();
  }
  if (std::fabs(sym.LatticeMultiplicity) < 0.5f) {
    sym.LatticeMultiplicity = 1.0f;
    sym.LatticeType = 1;
    sym.Centrosymmetric = 0;
  }
  sym.FullOperatorCountReal = static_cast<float>(sym.Centrosymmetric + 1) * static_cast<float>(sym.OperatorCount) *
                              sym.LatticeMultiplicity;
  sym.FullOperatorCount = static_cast<int>(sym.FullOperatorCountReal);
  sym.FullOperatorCountReal = static_cast<float>(sym.FullOperatorCount);
  ExpandCentrosymmetricOperators();
  LoadedDataStatus(data_flag::kSpaceGroup) = 2;
  OperatorTextList.deallocate();
}

void ResetOperatorTextList() { RestoreStartValues(kStartValues); }

}  // namespace ket
