#include "core/crystal/hm_symbol.hpp"

#include <cmath>
#include <string>

#include "core/crystal/space_group_tables.hpp"
#include "core/base/text/text.hpp"
#include "core/base/services/bridge.hpp"

namespace ket {

namespace {

constexpr int kPointOperators = 48;

// Working state of one parse; nothing outside the parser reads it.
struct ParserState {
  std::string SymbolWork;
  FixedArray<int, 3, 4> SymbolTokens;  // S(j,i)
  FixedArray<int, 3> AxisOrders;       // O(j)
  int ParserLattice = 0;               // p 1, a 2, b 3, c 4, f 5, i 6, r 7
  int Family = 2;
  FixedArray<int, 3, kPointOperators> OperatorShift24;  // translation of operator k, 1/24 units
  FixedArray<int, 3> GeneratorCodes;
  FixedArray<int, kPointOperators> GeneratedList;
  int GeneratedCount = 0;
  FixedArray<int, kPointOperators, kPointOperators> ProductTable;
  FixedArray<int, 3> OriginShift24;
  int TwoFoldPairFlag = 0;
};

std::string SymbolForMessage(std::string_view work) {
  std::string text(work.substr(0, static_cast<std::size_t>(TextLengthTrimmed(work))));
  if (!text.empty()) UpperCaseChar(text[0]);
  return text;
}

void ReportSymbolProblem(const std::string& message) {
  MessageText = message;
  int answer = 0;
  ShowErrorBox("ERROR", MessageText, message_kind::kError, answer);
}


int LatticeFromLetter(char c) {
  switch (c) {
    case 'p': return 1;
    case 'a': return 2;
    case 'b': return 3;
    case 'c': return 4;
    case 'f': return 5;
    case 'i': return 6;
    case 'r': return 7;
    default: return 0;
  }
}

void ReadTokens(ParserState& st) {
  auto& S = st.SymbolTokens;
  int j = 1;
  int i = 1;
  for (int pos = 3; pos <= kSpaceGroupSymbolLength; ++pos) {
    const char c = st.SymbolWork[pos - 1];
    if (c == ' ') {
      ++j;
      i = 1;
      continue;
    }
    if (c == '3' || c == '6') st.Family = 5;
    // Groups beyond three and characters beyond four are dropped; the key look-up judges the rest.
    if (j <= 3 && i <= 4) S(j, i) = SymbolAlphabet(c);
    ++i;
  }
}

void DecideFamily(ParserState& st) {
  auto& S = st.SymbolTokens;
  int& F = st.Family;
  if (S(1, 1) == 4 || (S(1, 1) == -1 && S(1, 2) == 4)) F = 4;
  if (S(2, 1) == 3) F = 6;
  if ((S(2, 1) == 0 && S(1, 1) == 1) || (S(1, 1) == -1 && S(1, 2) == 1)) F = 1;
  if (F != 2) return;
  if (S(2, 1) == 0) {
    // Short monoclinic symbol: the one group describes the b axis.
    for (int i = 1; i <= 4; ++i) {
      S(2, i) = S(1, i);
      S(1, i) = i == 1 ? 1 : 0;
    }
    S(3, 1) = 1;
  } else if (S(1, 1) != 1 && S(2, 1) != 1 && S(3, 1) != 1) {
    F = 3;
  }
}

void NormaliseGroups(ParserState& st) {
  auto& S = st.SymbolTokens;
  auto& O = st.AxisOrders;
  for (int j = 1; j <= 3; ++j) {
    if (S(j, 1) != 0) O(j) = S(j, 1);
    if (O(j) == -1) O(j) = -S(j, 2);
    if (S(j, 1) <= -2) {  // a lone plane reads as 1/plane
      O(j) = 7;
      S(j, 4) = S(j, 1);
      S(j, 1) = 1;
    }
    if (S(j, 2) == 7) {
      S(j, 4) = S(j, 3);
      S(j, 3) = 7;
      S(j, 2) = 0;
    }
  }
}

int FindKey(int key) {
  for (int x = 1; x <= kPointGroupKeyCount; ++x) {
    if (PointGroupKeys(x) == key) return x;
  }
  return 0;
}

// ProductTable(p, q): the operator whose rotation is R(p)·R(q), the first among 1..n.
void BuildProductTable(const SYMMETRY_DATA_TYPE& sym, ParserState& st, int n, bool centric) {
  for (int p = 1; p <= n; ++p) {
    for (int q = 1; q <= n; ++q) {
      FixedArray<int, 3, 3> product;
      for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
          for (int l = 1; l <= 3; ++l) product(i, j) += sym.Rotation(p, i, l) * sym.Rotation(q, l, j);
        }
      }
      int found = 0;
      for (int r = 1; r <= n && found == 0; ++r) {
        bool same = true;
        for (int i = 1; i <= 3; ++i) {
          for (int j = 1; j <= 3; ++j) same = same && sym.Rotation(r, i, j) == product(i, j);
        }
        if (same) found = r;
      }
      st.ProductTable(p, q) = found;
      if (centric && found != 0) {
        st.ProductTable(p + n, q) = found + n;
        st.ProductTable(p, q + n) = found + n;
        st.ProductTable(p + n, q + n) = found;
      }
    }
  }
}

