#include "core/crystal/site_constraints.hpp"

#include <array>
#include <cstdlib>

#include "core/crystal/space_group_setup.hpp"

namespace ket {

namespace {

// Coordinates are tagged by weights whose sums over the site group tell fixed, equal, opposite
// and doubled coordinates apart.
constexpr std::array<int, 3> kCoordinateWeights{3, 11, 13};

bool AcceptedCoordinateSum(int s) {
  for (int v : {3, -3, 6, 11, -11, 22, 13, -13, 26})
    if (s == v) return true;
  return false;
}

int CoordinateCode(int s) {
  switch (s) {
    case 3: return 1;
    case -3: return -1;
    case 6: return 21;
    case 11: return 2;
    case -11: return -2;
    case 22: return 22;
    case 13: return 3;
    case -13: return -3;
    case 26: return 23;
    default: return 0;
  }
}

using CoefficientRow = std::array<int, 6>;

bool RowsRelated(const CoefficientRow& r1, const CoefficientRow& r2, int factor1, int factor2) {
  for (std::size_t c = 0; c < 6; ++c)
    if (factor1 * r1[c] != factor2 * r2[c]) return false;
  return true;
}

// The two-character names of the parameters, and the letters of x, y, z.
constexpr std::array<std::string_view, 9> kParameterNames{" x", " y", " z", "11", "22", "33", "23", "13", "12"};
constexpr std::array<int, 9> kPieceOffsets{0, 4, 8, 12, 16, 21, 26, 31, 36};

std::string_view Name(int m) { return kParameterNames[static_cast<std::size_t>(m - 1)]; }

}  // namespace

void CoordinateConstraintCodes(const SITE_OPERATOR_LIST_TYPE& list, int count, int order, SiteConstraintRecord& codes) {
  const SYMMETRY_DATA_TYPE& sym = SymmetryData;
  std::array<int, 3> s = kCoordinateWeights;
  for (int j = 1; j <= count; ++j) {
    const int e = list.SiteOperators(j);
    const int sigma = e < 0 ? -1 : 1;
    const int k = std::abs(e);
    for (int i = 0; i < 3; ++i) {
      const int v = sigma * (3 * sym.Rotation(k, i + 1, 1) + 11 * sym.Rotation(k, i + 1, 2) +
                             13 * sym.Rotation(k, i + 1, 3));
      // A sum that has reached 0 stays 0.
      if (s[static_cast<std::size_t>(i)] != 0) s[static_cast<std::size_t>(i)] += v;
    }
  }
  bool divisible = true;
  for (int v : s)
    if (v != 0 && v % order != 0) divisible = false;
  if (divisible)
    for (int& v : s) v /= order;
  for (int v : s) {
    if (v == 0) continue;
    if (v < 0)
      for (int& w : s) w = -w;
    break;
  }

  std::array<int, 3> marks{0, 0, 0};
  for (std::size_t i = 0; i < 2; ++i) {
    if (marks[i] != 0 || s[i] == 0) continue;
    bool related = false;
    for (std::size_t j = i + 1; j < 3; ++j) {
      const int a = s[i];
      const int b = s[j];
      if (b == -a) {
        marks[i] = 1;
        marks[j] = -1;
      } else if (b == a) {
        marks[i] = marks[j] = 1;
      } else if (b == 2 * a) {
        marks[i] = 1;
        marks[j] = 2;
      } else if (a == 2 * b) {
        marks[i] = 2;
        marks[j] = 1;
      } else {
        continue;
      }
      related = true;
    }
    if (!related) continue;
    std::size_t ref = 0;
    while (marks[ref] == 0) ++ref;
    for (std::size_t m = 0; m < 3; ++m)
      if (marks[m] != 0) s[m] = marks[m] * kCoordinateWeights[ref];
  }

  std::array<int, 3> c{};
  for (std::size_t i = 0; i < 3; ++i) {
    if (s[i] != 0 && !AcceptedCoordinateSum(s[i])) s[i] = kCoordinateWeights[i];
    c[i] = CoordinateCode(s[i]);
  }
  // An opposite of a parameter that no coordinate follows is that parameter itself.
  for (std::size_t i = 0; i < 3; ++i) {
    if (c[i] >= 0) continue;
    const int m = -c[i];
    if (c[0] != m && c[1] != m && c[2] != m) c[i] = m;
  }
  codes(1) = c[0];
  codes(2) = c[1];
  codes(3) = (c[2] == 23 || c[2] == -3) ? 3 : c[2];
}

void DisplacementConstraintCodes(const SITE_OPERATOR_LIST_TYPE& list, int count, SiteConstraintRecord& codes) {
  const SYMMETRY_DATA_TYPE& sym = SymmetryData;
  // Components (i, j) in the order U11, U22, U33, U23, U13, U12.
  static constexpr std::array<std::array<int, 2>, 6> kComponents{{{1, 1}, {2, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}}};
  std::array<CoefficientRow, 6> rows{};
  for (int g = 0; g <= count; ++g) {
    FixedArray<int, 3, 3> r;
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j)
        r(i, j) = g == 0 ? (i == j ? 1 : 0) : sym.Rotation(std::abs(list.SiteOperators(g)), i, j);
    for (std::size_t row = 0; row < 6; ++row) {
      const int i = kComponents[row][0];
      const int j = kComponents[row][1];
      CoefficientRow& q = rows[row];
      q[0] += r(i, 1) * r(j, 1);
      q[1] += r(i, 2) * r(j, 2);
      q[2] += r(i, 3) * r(j, 3);
      q[3] += r(i, 1) * r(j, 2) + r(i, 2) * r(j, 1);
      q[4] += r(i, 1) * r(j, 3) + r(i, 3) * r(j, 1);
      q[5] += r(i, 2) * r(j, 3) + r(i, 3) * r(j, 2);
    }
  }
  if (sym.FamilyCode == 5)
    for (std::size_t row = 3; row < 6; ++row)
      for (int& v : rows[row]) v *= 2;

