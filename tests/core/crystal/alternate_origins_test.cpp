#include "core/crystal/alternate_origins.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/crystal/space_group_record_test_support.hpp"

namespace ket {
namespace {

using testing_support::CapturedLines;
using testing_support::MakeGroup;

std::vector<std::string> Candidates(const SPACEG_TYPE& g) {
  std::vector<std::string> out;
  for (int k = 1; k <= g.numOriginCandidates; ++k) {
    std::string s;
    for (int i = 1; i <= 3; ++i) s += std::to_string(static_cast<int>(g.originCandidates(k, i) * 12.0f + 0.5f)) + (i < 3 ? "," : "");
    out.push_back(s);
  }
  return out;
}

TEST(FindAlternateOrigins, P1IsPolarEverywhere) {
  SPACEG_TYPE g;
  SetSpaceGroupP1(g);
  FindAlternateOrigins(g);
  EXPECT_TRUE(g.polarX && g.polarY && g.polarZ);
  EXPECT_EQ(g.numOriginCandidates, 1);
  const auto lines = CapturedLines([&](int u) { PrintOrigins(g, u); });
  const std::vector<std::string> expected{" Number of Alternate origins is infinite.", " This is P1: origin anywhere",
                                          " Origins:  (x,y,z)"};
  EXPECT_EQ(lines, expected);
}

TEST(FindAlternateOrigins, P2AlongB) {
  SPACEG_TYPE g = MakeGroup(3, "P 1 2 1", "P 2y", "P", 0, {"x,y,z", "-x,y,-z"});
  FindAlternateOrigins(g);
  EXPECT_FALSE(g.polarX);
  EXPECT_TRUE(g.polarY);
  EXPECT_FALSE(g.polarZ);
  EXPECT_EQ(Candidates(g), (std::vector<std::string>{"0,0,0", "0,0,6", "6,0,0", "6,0,6"}));
  g.numOrigins = 2;
  g.origins(2, 3) = 0.5f;
  const auto lines = CapturedLines([&](int u) { PrintOrigins(g, u); });
  const std::vector<std::string> expected{
      " Number of Alternate origin containing lines is: 4",
      " This is a Polar spacegroup: origin is not fixed along B axis",
      " Origins:  (0,y,0) (0,y,1/2) (1/2,y,0) (1/2,y,1/2)",
      " Non-equivalent origins:  (0,y,0) (0,y,1/2)",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(PolarInXOrY(g));
  FixedArray<float, 3> v{0.3f, 0.4f, 0.5f};
  ZeroPolarAxes(g, v);
  EXPECT_EQ(v(1), 0.3f);
  EXPECT_EQ(v(2), 0.0f);
  EXPECT_EQ(v(3), 0.5f);
}

TEST(FindAlternateOrigins, CentricGroups) {
  SPACEG_TYPE p = MakeGroup(2, "P -1", "-P 1", "P", 1, {"x,y,z", "-x,-y,-z"});
  FindAlternateOrigins(p);
  EXPECT_FALSE(p.polarX || p.polarY || p.polarZ);
  EXPECT_EQ(Candidates(p), (std::vector<std::string>{"0,0,0", "0,0,6", "0,6,0", "0,6,6", "6,0,0", "6,0,6", "6,6,0",
                                                     "6,6,6"}));
  p.numOrigins = p.numOriginCandidates;
  const auto lines = CapturedLines([&](int u) { PrintOrigins(p, u); });
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], " Number of Alternate origins is: 8");

  SPACEG_TYPE i = MakeGroup(2, "I -1", "-I 1", "I", 1, {"x,y,z", "-x,-y,-z"}, {{0, 0, 0}, {0.5f, 0.5f, 0.5f}});
  FindAlternateOrigins(i);
  EXPECT_EQ(i.numOriginCandidates, 16);
  EXPECT_EQ(Candidates(i)[15], "9,9,9");
}

TEST(FindAlternateOrigins, PolarOnlyAlongZ) {
  SPACEG_TYPE g = MakeGroup(75, "P 4", "P 4", "P", 0, {"x,y,z", "-y,x,z", "-x,-y,z", "y,-x,z"});
  FindAlternateOrigins(g);
  EXPECT_TRUE(g.polarZ);
  EXPECT_FALSE(PolarInXOrY(g));
  EXPECT_EQ(Candidates(g), (std::vector<std::string>{"0,0,0", "6,6,0"}));
}

}  // namespace
}  // namespace ket