void AddGeneratorCode(ParserState& st, int& g, int value) {
  ++g;
  if (g <= 3) st.GeneratorCodes(g) = value;
}

void FindGeneratorCodes(ParserState& st, int x) {
  auto& S = st.SymbolTokens;
  const int F = st.Family;
  int g = (x == 30 || x == 31) ? 1 : 0;
  const int table = F <= 3 ? 1 : 2;
  for (int j = 1; j <= 3; ++j) {
    if (S(j, 4) == 0) continue;
    // Anything but m a b c n d after "/" is not a plane; code 0 rejects the symbol.
    const bool plane = S(j, 4) >= -7 && S(j, 4) <= -2;
    AddGeneratorCode(st, g, plane ? PlaneCodes(S(j, 4) + 8, j, table) : 0);
  }
  if (x == 30 && S(3, 4) == SymbolAlphabet('d') && g >= 1 && g <= 3) st.GeneratorCodes(g) = 13;
  if (g >= 2) return;
  if (S(1, 1) == 2) AddGeneratorCode(st, g, F == 6 ? 5 * S(1, 2) + 1 : S(1, 2) + 1);
  if (S(2, 1) == 2) {
    AddGeneratorCode(st, g, F == 6 ? 5 * S(2, 2) + 1 : (F == 4 || F == 5) ? S(2, 2) + 1 : 2 * S(2, 2) + 1);
  }
  if (S(3, 1) == 2) {
    AddGeneratorCode(st, g, F == 6 ? 5 * S(3, 2) + 1 : (F == 4 || F == 5) ? S(3, 2) + 1 : 3 * S(3, 2) + 1);
  }
  if (S(1, 1) >= 3 && S(1, 1) <= 6 && S(1, 2) != 0) {
    AddGeneratorCode(st, g, (10 * S(1, 2)) / S(1, 1) - (2 * S(1, 2)) / S(1, 1) + 13);
  }
}

// (shift + R·v + extra + 48) remainder 24, componentwise, into OperatorShift24(target).
void ShiftByProduct(const SYMMETRY_DATA_TYPE& sym, ParserState& st, int target, int rotation,
                    const FixedArray<int, 3>& v, const FixedArray<int, 3>& extra) {
  for (int i = 1; i <= 3; ++i) {
    int s = st.OperatorShift24(i, target) + extra(i) + 48;
    for (int j = 1; j <= 3; ++j) s += sym.Rotation(rotation, i, j) * v(j);
    st.OperatorShift24(i, target) = s % 24;
  }
}

FixedArray<int, 3> ShiftOf(const ParserState& st, int k) {
  return {st.OperatorShift24(1, k), st.OperatorShift24(2, k), st.OperatorShift24(3, k)};
}