  constexpr int kUndecided = 99;
  std::array<int, 6> q{};
  for (std::size_t r = 0; r < 6; ++r) {
    bool zero = true;
    for (int v : rows[r]) zero = zero && v == 0;
    q[r] = zero ? 0 : kUndecided;
  }
  static constexpr std::array<std::array<int, 2>, 4> kRatios{{{1, 1}, {1, 2}, {1, 1}, {2, 1}}};
  int group = 1;
  for (std::size_t r = 0; r < 5; ++r) {
    if (q[r] != kUndecided) continue;
    bool first = true;
    for (std::size_t r2 = r + 1; r2 < 6; ++r2) {
      for (int s = -1; s <= 1; s += 2) {
        for (const auto& [a, b] : kRatios) {
          if (!RowsRelated(rows[r], rows[r2], a, s * b)) continue;
          if (first) {
            ++group;
            first = false;
          }
          q[r] = b * group;
          q[r2] = s * a * group;
        }
      }
    }
    if (q[r] == kUndecided) q[r] = 1;
  }
  if (q[5] == kUndecided) q[5] = 1;

  int z = 0;
  int y = 0;
  for (int r = 1; r <= 6; ++r) {
    const int mark = q[static_cast<std::size_t>(r - 1)];
    int c = 0;
    switch (mark) {
      case 0: c = 0; break;
      case 1: c = r; break;
      case 2:
        if (y == 0) y = r;
        c = y;
        break;
      case 3:
        if (z == 0) z = r;
        c = z;
        break;
      case 6:
        if (z == 0) {
          c = r + 20;
          z = r;
        } else {
          c = z + 20;
        }
        break;
      case -3:
        if (z == 0) {
          c = -r;
          z = r;
        } else {
          c = -z;
        }
        break;
      default: c = 6 - mark; break;
    }
    int code = 0;
    if (c >= 10) {
      code = c % 20 + 23;
    } else if (c > 0) {
      code = c + 3;
    } else if (c < 0) {
      code = c - 3;
    }
    if (r == 6 && code >= 4 && code <= 6) code += 10;
    codes(r + 3) = code;
  }
}

std::string RestrictionsText(const SiteConstraintRecord& codes) {
  std::string text(kRestrictionsTextLength, ' ');
  for (int n = 1; n <= 9; ++n) {
    const int c = codes(n);
    std::string piece;
    if (c == 0) {
      piece = "  0  ";
    } else if (c < 0) {
      piece = n <= 3 ? std::string(" -") + Name(-c)[1] + "  " : "-" + std::string(Name(-c)) + "  ";
    } else if (c <= n) {
      piece = " " + std::string(Name(c)) + "   ";
    } else if (c >= 10 && c <= 20) {
      piece = std::string(Name(c - 10)) + "/2 ";
    } else if (c > 20) {
      piece = std::string(Name(c - 20)) + "*2 ";
    } else {
      continue;  // a later parameter of the first nine: no text
    }
    piece.resize(6, ' ');
    text.replace(static_cast<std::size_t>(kPieceOffsets[static_cast<std::size_t>(n - 1)]), 6, piece);
  }
  return text;
}

}  // namespace ket
