#include "core/crystal/space_group_tables.hpp"

#include <array>
#include <string_view>

namespace ket {

int SymbolAlphabet(char c) {
  switch (c) {
    case 'm': return -7;
    case 'a': return -6;
    case 'b': return -5;
    case 'c': return -4;
    case 'n': return -3;
    case 'd': return -2;
    case '-': return -1;
    case '/': return 7;
    default: break;
  }
  if (c >= '0' && c <= '6') return c - '0';
  return 0;
}

namespace {

// Columns of the key table: key K, point group P, generators u = 1..3, seminvariant row.
struct KeyRow {
  int key, pointGroup, g1, g2, g3, row;
};

constexpr std::array<KeyRow, kPointGroupKeyCount> kKeyRows{{
    {111, 1, 1, 0, 0, 1},     {711, 2, 2, 0, 0, 2},     {171, 3, 2, 0, 0, 3},
    {117, 4, 2, 0, 0, 4},     {211, 5, 2, 0, 0, 5},     {121, 6, 2, 0, 0, 6},
    {112, 7, 2, 0, 0, 7},     {277, 8, 3, 4, 0, 5},     {727, 9, 3, 4, 0, 6},
    {772, 10, 3, 4, 0, 7},    {222, 11, 3, 4, 0, 8},    {-389, 12, 3, 0, 0, 10},
    {411, 13, 3, 0, 0, 9},    {477, 14, 5, 7, 0, 9},    {-373, 15, 5, 3, 0, 10},
    {-328, 16, 5, 3, 0, 10},  {422, 17, 3, 5, 0, 10},   {311, 18, 2, 0, 0, 15},
    {371, 19, 4, 2, 0, 15},   {317, 20, 4, 2, 0, 13},   {321, 21, 4, 2, 0, 11},
    {312, 22, 4, 2, 0, 16},   {-589, 23, 5, 0, 0, 16},  {611, 24, 5, 0, 0, 13},
    {677, 25, 7, 10, 0, 13},  {-528, 26, 7, 4, 0, 16},  {-573, 27, 7, 4, 0, 11},
    {622, 28, 7, 10, 0, 11},  {231, 29, 2, 5, 0, 12},   {-363, 30, 5, 14, 0, 12},
    {432, 31, 5, 14, 0, 12},  {-89, 1, 2, 0, 0, 8},     {218, 5, 4, 2, 0, 8},
    {128, 6, 4, 2, 0, 8},     {119, 7, 4, 2, 0, 8},     {777, 11, 7, 8, 6, 8},
    {-289, 18, 5, 0, 0, 11},  {418, 13, 6, 3, 0, 10},   {484, 17, 10, 11, 13, 10},
    {-229, 21, 10, 8, 0, 11}, {-283, 22, 10, 8, 0, 11}, {684, 28, 14, 19, 22, 11},
    {618, 24, 8, 5, 0, 11},   {737, 31, 26, 37, 5, 12}, {731, 29, 14, 5, 0, 12},
}};

template <int Column>
FixedArray<int, kPointGroupKeyCount> KeyColumn() {
  FixedArray<int, kPointGroupKeyCount> a;
  for (int x = 1; x <= kPointGroupKeyCount; ++x) {
    const KeyRow& r = kKeyRows[x - 1];
    a(x) = Column == 0 ? r.key : Column == 1 ? r.pointGroup : r.row;
  }
  return a;
}

FixedArray<int, kPointGroupKeyCount, 3> GeneratorColumns() {
  FixedArray<int, kPointGroupKeyCount, 3> a;
  for (int x = 1; x <= kPointGroupKeyCount; ++x) {
    a(x, 1) = kKeyRows[x - 1].g1;
    a(x, 2) = kKeyRows[x - 1].g2;
    a(x, 3) = kKeyRows[x - 1].g3;
  }
  return a;
}

constexpr int kPg1[] = {1};
constexpr int kPg2[] = {1, -2};
constexpr int kPg3[] = {1, -3};
constexpr int kPg4[] = {1, -4};
constexpr int kPg5[] = {1, 2};
constexpr int kPg6[] = {1, 3};
constexpr int kPg7[] = {1, 4};
constexpr int kPg8[] = {1, 2, -3, -4};
constexpr int kPg9[] = {1, 3, -2, -4};
constexpr int kPg10[] = {1, 4, -2, -3};
constexpr int kPg11[] = {1, 4, 2, 3};
constexpr int kPg12[] = {1, 4, -15, -14};
constexpr int kPg13[] = {1, 4, 15, 14};
constexpr int kPg14[] = {1, 4, 15, 14, -2, -3, -13, -16};
constexpr int kPg15[] = {1, 4, 2, 3, -13, -16, -14, -15};
constexpr int kPg16[] = {1, 4, 13, 16, -2, -3, -14, -15};
constexpr int kPg17[] = {1, 4, 2, 3, 13, 16, 14, 15};
constexpr int kPg18[] = {1, 3, 5};
constexpr int kPg19[] = {1, 3, 5, -9, -11, -7};
constexpr int kPg20[] = {1, 3, 5, -10, -8, -12};
constexpr int kPg21[] = {1, 3, 5, 9, 11, 7};
constexpr int kPg22[] = {1, 3, 5, 10, 8, 12};
constexpr int kPg23[] = {1, 3, 5, -4, -2, -6};
constexpr int kPg24[] = {1, 4, 3, 5, 2, 6};
constexpr int kPg25[] = {1, 4, 3, 5, 2, 6, -9, -11, -7, -10, -8, -12};
constexpr int kPg26[] = {1, 3, 5, 10, 8, 12, -9, -11, -7, -4, -2, -6};
constexpr int kPg27[] = {1, 3, 5, 9, 11, 7, -10, -8, -12, -4, -2, -6};
constexpr int kPg28[] = {1, 4, 3, 5, 2, 6, 9, 11, 7, 10, 8, 12};
constexpr int kPg29[] = {1, 4, 2, 3, 5, 9, 7, 12, 8, 10, 6, 11};
constexpr int kPg30[] = {1,   4,   2,   3,   5,   9,   7,   12,  8,   10,  6,   11,
                         -13, -16, -14, -15, -17, -21, -19, -24, -20, -22, -18, -23};
constexpr int kPg31[] = {1,  4,  2,  3,  5,  9,  7,  12, 8,  10, 6,  11,
                         13, 16, 14, 15, 17, 21, 19, 24, 20, 22, 18, 23};

constexpr std::array<std::span<const int>, 31> kPointGroups{
    kPg1,  kPg2,  kPg3,  kPg4,  kPg5,  kPg6,  kPg7,  kPg8,  kPg9,  kPg10, kPg11,
    kPg12, kPg13, kPg14, kPg15, kPg16, kPg17, kPg18, kPg19, kPg20, kPg21, kPg22,
    kPg23, kPg24, kPg25, kPg26, kPg27, kPg28, kPg29, kPg30, kPg31};

// The matrices as the images of x, y, z.
constexpr std::array<std::string_view, kBasicMatrixCount> kMatrixTexts{
    "x,y,z",    "x,-y,-z",  "-x,y,-z",  "-x,-y,z",   "z,x,y",    "-z,x,-y",
    "-z,-x,y",  "z,-x,-y",  "y,z,x",    "-y,-z,x",   "y,-z,-x",  "-y,z,-x",
    "-y,-x,-z", "y,-x,z",   "-y,x,z",   "y,x,-z",    "-x,-z,-y", "-x,z,y",
    "x,z,-y",   "x,-z,y",   "-z,-y,-x", "z,y,-x",    "z,-y,x",   "-z,y,x",
    "x,y,z",    "x-y,x,z",  "-y,x-y,z", "-x,-y,z",   "-x+y,-x,z", "y,-x+y,z",
    "y,x,-z",   "x,x-y,-z", "x-y,-y,-z", "-y,-x,-z", "-x,-x+y,-z", "-x+y,y,-z"};

FixedArray<int, 3, 3, kBasicMatrixCount> MatricesFromTexts() {
  FixedArray<int, 3, 3, kBasicMatrixCount> a;
  for (int m = 1; m <= kBasicMatrixCount; ++m) {
    int row = 1;
    int sign = 1;
    for (char c : kMatrixTexts[m - 1]) {
      if (c == ',') {
        ++row;
        sign = 1;
      } else if (c == '-') {
        sign = -1;
      } else if (c == '+') {
        sign = 1;
      } else {
        a(row, c - 'x' + 1, m) = sign;
        sign = 1;
      }
    }
  }
  return a;
}

constexpr int kPlaneRows[6][6] = {
    {1, 1, 1, 1, 1, 1},   // m
    {0, 2, 2, 2, 0, 0},   // a
    {3, 0, 3, 3, 3, 0},   // b
    {4, 4, 0, 0, 4, 4},   // c
    {5, 6, 7, 7, 5, 8},   // n
    {9, 10, 11, 11, 0, 12},  // d
};

FixedArray<int, 6, 3, 2> PlaneCodeTable() {
  FixedArray<int, 6, 3, 2> a;
  for (int letter = 1; letter <= 6; ++letter) {
    for (int table = 1; table <= 2; ++table) {
      for (int j = 1; j <= 3; ++j) a(letter, j, table) = kPlaneRows[letter - 1][3 * (table - 1) + j - 1];
    }
  }
  return a;
}

constexpr int kTranslationRows[kTranslationVectorCount][3] = {
    {0, 0, 0},   {12, 0, 0},  {0, 12, 0},  {0, 0, 12}, {0, 12, 12}, {12, 0, 12}, {12, 12, 0},
    {12, 12, 12}, {0, 6, 6},  {6, 0, 6},   {6, 6, 0},  {6, 6, 6},   {18, 6, 6},  {0, 0, 4},
    {0, 0, 6},   {0, 0, 8},   {0, 0, 12},  {0, 0, 16}, {0, 0, 18},  {0, 0, 20},  {18, 6, 0},
    {18, 12, 6}, {18, 6, 3},  {18, 6, 9},  {0, 18, 0}, {0, 6, 0},   {0, 6, 3},   {6, 0, 0},
    {0, 12, 6},  {9, 9, 0},   {9, 0, 9},   {0, 9, 9},  {6, 18, 18}, {0, 18, 9},  {0, 0, 2}};

constexpr int kOriginShiftRows[kOriginShiftCodeCount][2] = {
    {2, 26},     {6, 11},     {5, 15},     {7, 26},     {435, 28},   {603, 1},    {453, 28},
    {645, 15},   {747, 26},   {771, 15},   {2287, 30},  {2383, 32},  {2299, 31},  {1622, 11},
    {899, 9},    {1319, 10},  {1209, 10},  {1749, 11},  {954, 9},    {1601, 11},  {898, 9},
    {1221, 10},  {1770, 11},  {955, 9},    {1307, 10},  {2401, 13},  {2547, 13},  {2421, 13},
    {5105, 16},  {7303, 15},  {7205, 15},  {29187, 12}, {29687, 12}, {31662, 12}, {13721, 21},
    {13202, 11}, {13210, 21}, {13691, 22}, {17219, 21}, {17221, 15}, {17223, 23}, {17227, 13},
    {17229, 15}, {17231, 24}, {17721, 24}, {14137, 21}, {14147, 11}, {14164, 21}, {14170, 21},
    {14638, 3},  {14689, 25}, {14692, 26}, {15183, 15}, {15160, 21}, {15185, 13}, {16229, 15},
    {16228, 11}, {16230, 12}, {16729, 15}, {15708, 34}, {17122, 3},  {17149, 3},  {17102, 21},
    {17129, 21}, {17120, 11}, {17148, 11}, {17155, 3},  {17132, 3},  {17135, 21}, {17112, 11},
    {17153, 11}, {17131, 11}, {17603, 3},  {17659, 29}, {17662, 15}, {5204, 14},  {5104, 14},
    {5205, 16}};

// Code and three translations (each three components) of the 18 seminvariant rows.
constexpr int kSeminvariantRows[kSeminvariantRowCount][10] = {
    {11, 1, 0, 0, 0, 1, 0, 0, 0, 1},       {21, 96, 0, 0, 0, 1, 0, 0, 0, 1},
    {31, 1, 0, 0, 0, 96, 0, 0, 0, 1},      {41, 1, 0, 0, 0, 1, 0, 0, 0, 96},
    {51, 1, 0, 0, 0, 96, 0, 0, 0, 96},     {61, 96, 0, 0, 0, 1, 0, 0, 0, 96},
    {71, 96, 0, 0, 0, 96, 0, 0, 0, 1},     {81, 96, 0, 0, 0, 96, 0, 0, 0, 96},
    {92, 96, 96, 0, 0, 0, 1, 0, 0, 0},     {102, 96, 96, 0, 0, 0, 96, 0, 0, 0},
    {101, 0, 0, 96, 0, 0, 0, 0, 0, 0},     {113, 96, 96, 96, 0, 0, 0, 0, 0, 0},
    {91, 0, 0, 1, 0, 0, 0, 0, 0, 0},       {104, 64, 128, 32, 0, 0, 0, 0, 0, 0},
    {95, 128, 64, 0, 0, 0, 1, 0, 0, 0},    {105, 128, 64, 0, 0, 0, 96, 0, 0, 0},
    {86, 48, 48, 48, 96, 0, 0, 0, 96, 0},  {107, 96, 96, 0, 0, 96, 48, 0, 0, 96}};

constexpr std::array<std::string_view, 11> kVectorTexts{
    " 0 0 0", " g 0 0", " 0 g 0", " 0 0 g", " 0 g g", " g 0 g",
    " g g 0", " g g g", " h k 0", " h k g", " h k l"};
constexpr std::array<std::string_view, 7> kConditionTexts{
    "          ", "h+k=2n    ", "h+k+l=2n  ", "2h+4k+g=6n", "2h+k=3n   ", "h+k+l=4n  ", "2h+2k+g=4n"};

// Non-zero vectors 2..4 by parser lattice a, b, c, f, i.
FixedArray<int, 3, 4, 7> ReductionTable() {
  FixedArray<int, 3, 4, 7> a;
  auto put = [&a](int lattice, int v, int x, int y, int z) {
    a(1, v, lattice) = x;
    a(2, v, lattice) = y;
    a(3, v, lattice) = z;
  };
  put(2, 2, 0, 12, 12);
  put(3, 2, 12, 0, 12);
  put(4, 2, 12, 12, 0);
  put(5, 2, 0, 12, 12);
  put(5, 3, 12, 0, 12);
  put(5, 4, 12, 12, 0);
  put(6, 2, 12, 12, 12);
  return a;
}

}  // namespace

const FixedArray<int, kPointGroupKeyCount> PointGroupKeys = KeyColumn<0>();
const FixedArray<int, kPointGroupKeyCount> PointGroupOfKey = KeyColumn<1>();
const FixedArray<int, kPointGroupKeyCount, 3> GeneratorOperators = GeneratorColumns();
const FixedArray<int, kPointGroupKeyCount> SeminvariantRowByKey = KeyColumn<2>();

std::span<const int> PointGroupOperators(int p) { return kPointGroups[p - 1]; }

const FixedArray<int, 3, 3, kBasicMatrixCount> BasicMatrices = MatricesFromTexts();

const FixedArray<int, 6, 3, 2> PlaneCodes = PlaneCodeTable();

const FixedArray<int, 3, kTranslationVectorCount> TranslationVectors = [] {
  FixedArray<int, 3, kTranslationVectorCount> a;
  for (int code = 1; code <= kTranslationVectorCount; ++code) {
    for (int i = 1; i <= 3; ++i) a(i, code) = kTranslationRows[code - 1][i - 1];
  }
  return a;
}();

const FixedArray<int, 2, kOriginShiftCodeCount> OriginShiftCodes = [] {
  FixedArray<int, 2, kOriginShiftCodeCount> a;
  for (int e = 1; e <= kOriginShiftCodeCount; ++e) {
    a(1, e) = kOriginShiftRows[e - 1][0];
    a(2, e) = kOriginShiftRows[e - 1][1];
  }
  return a;
}();

const FixedArray<int, kSeminvariantRowCount> SeminvariantTextCodes = [] {
  FixedArray<int, kSeminvariantRowCount> a;
  for (int w = 1; w <= kSeminvariantRowCount; ++w) a(w) = kSeminvariantRows[w - 1][0];
  return a;
}();

const FixedArray<int, 3, 3, kSeminvariantRowCount> SeminvariantTranslations = [] {
  FixedArray<int, 3, 3, kSeminvariantRowCount> a;
  for (int w = 1; w <= kSeminvariantRowCount; ++w) {
    for (int j = 1; j <= 3; ++j) {
      for (int c = 1; c <= 3; ++c) a(j, c, w) = kSeminvariantRows[w - 1][1 + 3 * (j - 1) + (c - 1)];
    }
  }
  return a;
}();

std::string_view SeminvariantVectorText(int n) { return kVectorTexts[n - 1]; }
std::string_view SeminvariantConditionText(int n) { return kConditionTexts[n - 1]; }

const FixedArray<int, 3, 4, 7> CentringReductionVectors = ReductionTable();

}  // namespace ket