// Returns false when the generators do not reach every operator of the point group.
bool CloseGroup(const SYMMETRY_DATA_TYPE& sym, ParserState& st, int total) {
  FixedArray<bool, kPointOperators> inList;
  for (int p = 1; p <= st.GeneratedCount; ++p) inList(st.GeneratedList(p)) = true;
  while (st.GeneratedCount < total) {
    const int m = st.GeneratedCount;
    for (int b = 1; b <= m; ++b) {
      for (int a = 1; a <= m; ++a) {
        const int ob = st.GeneratedList(b);
        const int oa = st.GeneratedList(a);
        const int c = st.ProductTable(ob, oa);
        if (c == 0 || inList(c)) continue;
        inList(c) = true;
        st.GeneratedList(++st.GeneratedCount) = c;
        ShiftByProduct(sym, st, c, ob, ShiftOf(st, oa), ShiftOf(st, ob));
      }
    }
    if (st.GeneratedCount == m) return false;
  }
  return true;
}

int OriginCode(const ParserState& st, int x, int p) {
  const auto& S = st.SymbolTokens;
  const int F = st.Family;
  const int L = st.ParserLattice;
  int q = 0;
  if (F == 3) {
    q = 49 * S(1, 4) + 7 * S(2, 4) + S(3, 4) + 399 + 400 * L;
  } else if (F == 5) {
    q = S(1, 2) + S(2, 1) + S(3, 1) + 100 * x + 3000;
  } else if (F >= 4) {
    q = 5 * S(1, 4) + S(2, 4) + 2 * S(2, 2) + 4 * S(1, 2) + 100 * L + 1000 * p + 42 + 25 * ((S(3, 4) + 7) / 2);
  }
  if (x == 11) q = 2 * S(2, 2) + 4 * S(1, 2) + S(3, 2);
  return q;
}

void ReduceByCentring(ParserState& st, int total) {
  const int L = st.ParserLattice;
  if (L == 1 || L == 7) return;
  for (int k = 1; k <= total; ++k) {
    int best = 72;
    for (int v = 1; v <= 4; ++v) {
      FixedArray<int, 3> candidate;
      int sum = 0;
      for (int i = 1; i <= 3; ++i) {
        candidate(i) = (st.OperatorShift24(i, k) + CentringReductionVectors(i, v, L)) % 24;
        sum += candidate(i);
      }
      if (sum < best) {
        for (int i = 1; i <= 3; ++i) st.OperatorShift24(i, k) = candidate(i);
        best = sum;
      }
    }
  }
}

int SeminvariantRow(const ParserState& st, int x) {
  const int L = st.ParserLattice;
  int w = SeminvariantRowByKey(x);
  if (L == 5 && st.Family == 6) w = (x == 29 || x == 30) ? 17 : 8;
  if (L == 5 && x == 11) w = 17;
  if (L == 6 && (x == 12 || x == 16)) w = 18;
  if (L == 7 && (x == 21 || x == 37 || x == 40)) w = 14;
  return w;
}

// Lattice points of the group's lattice type, as the cell metric counts them.
int LatticePointsOfSymbol(const SYMMETRY_DATA_TYPE& sym, char letter) {
  for (int t = 1; t <= 7; ++t) {
    if (LatticeLetters[t - 1] != letter) continue;
    if (t == 7 && sym.RhombohedralAxes == 1) return 1;
    return LatticePointTable(t);
  }
  return 1;
}

// Puts one representative of each pair (operator, inverted operator) into 1..N, its partner at
// k + N, choosing among the centring copies the partner whose translation matches.
void PairCentricOperators(SYMMETRY_DATA_TYPE& sym, int n, char letter) {
  int type = 1;
  for (int t = 1; t <= 7; ++t) {
    if (LatticeLetters[t - 1] == letter) type = t;
  }
  const int points = LatticePointsOfSymbol(sym, letter);
  const int base = 2 * n;
  const int count = base * points;
  Array<int, 3> rot(count, 3, 3);
  Array<float, 2> tr(count, 3);
  for (int k = 1; k <= base; ++k) {
    for (int i = 1; i <= 3; ++i) {
      tr(k, i) = sym.Translation(k, i);
      for (int j = 1; j <= 3; ++j) rot(k, i, j) = sym.Rotation(k, i, j);
    }
  }
  for (int c = 2; c <= points; ++c) {
    for (int k = 1; k <= base; ++k) {
      const int e = (c - 1) * base + k;
      for (int i = 1; i <= 3; ++i) {
        tr(e, i) = std::fmod(tr(k, i) + sym.CentringTable(type, i, c), 1.0f);
        for (int j = 1; j <= 3; ++j) rot(e, i, j) = rot(k, i, j);
      }
    }
  }
  auto partners = [&](int k, int kp) {
    for (int i = 1; i <= 3; ++i) {
      if (std::fabs(tr(kp, i) - tr(k, i)) > 0.1f) return false;
      for (int j = 1; j <= 3; ++j) {
        if (rot(kp, i, j) != -rot(k, i, j)) return false;
      }
    }
    return true;
  };
  for (int k = 1; k <= n; ++k) {
    for (int kp = k + 1; kp <= count; ++kp) {
      if (kp == k + n || !partners(k, kp)) continue;
      for (int i = 1; i <= 3; ++i) {
        std::swap(tr(kp, i), tr(k + n, i));
        for (int j = 1; j <= 3; ++j) std::swap(rot(kp, i, j), rot(k + n, i, j));
      }
    }
  }
  for (int k = 1; k <= base; ++k) {
    for (int i = 1; i <= 3; ++i) {
      sym.Translation(k, i) = tr(k, i);
      for (int j = 1; j <= 3; ++j) sym.Rotation(k, i, j) = rot(k, i, j);
    }
  }
}

