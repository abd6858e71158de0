#include "core/crystal/site_symmetry_symbol.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/crystal/space_group_setup.hpp"

namespace ket {

namespace {

// A triple of constraint codes as one integer.
constexpr int TripleCode(int c1, int c2, int c3) { return (c1 + 10) * 10000 + (c2 + 10) * 100 + (c3 + 10); }

// Coordinate patterns: codes of x, y, z (21 is twice x).
constexpr std::array<std::array<int, 3>, 28> kCoordinatePatterns{{
    {1, 0, 0},   {0, 2, 0},  {0, 0, 3},  {0, 2, 3},  {1, 0, 3},   {1, 2, 0},  {0, 0, 0},
    {1, 1, 0},   {1, -1, 0}, {1, 1, 3},  {1, -1, 3}, {1, 2, 3},   {1, 21, 0}, {21, 1, 0},
    {1, 21, 3},  {21, 1, 3}, {0, 2, 2},  {0, 2, -2}, {1, 0, 1},   {1, 0, -1}, {1, 2, -2},
    {1, 2, 2},   {1, 2, 1},  {1, 2, -1}, {1, 1, 1},  {1, 1, -1},  {1, -1, 1}, {1, -1, -1},
}};

// Displacement patterns: codes of U11, U22, U33, then of U23, U13, U12.
struct DisplacementPattern {
  std::array<int, 3> diagonal;
  std::array<int, 3> offDiagonal;
};
constexpr std::array<DisplacementPattern, 30> kDisplacementPatterns{{
    {{4, 5, 6}, {0, 8, 0}},   {{4, 5, 6}, {0, 0, 9}},    {{4, 5, 6}, {7, 0, 0}},    {{4, 5, 6}, {0, 0, 0}},
    {{4, 4, 6}, {0, 0, 9}},   {{4, 4, 6}, {7, 7, 9}},    {{4, 4, 6}, {7, -7, 9}},   {{4, 4, 6}, {0, 0, 0}},
    {{4, 5, 5}, {7, 0, 0}},   {{4, 5, 5}, {7, 8, 8}},    {{4, 5, 5}, {7, 8, -8}},   {{4, 5, 5}, {0, 0, 0}},
    {{4, 5, 6}, {0, 8, 15}},  {{4, 5, 6}, {0, 0, 15}},   {{4, 5, 6}, {27, 7, 15}},  {{4, 4, 6}, {0, 0, 14}},
    {{4, 4, 4}, {0, 0, 0}},   {{4, 4, 4}, {7, 7, 7}},    {{4, 5, 6}, {7, 8, 9}},    {{4, 5, 6}, {7, 27, 14}},
    {{4, 5, 6}, {7, 0, 14}},  {{4, 5, 6}, {0, 0, 14}},   {{4, 4, 4}, {7, -7, 7}},   {{4, 4, 4}, {7, -7, -7}},
    {{4, 4, 4}, {7, 7, -7}},  {{4, 5, 4}, {7, 8, -7}},   {{4, 5, 4}, {7, 8, 7}},    {{4, 5, 4}, {0, 0, 0}},
    {{4, 5, 4}, {0, 8, 0}},   {{0, 0, 0}, {0, 0, 0}},
}};

// The symbols by selector: entries "n/i1/i2[,n/i1/i2...]=symbol" separated by ";"; "list" marks
// the symbols that the operator types of the site group decide.
constexpr std::array<std::string_view, 7> kSymbolEntries{
    "1/12/19=1;2/7/19=-1",
    "2/1/3=2..;2/2/1=.2.;2/3/2=..2;2/4/3=m..;2/5/1=.m.;2/6/2=..m;2/17/11,2/18/10,2/19/26,2/20/27=..2;"
    "2/21/11=m 011;2/22/10=m 01-1;2/23/27=m -101;2/24/26=m 101;4/7/1=.2/m.;4/7/2=..2/m;4/7/3=2/m..",
    "2/1/3=2..;2/2/1=.2.;2/3/2=..2;2/4/3=m..;2/5/1=.m.;2/6/2=..m;4/1/4=2mm;4/2/4=m2m;4/3/4=mm2;4/7/1=.2/m.;"
    "4/7/2=..2/m;4/7/3=2/m..;4/7/4=222;8/7/4=mmm",
    "2/1/3=list;2/2/1=list;2/3/2=2..;2/4/3=.m.;2/5/1=.m.;2/6/2=m..;2/8/7,2/9/6=..2;2/10/6,2/11/7=..m;"
    "4/2/4=m2m.;4/3/4=2mm.;4/3/5=2.mm;4/3/8=4..;4/7/1=.2/m.;4/7/2=2/m..;4/7/3=.2/m.;4/7/4=222.;4/7/5=2.22;"
    "4/7/6,4/7/7=..2/m;4/7/8=-4..;4/8/5,4/9/5=m.2m;8/3/8=4mm;8/7/4=mmm.;8/7/5=m.mm;8/7/8=list;8/7/9=m.mm;"
    "16/7/8=4/mmm",
    "2/1/15,2/2/20=.2.;2/3/2=2..;2/4/21,2/5/13=..m;2/6/2=m..;2/8/7=.2.;2/9/6=..2;2/10/6=..m;2/11/7=.m.;"
    "2/13/13,2/14/21=..2;2/15/15,2/16/20=.m.;3/3/16=3..;4/1/14,4/2/22=m2m;4/3/5,4/3/14,4/3/22=2mm;"
    "4/7/2=2/m..;4/7/5=222;4/7/6=..2/m;4/7/7=.2/m.;4/7/13=..2/m;4/7/14=222;4/7/15,4/7/20=.2/m.;"
    "4/7/21=..2/m;4/7/22=222;4/8/5=m2m;4/9/5,4/13/14,4/14/22=mm2;6/3/16=list;6/7/16=list;"
    "8/7/5,8/7/14,8/7/22=mmm;12/3/16=6mm;12/7/16=list;24/7/16=6/mmm",
    "2/1/3,2/2/1,2/3/2=2..;2/4/3,2/5/1,2/6/2=m..;2/8/7,2/9/6=..2;2/10/6,2/11/7=..m;"
    "2/17/11,2/18/10,2/19/26,2/20/27=..2;2/21/11,2/22/10,2/23/27,2/24/26=..m;"
    "3/25/18,3/26/25,3/27/23,3/28/24=.3.;4/1/4,4/2/4,4/3/4=mm2..;4/1/9,4/2/29,4/3/5=2.mm;"
    "4/1/12,4/2/28,4/3/8=4..;4/7/1,4/7/2,4/7/3=2/m..;4/7/4=222..;4/7/5,4/7/9=2.22;4/7/8,4/7/12,4/7/28=-4..;"
    "4/7/29=list;4/8/5,4/9/5,4/17/9,4/18/9,4/19/29,4/20/29=m.m2;6/7/18,6/7/23,6/7/24,6/7/25=list;"
    "6/25/18,6/26/25,6/27/23,6/28/24=.3m;8/1/12,8/2/28,8/3/8=4m.m;8/7/4=mmm..;8/7/5,8/7/9,8/7/29=m.mm;"
    "8/7/8,8/7/12,8/7/28=list;12/7/17=list;12/7/18,12/7/23,12/7/24,12/7/25=.-3m;"
    "16/7/8,16/7/12,16/7/28=4/mm.m;24/7/17=list;48/7/17=m-3m",
    "2/1/15,2/2/20,2/8/7=.2;2/11/7,2/15/15,2/16/20=.m;3/3/16=3.;4/7/7,4/7/15,4/7/20=.2/m;6/3/16=3m;"
    "6/7/16=list;12/7/16=-3m",
};
constexpr std::string_view kListMarker = "list";

// Symbols of the site groups that the patterns leave open, by the signed key
// s*10000 + m*1000 + q*100 + n (m the largest operator order, q the mirrors, n the order; negative
// with the inversion).
struct OperatorListSymbol {
  int key;
  std::string_view symbol;
};
constexpr std::array<OperatorListSymbol, 25> kOperatorListSymbols{{
    {64208, "-4m.2"}, {44008, "422"},   {63006, ".32"},   {56006, "6.."},    {42002, ".2."},
    {64008, "42.2"},  {56106, "-6.."},  {62004, "2.22"},  {56412, "-6m2"},   {44208, "-4m2"},
    {-63324, "m-3."}, {56012, "622"},   {-53312, "-3m"},  {-44108, "4/m.."}, {-56112, "6/m.."},
    {53306, "3m"},    {64024, "432"},   {64624, "-43m"},  {53006, "32"},     {-63006, ".-3."},
    {-73006, "-3."},  {63012, "23."},   {-64108, "4/m.."}, {73006, "32"},    {-53006, "-3.."},
}};

struct SymbolEntry {
  int key;
  std::string_view symbol;
};

int EntryKey(int n, int i1, int i2, int s) { return n * 8192 + i1 * 256 + i2 * 8 + s; }

std::vector<SymbolEntry> BuildSymbolTable() {
  std::vector<SymbolEntry> table;
  for (std::size_t sel = 0; sel < kSymbolEntries.size(); ++sel) {
    std::string_view rest = kSymbolEntries[sel];
    while (!rest.empty()) {
      const std::size_t end = std::min(rest.find(';'), rest.size());
      const std::string_view entry = rest.substr(0, end);
      rest.remove_prefix(std::min(end + 1, rest.size()));
      const std::size_t eq = entry.find('=');
      const std::string_view symbol = entry.substr(eq + 1);
      std::string_view keys = entry.substr(0, eq);
      while (!keys.empty()) {
        const std::size_t comma = std::min(keys.find(','), keys.size());
        const std::string_view triple = keys.substr(0, comma);
        keys.remove_prefix(std::min(comma + 1, keys.size()));
        std::array<int, 3> v{};
        std::size_t pos = 0;
        for (int& x : v) {
          const std::size_t slash = std::min(triple.find('/', pos), triple.size());
          x = 0;
          for (std::size_t p = pos; p < slash; ++p) x = 10 * x + (triple[p] - '0');
          pos = slash + 1;
        }
        table.push_back({EntryKey(v[0], v[1], v[2], static_cast<int>(sel) + 1), symbol});
      }
    }
  }
  return table;
}

const std::vector<SymbolEntry>& SymbolTable() {
  static const std::vector<SymbolEntry> table = BuildSymbolTable();
  return table;
}

std::string_view OperatorListLookup(int key) {
  for (const auto& e : kOperatorListSymbols)
    if (e.key == key) return e.symbol;
  return kUnknownSiteSymbol;
}

// The symbol that the operator types of SiteOperatorList give for selector s of order n.
std::string_view SymbolFromOperatorTypes(int s, int n) {
  int largest = 0;
  int mirrors = 0;
  int sign = 1;
  const int listed = std::min(n - 1, kSiteOperatorCapacity);
  for (int j = 1; j <= listed; ++j) {
    const int t = SiteOperatorList.SiteOperatorTypes(j);
    largest = std::max(largest, std::abs(t));
    if (t == -2) ++mirrors;
    if (t == -1) sign = -1;
  }
  return OperatorListLookup(sign * (s * 10000 + largest * 1000 + mirrors * 100 + n));
}

}  // namespace

std::string SiteSymmetrySymbol(const SiteConstraintRecord& record, int print, int& code) {
  const SYMMETRY_DATA_TYPE& sym = SymmetryData;
  const int coords = TripleCode(record(1), record(2), record(3));
  const int diagonal = TripleCode(record(4), record(5), record(6));
  const int offDiagonal = TripleCode(record(7), record(8), record(9));
  const int n = record(10);
  int i1 = 0;
  for (std::size_t i = 0; i < kCoordinatePatterns.size() && i1 == 0; ++i) {
    const auto& p = kCoordinatePatterns[i];
    if (TripleCode(p[0], p[1], p[2]) == coords) i1 = static_cast<int>(i) + 1;
  }
  int i2 = 0;
  for (std::size_t i = 0; i < kDisplacementPatterns.size() && i2 == 0; ++i) {
    const auto& p = kDisplacementPatterns[i];
    if (TripleCode(p.diagonal[0], p.diagonal[1], p.diagonal[2]) == diagonal &&
        TripleCode(p.offDiagonal[0], p.offDiagonal[1], p.offDiagonal[2]) == offDiagonal)
      i2 = static_cast<int>(i) + 1;
  }
  std::string diagnostic;
  if (i1 == 0 || i2 == 0) {
    std::vector<FormatValue> values{" errore "};
    for (int k = 1; k <= 10; ++k) values.emplace_back(record(k));
    for (int v : {coords, diagonal, offDiagonal, i1, i2}) values.emplace_back(v);
    diagnostic = FormatText("(a,10i3,3i8,5x,2i4)", values);
    diagnostic.resize(80, ' ');
  }
  code = n * 10000 + i1 * 100 + i2;
  const int unforced = sym.LatticeType == 7 ? 7 : sym.FamilyCode;
  const int s = (code == 11219 || code == 20719) ? 1 : unforced;

  std::string_view symbol = kUnknownSiteSymbol;
  const int key = EntryKey(n, i1, i2, s);
  for (const SymbolEntry& e : SymbolTable()) {
    if (e.key != key) continue;
    symbol = e.symbol == kListMarker ? SymbolFromOperatorTypes(unforced, n) : e.symbol;
    break;
  }
  std::string text(symbol);
  text.resize(kSiteSymbolLength, ' ');
  if (print != 0) {
    SiteSymmetryLine.resize(kSiteSymmetryLineLength, ' ');
    SiteSymmetryLine.replace(64, kSiteSymbolLength, text);
    if (!diagnostic.empty()) {
      UnitWriteLine(OutputUnit, diagnostic);
      UnitWriteLine(OutputUnit, "");
    }
  }
  if (i1 == 0 || i2 == 0) code = i1;
  if (symbol == kUnknownSiteSymbol) code = -1;
  return text;
}

}  // namespace ket
