#include "core/data/space_group_search/laue_tables.hpp"

#include <array>
#include <cmath>
#include <string_view>

#include "core/base/run_state_reset.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/data/reflections/data_directives.hpp"

namespace ket {

int CrystalSystemCode = 0;
int LaueClassCount = 0;
FixedArray<std::string, kMaxLaueClasses> LaueClassSymbol;
FixedArray<int, kMaxLaueClasses> LaueOpFirst;
FixedArray<int, kMaxLaueClasses> LaueOpLast;
FixedArray<int, kMaxLaueClasses> LaueOpCount;
FixedArray<int, kMaxLaueRotations, 3, 3> LaueRotations;
FixedArray<int, kMaxLaueRotations, kMaxLaueClasses> LaueOpIndex;

namespace {

// One class of a setting: symbol, operator range, order of its rotation group.
struct LaueClassRow {
  std::string_view symbol;
  int first, last, order;
};

// Operators written as the index they produce from (h, k, l).
constexpr std::array<std::string_view, 24> kCubicOps = {
    "h,k,l",  "-h,-k,l", "-h,k,-l", "h,-k,-l", "k,l,h",   "-k,-l,h", "-k,l,-h", "k,-l,-h",
    "l,h,k",  "-l,-h,k", "-l,h,-k", "l,-h,-k", "k,h,-l",  "-k,-h,-l", "-k,h,l", "k,-h,l",
    "h,-l,k", "-h,l,k",  "-h,-l,-k", "h,l,-k", "-l,k,h",  "l,-k,h",  "l,k,-h", "-l,-k,-h"};
constexpr std::array<std::string_view, 12> kHexagonalOps = {
    "h,k,l",  "k,-h-k,l", "-h-k,h,l", "k,h,-l", "h,-h-k,-l", "-h-k,k,-l",
    "-k,-h,-l", "-h,h+k,-l", "h+k,-k,-l", "-h,-k,l", "-k,h+k,l", "h+k,-h,l"};
constexpr std::array<std::string_view, 8> kTetragonalCOps = {"h,k,l",  "-h,-k,l", "k,-h,l",  "-k,h,l",
                                                             "-h,k,-l", "h,-k,-l", "k,h,-l", "-k,-h,-l"};
constexpr std::array<std::string_view, 8> kTetragonalAOps = {"h,k,l",  "h,-k,-l", "h,l,-k",  "h,-l,k",
                                                             "-h,k,-l", "-h,-k,l", "-h,l,k", "-h,-l,-k"};
constexpr std::array<std::string_view, 8> kTetragonalBOps = {"h,k,l",  "-h,k,-l", "-l,k,h",  "l,k,-h",
                                                             "h,-k,-l", "-h,-k,l", "l,-k,h", "-l,-k,-h"};
constexpr std::array<std::string_view, 4> kOrthorhombicOps = {"h,k,l", "-h,-k,l", "-h,k,-l", "h,-k,-l"};

constexpr std::array<LaueClassRow, 5> kHexagonalClasses = {{{" P  -3", 1, 3, 3},
                                                            {" P  -3 m 1", 4, 6, 6},
                                                            {" P  -3 1 m", 7, 9, 6},
                                                            {" P  6/m", 10, 12, 6},
                                                            {" P  6/m m m", 4, 12, 12}}};
constexpr std::array<LaueClassRow, 2> kTetragonalClasses = {{{" P  4/m", 1, 4, 4}, {" P  4/m m m", 5, 8, 8}}};
constexpr std::array<LaueClassRow, 2> kCubicClasses = {{{" P  m -3", 1, 12, 12}, {" P  m -3 m", 13, 24, 24}}};

// Reads one component such as "-h-k" or "h+k" into the coefficients of h, k, l.
void ParseComponent(std::string_view text, int row, int op) {
  for (int j = 1; j <= 3; ++j) LaueRotations(op, row, j) = 0;
  int sign = 1;
  for (char c : text) {
    if (c == '-') {
      sign = -1;
    } else if (c == '+') {
      sign = 1;
    } else {
      const int j = c == 'h' ? 1 : (c == 'k' ? 2 : 3);
      LaueRotations(op, row, j) = sign;
      sign = 1;
    }
  }
}

void SetOperator(int op, std::string_view text) {
  int row = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ',') {
      ParseComponent(text.substr(start, i - start), row++, op);
      start = i + 1;
    }
  }
}

