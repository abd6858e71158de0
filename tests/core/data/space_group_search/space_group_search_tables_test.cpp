#include "core/data/space_group_search/space_group_search_tables.hpp"

#include <gtest/gtest.h>

namespace ket {
namespace {

class SgTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { InitSpaceGroupTables(); }
};

TEST_F(SgTablesTest, TextEntriesKeepTheirWidthsAndInnerBlanks) {
  EXPECT_EQ(ExtinctionSymbols(1), "_ 1 1           ");
  EXPECT_EQ(ExtinctionSymbols(31), ExtinctionSymbols(112));
  EXPECT_EQ(ExtinctionSymbols(115), "41 21 c         ");
  EXPECT_EQ(ExtinctionSymbols(148), "_  _            ");
  EXPECT_EQ(ExtinctionSymbols(151), "d  _ c          ");
  EXPECT_EQ(ExtinctionSymbols(155), "1               ");
  // A group name is the plain concatenation of a lattice letter and an extinction symbol.
  EXPECT_EQ(sg_tables::LatticeLetters(7) + ExtinctionSymbols(149), " R _  c            ");
  EXPECT_EQ(sg_tables::LatticeLetters(8), " H ");
  EXPECT_EQ(ReflectionClassNames(9), " h -h  l");
  EXPECT_EQ(ReflectionConditions(7, 5), "(h+k,k+l,h+l)=2n  ");
  EXPECT_EQ(ReflectionConditions(2, 2), "k=4n              ");
  EXPECT_EQ(ReflectionConditions(2, 3), std::string(18, ' '));
  EXPECT_EQ(ReflectionConditions(8, 2), std::string(18, ' '));
  EXPECT_EQ(ReflectionConditions(13, 2), "h=2n,2k+h=4n      ");
  EXPECT_EQ(LaueClassNames(10), " 1 2/m 1    ");
  EXPECT_EQ(LaueClassNames(14), " 1 1 2/m    ");
  EXPECT_EQ(SymmetryElementNames(3), "  41,43 - -       ");
  EXPECT_EQ(SymmetryElementNames(42), "  ______          ");
  EXPECT_EQ(SymmetryElementNames(44), std::string(18, ' '));
  EXPECT_EQ(SymmetryElementNames(48), "  R (rev.) _ c    ");
}

TEST_F(SgTablesTest, ClassTableHoldsItsLiteralValues) {
  int differing = 0;
  for (int d = 1; d <= kIndexClassCount; ++d)
    for (int r = 1; r <= kClassTableRows; ++r)
      for (int c = 1; c <= kClassTableColumns; ++c)
        if (ReflectionClassTable(c, r, d) != 1.0f) ++differing;
  EXPECT_EQ(differing, 132);
  EXPECT_EQ(ReflectionClassTable(6, 5, 1), 8.4f);
  EXPECT_EQ(ReflectionClassTable(5, 1, 1), 3.3333f);  // the literal, not 10/3
  EXPECT_EQ(ReflectionClassTable(7, 2, 3), 5.3333f);
  EXPECT_EQ(ReflectionClassTable(8, 2, 21), 1.6667f);
  EXPECT_EQ(ReflectionClassTable(8, 2, 20), 1.0f);
  EXPECT_EQ(ReflectionClassTable(6, 5, 26), 1.6f);
  // The table's flat layout: (d-1) 45 + (r-1) 9 + (c-1).
  EXPECT_EQ(ReflectionClassTable.data()[(1 - 1) * 45 + (5 - 1) * 9 + (6 - 1)], 8.4f);
  for (int r = 1; r <= kClassTableRows; ++r)
    for (int c = 1; c <= kClassTableColumns; ++c) EXPECT_EQ(ReflectionClassTable(c, r, 27), 1.0f);
  for (int d = 1; d <= kIndexClassCount; ++d)
    for (int r = 1; r <= kClassTableRows; ++r) EXPECT_EQ(ReflectionClassTable(9, r, d), 1.0f);
}

TEST_F(SgTablesTest, RerunningRestoresTheContents) {
  ExtinctionSymbols(20) = "changed";
  ReflectionClassTable(1, 1, 1) = 0.0f;
  InitSpaceGroupTables();
  EXPECT_EQ(ExtinctionSymbols(20), "21/b 1 1        ");
  EXPECT_EQ(ReflectionClassTable(1, 1, 1), 1.6667f);
}

}  // namespace
}  // namespace ket
