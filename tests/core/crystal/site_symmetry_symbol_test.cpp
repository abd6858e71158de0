#include "core/crystal/site_symmetry_symbol.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/base/text/text.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

SiteConstraintRecord Record(const std::vector<int>& codes, int order) {
  SiteConstraintRecord r;
  for (int n = 1; n <= 9; ++n) r(n) = codes[static_cast<std::size_t>(n - 1)];
  r(10) = order;
  return r;
}

class SiteSymbolTest : public ::testing::Test {
 protected:
  void Group(int lattice, int family) {
    SymmetryData.LatticeType = lattice;
    SymmetryData.FamilyCode = family;
  }
};

TEST_F(SiteSymbolTest, GeneralPositionAndInversionCentreInEveryFamily) {
  for (int family = 1; family <= 6; ++family) {
    for (int lattice : {1, 7}) {
      Group(lattice, family);
      int code = 0;
      EXPECT_EQ(SiteSymmetrySymbol(Record({1, 2, 3, 4, 5, 6, 7, 8, 9}, 1), 0, code), FitText("1", kSiteSymbolLength));
      EXPECT_EQ(code, 11219);
      SiteOperatorList.SiteOperatorTypes(1) = -1;
      EXPECT_EQ(SiteSymmetrySymbol(Record({0, 0, 0, 4, 5, 6, 7, 8, 9}, 2), 0, code), FitText("-1", kSiteSymbolLength));
      EXPECT_EQ(code, 20719);
    }
  }
}

TEST_F(SiteSymbolTest, TwofoldAlongBByFamily) {
  const SiteConstraintRecord r = Record({0, 2, 0, 4, 5, 6, 0, 8, 0}, 2);
  int code = 0;
  Group(1, 2);
  EXPECT_EQ(SiteSymmetrySymbol(r, 0, code), FitText(".2.", kSiteSymbolLength));
  EXPECT_EQ(code, 20201);
  // Tetragonal: decided by the operator list, one twofold rotation.
  Group(1, 4);
  SiteOperatorList.SiteOperatorTypes(1) = 2;
  EXPECT_EQ(SiteSymmetrySymbol(r, 0, code), FitText(".2.", kSiteSymbolLength));
  // An R group on hexagonal axes.
  Group(7, 5);
  EXPECT_EQ(SiteSymmetrySymbol(Record({0, 2, 0, 4, 5, 6, 7, 27, 14}, 2), 0, code), FitText(".2", kSiteSymbolLength));
}

TEST_F(SiteSymbolTest, CubicOrigin) {
  Group(6, 6);
  int code = 0;
  EXPECT_EQ(SiteSymmetrySymbol(Record({0, 0, 0, 4, 4, 4, 0, 0, 0}, 48), 1, code), FitText("m-3m", kSiteSymbolLength));
  EXPECT_EQ(SiteSymmetryLine.substr(64, 6), FitText("m-3m", kSiteSymbolLength));
}

TEST_F(SiteSymbolTest, PatternOutsideTheTablesGivesTheUnknownSymbolAndItsDiagnostic) {
  Group(1, 3);
  test::ListingCapture listing;
  const int saved = OutputUnit;
  OutputUnit = 6;
  int code = 0;
  const std::string symbol = SiteSymmetrySymbol(Record({1, 21, 21, 4, 5, 6, 7, 8, 9}, 2), 1, code);
  OutputUnit = saved;
  EXPECT_EQ(symbol, "h.y.s.");
  EXPECT_EQ(code, -1);
  std::string expected = " errore   1 21 21  4  5  6  7  8  9  2  113131  141516  171819        0  19";
  expected.resize(80, ' ');
  EXPECT_EQ(listing.Text(), expected + "\n\n");
  // Without print nothing is written and the report line keeps what it held.
  SiteSymmetryLine.assign(kSiteSymmetryLineLength, ' ');
  EXPECT_EQ(SiteSymmetrySymbol(Record({1, 21, 21, 4, 5, 6, 7, 8, 9}, 2), 0, code), "h.y.s.");
  EXPECT_EQ(SiteSymmetryLine, std::string(kSiteSymmetryLineLength, ' '));
}

}  // namespace
}  // namespace ket
