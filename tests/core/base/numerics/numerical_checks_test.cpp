#include "core/base/numerics/numerical_checks.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "tests/core/base/services/stop_capture.hpp"

namespace ket {
namespace {

using testing_support::OutputOfStop;
using testing_support::StopListing;

TEST(NumericalChecks, PassingChecksReturnTheSizeQuietly) {
  ::testing::internal::CaptureStdout();
  assert1(true, "never shown");
  EXPECT_EQ(assert_eq2(7, 7, "t"), 7);
  EXPECT_EQ(assert_eq3(4, 4, 4, "t"), 4);
  const std::vector<int> one{9};
  EXPECT_EQ(assert_eqn(one, "t"), 9);
  const std::vector<int> same{5, 5, 5, 5};
  EXPECT_EQ(assert_eqn(same, "t"), 5);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(NumericalChecks, FailuresWriteTheirLineAndStop) {
  const std::string eq = " nrerror: an assert_eq failed with this tag:";
  EXPECT_EQ(OutputOfStop([] { assert_eq2(3, 4, "indexx_sp"); }),
            StopListing(eq + "indexx_sp", "program terminated by assert_eq2"));
  // Only the third size differs; the tag keeps its trailing blanks.
  EXPECT_EQ(OutputOfStop([] { assert_eq3(3, 3, 4, "ludcmp  "); }),
            StopListing(eq + "ludcmp  ", "program terminated by assert_eq3"));
  EXPECT_EQ(OutputOfStop([] {
              const std::vector<int> sizes{3, 3, 3, 2};
              assert_eqn(sizes, "cholsl");
            }),
            StopListing(eq + "cholsl", "program terminated by assert_eqn"));
  EXPECT_EQ(OutputOfStop([] { assert1(false, "dfridr arg"); }),
            StopListing(" nrerror: an assertion failed with this tag:dfridr arg", "program terminated by assert1"));
  EXPECT_EQ(OutputOfStop([] { nrerror(""); }), StopListing(" nrerror: ", "program terminated by nrerror"));
}

}  // namespace
}  // namespace ket
