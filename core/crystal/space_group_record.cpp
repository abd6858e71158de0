#include "core/crystal/space_group_record.hpp"

#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/text.hpp"

namespace ket {

void InitSpaceGroup(SPACEG_TYPE& g) {
  g.number = 0;
  g.hallSymbol = "Unknown";
  g.hmSymbol = "Unknown";
  g.altSymbol1.clear();
  g.altSymbol2.clear();
  g.schoenflies.clear();
  g.pattersonSymbol = "Unknown";
  g.settingCode = "Unknown";
  g.numOperators = 0;
  g.numPrimitive = 0;
  g.numCentring = 0;
  g.centringVectors.fill(0.0f);
  g.latticeLetter.clear();
  g.laueIndex = 0;
  g.pointGroupIndex = 0;
  g.centroCode = 0;
  g.crystalSystem = 0;
  g.numOriginCandidates = 0;
  g.numOrigins = 0;
  g.originCandidates.fill(0.0f);
  g.origins.fill(0.0f);
  g.polarX = false;
  g.polarY = false;
  g.polarZ = false;
  g.asuUpper.fill(1.0f);
  g.asuUpperInclusive.fill(0);
  g.asuText = "Unknown";
  g.cheshireUpper.fill(0.0f);
  g.cheshireText = "Unknown";
  g.defined = false;
}

bool IsUndefined(const SPACEG_TYPE& group) { return !group.defined; }

int CrystalSystemFromNumber(int number) {
  if (number < 1) return 0;
  if (number <= 2) return 1;
  if (number <= 15) return 2;
  if (number <= 74) return 3;
  if (number <= 142) return 4;
  if (number <= 167) return 5;
  if (number <= 194) return 6;
  if (number <= 230) return 7;
  return 0;
}

void SetSpaceGroupP1(SPACEG_TYPE& g) {
  // The initial state already has the blank alternative symbols, the zero centring vector and
  // origin, no centre of symmetry and the asymmetric-unit and Cheshire bounds of P 1.
  InitSpaceGroup(g);
  g.number = 1;
  g.hallSymbol = "P 1";
  g.hmSymbol = "P 1";
  g.settingCode.clear();
  g.schoenflies = "C1^1";
  g.pattersonSymbol = "P-1";
  g.numOperators = 1;
  g.numPrimitive = 1;
  SymOp& identity = g.operators(1);
  identity.R.fill(0.0f);
  for (int i = 1; i <= 3; ++i) identity.R(i, i) = 1.0f;
  identity.t.fill(0.0f);
  g.operatorTexts(1) = "x, y, z";
  g.numCentring = 1;
  g.latticeLetter = "P";
  g.laueIndex = 1;
  g.pointGroupIndex = 1;
  g.crystalSystem = 1;
  g.numOriginCandidates = 1;
  g.numOrigins = 1;
  g.polarX = true;
  g.polarY = true;
  g.polarZ = true;
  g.asuText = "0<=x<1; 0<=y<1; 0<=z<1";
  g.cheshireText = "0<=x<=0; 0<=y<=0; 0<=z<=0";
  g.defined = true;
}

void ParseLimitClause(std::string_view clause, float limits[2], int inclusive[2]) {
  enum Side { kLower, kVariable, kUpper };
  inclusive[0] = 0;
  inclusive[1] = 0;
  Side side = kLower;
  bool minus = false;
  bool fraction = false;
  float numerator = 0.0f;
  float denominator = 1.0f;
  auto current = [&] {
    float v = fraction ? numerator / denominator : numerator;
    return minus ? -v : v;
  };
  const int n = TextLengthTrimmed(clause);
  for (int k = 0; k < n; ++k) {
    const char ch = clause[static_cast<std::size_t>(k)];
    if (ch == '<') {
      if (side == kLower) {
        limits[0] = current();
        minus = false;
        fraction = false;
        side = kVariable;
      } else {
        side = kUpper;
      }
    } else if (ch == '-') {
      minus = true;
    } else if (ch == '/') {
      fraction = true;
    } else if (ch == '=') {
      inclusive[side == kVariable ? 0 : 1] = 1;
    } else if (ch == ';' || ch == ' ') {
      continue;
    } else if (side != kVariable) {
      // Single-digit numerators and denominators: each digit replaces the previous one; a
      // character that is no number leaves the value as it was.
      float value = 0.0f;
      int status = 0;
      ParseRealAndInteger(clause.substr(static_cast<std::size_t>(k), 1), value, status);
      if (status == 0) (fraction ? denominator : numerator) = value;
    }
  }
  limits[1] = current();
}

int SettingSuffixPosition(std::string_view symbol) {
  const int n = TextLengthTrimmed(symbol);
  if (n <= 1) return 0;
  const std::string_view tail = symbol.substr(static_cast<std::size_t>(n - 2), 2);
  for (std::string_view s : {":1", ":2", ":r", ":R", ":h", ":H"}) {
    if (tail == s) return n - 1;
  }
  return 0;
}

void OpenSymmetryLibrary(std::string_view fileName, int& unit, int& status) {
  FindFreeUnit(unit);
  // With every unit taken the search gives 0, the error stream: never open the library there.
  if (unit == 0) {
    status = iostat::kUnitInUse;
    return;
  }
  UnitOpenSpec how;
  how.status = "old";
  how.action = "read";
  status = UnitOpen(unit, fileName, how);
}

}  // namespace ket