void SetSeminvariantText(SYMMETRY_DATA_TYPE& sym, std::string_view vector, std::string_view condition) {
  sym.SeminvariantText = std::string(vector) + std::string(condition);
}

void CopyOriginTranslations(SYMMETRY_DATA_TYPE& sym) {
  sym.MapOriginTranslations = sym.OriginTranslations;
  sym.OriginTranslationCount = 3;
}

}  // namespace

std::string SymbolForParsing(std::string_view symbol) {
  std::string text(symbol.substr(0, kSpaceGroupSymbolLength));
  text.resize(kSpaceGroupSymbolLength, ' ');
  ToLowerCase(text);
  if (text[4] == '-' && text[5] == '3') text = text.substr(0, 4) + "3" + text.substr(6) + " ";
  return text;
}

void ReportUnreadableSymbol(std::string_view symbol) {
  ReportSymbolProblem("Problems handling space group symbol:\n" + SymbolForMessage(symbol) + "\nPlease check it !!!");
}

void ParseHermannMauguinSymbol(SYMMETRY_DATA_TYPE& sym, int shiftGiven, const FixedArray<int, 3>& shift,
                               int& status) {
  ParserState st;
  st.SymbolWork = SymbolForParsing(sym.SpaceGroupSymbol);
  st.AxisOrders = {1, 1, 1};
  st.GeneratorCodes = {1, 1, 1};
  st.ParserLattice = LatticeFromLetter(st.SymbolWork[0]);
  if (st.ParserLattice == 0) {
    // A lattice letter outside p a b c f i r: reported, never used.
    ReportUnreadableSymbol(st.SymbolWork);
    status = -1;
    return;
  }
  auto& S = st.SymbolTokens;
  ReadTokens(st);
  DecideFamily(st);
  NormaliseGroups(st);
  st.TwoFoldPairFlag = (S(3, 1) == 2 && (S(2, 1) == 2 || S(2, 1) == 3)) ? 1 : 0;

  const auto& O = st.AxisOrders;
  const int x = FindKey(100 * O(1) + 10 * O(2) + O(3) + S(1, 3) + S(2, 3) + S(3, 3));
  if (x == 0) {
    ReportUnreadableSymbol(st.SymbolWork);
    status = -1;
    return;
  }
  const int p = PointGroupOfKey(x);
  const bool centric = x > 31;
  const int F = st.Family;

  // Rotations of the point group, the inverted ones after them for a centric key.
  const auto codes = PointGroupOperators(p);
  const int n = static_cast<int>(codes.size());
  const int h = F == 5 ? 24 : 0;
  for (int code : codes) {
    // Hexagonal matrices exist only for the trigonal and hexagonal point groups.
    if ((code < 0 ? -code : code) + h > kBasicMatrixCount) {
      ReportUnreadableSymbol(st.SymbolWork);
      status = -1;
      return;
    }
  }
  for (int k = 1; k <= n; ++k) {
    const int code = codes[k - 1];
    const int sign = code < 0 ? -1 : 1;
    const int m = (code < 0 ? -code : code) + h;
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) {
        sym.Rotation(k, i, j) = sign * BasicMatrices(i, j, m);
        if (centric) sym.Rotation(k + n, i, j) = -sign * BasicMatrices(i, j, m);
      }
    }
  }
  const int total = centric ? 2 * n : n;
  BuildProductTable(sym, st, n, centric);

  FindGeneratorCodes(st, x);
  int base = st.GeneratorCodes(3);
  if (x == 31) {
    const int s12 = S(1, 2);
    base = ((10 * s12 - 42) * s12 + 43 + (st.ParserLattice % 5)) * s12 + 7 * (s12 / 2) + (s12 / 3) + 1;
  }
  const int sign = F == 6 ? -st.TwoFoldPairFlag : st.TwoFoldPairFlag;

  auto validCode = [](int c) { return c >= 1 && c <= kTranslationVectorCount; };
  for (int u = 1; u <= 3; ++u) {
    const int c = st.GeneratorCodes(u);
    // Code 0 is a glide letter its direction does not allow; codes outside the table come from
    // letters where a screw digit belongs.
    if (!validCode(c) || !validCode(base)) {
      ReportSymbolProblem("Problematic Space Group Symbol: " + SymbolForMessage(st.SymbolWork) + " !!!");
      status = -1;
      return;
    }
    const int op = GeneratorOperators(x, u);
    if (op == 0) continue;
    for (int i = 1; i <= 3; ++i) {
      st.OperatorShift24(i, op) = TranslationVectors(i, c) - (u == 2 ? sign * TranslationVectors(i, base) : 0);
    }
    if (st.TwoFoldPairFlag == 0 && F < 4 && st.ParserLattice != 5) {
      for (int i = 1; i <= 3; ++i) st.OriginShift24(i) += TranslationVectors(i, c) / 2;
    }
  }

  sym.GeneratorCount = 0;
  for (int u = 1; u <= 3; ++u) {
    const int op = GeneratorOperators(x, u);
    if (op == 0) continue;
    st.GeneratedList(++st.GeneratedCount) = op;
    ++sym.GeneratorCount;
  }
  if (!CloseGroup(sym, st, total)) {
    ReportUnreadableSymbol(st.SymbolWork);
    status = -1;
    return;
  }

  if (shiftGiven != 0) st.OriginShift24 = shift;
  const int q = OriginCode(st, x, p);
  int selected = 0;
  for (int e = 1; e <= kOriginShiftCodeCount; ++e) {
    if (OriginShiftCodes(1, e) == q) selected = OriginShiftCodes(2, e);
  }
  if (selected != 0) {
    for (int i = 1; i <= 3; ++i) st.OriginShift24(i) += TranslationVectors(i, selected);
  }

  // Move the origin: t' = t - o + R·o.
  FixedArray<int, 3> minusOrigin;
  for (int i = 1; i <= 3; ++i) minusOrigin(i) = -st.OriginShift24(i);
  for (int k = 1; k <= total; ++k) ShiftByProduct(sym, st, k, k, st.OriginShift24, minusOrigin);

  ReduceByCentring(st, total);

  const int w = SeminvariantRow(st, x);
  const int textCode = SeminvariantTextCodes(w);
  SetSeminvariantText(sym, SeminvariantVectorText(textCode / 10), SeminvariantConditionText(textCode % 10));
  for (int j = 1; j <= 3; ++j) {
    for (int c = 1; c <= 3; ++c) sym.OriginTranslations(j, c) = SeminvariantTranslations(j, c, w);
  }
  CopyOriginTranslations(sym);
  sym.FamilyCode = F;

  for (int k = 1; k <= total; ++k) {
    for (int i = 1; i <= 3; ++i) sym.Translation(k, i) = static_cast<float>(st.OperatorShift24(i, k)) / 24.0f;
  }
  sym.Centrosymmetric = centric ? 1 : 0;
  sym.OperatorCount = centric ? total / 2 : total;
  if (centric) PairCentricOperators(sym, sym.OperatorCount, st.SymbolWork[0]);

  BuildOperatorTables(sym);
  const std::string& w3 = st.SymbolWork;
  sym.TrigonalFlag = (w3[2] == '3' || (w3[2] == '-' && w3[3] == '3')) ? 1 : 0;
}

