// The main of the core tests. Every test starts from the core's reset state, which is what a
// fresh process holds, so the suite passes in one process in any order and no test has to put
// back what it changed.
#include <gtest/gtest.h>

#include "core/base/run_state_reset.hpp"

namespace {

class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& /*test*/) override { ket::ResetRunState(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
  return RUN_ALL_TESTS();
}
