#include "core/crystal/syminfo_parser.hpp"

#include <array>
#include <cmath>

#include "core/crystal/alternate_origins.hpp"
#include "core/base/numerics/array_compare.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/printed_columns.hpp"
#include "core/crystal/space_group_print.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"

namespace ket {

namespace {

constexpr std::size_t kLineLength = 200;

// Point groups in the order of the International Tables with the first space-group number of
// each; the numbers of one point group are consecutive.
struct PointGroupRange {
  const char* name;
  int first;
};
constexpr PointGroupRange kPointGroupRanges[] = {
    {"C1", 1},    {"Ci", 2},    {"C2", 3},    {"Cs", 6},    {"C2h", 10},  {"D2", 16},   {"C2v", 25},
    {"D2h", 47},  {"C4", 75},   {"S4", 81},   {"C4h", 83},  {"D4", 89},   {"C4v", 99},  {"D2d", 111},
    {"D4h", 123}, {"C3", 143},  {"C3i", 147}, {"D3", 149},  {"C3v", 156}, {"D3d", 162}, {"C6", 168},
    {"C3h", 174}, {"C6h", 175}, {"D6", 177},  {"C6v", 183}, {"D3h", 187}, {"D6h", 191}, {"T", 195},
    {"Th", 200},  {"O", 207},   {"Td", 215},  {"Oh", 221},
};

const std::array<std::string, 230>& SchoenfliesTexts() {
  static const std::array<std::string, 230> texts = [] {
    std::array<std::string, 230> t;
    const int count = static_cast<int>(std::size(kPointGroupRanges));
    for (int p = 0; p < count; ++p) {
      const int end = p + 1 < count ? kPointGroupRanges[p + 1].first : 231;
      for (int n = kPointGroupRanges[p].first; n < end; ++n) {
        t[static_cast<std::size_t>(n - 1)] =
            std::string(kPointGroupRanges[p].name) + "^" + std::to_string(n - kPointGroupRanges[p].first + 1);
      }
    }
    return t;
  }();
  return texts;
}

FixedArray<std::string_view, 230> MakeSchoenfliesTable() {
  FixedArray<std::string_view, 230> table;
  for (int n = 1; n <= 230; ++n) table(n) = SchoenfliesTexts()[static_cast<std::size_t>(n - 1)];
  return table;
}

// Upper limits of the three blank-separated limit clauses of an asymmetric unit or Cheshire cell.
void ReadLimitClauses(std::string_view rest, FixedArray<float, 3>& upper, FixedArray<int, 3>* inclusive) {
  std::array<std::string, 3> words;
  int count = 0;
  SplitWords(rest, words, count);
  for (int k = 1; k <= count; ++k) {
    float limits[2] = {0.0f, 0.0f};
    int incl[2] = {0, 0};
    ParseLimitClause(words[static_cast<std::size_t>(k - 1)], limits, incl);
    upper(k) = limits[1];
    if (inclusive != nullptr) (*inclusive)(k) = incl[1];
  }
}

// Scratch of one parse: the entry's operator texts and the two strings of its "patt" line.
struct EntryScratch {
  std::array<std::string, kMaxSpaceGroupOperators> operatorTexts;
  std::string patt1;
  std::string patt2;
  bool tooLarge = false;
};

void HandleSymbolLine(std::string& rest, SPACEG_TYPE& g, bool takeHall, EntryScratch& s) {
  std::string key;
  SplitFirstWord(rest, nullptr, &key);
  if (key == "Hall") {
    if (takeHall) g.hallSymbol = TrimmedText(FitText(SyminfoQuotedValue(rest), 40));
  } else if (key == "xHM") {
    const std::string x = TrimmedText(FitText(SyminfoQuotedValue(rest), 40));
    if (!x.empty()) g.hmSymbol = x;
  } else if (key == "old") {
    std::array<std::string, 2> strings;
    int count = 0;
    ExtractQuotedStrings(rest, strings, count);
    for (int k = 0; k < count; ++k) {
      const std::string alt = TrimmedText(FitText(strings[static_cast<std::size_t>(k)], 40));
      if (EqualNoCase(alt, g.hmSymbol)) continue;
      if (g.altSymbol1.empty()) {
        g.altSymbol1 = alt;
      } else if (g.altSymbol2.empty()) {
        g.altSymbol2 = alt;
      }
    }
  } else if (key == "laue" || key == "pgrp" || key == "patt") {
    std::array<std::string, 2> strings;
    int count = 0;
    ExtractQuotedStrings(rest, strings, count);
    if (key == "laue") {
      g.laueIndex = FindLaueClassIndex(strings[1]);
    } else if (key == "pgrp") {
      g.pointGroupIndex = FindPointGroupIndex(strings[1]);
    } else {
      s.patt1 = TrimmedText(FitText(strings[0], 10));
      s.patt2 = TrimmedText(FitText(strings[1], 10));
    }
  }
}

void HandleSymopLine(std::string& rest, SPACEG_TYPE& g, EntryScratch& s) {
  if (g.numPrimitive == kMaxSpaceGroupOperators) {
    s.tooLarge = true;
    return;
  }
  ++g.numPrimitive;
  const std::size_t first = rest.find(',');
  if (first != std::string::npos) InsertBlanks(rest, static_cast<int>(first) + 2, static_cast<int>(first) + 2);
  const std::size_t last = rest.rfind(',');
  if (last != std::string::npos && last != first) {
    InsertBlanks(rest, static_cast<int>(last) + 2, static_cast<int>(last) + 2);
  }
  s.operatorTexts[static_cast<std::size_t>(g.numPrimitive - 1)] = TrimmedText(FitText(rest, 80));
}

void HandleCenopLine(const std::string& rest, SPACEG_TYPE& g, EntryScratch& s) {
  if (g.numCentring == kMaxCentringVectors) {
    s.tooLarge = true;
    return;
  }
  ++g.numCentring;
  // The one-operator reader already brings each translation into [0,1) by fmod(t + 10, 1).
  SymOp op;
  SymOpFromTextNoStatus(rest, op);
  for (int k = 1; k <= 3; ++k) g.centringVectors(g.numCentring, k) = op.t(k);
}

// What the entry leaves implicit, in the order the later steps need it.
void DeriveEntry(SPACEG_TYPE& g, const EntryScratch& s) {
  g.numOperators = g.numPrimitive * g.numCentring;
  for (int i = 1; i <= g.numPrimitive; ++i) {
    SymOpFromTextNoStatus(s.operatorTexts[static_cast<std::size_t>(i - 1)], g.operators(i));
  }
  if (g.numOperators != g.numPrimitive) {
    for (int c = 2; c <= g.numCentring; ++c) {
      for (int i = 1; i <= g.numPrimitive; ++i) {
        SymOp& op = g.operators((c - 1) * g.numPrimitive + i);
        op.R = g.operators(i).R;
        for (int k = 1; k <= 3; ++k) {
          op.t(k) = std::fmod(g.operators(i).t(k) + g.centringVectors(c, k) + 10.0f, 1.0f);
        }
      }
    }
  }
  for (int k = 1; k <= g.numOperators; ++k) symtr3(g.operators(k), g.operatorTexts(k), 40);

  FixedArray<float, 3, 3> minusUnit;
  for (int i = 1; i <= 3; ++i) minusUnit(i, i) = -1.0f;
  const FixedArray<float, 3> zero;
  g.centroCode = 0;
  for (int k = 1; k <= g.numOperators; ++k) {
    if (!RealMatricesEqual(g.operators(k).R, minusUnit)) continue;
    if (RealArraysEqual(g.operators(k).t, zero)) {
      g.centroCode = 1;
      break;
    }
    g.centroCode = 2;
  }

  g.schoenflies = g.number >= 1 && g.number <= 230 ? std::string(SchoenfliesTable(g.number)) : std::string();
  if (s.patt2 == "Unknown") {
    g.pattersonSymbol = s.patt2;
  } else {
    const char lattice = s.patt1.size() >= 2 ? s.patt1[1] : ' ';
    g.pattersonSymbol = TrimmedText(FitText(std::string(1, lattice) + s.patt2, 8));
  }
  FindAlternateOrigins(g);
  ReduceOriginsByCentring(g);
  g.latticeLetter = LatticeLetterFromCentring(g.centringVectors, g.numCentring);
}

}  // namespace

const FixedArray<std::string_view, 230> SchoenfliesTable = MakeSchoenfliesTable();

std::string SyminfoQuotedValue(std::string_view rest) {
  std::string t = UnquoteText(rest);
  LeftJustifyText(t);
  t.resize(static_cast<std::size_t>(TextLengthTrimmed(t)));
  return t;
}

void ParseSyminfoEntry(int unit, SPACEG_TYPE& g, bool takeHall, int* status) {
  static EntryScratch s;
  s = EntryScratch{};
  g.numPrimitive = 0;
  g.numCentring = 0;
  g.centroCode = 0;
  std::string line;
  for (;;) {
    const int iostat = UnitReadLine(unit, line);
    if (iostat != 0) {
      if (status != nullptr) *status = iostat;
      return;
    }
    if (line.size() > kLineLength) line.resize(kLineLength);
    std::string rest = line;
    std::string word;
    SplitFirstWord(rest, nullptr, &word);
    if (word == "number") {
      int value = 0;
      int st = 0;
      int last = 0;
      ParseSignedInteger(rest, value, st, last);
      g.number = value;
      g.crystalSystem = CrystalSystemFromNumber(value);
    } else if (word == "symbol") {
      HandleSymbolLine(rest, g, takeHall, s);
    } else if (word == "symop") {
      HandleSymopLine(rest, g, s);
    } else if (word == "cenop") {
      HandleCenopLine(rest, g, s);
    } else if (word == "mapasu") {
      std::string key;
      SplitFirstWord(rest, nullptr, &key);
      if (key == "zero") {
        g.asuText = TrimmedText(FitText(rest, 80));
        ReadLimitClauses(rest, g.asuUpper, &g.asuUpperInclusive);
      }
    } else if (word == "cheshire") {
      const std::string text = TrimmedText(FitText(rest, 40));
      if (!text.empty()) {
        g.cheshireText = text;
        ReadLimitClauses(text, g.cheshireUpper, nullptr);
      }
    } else if (word == "end_spacegroup") {
      break;
    }
  }
  // An entry the record cannot hold is invalid as a whole: a partial operator list would pass for
  // a different group.
  if (s.tooLarge || g.numPrimitive * g.numCentring > kMaxSpaceGroupOperators) {
    g.numOperators = 0;
    if (status != nullptr) *status = kSyminfoEntryTooLarge;
    return;
  }
  DeriveEntry(g, s);
  if (status != nullptr) *status = 0;
}

void ReduceOriginsByCentring(SPACEG_TYPE& g) {
  const int n = g.numOriginCandidates;
  std::array<bool, kMaxOriginCandidates + 1> kept{};
  for (int i = 1; i <= n; ++i) kept[static_cast<std::size_t>(i)] = true;
  if (g.numCentring > 1) {
    for (int i = 1; i <= n; ++i) {
      if (!kept[static_cast<std::size_t>(i)]) continue;
      for (int c = 2; c <= g.numCentring; ++c) {
        FixedArray<float, 3> v{g.centringVectors(c, 1), g.centringVectors(c, 2), g.centringVectors(c, 3)};
        ZeroPolarAxes(g, v);
        FixedArray<float, 3> w;
        for (int k = 1; k <= 3; ++k) w(k) = std::fmod(g.originCandidates(i, k) + v(k) + 10.0f, 1.0f);
        bool dropI = false;
        for (int j = 2; j <= n; ++j) {
          if (j == i || !kept[static_cast<std::size_t>(j)]) continue;
          const FixedArray<float, 3> cj{g.originCandidates(j, 1), g.originCandidates(j, 2), g.originCandidates(j, 3)};
          if (!RealArraysEqual(w, cj)) continue;
          // With several centring vectors a candidate on the body diagonal is the one kept.
          if (g.numCentring > 2 && cj(1) == cj(2) && cj(2) == cj(3)) {
            dropI = true;
          } else {
            kept[static_cast<std::size_t>(j)] = false;
          }
          break;
        }
        if (dropI) {
          kept[static_cast<std::size_t>(i)] = false;
          break;
        }
      }
    }
  }
  g.numOrigins = 0;
  for (int i = 1; i <= n && g.numOrigins < kMaxOrigins; ++i) {
    if (!kept[static_cast<std::size_t>(i)]) continue;
    ++g.numOrigins;
    for (int k = 1; k <= 3; ++k) g.origins(g.numOrigins, k) = g.originCandidates(i, k);
  }
}

std::string LatticeLetterFromCentring(const FixedArray<float, kMaxCentringVectors, 3>& vectors, int n) {
  if (n > kMaxCentringVectors) return "Z";
  static constexpr int kReference[6][3] = {{0, 6, 6}, {6, 0, 6}, {6, 6, 0}, {6, 6, 6}, {8, 4, 4}, {4, 8, 8}};
  // Flags A, B, C, I, R; both rhombohedral triples set R.
  bool flag[5] = {false, false, false, false, false};
  for (int c = 2; c <= n; ++c) {
    int m[3];
    for (int k = 0; k < 3; ++k) m[k] = static_cast<int>(std::lround(12.0f * vectors(c, k + 1)));
    for (int r = 0; r < 6; ++r) {
      if (m[0] == kReference[r][0] && m[1] == kReference[r][1] && m[2] == kReference[r][2]) {
        flag[r < 4 ? r : 4] = true;
        break;
      }
    }
  }
  if (static_cast<int>(flag[0]) + static_cast<int>(flag[1]) + static_cast<int>(flag[2]) >= 2) return "F";
  std::string letter = "P";
  for (int f = 0; f < 5; ++f) {
    if (flag[f]) letter = std::string(1, "ABCIR"[f]);
  }
  return letter;
}

}  // namespace ket