template <std::size_t N>
void SetOperators(const std::array<std::string_view, N>& ops) {
  for (std::size_t i = 0; i < N; ++i) SetOperator(static_cast<int>(i) + 1, ops[i]);
}

void SetClass(int q, const LaueClassRow& row) {
  std::string symbol(row.symbol);
  symbol.resize(kLaueSymbolLength, ' ');
  LaueClassSymbol(q) = symbol;
  LaueOpFirst(q) = row.first;
  LaueOpLast(q) = row.last;
  LaueOpCount(q) = row.order;
}

template <std::size_t N>
void SetClasses(const std::array<LaueClassRow, N>& rows, int count) {
  for (std::size_t i = 0; i < N; ++i) SetClass(static_cast<int>(i) + 1, rows[i]);
  LaueClassCount = count;
}

// Class columns of LaueOpIndex for the trigonal and hexagonal operators.
void SetHexagonalOpIndex() {
  constexpr std::array<std::array<int, 12>, 5> kColumns = {{{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                                            {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0},
                                                            {1, 2, 3, 7, 8, 9, 0, 0, 0, 0, 0, 0},
                                                            {1, 2, 3, 10, 11, 12, 0, 0, 0, 0, 0, 0},
                                                            {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}};
  for (int q = 1; q <= 5; ++q) {
    for (int i = 1; i <= 12; ++i) LaueOpIndex(i, q) = kColumns[q - 1][i - 1];
  }
}

// Equal within their uncertainties: the difference at most half the sum of the two.
bool EqualWithin(float x, float sx, float y, float sy) { return std::fabs(x - y) <= 0.5f * (sx + sy); }
bool AtAngle(float angle, float fixed) { return std::fabs(angle - fixed) <= 0.05f; }

int CrystalSystemOfCell() {
  FixedArray<float, 6> p, s;
  for (int i = 1; i <= 6; ++i) {
    p(i) = WorkingCell(i);
    s(i) = WorkingCell(i + 6);
  }
  if (!(s(1) > 0.0f)) {
    for (int i = 1; i <= 6; ++i) s(i) = p(i) / 1000.0f;
  }
  const float a = p(1), b = p(2), c = p(3), alpha = p(4), beta = p(5), gamma = p(6);
  if (EqualWithin(alpha, s(4), beta, s(5))) {
    if (std::fabs(alpha - gamma) <= 0.05f) {
      if (!EqualWithin(a, s(1), b, s(2))) return crystal_system::kOrthorhombic;
      if (!EqualWithin(a, s(1), c, s(3))) return crystal_system::kTetragonal;
      return AtAngle(alpha, 90.0f) ? crystal_system::kCubic : crystal_system::kRhombohedral;
    }
    if (AtAngle(alpha, 90.0f)) {
      return AtAngle(gamma, 120.0f) ? crystal_system::kHexagonal : crystal_system::kMonoclinicC;
    }
  }
  if (EqualWithin(alpha, s(4), gamma, s(6)) && AtAngle(alpha, 90.0f)) return crystal_system::kMonoclinicB;
  if (EqualWithin(beta, s(5), gamma, s(6)) && std::fabs(beta - 90.0f) <= s(5)) return crystal_system::kMonoclinicA;
  return crystal_system::kTriclinic;
}

}  // namespace

int SettingOfCrystalSystem(int code) {
  switch (code) {
    case crystal_system::kHexagonal: return laue_setting::kHexagonal;
    case crystal_system::kCubic: return laue_setting::kCubic;
    case crystal_system::kRhombohedral: return laue_setting::kRhombohedral;
    default: return code;
  }
}

int CrystalSystemOfSetting(int setting) {
  switch (setting) {
    case laue_setting::kTetragonalA:
    case laue_setting::kTetragonalB: return -1;
    case laue_setting::kHexagonal: return crystal_system::kHexagonal;
    case laue_setting::kCubic: return crystal_system::kCubic;
    case laue_setting::kRhombohedral: return crystal_system::kRhombohedral;
    default: return setting;
  }
}

int CrystalSystemOfFamily(int family_code) {
  constexpr std::array<int, 7> kMap = {crystal_system::kTriclinic,   crystal_system::kMonoclinicB,
                                       crystal_system::kOrthorhombic, crystal_system::kTetragonal,
                                       crystal_system::kHexagonal,    crystal_system::kCubic,
                                       crystal_system::kRhombohedral};
  if (family_code < 1 || family_code > 7) return -1;
  return kMap[static_cast<std::size_t>(family_code - 1)];
}

void SetupLaueClassTables() {
  switch (CrystalSystemCode) {
    case 0:
      SetClass(1, {" P  -1", 1, 1, 1});
      SetOperator(1, "h,k,l");
      LaueClassCount = 1;
      break;
    case 1:
      SetClass(1, {" P  2/m 1 1", 1, 2, 2});
      SetOperators(std::array<std::string_view, 2>{"h,k,l", "h,-k,-l"});
      LaueClassCount = 1;
      break;
    case 2:
      SetClass(1, {" P  1 2/m 1", 1, 2, 2});
      SetOperators(std::array<std::string_view, 2>{"h,k,l", "-h,k,-l"});
      LaueClassCount = 1;
      break;
    case 3:
      SetClass(1, {" P  1 1 2/m", 1, 2, 2});
      SetOperators(std::array<std::string_view, 2>{"h,k,l", "-h,-k,l"});
      LaueClassCount = 1;
      break;
    case 4:
      SetClass(1, {" P  m m m", 1, 4, 4});
      SetOperators(kOrthorhombicOps);
      LaueClassCount = 1;
      break;
    case laue_setting::kTetragonalC:
      SetClasses(kTetragonalClasses, 2);
      SetOperators(kTetragonalCOps);
      break;
    case laue_setting::kTetragonalA:
      SetClasses(kTetragonalClasses, 2);
      SetOperators(kTetragonalAOps);
      break;
    case laue_setting::kTetragonalB:
      SetClasses(kTetragonalClasses, 2);
      SetOperators(kTetragonalBOps);
      break;
    case laue_setting::kHexagonal:
    case laue_setting::kRhombohedral:
      SetClasses(kHexagonalClasses, CrystalSystemCode == laue_setting::kHexagonal ? 5 : 2);
      SetOperators(kHexagonalOps);
      SetHexagonalOpIndex();
      break;
    case laue_setting::kCubic:
      SetClasses(kCubicClasses, 2);
      SetOperators(kCubicOps);
      break;
    default:
      break;
  }
}

void CrystalSystemFromCell([[maybe_unused]] int quiet, int reuse) {
  if (reuse == 0) {
    CrystalSystemCode = SpaceGroupMode > 0 ? SpaceGroupMode - 10 : CrystalSystemOfCell();
  }
  const int code = CrystalSystemCode;
  CrystalSystemCode = SettingOfCrystalSystem(code);
  SetupLaueClassTables();
  CrystalSystemCode = code;
}

namespace {
const StartValue kStartValues[] = {CrystalSystemCode, LaueClassCount, LaueClassSymbol, LaueOpFirst,
                                   LaueOpLast,        LaueOpCount,    LaueRotations,   LaueOpIndex};
}  // namespace

void ResetLaueTables() { RestoreStartValues(kStartValues); }

}  // namespace ket