void ParseHermannMauguinSymbol(int shiftGiven, const FixedArray<int, 3>& shift, int& status) {
  ParseHermannMauguinSymbol(SymmetryData, shiftGiven, shift, status);
}

namespace {

// Rows of an operator written as the images of x, y, z with at most one letter a row.
void SetRotationFromText(SYMMETRY_DATA_TYPE& sym, int k, std::string_view text) {
  int row = 1;
  int sign = 1;
  for (char c : text) {
    if (c == ',') {
      ++row;
      sign = 1;
    } else if (c == '-') {
      sign = -1;
    } else {
      sym.Rotation(k, row, c - 'x' + 1) = sign;
      sign = 1;
    }
  }
}

}  // namespace

void BuildRhombohedralAxesOperators(SYMMETRY_DATA_TYPE& sym) {
  std::string text = sym.SpaceGroupSymbol.substr(0, kSpaceGroupSymbolLength);
  text.resize(kSpaceGroupSymbolLength, ' ');
  ToLowerCase(text);
  UpperCaseChar(text[0]);
  sym.Rotation.fill(0);
  sym.Translation.fill(0.0f);
  sym.OriginTranslations.fill(0);

  const bool minusThree = text.starts_with("R -3");
  const bool three = text.starts_with("R 3 ");
  const int length = TextLengthTrimmed(text);
  int n = 1;
  SetRotationFromText(sym, 1, "x,y,z");
  if (minusThree || three) {
    SetRotationFromText(sym, 2, "z,x,y");
    SetRotationFromText(sym, 3, "y,z,x");
  }
  auto setHalf = [&sym](int from, int to) {
    for (int k = from; k <= to; ++k) {
      for (int i = 1; i <= 3; ++i) sym.Translation(k, i) = 0.5f;
    }
  };
  auto twoFolds = [&sym]() {
    SetRotationFromText(sym, 4, "-y,-x,-z");
    SetRotationFromText(sym, 5, "-x,-z,-y");
    SetRotationFromText(sym, 6, "-z,-y,-x");
  };
  auto centreTranslations = [&sym]() {
    for (int c = 1; c <= 3; ++c) sym.OriginTranslations(1, c) = 96;
  };
  sym.Centrosymmetric = 0;
  if (minusThree) {
    sym.Centrosymmetric = 1;
    centreTranslations();
    SetSeminvariantText(sym, " h k l", "h+k+l=2n  ");
    n = 3;
    if (length != 4) {
      n = 6;
      twoFolds();
      if (text.starts_with("R -3 c")) setHalf(4, 6);
    }
  } else if (three) {
    for (int c = 1; c <= 3; ++c) sym.OriginTranslations(1, c) = 1;
    SetSeminvariantText(sym, " h k l", "h+k+l= 0  ");
    n = 3;
    if (length != 3) {
      n = 6;
      if (text.starts_with("R 3 2")) {
        sym.OriginTranslations.fill(0);
        centreTranslations();
        SetSeminvariantText(sym, " h k l", "h+k+l=2n  ");
        twoFolds();
      } else {
        SetRotationFromText(sym, 4, "y,x,z");
        SetRotationFromText(sym, 5, "x,z,y");
        SetRotationFromText(sym, 6, "z,y,x");
        if (text.starts_with("R 3 c")) setHalf(4, 6);
      }
    }
  }
  sym.OperatorCount = n;
  sym.FamilyCode = 7;
  sym.TrigonalFlag = 1;
  if (sym.Centrosymmetric == 1) {
    for (int k = 1; k <= n; ++k) {
      for (int i = 1; i <= 3; ++i) {
        sym.Translation(k + n, i) = sym.Translation(k, i);
        for (int j = 1; j <= 3; ++j) sym.Rotation(k + n, i, j) = -sym.Rotation(k, i, j);
      }
    }
  }
  CopyOriginTranslations(sym);
  BuildOperatorTables(sym);
  sym.FullOperatorCount = (1 + sym.Centrosymmetric) * n;
  BuildOperatorTexts(sym);
}

void BuildRhombohedralAxesOperators() { BuildRhombohedralAxesOperators(SymmetryData); }

}  // namespace ket
