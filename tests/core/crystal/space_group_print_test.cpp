#include "core/crystal/space_group_print.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/crystal/alternate_origins.hpp"
#include "tests/core/crystal/space_group_record_test_support.hpp"

namespace ket {
namespace {

using testing_support::CapturedLines;
using testing_support::MakeGroup;

std::vector<std::string> GoldenLines(const char* name) {
  std::ifstream in(std::string(KET_TEST_DATA) + "/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(PrintSpaceGroup, P1MatchesGoldenListing) {
  SPACEG_TYPE g;
  SetSpaceGroupP1(g);
  const auto lines = CapturedLines([&](int u) { PrintSpaceGroup(g, u); });
  EXPECT_EQ(lines, GoldenLines("space_group_print_p1.lis"));
}

TEST(PrintSpaceGroup, CentredMonoclinicMatchesGoldenListing) {
  SPACEG_TYPE g = MakeGroup(15, "C 1 2/c 1", "-C 2yc", "C", 1, {"x,y,z", "-x,y,-z+1/2", "-x,-y,-z", "x,-y,z+1/2"},
                            {{0, 0, 0}, {0.5f, 0.5f, 0}});
  g.settingCode = "b1";
  g.altSymbol1 = "C 2/c";
  g.altSymbol2 = "C 1 2/c 1";
  g.laueIndex = 2;
  g.pointGroupIndex = 5;
  g.schoenflies = "C2h^6";
  g.pattersonSymbol = "C2/m";
  g.asuText = "0<=x<=1/2; 0<=y<=1/2; 0<=z<1";
  g.cheshireText = "0<=x<=1/2; 0<=y<=1/2; 0<=z<=1/2";
  FindAlternateOrigins(g);
  g.numOrigins = 4;
  for (int k = 1; k <= 4; ++k)
    for (int i = 1; i <= 3; ++i) g.origins(k, i) = g.originCandidates(k, i);
  const auto lines = CapturedLines([&](int u) { PrintSpaceGroup(g, u); });
  EXPECT_EQ(lines, GoldenLines("space_group_print_c2c.lis"));
  const auto brief = CapturedLines([&](int u) { PrintSpaceGroup(g, u, true); });
  EXPECT_EQ(brief, std::vector<std::string>(lines.begin(), lines.begin() + 6));
}

TEST(PrintSymmetryOperators, CentredListingsInLinesOfThree) {
  SPACEG_TYPE g = MakeGroup(196, "F 2 3", "F 2 2 3", "F", 0,
                            {"x,y,z", "-x,-y,z", "-x,y,-z", "x,-y,-z", "z,x,y", "z,-x,-y", "-z,-x,y", "-z,x,-y",
                             "y,z,x", "-y,z,-x", "y,-z,-x", "-y,-z,x"},
                            {{0, 0, 0}, {0, 0.5f, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0}});
  ASSERT_EQ(g.numOperators, 48);
  const auto primitive = CapturedLines([&](int u) { PrintSymmetryOperators(g, 1, u); });
  ASSERT_EQ(primitive.size(), 3u + 4u);
  EXPECT_EQ(primitive[1], " List of symmetry operators without centring translation: ");
  EXPECT_EQ(primitive[3].size(), 105u);
  EXPECT_EQ(primitive[3].substr(0, 14), "  1) x, y, z  ");
  EXPECT_EQ(primitive[6].substr(70), " 12) -y, -z, x" + std::string(21, ' '));
  const auto all = CapturedLines([&](int u) { PrintSymmetryOperators(g, 2, u); });
  ASSERT_EQ(all.size(), 3u + 16u);
  EXPECT_EQ(all[1], " List of all symmetry operators: ");
  EXPECT_EQ(all[18].substr(70, 28), " 48) -y+1/2, -z+1/2, x      ");
  EXPECT_TRUE(CapturedLines([&](int u) { PrintSymmetryOperators(g, 3, u); }).empty());
}

TEST(NameTables, LookUps) {
  SPACEG_TYPE g;
  g.laueIndex = 0;
  EXPECT_EQ(LaueClassNameOrUnknown(g), "Unknown");
  g.laueIndex = 14;
  EXPECT_EQ(LaueClassNameOrUnknown(g), "Unknown");
  g.laueIndex = 3;
  EXPECT_EQ(LaueClassNameOrUnknown(g), "mmm    ");
  g.pointGroupIndex = 41;
  EXPECT_EQ(PointGroupNameOrUnknown(g), "Unknown");
  g.pointGroupIndex = 40;
  EXPECT_EQ(PointGroupNameOrUnknown(g), "m-3m   ");
  EXPECT_EQ(FindLaueClassIndex("MMM"), 3);
  EXPECT_EQ(FindLaueClassIndex("m-3m  "), 13);
  EXPECT_EQ(FindLaueClassIndex("422"), 0);
  EXPECT_EQ(FindPointGroupIndex("-3m1"), 25);
  EXPECT_EQ(FindPointGroupIndex("6/mmm"), 35);
}

}  // namespace
}  // namespace ket
