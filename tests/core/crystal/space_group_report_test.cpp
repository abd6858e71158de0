#include "core/crystal/space_group_report.hpp"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/crystal/permissible_origins.hpp"
#include "core/crystal/space_group_database.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "tests/core/crystal/site_symmetry_test_support.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

void SetUpGroup(const std::string& symbol, const std::array<float, 6>& cell) {
  ASSERT_EQ(test::SetUpGroupInCell(symbol, cell, std::string(KET_FILES_DIR) + "/Ket.spg"), 0) << symbol;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ReportText() {
  test::ListingCapture listing;
  EXPECT_TRUE(listing.opened());
  PrintSpaceGroupReport(6);
  return listing.Text();
}

// Compares line by line, so that a failure names the line.
void ExpectListing(const std::string& actual, const std::string& golden_file) {
  std::ifstream in(std::string(KET_TEST_DATA) + "/" + golden_file);
  ASSERT_TRUE(in) << golden_file;
  const std::string golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::vector<std::string> a = Lines(actual);
  const std::vector<std::string> g = Lines(golden);
  for (std::size_t i = 0; i < std::max(a.size(), g.size()); ++i) {
    EXPECT_EQ(i < a.size() ? a[i] : "<missing>", i < g.size() ? g[i] : "<missing>") << golden_file << " line " << i + 1;
  }
}

class SpaceGroupReportTest : public ::testing::Test {};

// Golden listings: P 1 (one operator, floating origin), P 21/c (centrosymmetric: the inverted
// operators with their translations reduced into the cell), P 3 (an odd operator count, hexagonal
// rows), R -3 on rhombohedral axes (no centring vectors, no limits) and I -1 (not in the data
// base: no number, no limits).
TEST_F(SpaceGroupReportTest, ReportsAgreeWithTheirGoldenListings) {
  struct Case {
    const char* symbol;
    std::array<float, 6> cell;
    const char* golden;
  };
  const std::vector<Case> cases{
      {"p 1", {10, 11, 12, 90, 90, 90}, "space_group_report_p1.lis"},
      {"p 21/c", {10, 11, 12, 90, 100, 90}, "space_group_report_p21c.lis"},
      {"p 3", {10, 10, 12, 90, 90, 120}, "space_group_report_p3.lis"},
      {"r -3", {8, 8, 8, 70, 70, 70}, "space_group_report_r-3_rhombohedral.lis"},
      {"i -1", {8, 9, 10, 80, 85, 95}, "space_group_report_i-1.lis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    SetUpGroup(c.symbol, c.cell);
    ExpectListing(ReportText(), c.golden);
  }
}

TEST_F(SpaceGroupReportTest, BoxConditionsAndUncomputedOrigins) {
  SetUpGroup("p 21/c", {10, 11, 12, 90, 100, 90});
  AsymUnitBox.ConditionCount(1, 1) = 1;
  const std::array<float, 5> terms{1.0f, 0.0f, 0.0f, 0.0f, 2.0f};
  for (int t = 1; t <= 5; ++t) AsymUnitBox.ConditionTerms(1, 1, 1, t) = terms[static_cast<std::size_t>(t - 1)];
  PattersonUnitBox.ConditionCount(3, 2) = 2;
  AllowedOrigins.AllowedOriginsComputed = 0;
  const std::vector<std::string> lines = Lines(ReportText());
  auto contains = [&](const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  };
  EXPECT_TRUE(contains("  1 condition on x(min)"));
  EXPECT_TRUE(contains(" x(min) > [ ( 1.00 * x ) + ( 0.00 * y ) + ( 0.00 * z ) + 0.00 ] / 2.00"));
  EXPECT_TRUE(contains("  2 condition on z(max)"));
  EXPECT_TRUE(contains(" z(max) < [ ( 0.00 * x ) + ( 0.00 * y ) + ( 0.00 * z ) + 0.00 ] / 0.00"));
  const auto warning = std::find(lines.begin(), lines.end(), " WARNING: the program has been unable to compute the");
  ASSERT_NE(warning, lines.end());
  EXPECT_EQ(*(warning - 1), "");
  EXPECT_EQ(*(warning + 1), "          correct origin translations.");
  EXPECT_EQ(*(warning + 2), "          Standard translations assumed.");
  EXPECT_EQ(*(warning + 3), "");
  EXPECT_EQ(*(warning + 4), " Allowed origin translations:");
  AsymUnitBox.ConditionCount(1, 1) = 0;
  PattersonUnitBox.ConditionCount(3, 2) = 0;
}

TEST(NormaliseImportedSymbol, LowerCaseAndCubicMinusThree) {
  std::string symbol = "F M -3 M        ";
  NormaliseImportedSymbol(symbol);
  EXPECT_EQ(symbol, "f m 3 m         ");
  symbol = "P 21/C";
  NormaliseImportedSymbol(symbol);
  EXPECT_EQ(symbol, "p 21/c          ");
}

TEST(WarnFloatingOrigin, NamesThePolarAxes) {
  const int saved = OutputUnit;
  OutputUnit = 6;
  {
    test::ListingCapture listing;
    SymmetryData.PolarCode = 0;
    WarnFloatingOrigin();
    EXPECT_EQ(listing.Text(), "");
  }
  {
    test::ListingCapture listing;
    SymmetryData.PolarCode = 11;
    WarnFloatingOrigin();
    EXPECT_EQ(listing.Text(), "\n *** warning *** freely floating origin along  yz\n\n");
  }
  OutputUnit = saved;
  SymmetryData = SYMMETRY_DATA_TYPE();
}

}  // namespace
}  // namespace ket
