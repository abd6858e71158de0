#include "core/data/reflections/reflection_utils.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/base/io/file_util.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/base/text/text.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/normalisation/normalisation.hpp"
#include "core/data/reflections/reflection_summary.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

namespace {

std::string ValueText(double value) { return TrimmedBothEnds(EditES(value, 16, 4)); }

// What is wrong with one value, "" when nothing; largest is the magnitude allowed.
std::string ValueProblem(std::string_view name, double value, double largest, std::string_view beyond) {
  if (std::isnan(value)) return std::string(name) + " is not a number (NaN)";
  if (std::isinf(value)) return std::string(name) + " is infinite";
  if (std::fabs(value) > largest) return std::string(name) + " = " + ValueText(value) + " is " + std::string(beyond);
  return {};
}

}  // namespace

std::string ReflectionValueProblem(double h, double k, double l, double f, double sig, double phase) {
  const std::string beyond_int = "beyond the integer range";
  const std::string beyond_largest = "larger than " + ValueText(kLargestObservation);
  const std::pair<std::string, double> indices[] = {{"index h", h}, {"index k", k}, {"index l", l}};
  for (const auto& [name, value] : indices)
    if (std::string problem = ValueProblem(name, value, INT_MAX, beyond_int); !problem.empty()) return problem;
  const std::string observation = ObservedDataKind == 2 ? "the intensity" : "the amplitude";
  if (std::string problem = ValueProblem(observation, f, kLargestObservation, beyond_largest); !problem.empty())
    return problem;
  if (std::string problem = ValueProblem("the sigma", sig, kLargestObservation, beyond_largest); !problem.empty())
    return problem;
  return ValueProblem("the phase", phase, kLargestPhase, "larger than " + ValueText(kLargestPhase) + " degrees");
}

float InvDSpacing(const CELL_METRIC_TYPE& metric, int h, int k, int l) {
  const FixedArray<float, 3, 3>& g = metric.ReciprocalMetric;
  const float fh = static_cast<float>(h);
  const float fk = static_cast<float>(k);
  const float fl = static_cast<float>(l);
  const float q = fh * fh * g(1, 1) + fk * fk * g(2, 2) + fl * fl * g(3, 3) + fh * fk * (2.0f * g(1, 2)) +
                  fh * fl * (2.0f * g(1, 3)) + fk * fl * (2.0f * g(2, 3));
  return std::sqrt(q);
}

void ExtendIndexLimitsToResolution(float bound) { RaiseIndexLimits(std::max(0.25f, bound)); }

void RaiseIndexLimits(float t) {
  for (int i = 1; i <= 3; ++i) {
    int last = 0;
    for (int step = 1; step <= 9999; ++step) {
      int v[3] = {0, 0, 0};
      v[i - 1] = MaxIndex(i) + step;
      const float inv = InvDSpacing(CellMetric, v[0], v[1], v[2]);
      if (inv * inv > t) break;
      last = step;
    }
    MaxIndex(i) += last;
  }
}

void ComputeEffectiveResolution(int count) {
  const float dmin = HighResolutionLimit;
  ExpectedReflectionCount = static_cast<int>(Pi * 4.0f * CellMetric.Volume / (3.0f * dmin * dmin * dmin));
  SphereReflectionCount = 2 * SymmetryData.OperatorCount * count;
  DataCompleteness = std::min(1.0f, static_cast<float>(SphereReflectionCount) /
                                        static_cast<float>(ExpectedReflectionCount));
  EffectiveResolution = dmin / std::pow(DataCompleteness, 0.3333f);
}

