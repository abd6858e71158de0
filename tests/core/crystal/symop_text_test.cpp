#include "core/crystal/symop_text.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace ket {
namespace {

SymOp Op(std::array<float, 9> rows, std::array<float, 3> t) {
  SymOp op;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) op.R(i, j) = rows[static_cast<std::size_t>(3 * (i - 1) + j - 1)];
  for (int i = 1; i <= 3; ++i) op.t(i) = t[static_cast<std::size_t>(i - 1)];
  return op;
}

void ExpectSame(const SymOp& a, const SymOp& b, const std::string& what) {
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(a.R(i, j), b.R(i, j)) << what;
    EXPECT_NEAR(a.t(i), b.t(i), 1e-6f) << what;
  }
}

TEST(SymOpFromText, ReadsOperators) {
  struct Case {
    const char* text;
    SymOp expected;
  };
  const float h = 0.5f;
  const Case cases[] = {
      {"x,y,z", Op({1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0})},
      {"X,Y,Z", Op({1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0})},
      {"-x+1/2, y, -z+1/2", Op({-1, 0, 0, 0, 1, 0, 0, 0, -1}, {h, 0, h})},
      {"x-y,x,z+1/6", Op({1, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 1.0f / 6.0f})},
      {"-x,-y,z-1/2", Op({-1, 0, 0, 0, -1, 0, 0, 0, 1}, {0, 0, h})},
      {"x+0.25,y,z", Op({1, 0, 0, 0, 1, 0, 0, 0, 1}, {0.25f, 0, 0})},
      {"x + 1 / 2 , y , z", Op({1, 0, 0, 0, 1, 0, 0, 0, 1}, {h, 0, 0})},
      {"2x,y,z+5/4", Op({2, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0.25f})},
  };
  for (const Case& c : cases) {
    SymOp op;
    int status = -7;
    SymOpFromText(c.text, op, &status);
    EXPECT_EQ(status, 0) << c.text;
    ExpectSame(op, c.expected, c.text);
  }
}

TEST(SymOpFromText, TranslationReducedInSinglePrecision) {
  SymOp op;
  SymOpFromTextNoStatus("x,y,z+1/3", op);
  EXPECT_EQ(op.t(3), std::fmod(1.0f / 3.0f + 10.0f, 1.0f));
  EXPECT_EQ(op.t(3), 0.333333015f);
}

TEST(ParseSymOpText, ErrorCountsAndSlots) {
  struct Case {
    const char* text;
    int errors;
    int slot;
  };
  const Case cases[] = {
      {"x,y,z,-x,-y,z", 0, 2}, {"x,y,z*-x,-y,z", 0, 2}, {"x,,z", 1, 1},  {"x,y", 1, 0},
      {"x,y,z+", 1, 1},        {"x,y,", 1, 1},          {"x,y,z#", 2, 1}, {"x,y#,z&", 3, 1},
      {"    ", 1, 1},          {"x,y,z+1/0", 2, 1},     {"x\t,y,z", 2, 1},
  };
  for (const Case& c : cases) {
    std::vector<AugmentedMatrix> m(4);
    int slot = 1;
    int errors = -1;
    ParseSymOpText(c.text, 1, slot, m, errors);
    EXPECT_EQ(errors, c.errors) << c.text;
    EXPECT_EQ(slot, c.slot) << c.text;
  }
}

TEST(ParseSymOpText, PartialOperatorKeepsStoredTerms) {
  std::vector<AugmentedMatrix> m(1);
  int slot = 1;
  int errors = 0;
  ParseSymOpText("x,,z", 1, slot, m, errors);
  EXPECT_EQ(m[0](1, 1), 1.0f);
  for (int j = 1; j <= 4; ++j) {
    EXPECT_EQ(m[0](2, j), 0.0f);
    EXPECT_EQ(m[0](3, j), 0.0f);
  }
  EXPECT_EQ(m[0](4, 4), 1.0f);
}

TEST(ParseSymOpText, StopsAtCapacity) {
  std::vector<AugmentedMatrix> m(2);
  int slot = 1;
  int errors = 0;
  ParseSymOpText("x,y,z,-x,-y,z,y,x,z", 1, slot, m, errors);
  EXPECT_EQ(slot, 2);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(m[1](1, 1), -1.0f);
}

TEST(ParseSymOpText, StartsAtGivenPositionAndSlot) {
  std::vector<AugmentedMatrix> m(3);
  int slot = 2;
  int errors = 0;
  ParseSymOpText("symop -y,x,z", 7, slot, m, errors);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(slot, 2);
  EXPECT_EQ(m[1](1, 2), -1.0f);
  EXPECT_EQ(m[1](2, 1), 1.0f);
}

TEST(Symtr3, WritesCanonicalText) {
  struct Case {
    SymOp op;
    const char* text;
  };
  const Case cases[] = {
      {Op({1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}), "x, y, z"},
      {Op({-1, 0, 0, 0, -1, 0, 0, 0, 1}, {0, 0, 0.5f}), "-x, -y, z+1/2"},
      {Op({1, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 1.0f / 6.0f}), "x-y, x, z+1/6"},
      {Op({0, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}), "0, y, z"},
      {Op({-1, 0, 0, 0, 1, 0, 0, 0, -1}, {0.5f, 0.25f, 0.75f}), "-x+1/2, y+1/4, -z+3/4"},
      {Op({2, 0, 0, 0, 1, 0, 0, 0, 1}, {2.0f / 3.0f, 5.0f / 6.0f, 1.0f / 3.0f}), "2x+2/3, y+5/6, z+1/3"},
  };
  for (const Case& c : cases) {
    std::string text;
    symtr3(c.op, text);
    EXPECT_EQ(text, c.text);
  }
}

TEST(Symtr3, ShortFieldKeepsWhatFits) {
  std::string text;
  symtr3(Op({-1, 0, 0, 0, -1, 0, 0, 0, 1}, {0, 0, 0.5f}), text, 8);
  EXPECT_LE(text.size(), 8u);
  EXPECT_EQ(text, "-x, -");
}

// Every operator of the symmetry library survives text -> operator -> canonical text -> operator.
TEST(Symtr3, RoundTripOfLibraryOperators) {
  std::ifstream in(std::string(KET_FILES_DIR) + "/syminfo.lib");
  ASSERT_TRUE(in) << "syminfo.lib not installed";
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    const auto p = line.find_first_not_of(' ');
    if (p == std::string::npos) continue;
    if (line.compare(p, 6, "symop ") != 0 && line.compare(p, 6, "cenop ") != 0) continue;
    const std::string text = line.substr(p + 6);
    SymOp a;
    int status = -1;
    SymOpFromText(text, a, &status);
    ASSERT_EQ(status, 0) << text;
    std::string canonical;
    symtr3(a, canonical);
    SymOp b;
    SymOpFromText(canonical, b, &status);
    ASSERT_EQ(status, 0) << canonical;
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) ASSERT_EQ(a.R(i, j), b.R(i, j)) << text << " -> " << canonical;
      ASSERT_EQ(a.t(i), b.t(i)) << text << " -> " << canonical;
    }
    ++count;
  }
  EXPECT_GT(count, 4000);
}

}  // namespace
}  // namespace ket
