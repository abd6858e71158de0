#include "core/crystal/operator_lists.hpp"

#include <array>
#include <cmath>

#include "core/crystal/alternate_origins.hpp"
#include "core/crystal/syminfo_lookup.hpp"
#include "core/crystal/syminfo_parser.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"

namespace ket {

namespace {

using Vector3 = std::array<float, 3>;

// Centring vectors a lattice letter adds to the null vector; other letters add none.
std::span<const Vector3> CentringOfLetter(std::string_view letter) {
  static const Vector3 a[] = {{0.0f, 0.5f, 0.5f}};
  static const Vector3 b[] = {{0.5f, 0.0f, 0.5f}};
  static const Vector3 c[] = {{0.5f, 0.5f, 0.0f}};
  static const Vector3 i[] = {{0.5f, 0.5f, 0.5f}};
  static const Vector3 r[] = {{2.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f}, {1.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f}};
  static const Vector3 f[] = {{0.0f, 0.5f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.5f, 0.0f}};
  const char l = letter.empty() ? ' ' : letter[0];
  switch (l) {
    case 'A': return a;
    case 'B': return b;
    case 'C': return c;
    case 'I': return i;
    case 'R': return r;
    case 'F': return f;
    default: return {};
  }
}

std::span<const SymOp> OperatorsOf(const SPACEG_TYPE& g) {
  return {g.operators.data(), static_cast<std::size_t>(std::max(g.numOperators, 0))};
}

// The library entry the text names agrees with the group's operators; false when it names none.
bool NamedEntryDisagrees(const SPACEG_TYPE& group, std::string_view text, bool& named) {
  SPACEG_TYPE entry;
  ReadSyminfo(entry, std::nullopt, text, std::nullopt, named);
  return named && !OperatorSetsEqual(entry.numOperators, OperatorsOf(entry), group.numOperators, OperatorsOf(group));
}

bool Near(float a, float b, float tolerance) { return std::fabs(a - b) < tolerance; }

}  // namespace

void ExpandOperatorList(std::span<SymOp> operators, int& count, int centroMode, std::string_view letter, int& status) {
  const std::span<const Vector3> centring = CentringOfLetter(letter);
  const long long result =
      static_cast<long long>(count) * (centroMode == 1 ? 2 : 1) * (1 + static_cast<long long>(centring.size()));
  if (count < 0 || count > static_cast<int>(operators.size()) || result > static_cast<long long>(operators.size())) {
    status = -1;
    return;
  }
  status = 0;
  if (centroMode == 1) {
    for (int i = 0; i < count; ++i) {
      SymOp& partner = operators[static_cast<std::size_t>(count + i)];
      const SymOp& op = operators[static_cast<std::size_t>(i)];
      for (int k = 1; k <= 3; ++k) {
        for (int j = 1; j <= 3; ++j) partner.R(k, j) = -op.R(k, j);
        partner.t(k) = op.t(k);
      }
    }
    count *= 2;
  }
  const int n = count;
  for (const Vector3& v : centring) {
    for (int j = 0; j < n; ++j) {
      SymOp& copy = operators[static_cast<std::size_t>(count)];
      const SymOp& op = operators[static_cast<std::size_t>(j)];
      copy.R = op.R;
      for (int k = 1; k <= 3; ++k) copy.t(k) = std::fmod(op.t(k) + v[static_cast<std::size_t>(k - 1)] + 10.0f, 1.0f);
      ++count;
    }
  }
}

ERROR_TYPE CheckHallConsistency(const SPACEG_TYPE& group, std::string_view hallText, std::string_view symbolText) {
  ERROR_TYPE result;
  const bool haveSymbol = TextLengthTrimmed(symbolText) > 0;
  if (haveSymbol && EqualNoCaseNoBlanks(symbolText, group.hmSymbol)) return result;
  if (TextLengthTrimmed(hallText) > 0) {
    if (EqualNoCaseNoBlanks(hallText, group.hallSymbol)) return result;
    bool named = false;
    if (NamedEntryDisagrees(group, hallText, named)) {
      SetWarningStatus(result, "Hall symbol '" + std::string(hallText.substr(0, static_cast<std::size_t>(TextLengthTrimmed(hallText)))) +
                                   "' and symmetry operators are inconsistent");
      return result;
    }
  }
  if (!haveSymbol) return result;

  SPACEG_TYPE entry;
  bool found = false;
  ReadSyminfo(entry, std::nullopt, symbolText, std::nullopt, found);
  if (!found || OperatorSetsEqual(entry.numOperators, OperatorsOf(entry), group.numOperators, OperatorsOf(group))) {
    return result;
  }
  // A symbol given without its origin choice or axes is accepted when the other setting fits.
  if (entry.hmSymbol.find(':') != std::string::npos && symbolText.find(':') == std::string_view::npos) {
    static constexpr std::string_view kFrom[] = {":1", ":2", ":R", ":H"};
    static constexpr std::string_view kTo[] = {":2", ":1", ":H", ":R"};
    std::string other = entry.hmSymbol;
    bool swapped = false;
    for (std::size_t k = 0; k < std::size(kFrom) && !swapped; ++k) {
      if (other.find(kFrom[k]) == std::string::npos) continue;
      S_REP(other, kFrom[k], kTo[k]);
      swapped = true;
    }
    if (!swapped) return result;
    bool named = false;
    if (!NamedEntryDisagrees(group, other, named) && named) return result;
  }
  const std::string trimmed(symbolText.substr(0, static_cast<std::size_t>(TextLengthTrimmed(symbolText))));
  SetWarningStatus(result, "Symbol '" + trimmed + "' and symmetry operators are inconsistent");
  return result;
}

bool OperatorsEqual(const SymOp& a, const SymOp& b) {
  for (int k = 1; k <= 3; ++k) {
    if (std::fabs(a.t(k) - b.t(k)) > 2e-4f) return false;
  }
  for (int j = 1; j <= 3; ++j) {
    for (int i = 1; i <= 3; ++i) {
      if (std::fabs(a.R(i, j) - b.R(i, j)) > 2e-4f) return false;
    }
  }
  return true;
}

bool OperatorSetsEqual(int countA, std::span<const SymOp> listA, int countB, std::span<const SymOp> listB) {
  if (countA != countB || countA <= 0) return false;
  const std::size_t n = static_cast<std::size_t>(countA);
  if (listA.size() < n || listB.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    bool partner = false;
    for (std::size_t j = 0; j < n && !partner; ++j) partner = OperatorsEqual(listA[i], listB[j]);
    if (!partner) return false;
  }
  return true;
}

void ReduceOperatorTranslation(SymOp& op) {
  for (int k = 1; k <= 3; ++k) op.t(k) = std::fmod(op.t(k) + 10.0f, 1.0f);
}

void FindAndReduceOrigins(SPACEG_TYPE& group) {
  FindAlternateOrigins(group);
  ReduceOriginsByCentring(group);
}

std::string LatticeSymbol(const SPACEG_TYPE& group) {
  if (group.crystalSystem < 1 || group.crystalSystem > 7) return "  ";
  const char system = CrystalSystemTable(group.crystalSystem)[0];
  const char letter = group.latticeLetter.empty() ? ' ' : group.latticeLetter[0];
  return {static_cast<char>(system - 'A' + 'a'), letter};
}

void FindAlternateOriginsFromRotations(int n, std::span<const RotationMatrix> rotations, int& count,
                                       std::vector<OriginShift>& origins, bool& polarX, bool& polarY, bool& polarZ) {
  const float v[3] = {0.13f, 0.17f, 0.19f};
  bool* polar[3] = {&polarX, &polarY, &polarZ};
  for (bool* p : polar) *p = true;
  for (int l = 2; l <= n; ++l) {
    const RotationMatrix& r = rotations[static_cast<std::size_t>(l - 1)];
    for (int i = 1; i <= 3; ++i) {
      const float w = r(i, 1) * v[0] + r(i, 2) * v[1] + r(i, 3) * v[2];
      if (std::fabs(v[i - 1] - w) > 0.01f) *polar[i - 1] = false;
    }
  }
  count = 1;
  origins.assign(1, OriginShift{});
  // Shifts in twelfths: 0, 1/2, 1/3, 2/3, 1/4, 3/4 along each axis.
  static constexpr float kShifts[] = {0.0f, 6.0f, 4.0f, 8.0f, 3.0f, 9.0f};
  const RotationMatrix& first = rotations[0];
  for (float sx : kShifts) {
    for (float sy : kShifts) {
      for (float sz : kShifts) {
        const float s[3] = {sx, sy, sz};
        if (sx == 0.0f && sy == 0.0f && sz == 0.0f) continue;
        if ((polarX && sx != 0.0f) || (polarY && sy != 0.0f) || (polarZ && sz != 0.0f)) continue;
        bool permissible = true;
        for (int l = 2; l <= n && permissible; ++l) {
          const RotationMatrix& r = rotations[static_cast<std::size_t>(l - 1)];
          for (int m = 1; m <= 3 && permissible; ++m) {
            float d = 0.0f;
            for (int k = 1; k <= 3; ++k) d += (r(m, k) - first(m, k)) * s[k - 1];
            permissible = std::fabs(std::fmod(d + 12000.0f, 12.0f)) <= 0.05f;
          }
        }
        if (!permissible) continue;
        origins.push_back(OriginShift{sx / 12.0f, sy / 12.0f, sz / 12.0f});
        ++count;
      }
    }
  }
}

void OperatorMatricesToTexts(int n, std::span<const AugmentedMatrix> matrices, std::span<std::string> texts, int length) {
  for (int i = 0; i < n; ++i) {
    const AugmentedMatrix& m = matrices[static_cast<std::size_t>(i)];
    SymOp op;
    for (int r = 1; r <= 3; ++r) {
      for (int c = 1; c <= 3; ++c) op.R(r, c) = m(r, c);
      op.t(r) = m(r, 4);
    }
    symtr3(op, texts[static_cast<std::size_t>(i)], length);
  }
}

bool CellMatchesSettingAxes(const SPACEG_TYPE& group, const CellConstants& cell) {
  if (group.hmSymbol.find(":R") != std::string::npos) return CellHasEqualAxesAndAngles(cell, 0.01f);
  if (group.hmSymbol.find(":H") != std::string::npos || (group.number >= 168 && group.number <= 194)) {
    return CellIsHexagonal(cell, 0.01f);
  }
  return true;
}

int GuessCrystalSystemFromCell(const CellConstants& cell) {
  const float a = cell(1), b = cell(2), c = cell(3);
  const float alpha = cell(4), beta = cell(5), gamma = cell(6);
  const bool ab = Near(a, b, 0.001f);
  const bool bc = Near(b, c, 0.001f);
  const bool equalAngles = Near(alpha, beta, 0.01f) && Near(beta, gamma, 0.01f);
  const bool alpha90 = Near(alpha, 90.0f, 0.01f);
  const bool beta90 = Near(beta, 90.0f, 0.01f);
  const bool gamma90 = Near(gamma, 90.0f, 0.01f);
  if (ab && bc && equalAngles) return alpha90 ? 7 : 5;
  if (ab && !Near(a, c, 0.001f)) {
    if (alpha90 && beta90 && gamma90) return 4;
    if (alpha90 && beta90 && Near(gamma, 120.0f, 0.01f)) return 5;
  }
  if (alpha90 && beta90 && gamma90) return 3;
  if ((alpha90 && beta90) || (beta90 && gamma90) || (alpha90 && gamma90)) return 2;
  return 1;
}

}  // namespace ket
