#include "core/data/space_group_search/space_group_search_tables.hpp"
#include "core/base/text/text.hpp"

#include <array>
#include <string_view>

#include "core/base/run_state_reset.hpp"

namespace ket {

FixedArray<std::string, kExtinctionSymbolCount> ExtinctionSymbols;
FixedArray<std::string, kReflectionClassCount> ReflectionClassNames;
FixedArray<std::string, kReflectionClassCount, kReflectionConditionCount> ReflectionConditions;
namespace sg_tables {
FixedArray<std::string, kLatticeLetterCount> LatticeLetters;
}
FixedArray<std::string, kLaueClassNameCount> LaueClassNames;
FixedArray<std::string, kSymmetryElementCount> SymmetryElementNames;
FixedArray<float, kClassTableColumns, kClassTableRows, kIndexClassCount> ReflectionClassTable;

namespace {

constexpr std::array<std::string_view, kExtinctionSymbolCount> kExtinctionSymbolTexts = {
    "_ 1 1", "1 _ 1", "1 1 _", "1 a 1", "1 1 a", "b 1 1", "1 1 b", "c 1 1", "1 c 1", "n 1 1",
    "1 n 1", "1 1 n", "_ d d", "d _ d", "d d _", "d d d", "21 1 1", "1 21 1", "1 1 21", "21/b 1 1",
    "21/c 1 1", "21/n 1 1", "1 21/a 1", "1 21/c 1", "1 21/n 1", "1 1 21/a", "1 1 21/b", "1 1 21/n",
    "_ _ _", "21 _ _", "_ 21 _", "_ _ 21", "21 21 _", "21 _ 21", "_ 21 21", "21 21 21", "_ a _",
    "_ _ a", "b _ _", "_ _ b", "c _ _", "_ c _", "n _ _", "_ n _", "_ _ n", "b a _", "b c _",
    "b n _", "c a _", "c c _", "c n _", "n a _", "n c _", "n n _", "b _ a", "b _ b", "b _ n",
    "c _ a", "c _ b", "c _ n", "n _ a", "n _ b", "n _ n", "_ a a", "_ a b", "_ a n", "_ c a",
    "_ c b", "_ c n", "_ n a", "_ n b", "_ n n", "b a a", "b a b", "b a n", "b c a", "b c b",
    "b c n", "b n a", "b n b", "b n n", "c a a", "c a b", "c a n", "c c a", "c c b", "c c n",
    "c n a", "c n b", "c n n", "n a a", "n a b", "n a n", "n c a", "n c b", "n c n", "n n a",
    "n n b", "n n n", "(bc) _ _", "_ (ac) _", "_ _ (ab)", "(bc) a _", "(bc) _ a", "(bc) a a",
    "b (ac) _", "_ (ac) b", "b (ac) b", "c _ (ab)", "_ c (ab)", "c c (ab)", "_ 21 _", "41 _ _",
    "42 _ _", "41 21 c", "42 21 c", "42/n _ _", "41/a _ _", "_ _ d", "_ d d", "d _ d", "d d _",
    "d d d", "a _ d", "_ c d", "a c d", "31 _ _", "61 _ _", "62 _ _", "63 _ _", "(obv) _ _",
    "(rev) _ _", "(obv) _ c", "(rev) _ c", "n n c", "n c c", "n b c", "n b _", "n _ c", "_ n c",
    "_ c c", "_ b c", "_ b _", "_ 21 c", "_ _ c", "41 21 _", "42 21 _", "_  _", "_  c", "d  _ _",
    "d  _ c", "_  _ c", "a  _ d", "a  _ _", "1"};

constexpr std::array<std::string_view, kReflectionClassCount> kClassNameTexts = {
    " 0  0  l", " 0  k  0", " h  0  0", " 0  k  l", " h  0  l", " h  k  0", " h  k  l",
    " h  h  0", " h -h  l", " h  h  l", " h  h  h", " h  k  h", " h  k  k"};

using ConditionRow = std::array<std::string_view, kReflectionConditionCount>;
constexpr std::array<ConditionRow, kReflectionClassCount> kConditionTexts = {{
    {"l=2n", "l=4n", "l=3n", "l=6n", "", "", "", ""},
    {"k=2n", "k=4n", "", "", "", "", "", ""},
    {"h=2n", "h=4n", "", "", "", "", "", ""},
    {"k=2n", "l=2n", "k=2n,l=2n", "k+l=2n", "k=2n,l=2n,k+l=4n", "", "", ""},
    {"h=2n", "l=2n", "h=2n,l=2n", "h+l=2n", "h=2n,l=2n,h+l=4n", "", "", ""},
    {"h=2n", "k=2n", "h=2n,k=2n", "h+k=2n", "h=2n,k=2n,h+k=4n", "", "", ""},
    {"h+k=2n", "k+l=2n", "h+l=2n", "h+k+l=2n", "(h+k,k+l,h+l)=2n", "-h+k+l=3n", "h-k+l=3n", "h-k=3n"},
    {"h=2n", "", "", "", "", "", "", ""},
    {"l=2n", "h+l=3n", "l=2n,h+l=3n", "-h+l=3n", "l=2n,-h+l=3n", "", "", ""},
    {"l=2n", "l=2n,2h+l=4n", "l=3n", "h+l=2n", "h=2n,l=2n", "", "", ""},
    {"h=2n", "", "", "", "", "", "", ""},
    {"k=2n", "k=2n,2h+k=4n", "k=3n", "h+k=2n", "h=2n,k=2n", "", "", ""},
    {"h=2n", "h=2n,2k+h=4n", "h=3n", "h+k=2n", "h=2n,k=2n", "", "", ""},
}};

constexpr std::array<std::string_view, kLatticeLetterCount> kLatticeTexts = {" P ", " A ", " B ", " C ",
                                                                              " I ", " F ", " R ", " H "};

constexpr std::array<std::string_view, kLaueClassNameCount> kLaueNameTexts = {
    " 4/m", " 4/m m m", " -3", " -3 m 1", " -3 1 m", " 6/m", " 6/m m m",
    " m -3", " m -3 m", " 1 2/m 1", " m m m", " -1", " 2/m 1 1", " 1 1 2/m"};

constexpr std::array<std::string_view, kSymmetryElementCount> kElementTexts = {
    "  21 _ _", "  42 _ _", "  41,43 - -", "  _ 21 _", "  _ 42 _", "  _ 41,43 _", "  _ _ 21",
    "  _ _ 42", "  _ _ 41,43", "  _ _ 63", "  _ _ 61,65", "  _ _ 31,32,62,64", "  a _ _",
    "  b _ _", "  c _ _", "  n _ _", "  d _ _", "  _ a _", "  _ b _", "  _ c _", "  _ n _",
    "  _ d _", "  _ _ a", "  _ _ b", "  _ _ c", "  _ _ n", "  _ _ d", "   c", "   d", "   a,n",
    "   b,n", "   c,n", "  Primitive", "  A lattice", "  B lattice", "  C lattice", "  I lattice",
    "  F lattice", "  R (obv.) lattice", "  R (rev.) lattice", "  H lattice", "  ______",
    "  _ _ a,b", "", "", "  P _ c", "  R (obv.) _ c", "  R (rev.) _ c"};

// The values of the class table other than 1.0: classes first..last, column, row, value. The
// four-decimal literals are the table's own values, not fractions.
struct ClassValue {
  int first, last, col, row;
  float value;
};
constexpr ClassValue kClassValues[] = {
    {1, 1, 1, 1, 1.6667f}, {1, 1, 2, 1, 1.6667f}, {1, 1, 3, 1, 1.6667f}, {1, 1, 4, 1, 2.8f},
    {1, 1, 5, 1, 3.3333f}, {1, 1, 6, 1, 3.0f}, {1, 1, 7, 1, 3.0f}, {1, 1, 5, 2, 5.6f},
    {1, 1, 6, 2, 5.0f}, {1, 1, 7, 2, 5.3333f}, {1, 1, 8, 2, 1.6667f}, {1, 1, 6, 3, 5.0f},
    {1, 1, 6, 4, 5.0f}, {1, 1, 6, 5, 8.4f},
    {2, 3, 1, 1, 1.6667f}, {2, 3, 2, 1, 1.6667f}, {2, 3, 3, 1, 1.6667f}, {2, 3, 4, 1, 2.8f},
    {2, 3, 5, 1, 1.3333f}, {2, 3, 7, 1, 3.0f}, {2, 3, 5, 2, 2.4f}, {2, 3, 6, 2, 1.6667f},
    {2, 3, 7, 2, 5.3333f}, {2, 3, 8, 2, 1.6667f}, {2, 3, 6, 3, 1.6667f}, {2, 3, 6, 4, 1.6667f},
    {2, 3, 6, 5, 2.8f},
    {4, 4, 3, 1, 1.6667f}, {4, 4, 4, 1, 2.6667f}, {4, 4, 5, 1, 1.3333f}, {4, 4, 7, 1, 1.5f},
    {4, 4, 5, 2, 1.2f}, {4, 4, 7, 2, 1.3333f}, {4, 4, 6, 4, 1.6667f}, {4, 4, 6, 5, 1.6f},
    {5, 5, 2, 1, 1.6667f}, {5, 5, 4, 1, 2.6667f}, {5, 5, 7, 1, 1.5f}, {5, 5, 5, 2, 1.6f},
    {5, 5, 7, 2, 1.3333f}, {5, 5, 6, 3, 1.6667f}, {5, 5, 6, 5, 1.6f},
    {6, 6, 1, 1, 1.6667f}, {6, 6, 4, 1, 2.6667f}, {6, 6, 7, 1, 1.5f}, {6, 6, 5, 2, 1.6f},
    {6, 6, 7, 2, 1.3333f}, {6, 6, 6, 3, 1.6667f}, {6, 6, 6, 5, 1.6f},
    {7, 8, 5, 1, 1.3333f}, {7, 8, 7, 1, 1.5f}, {7, 8, 5, 2, 2.4f}, {7, 8, 6, 2, 1.6667f},
    {7, 8, 7, 2, 2.6667f}, {7, 8, 8, 2, 1.6667f}, {7, 8, 6, 3, 1.6667f}, {7, 8, 6, 4, 1.6667f},
    {7, 8, 6, 5, 2.8f},
    {9, 12, 7, 1, 1.5f}, {9, 12, 7, 2, 2.6667f}, {9, 12, 8, 2, 1.6667f},
    {13, 14, 6, 2, 1.6667f}, {13, 14, 6, 3, 1.6667f}, {13, 14, 6, 4, 1.6667f}, {13, 14, 6, 5, 2.8f},
    {15, 15, 7, 1, 3.0f}, {15, 15, 8, 1, 3.0f}, {15, 15, 7, 2, 5.0f}, {15, 15, 8, 2, 5.0f},
    {16, 18, 7, 1, 3.0f}, {16, 18, 7, 2, 5.0f}, {16, 18, 8, 2, 1.6667f},
    {19, 19, 7, 2, 1.6667f}, {19, 19, 8, 2, 1.6667f}, {21, 21, 7, 2, 1.6667f}, {21, 21, 8, 2, 1.6667f},
    {20, 20, 7, 2, 1.6667f}, {22, 22, 7, 2, 1.6667f},
    {23, 23, 5, 2, 1.6f}, {23, 23, 6, 2, 1.6667f}, {23, 23, 7, 2, 1.6667f}, {23, 23, 8, 2, 1.6667f},
    {23, 23, 6, 5, 1.6f},
    {24, 24, 5, 2, 1.6f}, {24, 24, 7, 2, 1.6667f}, {24, 24, 6, 3, 1.6667f}, {24, 24, 6, 5, 1.6f},
    {25, 26, 6, 2, 1.6667f}, {25, 26, 6, 5, 1.6f},
};

}  // namespace

void InitSpaceGroupTables() {
  for (int n = 1; n <= kExtinctionSymbolCount; ++n) {
    ExtinctionSymbols(n) = FitText(kExtinctionSymbolTexts[n - 1], kExtinctionSymbolWidth);
  }
  for (int c = 1; c <= kReflectionClassCount; ++c) {
    ReflectionClassNames(c) = FitText(kClassNameTexts[c - 1], kReflectionClassNameWidth);
    for (int j = 1; j <= kReflectionConditionCount; ++j) {
      ReflectionConditions(c, j) = FitText(kConditionTexts[c - 1][j - 1], kReflectionConditionWidth);
    }
  }
  for (int n = 1; n <= kLatticeLetterCount; ++n) {
    sg_tables::LatticeLetters(n) = FitText(kLatticeTexts[n - 1], kLatticeLetterWidth);
  }
  for (int n = 1; n <= kLaueClassNameCount; ++n) {
    LaueClassNames(n) = FitText(kLaueNameTexts[n - 1], kLaueClassNameWidth);
  }
  for (int n = 1; n <= kSymmetryElementCount; ++n) {
    SymmetryElementNames(n) = FitText(kElementTexts[n - 1], kSymmetryElementWidth);
  }
  for (int d = 1; d <= kIndexClassCount; ++d) {
    for (int r = 1; r <= kClassTableRows; ++r) {
      for (int c = 1; c <= kClassTableColumns; ++c) ReflectionClassTable(c, r, d) = 1.0f;
    }
  }
  for (const ClassValue& v : kClassValues) {
    for (int d = v.first; d <= v.last; ++d) ReflectionClassTable(v.col, v.row, d) = v.value;
  }
}

namespace {
const StartValue kStartValues[] = {ExtinctionSymbols,         ReflectionClassNames, ReflectionConditions,
                                   sg_tables::LatticeLetters, LaueClassNames,       SymmetryElementNames,
                                   ReflectionClassTable};
}  // namespace

void ResetSpaceGroupSearchTables() { RestoreStartValues(kStartValues); }

}  // namespace ket
