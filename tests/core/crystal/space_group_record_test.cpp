#include "core/crystal/space_group_record.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"

namespace ket {
namespace {

TEST(SpaceGroupRecord, InitialState) {
  SPACEG_TYPE g;
  SetSpaceGroupP1(g);
  InitSpaceGroup(g);
  EXPECT_EQ(g.number, 0);
  EXPECT_EQ(g.hmSymbol, "Unknown");
  EXPECT_EQ(g.hallSymbol, "Unknown");
  EXPECT_EQ(g.settingCode, "Unknown");
  EXPECT_EQ(g.asuText, "Unknown");
  EXPECT_EQ(g.numOperators + g.numPrimitive + g.numCentring + g.numOrigins + g.numOriginCandidates, 0);
  EXPECT_EQ(g.crystalSystem, 0);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(g.asuUpper(i), 1.0f);
  EXPECT_FALSE(g.polarX || g.polarY || g.polarZ);
  EXPECT_TRUE(IsUndefined(g));
  // The operators themselves are left alone; only the counts say they are gone.
  EXPECT_EQ(g.operatorTexts(1), "x, y, z");
}

TEST(SpaceGroupRecord, CrystalSystemFromNumber) {
  const int cases[][2] = {{2, 1}, {3, 2}, {15, 2}, {74, 3}, {75, 4}, {142, 4}, {143, 5},
                          {167, 5}, {168, 6}, {194, 6}, {195, 7}, {230, 7}, {0, 0}, {231, 0}};
  for (const auto& c : cases) EXPECT_EQ(CrystalSystemFromNumber(c[0]), c[1]) << c[0];
}

TEST(SpaceGroupRecord, P1Record) {
  SPACEG_TYPE g;
  SetSpaceGroupP1(g);
  EXPECT_FALSE(IsUndefined(g));
  EXPECT_EQ(g.number, 1);
  EXPECT_EQ(g.hallSymbol, "P 1");
  EXPECT_EQ(g.schoenflies, "C1^1");
  EXPECT_EQ(g.pattersonSymbol, "P-1");
  EXPECT_EQ(g.settingCode, "");
  EXPECT_EQ(g.numOperators, 1);
  EXPECT_EQ(g.operators(1).R(2, 2), 1.0f);
  EXPECT_EQ(g.operators(1).R(1, 2), 0.0f);
  EXPECT_EQ(g.latticeLetter, "P");
  EXPECT_TRUE(g.polarX && g.polarY && g.polarZ);
  EXPECT_EQ(g.asuText, "0<=x<1; 0<=y<1; 0<=z<1");
  EXPECT_EQ(g.cheshireText, "0<=x<=0; 0<=y<=0; 0<=z<=0");
}

// P 1 over a record that held another group: nothing of the old group within the counts stays.
TEST(SpaceGroupRecord, P1OverAnotherGroup) {
  SPACEG_TYPE g;
  g.altSymbol1 = "C 1 2/c 1";
  g.centroCode = 1;
  g.numCentring = 2;
  g.centringVectors.fill(0.5f);
  g.originCandidates.fill(0.5f);
  g.origins.fill(0.5f);
  g.asuUpper = {0.5f, 0.5f, 0.25f};
  g.asuUpperInclusive = {1, 1, 1};
  g.cheshireUpper = {0.5f, 0.5f, 0.5f};
  SetSpaceGroupP1(g);
  EXPECT_EQ(g.altSymbol1, "");
  EXPECT_EQ(g.centroCode, 0);
  EXPECT_EQ(g.numCentring, 1);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(g.centringVectors(1, i), 0.0f);
    EXPECT_EQ(g.originCandidates(1, i), 0.0f);
    EXPECT_EQ(g.origins(1, i), 0.0f);
    EXPECT_EQ(g.asuUpper(i), 1.0f);
    EXPECT_EQ(g.asuUpperInclusive(i), 0);
    EXPECT_EQ(g.cheshireUpper(i), 0.0f);
  }
}

TEST(ParseLimitClause, Clauses) {
  struct Case {
    const char* clause;
    float lower, upper;
    int inLower, inUpper;
  };
  const Case cases[] = {
      {"0<=x<1", 0.0f, 1.0f, 1, 0},
      {"0<=x<=0", 0.0f, 0.0f, 1, 1},
      {"-1/8<=x<=1/8", -0.125f, 0.125f, 1, 1},
      {"0<y<1/2;", 0.0f, 0.5f, 0, 0},
      {"1/4<=z<=3/4", 0.25f, 0.75f, 1, 1},
  };
  for (const Case& c : cases) {
    float limits[2] = {-9, -9};
    int inclusive[2] = {-1, -1};
    ParseLimitClause(c.clause, limits, inclusive);
    EXPECT_EQ(limits[0], c.lower) << c.clause;
    EXPECT_EQ(limits[1], c.upper) << c.clause;
    EXPECT_EQ(inclusive[0], c.inLower) << c.clause;
    EXPECT_EQ(inclusive[1], c.inUpper) << c.clause;
  }
}

TEST(SettingSuffixPosition, Suffixes) {
  EXPECT_EQ(SettingSuffixPosition("P 1 21 1:2"), 9);
  EXPECT_EQ(SettingSuffixPosition("R 3:H   "), 4);
  EXPECT_EQ(SettingSuffixPosition("R 3:r"), 4);
  EXPECT_EQ(SettingSuffixPosition("P 21 21 21"), 0);
  EXPECT_EQ(SettingSuffixPosition("P:3"), 0);
  EXPECT_EQ(SettingSuffixPosition(":"), 0);
}

TEST(OpenSymmetryLibrary, OpensForReadingOrReportsStatus) {
  int unit = 0;
  int status = -1;
  OpenSymmetryLibrary(std::string(KET_FILES_DIR) + "/syminfo.lib", unit, status);
  ASSERT_EQ(status, 0);
  EXPECT_GE(unit, 1);
  EXPECT_LE(unit, 99);
  std::string line;
  EXPECT_EQ(UnitReadLine(unit, line), 0);
  UnitClose(unit);
  OpenSymmetryLibrary("/nonexistent/syminfo.lib", unit, status);
  EXPECT_NE(status, 0);
  if (UnitIsOpen(unit)) UnitClose(unit);
}

TEST(OpenSymmetryLibrary, WithEveryUnitTakenTheErrorStreamIsLeftAlone) {
  const std::string library = std::string(KET_FILES_DIR) + "/syminfo.lib";
  std::vector<int> taken;
  for (int u = 1; u <= 99; ++u) {
    if (u == 5 || u == 6 || u == 9 || UnitIsOpen(u)) continue;
    UnitOpenSpec how;
    how.status = "scratch";
    if (UnitOpen(u, "", how) == 0) taken.push_back(u);
  }
  int unit = -1;
  int status = 0;
  OpenSymmetryLibrary(library, unit, status);
  EXPECT_EQ(unit, 0);
  EXPECT_NE(status, 0);
  EXPECT_EQ(UnitFileName(0), "");
  for (int u : taken) UnitClose(u);
}

}  // namespace
}  // namespace ket
