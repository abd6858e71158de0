#include "core/data/reflections/reflection_work_file.hpp"

#include <gtest/gtest.h>

#include "core/blocks/riflessi.hpp"
#include "core/blocks/riflessi_new.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/normalisation/normalisation.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "tests/core/base/services/stop_capture.hpp"

namespace ket {
namespace {

class ReflectionWorkFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int status = 0;
    OpenReflectionWorkFile(status);
    ASSERT_EQ(status, 0);
    SetWorkRecordWords(8);
    ExtendedReflectionCount = 0;
    AddedReflectionCount = 0;
    DataKind = 0;
    SigmaLevel = 1;
  }
  void TearDown() override { CloseReflectionWorkFile(); }
  // Writes n entries h = j, F = f(j), sigma(F) = 0.5, F^2 and its sigma; entries in `negative` get -F.
  void WriteEntries(int n, const std::vector<int>& negative = {}) {
    BeginWorkFile();
    for (int j = 1; j <= n; ++j) {
      const int e = NextWorkEntry();
      const bool duplicate = std::find(negative.begin(), negative.end(), j) != negative.end();
      SetWorkWordInt(e, 1, PackMillerIndex(j, 0, 0));
      SetWorkWordInt(e, 2, 1);
      SetWorkWordReal(e, 3, 0.01f * static_cast<float>(j));
      SetWorkWordReal(e, 4, duplicate ? -4.0f : 4.0f);
      SetWorkWordReal(e, 5, j == 2 ? 0.0f : 0.5f);
      SetWorkWordReal(e, 7, 16.0f);
      SetWorkWordReal(e, 8, 4.0f);
    }
    FinishWorkFile();
    nrefl = n;
  }
};

TEST_F(ReflectionWorkFileTest, BlockBoundariesAndSkippedDuplicates) {
  for (int n : {64, 65}) {
    WriteEntries(n, {3});
    EXPECT_EQ(WorkBlockCounter, 2) << n;  // a full block, then the empty or partial last one
    int expected = n - 1;
    LoadReflectionsFromWorkFile(expected);
    EXPECT_EQ(nrefl, n - 1);
    EXPECT_EQ(nrefltot, n - 1);
    EXPECT_EQ(StoredHkl(1, 3), 4);  // entry 3 skipped
    EXPECT_EQ(StoredHkl(1, n - 1), n);
    EXPECT_FLOAT_EQ(StoredE(1), static_cast<float>(n));
    EXPECT_FLOAT_EQ(StoredSigmaF(2), 0.1f);  // a zero sigma becomes 0.1
  }
}

TEST_F(ReflectionWorkFileTest, SquareRootSigmasWhenTheSigmasAreUnusable) {
  WriteEntries(3);
  SigmaLevel = -1;
  int expected = 3;
  LoadReflectionsFromWorkFile(expected);
  EXPECT_FLOAT_EQ(StoredSigmaF(1), 2.0f);
  EXPECT_FLOAT_EQ(StoredSigmaFSquared(1), 4.0f);
  EXPECT_EQ(SigmaLevel, 1);
}

TEST_F(ReflectionWorkFileTest, ACountMismatchStopsTheRun) {
  WriteEntries(5, {2});
  ::testing::internal::CaptureStderr();
  const std::string out = testing_support::OutputOfStop([] {
    int expected = 5;
    LoadReflectionsFromWorkFile(expected);
  });
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, testing_support::StopListing(" The reflections loaded (4) are not the 5 counted by the merge: an "
                                              "observation that is not a number (NaN) in the input can do this",
                                              "Errore NPQ "));
  EXPECT_EQ(err.substr(0, 40), "nrefl,numbgen,nrefl-numbgen,npq, Added\n ");
}

}  // namespace
}  // namespace ket
