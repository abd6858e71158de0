// The table of systematic-absence statistics on the output file and on the markup report.
#include <gtest/gtest.h>

#include <string>

#include "core/data/space_group_search/absence_listing.hpp"
#include "tests/core/data/space_group_search/extinction_test_support.hpp"

namespace ket::test {
namespace {

class AbsenceListingTest : public ExtinctionSearchTest {
 protected:
  void SetUp() override {
    ExtinctionSearchTest::SetUp();
    report_unit_ = UnitNewNumber();
    UnitOpen(report_unit_, Path("report.txt"), UnitOpenSpec{});
    CrystalSystemCode = 4;
    for (int c = 1; c <= kClasses; ++c) {
      for (int j = 1; j <= kConditions; ++j) ListedConditions(c, j) = ReflectionConditions(c, j);
    }
    SetSymmetryElementIndex(4);
    ConditionCount(1) = 2;
    ConditionCount(4) = 5;
    ConditionCount(7) = 5;
    // 00l: l odd absent; 0kl measured; h00 not measured at all.
    SubsetCount(1) = 10;
    ClassMean(1) = 1.2f;
    ClassWeight(1) = 10.0f;
    ForbiddenCount(1, 1) = 5.0f;
    ForbiddenMean(1, 1) = 0.01f;
    ForbiddenRatio(1, 1) = 0.01f;
    AllowedCount(1, 1) = 5.0f;
    AllowedMean(1, 1) = 2.0f;
    AllowedRatio(1, 1) = 2.0f;
    AbsenceRatio(1, 1) = 0.005f;
    SubsetCount(4) = 40;
    ClassMean(4) = 1.0f;
    ClassWeight(4) = 40.0f;
  }
  std::string Report() {
    UnitFlush(report_unit_);
    return FileBytes(Path("report.txt"));
  }
  int report_unit_ = 0;
};

TEST_F(AbsenceListingTest, ForbiddenLinesShowNotEqualAndTheReportEscapesMarkup) {
  ListLaueClasses(1, OutputUnit);
  ListLaueClasses(1, report_unit_);
  const std::string listing = Listing();
  const std::string report = Report();
  EXPECT_NE(listing.find("               SYSTEMATIC ABSENCE EXCEPTIONS\n"), std::string::npos);
  EXPECT_NE(listing.find("      [A]   means <E**2> over the class"), std::string::npos);
  EXPECT_NE(report.find("      [A]   means &#60;E**2&#62; over the class"), std::string::npos) << report;
  EXPECT_EQ(report.find('<'), std::string::npos);
  // h00 (class 3) is listed first, empty, with zeros and no conditions; then 0k0, then 00l.
  EXPECT_NE(listing.find("   h  0  0     0       0.000       0.000\n   0  k  0     0       0.000       0.000\n"
                         "   0  0  l    10       1.200       1.000\n"
                         " l#2n                   5    0.01   0.00   0.00   0.01   0.00  _ _ 21          \n"
                         " l=2n                   5    2.00   0.00   0.00   2.00\n"),
            std::string::npos)
      << listing;
  // A three-part condition keeps every "=" on the allowed line and turns each into "#" on the other.
  EXPECT_NE(listing.find(" k#2n,l#2n,k+l#4n "), std::string::npos);
  EXPECT_NE(listing.find(" k=2n,l=2n,k+l=4n "), std::string::npos);
}

TEST_F(AbsenceListingTest, LaueClassHeaderOnlyForTheSystemsWithSeveralClasses) {
  CrystalSystemCode = 5;
  ListLaueClasses(2, OutputUnit);
  EXPECT_EQ(Listing().rfind(" " + std::string(24, ' ') + "Laue Class:   4/m m m   \n", 0), 0u);
}

}  // namespace
}  // namespace ket::test
