#include "core/crystal/space_group_tables.hpp"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace ket {
namespace {

using Matrix = std::array<int, 9>;

Matrix SignedMatrix(int code, int shift) {
  const int m = (code < 0 ? -code : code) + shift;
  Matrix r{};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) r[3 * (i - 1) + j - 1] = (code < 0 ? -1 : 1) * BasicMatrices(i, j, m);
  return r;
}

Matrix Product(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int l = 0; l < 3; ++l) r[3 * i + j] += a[3 * i + l] * b[3 * l + j];
  return r;
}

TEST(SpaceGroupTables, Alphabet) {
  const std::string letters = "mabcnd-0123456/";
  const int codes[] = {-7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7};
  for (std::size_t k = 0; k < letters.size(); ++k) EXPECT_EQ(SymbolAlphabet(letters[k]), codes[k]) << letters[k];
  for (char c : std::string("7 M(x:e")) EXPECT_EQ(SymbolAlphabet(c), 0) << c;
}

TEST(SpaceGroupTables, BasicMatricesAsWritten) {
  // Spot checks of the matrix texts, including hexagonal ones with two entries in a row.
  const std::pair<int, Matrix> cases[] = {
      {2, {1, 0, 0, 0, -1, 0, 0, 0, -1}},  {5, {0, 0, 1, 1, 0, 0, 0, 1, 0}},
      {17, {-1, 0, 0, 0, 0, -1, 0, -1, 0}}, {24, {0, 0, -1, 0, 1, 0, 1, 0, 0}},
      {26, {1, -1, 0, 1, 0, 0, 0, 0, 1}},   {29, {-1, 1, 0, -1, 0, 0, 0, 0, 1}},
      {36, {-1, 1, 0, 0, 1, 0, 0, 0, -1}},
  };
  for (const auto& [m, want] : cases) EXPECT_EQ(SignedMatrix(m, 0), want) << m;
}

// Every rotation list must be a group: identity first, closed under products, no repeats.
TEST(SpaceGroupTables, PointGroupListsAreGroups) {
  const int orders[] = {1, 2, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4, 4, 8, 8, 8, 8,
                        3, 6, 6, 6, 6, 6, 6, 12, 12, 12, 12, 12, 24, 24};
  for (int p = 1; p <= 31; ++p) {
    SCOPED_TRACE(p);
    const auto codes = PointGroupOperators(p);
    ASSERT_EQ(static_cast<int>(codes.size()), orders[p - 1]);
    const int shift = (p >= 18 && p <= 28) ? 24 : 0;
    std::set<Matrix> group;
    for (int c : codes) group.insert(SignedMatrix(c, shift));
    EXPECT_EQ(group.size(), codes.size());
    EXPECT_EQ(codes[0], 1);
    for (const Matrix& a : group)
      for (const Matrix& b : group) EXPECT_TRUE(group.count(Product(a, b)));
  }
}

TEST(SpaceGroupTables, KeysPointGroupsAndGenerators) {
  std::set<int> keys;
  for (int x = 1; x <= kPointGroupKeyCount; ++x) {
    keys.insert(PointGroupKeys(x));
    const int p = PointGroupOfKey(x);
    const int n = static_cast<int>(PointGroupOperators(p).size());
    // Generators name operators of the group (the centric keys count the inverted ones too).
    for (int u = 1; u <= 3; ++u) EXPECT_LE(GeneratorOperators(x, u), x > 31 ? 2 * n : n) << x;
    EXPECT_GE(SeminvariantRowByKey(x), 1);
    EXPECT_LE(SeminvariantRowByKey(x), kSeminvariantRowCount);
  }
  EXPECT_EQ(keys.size(), static_cast<std::size_t>(kPointGroupKeyCount));
  EXPECT_EQ(PointGroupKeys(34), 128);
  EXPECT_EQ(PointGroupKeys(44), 737);
  EXPECT_EQ(GeneratorOperators(39, 3), 13);
}

TEST(SpaceGroupTables, ScrewCodesGiveTheirFractionOfC) {
  // n_s -> (10 s) div n - (2 s) div n + 13, whose vector is s/n of c in 1/24.
  const std::array<int, 3> screws[] = {{6, 1, 14}, {4, 1, 15}, {3, 1, 16}, {6, 2, 16}, {4, 2, 17},
                                       {6, 3, 17}, {3, 2, 18}, {6, 4, 18}, {4, 3, 19}, {6, 5, 20}};
  for (const auto& [n, s, code] : screws) {
    EXPECT_EQ((10 * s) / n - (2 * s) / n + 13, code);
    EXPECT_EQ(TranslationVectors(1, code), 0);
    EXPECT_EQ(TranslationVectors(2, code), 0);
    EXPECT_EQ(TranslationVectors(3, code), 24 * s / n);
  }
  EXPECT_EQ(TranslationVectors(1, 13), 18);
  EXPECT_EQ(TranslationVectors(3, 35), 2);
}

TEST(SpaceGroupTables, PlaneAndOriginCodes) {
  EXPECT_EQ(PlaneCodes(SymbolAlphabet('a') + 8, 1, 1), 0);   // a normal to a
  EXPECT_EQ(PlaneCodes(SymbolAlphabet('n') + 8, 3, 1), 7);
  EXPECT_EQ(PlaneCodes(SymbolAlphabet('d') + 8, 2, 2), 0);
  EXPECT_EQ(PlaneCodes(SymbolAlphabet('n') + 8, 3, 2), 8);
  std::set<int> q;
  for (int e = 1; e <= kOriginShiftCodeCount; ++e) {
    q.insert(OriginShiftCodes(1, e));
    EXPECT_GE(OriginShiftCodes(2, e), 1);
    EXPECT_LE(OriginShiftCodes(2, e), kTranslationVectorCount);
  }
  EXPECT_EQ(q.size(), static_cast<std::size_t>(kOriginShiftCodeCount));
  EXPECT_EQ(OriginShiftCodes(1, 41), 17223);
  EXPECT_EQ(OriginShiftCodes(2, 41), 23);
}

TEST(SpaceGroupTables, SeminvariantRowsAndCentringVectors) {
  for (int w = 1; w <= kSeminvariantRowCount; ++w) {
    const int code = SeminvariantTextCodes(w);
    EXPECT_EQ(SeminvariantVectorText(code / 10).size(), 6u) << w;
    EXPECT_EQ(SeminvariantConditionText(code % 10).size(), 10u) << w;
  }
  EXPECT_EQ(SeminvariantVectorText(SeminvariantTextCodes(14) / 10), " h k g");
  EXPECT_EQ(SeminvariantConditionText(SeminvariantTextCodes(14) % 10), "2h+4k+g=6n");
  EXPECT_EQ(SeminvariantTranslations(1, 2, 14), 128);
  EXPECT_EQ(SeminvariantTranslations(2, 3, 18), 48);
  EXPECT_EQ(CentringReductionVectors(1, 3, 5), 12);  // f: (12,0,12)
  EXPECT_EQ(CentringReductionVectors(2, 3, 5), 0);
  EXPECT_EQ(CentringReductionVectors(3, 2, 6), 12);  // i: (12,12,12)
  for (int v = 1; v <= 4; ++v) EXPECT_EQ(CentringReductionVectors(1, v, 1), 0);
}

}  // namespace
}  // namespace ket