std::string GuessedFormatOfLine(std::string_view line, int& sigma_flag) {
  std::string text(line.substr(0, 80));
  const int last = TrimmedLength(text);
  int width[6] = {};
  int decimals[6] = {};
  std::size_t pos = 0;
  for (int f = 1; f <= 5; ++f) {
    std::size_t start = pos;
    while (pos < static_cast<std::size_t>(last) && text[pos] == ' ') ++pos;
    if (pos >= static_cast<std::size_t>(last)) break;  // no further field: this and later ones width 0
    while (pos < static_cast<std::size_t>(last) && text[pos] != ' ') ++pos;
    width[f] = static_cast<int>(pos - start);
    const std::string field = text.substr(start, pos - start);
    const std::size_t point = field.find('.');
    decimals[f] = point == std::string::npos ? 0 : static_cast<int>(field.size() - point - 1);
  }
  auto n = [](int v) { return std::to_string(v); };
  std::string format = "(";
  if (width[1] == width[2] && width[2] == width[3]) format += "3i" + n(width[1]) + ",";
  else format += "i" + n(width[1]) + ",i" + n(width[2]) + ",i" + n(width[3]) + ",";
  sigma_flag = width[5] > 0 ? 1 : 0;
  if (width[5] > 0 && width[4] == width[5] && decimals[4] == decimals[5])
    format += "2f" + n(width[4]) + "." + n(decimals[4]);
  else if (width[5] > 0)
    format += "f" + n(width[4]) + "." + n(decimals[4]) + ",f" + n(width[5]) + "." + n(decimals[5]);
  else
    format += "f" + n(width[4]) + "." + n(decimals[4]);
  return format + ")";
}

void GuessReflectionFormat(const std::string& file_name, std::string& format, int& sigma_flag) {
  format = kDefaultReflectionFormat;
  const int unit = UnitNewNumber();
  int iostat = 0;
  if (OpenInputFile(unit, file_name, iostat) != 0) return;
  std::string line;
  while (UnitReadLine(unit, line) == iostat::kOk) {
    if (!line.empty() && line[0] == '>') continue;
    format = GuessedFormatOfLine(line, sigma_flag);
    SigmaLevel = sigma_flag;
    break;
  }
  UnitClose(unit);
}

void PrintCellWithSU() {
  const CellRecord& c = WorkingCell;
  UnitWriteLine(OutputUnit, "");
  UnitWriteLine(OutputUnit, " Direct cell:");
  if (c(7) > 0.00001f) {
    WriteFormatted(OutputUnit,
                   "(5X,\"    a =\",F8.3,\" (\",F6.3,\")\",2X,\"    b =\",F8.3,\" (\",F6.3,\")\",2X,"
                   "\"    c =\",F8.3,\" (\",F6.3,\")\",/,5X,\"alpha =\",F8.3,\" (\",F6.3,\")\",2X,"
                   "\" beta =\",F8.3,\" (\",F6.3,\")\",2X,\"gamma =\",F8.3,\" (\",F6.3,\")\")",
                   {c(1), c(7), c(2), c(8), c(3), c(9), c(4), c(10), c(5), c(11), c(6), c(12)});
  } else {
    WriteFormatted(OutputUnit,
                   "(5X,\"    a =\",F8.3,5X,\"    b =\",F8.3,5X,\"    c =\",F8.3,/,5X,\"alpha =\",F8.3,5X,"
                   "\" beta =\",F8.3,5X,\"gamma =\",F8.3)",
                   {c(1), c(2), c(3), c(4), c(5), c(6)});
  }
  UnitWriteLine(OutputUnit, "");
  if (c(13) > 0.00001f)
    WriteFormatted(OutputUnit, "(19X,\"Cell volume =\",F13.2,\" (\",F6.3,\")\")", {CellMetric.Volume, c(13)});
  else
    WriteFormatted(OutputUnit, "(19X,\"Cell volume =\",F13.2)", {CellMetric.Volume});
}

void HalfIndexRanges(int& hmin, int& hmax, int& kmin, int& kmax, int& lmin, int& lmax) {
  hmax = MaxIndex(1);
  kmax = MaxIndex(2);
  lmax = MaxIndex(3);
  hmin = -hmax;
  kmin = -kmax;
  lmin = -lmax;
  std::string s = SymmetryData.SpaceGroupSymbol.substr(0, kSpaceGroupSymbolLength);
  s.resize(kSpaceGroupSymbolLength, ' ');
  switch (SymmetryData.FamilyCode) {
    case 1:
      hmin = 0;
      break;
    case 2:
      hmin = 0;
      if (s[2] == '1' && s[4] == '1') lmin = 0;
      else kmin = 0;
      break;
    case 3:
    case 4:
    case 6:
      hmin = kmin = lmin = 0;
      break;
    case 5:
      hmin = lmin = 0;
      break;
    default:
      break;
  }
}

}  // namespace ket
