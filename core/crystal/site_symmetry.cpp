#include "core/crystal/site_symmetry.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "core/base/run_state_reset.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/crystal/site_constraints.hpp"
#include "core/crystal/space_group_setup.hpp"

namespace ket {

SITE_OPERATOR_LIST_TYPE SiteOperatorList;
float SpecialPositionTolerance = 0.6f;
std::string SiteSymmetryLine(kSiteSymmetryLineLength, ' ');

namespace {

// The proper rotations, as the images of (x, y, z), with their orders.
struct ProperRotation {
  std::array<std::string_view, 3> rows;
  int type;
};
constexpr std::array<ProperRotation, 32> kProperRotations{{
    {{"x", "y", "z"}, 1},      {{"x", "-y", "-z"}, 2},    {{"x-y", "-y", "-z"}, 2},  {{"x", "z", "-y"}, 4},
    {{"x", "-z", "y"}, 4},     {{"-x", "y", "-z"}, 2},    {{"-x", "-x+y", "-z"}, 2}, {{"-z", "y", "x"}, 4},
    {{"z", "y", "-x"}, 4},     {{"-x", "-y", "z"}, 2},    {{"-y", "x-y", "z"}, 3},   {{"-x+y", "-x", "z"}, 3},
    {{"-y", "x", "z"}, 4},     {{"y", "-x", "z"}, 4},     {{"x-y", "x", "z"}, 6},    {{"y", "-x+y", "z"}, 6},
    {{"y", "x", "-z"}, 2},     {{"-y", "-x", "-z"}, 2},   {{"-x", "z", "y"}, 2},     {{"z", "-y", "x"}, 2},
    {{"-z", "-y", "-x"}, 2},   {{"-x", "-z", "-y"}, 2},   {{"z", "x", "y"}, 3},      {{"y", "z", "x"}, 3},
    {{"-y", "z", "-x"}, 3},    {{"-z", "-x", "y"}, 3},    {{"-y", "-z", "x"}, 3},    {{"z", "-x", "-y"}, 3},
    {{"y", "-z", "-x"}, 3},    {{"-z", "x", "-y"}, 3},    {{"x", "x-y", "-z"}, 2},   {{"-x+y", "y", "-z"}, 2},
}};

// Coefficients of x, y, z in a row such as "-x+y".
std::array<int, 3> RowCoefficients(std::string_view row) {
  std::array<int, 3> c{0, 0, 0};
  int sign = 1;
  for (char ch : row) {
    if (ch == '-') {
      sign = -1;
    } else if (ch == '+') {
      sign = 1;
    } else {
      c[static_cast<std::size_t>(ch - 'x')] = sign;
      sign = 1;
    }
  }
  return c;
}

FixedArray<POINT_OPERATION_TYPE, kPointOperationCount> BuildPointOperationTable() {
  FixedArray<POINT_OPERATION_TYPE, kPointOperationCount> table;
  for (int n = 1; n <= 32; ++n) {
    POINT_OPERATION_TYPE& proper = table(n);
    POINT_OPERATION_TYPE& improper = table(n + 32);
    for (int i = 1; i <= 3; ++i) {
      const std::array<int, 3> c = RowCoefficients(kProperRotations[static_cast<std::size_t>(n - 1)].rows[i - 1]);
      for (int j = 1; j <= 3; ++j) {
        proper.Matrix(i, j) = c[static_cast<std::size_t>(j - 1)];
        improper.Matrix(i, j) = -c[static_cast<std::size_t>(j - 1)];
      }
    }
    proper.Type = kProperRotations[static_cast<std::size_t>(n - 1)].type;
    improper.Type = -proper.Type;
    proper.Code = PointOperationCode(proper.Matrix);
    improper.Code = PointOperationCode(improper.Matrix);
  }
  return table;
}

// Writes the rotation that no point operation matches, so that the setting can be traced.
void ReportUnclassified(const FixedArray<int, 3, 3>& m, int code) {
  UnitWriteLine(OutputUnit, " Site symmetry: operator rotation not among the point operations, left unclassified:");
  for (int i = 1; i <= 3; ++i) WriteFormatted(OutputUnit, "(3i4)", {m(i, 1), m(i, 2), m(i, 3)});
  WriteFormatted(OutputUnit, "(i10)", {code});
}

// Stage 2: the point operation of each listed operator.
void ClassifySiteOperators(SITE_OPERATOR_LIST_TYPE& list, int count) {
  const SYMMETRY_DATA_TYPE& sym = SymmetryData;
  for (int j = 1; j <= count; ++j) {
    const int e = list.SiteOperators(j);
    const int k = std::abs(e);
    const int sign = e < 0 ? -1 : 1;
    FixedArray<int, 3, 3> m;
    for (int i = 1; i <= 3; ++i)
      for (int c = 1; c <= 3; ++c) m(i, c) = sign * sym.Rotation(k, i, c);
    const int code = PointOperationCode(m);
    const int n = FindPointOperation(code);
    list.SitePointOperations(j) = n;
    list.SiteOperatorTypes(j) = n > 0 ? PointOperationTable()(n).Type : 0;
    if (n == 0) ReportUnclassified(m, code);
  }
}

void StoreIdentityOnly(SITE_OPERATOR_LIST_TYPE& list) {
  list.SiteOperatorTypes(1) = 1;
  list.SitePointOperations(1) = 1;
  list.SiteOperators(1) = 1;
}

}  // namespace

const FixedArray<POINT_OPERATION_TYPE, kPointOperationCount>& PointOperationTable() {
  static const FixedArray<POINT_OPERATION_TYPE, kPointOperationCount> table = BuildPointOperationTable();
  return table;
}

int PointOperationCode(const FixedArray<int, 3, 3>& matrix) {
  int code = 0;
  int p = 0;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j, ++p) {
      if (matrix(i, j) != 0) code += 1 << p;
      if (matrix(i, j) < 0) code += 1 << (p + 9);
    }
  }
  return code;
}

