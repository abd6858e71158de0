#include "core/base/error_status.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

TEST(ErrorStatus, SettersKeepAtMostOneFlag) {
  ERROR_TYPE status;
  EXPECT_FALSE(status.error);
  EXPECT_FALSE(status.warning);
  EXPECT_EQ(status.code, 0);

  SetWarningStatus(status, "low occupancy", 3);
  EXPECT_TRUE(status.warning);
  EXPECT_FALSE(status.error);
  EXPECT_EQ(status.message, "low occupancy");
  EXPECT_EQ(status.code, 3);

  // Without a message the old one stays; without a code the code becomes 0.
  SetErrorStatus(status);
  EXPECT_TRUE(status.error);
  EXPECT_FALSE(status.warning);
  EXPECT_EQ(status.message, "low occupancy");
  EXPECT_EQ(status.code, 0);

  // A warning never hides an error.
  SetErrorStatus(status, "file not found   ", 29);
  SetWarningStatus(status, "minor", 1);
  EXPECT_TRUE(status.error);
  EXPECT_FALSE(status.warning);
  EXPECT_EQ(status.message, "file not found");
  EXPECT_EQ(status.code, 29);

  // Clearing keeps the code.
  ClearErrorStatus(status);
  EXPECT_FALSE(status.error);
  EXPECT_FALSE(status.warning);
  EXPECT_EQ(status.message, "");
  EXPECT_EQ(status.code, 29);
}

TEST(ErrorStatus, AppendCutsAtFiveHundred) {
  ERROR_TYPE status;
  SetErrorStatus(status, "abc  ", 7);
  AppendErrorMessage(status, "def  ");
  EXPECT_EQ(status.message, "abcdef");
  EXPECT_TRUE(status.error);
  EXPECT_EQ(status.code, 7);

  SetErrorStatus(status, std::string(498, 'm'));
  AppendErrorMessage(status, "xyz");
  EXPECT_EQ(status.message, std::string(498, 'm') + "xy");
  SetWarningStatus(status, std::string(600, 'w'));
  EXPECT_EQ(status.message.size(), 500u);
}

TEST(ErrorStatus, PromoteAndDemoteRoundTrip) {
  ERROR_TYPE status;
  PromoteWarningToError(status);
  DemoteErrorToWarning(status);
  EXPECT_FALSE(status.error);
  EXPECT_FALSE(status.warning);

  SetWarningStatus(status, "w");
  PromoteWarningToError(status);
  EXPECT_TRUE(status.error);
  EXPECT_FALSE(status.warning);
  DemoteErrorToWarning(status);
  EXPECT_FALSE(status.error);
  EXPECT_TRUE(status.warning);
}

// A record type of a caller that extends the status record still takes the operations.
struct ReaderStatus : ERROR_TYPE {
  int line = 0;
};

TEST(ErrorStatus, ReportFramesTheMessageUnderItsHead) {
  const std::string frame = "  " + std::string(72, '*') + "\n";
  auto framed = [](const std::string& text) {
    int before = (70 - static_cast<int>(text.size())) / 2;
    return "  *" + std::string(static_cast<std::size_t>(before), ' ') + text +
           std::string(static_cast<std::size_t>(70 - before) - text.size(), ' ') + "*\n";
  };
  {
    test::ListingCapture listing;
    ASSERT_TRUE(listing.opened());
    ReaderStatus status;
    SetWarningStatus(status, "atom C12 skipped");
    ReportErrorStatus(status);
    EXPECT_EQ(listing.Text(), frame + framed("WARNING") + framed("atom C12 skipped") + frame);
  }
  {
    // A cleared record is reported as an error with a blank message: no text line.
    test::ListingCapture listing;
    ERROR_TYPE status;
    ReportErrorStatus(status);
    EXPECT_EQ(listing.Text(), frame + framed("ERROR") + frame);
  }
}

}  // namespace
}  // namespace ket