int FindPointOperation(int code) {
  const auto& table = PointOperationTable();
  for (int n = 1; n <= kPointOperationCount; ++n)
    if (table(n).Code == code) return n;
  return 0;
}

int AnalyseSiteSymmetry(SITE_OPERATOR_LIST_TYPE& list, const SiteAtomRecord& input, SiteAtomRecord& output,
                        SiteConstraintRecord& codes, std::string_view /*label*/, int /*serial*/, int& /*header*/,
                        int level) {
  const SYMMETRY_DATA_TYPE& sym = SymmetryData;
  for (int n = 1; n <= 9; ++n) codes(n) = n;
  output = input;
  const FixedArray<float, 3> p0{input(1), input(2), input(3)};
  FixedArray<float, 3> sum = p0;
  int found = 0;

  if (sym.LatticePointCount > 0) {
    FixedArray<float, 3> image;
    FixedArray<float, 3> diff;
    float distance = 0.0f;
    for (int n = 1; n <= sym.LatticePointCount; ++n) {
      for (int s = 1; s >= -1; s -= 2) {
        if (s == -1 && sym.Centrosymmetric != 1) continue;
        for (int k = 1; k <= sym.OperatorCount; ++k) {
          if (n == 1 && s == 1 && k == 1) continue;
          ApplySymOp(p0, k, static_cast<float>(s), image, n);
          ShortestLatticeDistance(p0, image, distance, diff);
          if (distance > SpecialPositionTolerance) continue;
          ++found;
          for (int i = 1; i <= 3; ++i) sum(i) = sum(i) + p0(i) + diff(i);
          // Beyond the list's capacity the images still count towards K and the mean position.
          if (found <= kSiteOperatorCapacity) list.SiteOperators(found) = k * s;
        }
      }
    }
  }

  int order = 1;
  if (found == 0) {
    StoreIdentityOnly(list);
  } else {
    if (found > kSiteOperatorCapacity) {
      WriteFormatted(OutputUnit, "(a,i4,a,i3,a)",
                     {" Site symmetry: ", found, " operators map the position onto itself; the first ",
                      kSiteOperatorCapacity, " are listed"});
    }
    const int listed = std::min(found, kSiteOperatorCapacity);
    ClassifySiteOperators(list, listed);
    order = found + 1;
    for (int i = 1; i <= 3; ++i) output(i) = sum(i) / static_cast<float>(order);
  }
  output(11) = 1.0f / static_cast<float>(order);
  codes(10) = order;
  if (order < 2) return 1;
  if (level <= 1) return -1;

  const int listed = std::min(found, kSiteOperatorCapacity);
  CoordinateConstraintCodes(list, listed, order, codes);
  DisplacementConstraintCodes(list, listed, codes);
  if (level >= 3) {
    SiteSymmetryLine.resize(kSiteSymmetryLineLength, ' ');
    SiteSymmetryLine.replace(19, kRestrictionsTextLength, RestrictionsText(codes));
  }
  return -1;
}

namespace {
const StartValue kStartValues[] = {SiteOperatorList, SpecialPositionTolerance, SiteSymmetryLine};
}  // namespace

void ResetSiteSymmetry() { RestoreStartValues(kStartValues); }

}  // namespace ket
