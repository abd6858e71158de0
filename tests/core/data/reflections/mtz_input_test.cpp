#include "core/data/reflections/mtz_input.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/data/normalisation/normalisation.hpp"
#include "core/data/reflections/reflection_merge.hpp"
#include "core/data/reflections/reflection_work_file.hpp"
#include "core/data/reflections/unique_reflections.hpp"
#include "core/data/reflections/unobserved.hpp"
#include "core/base/services/bridge.hpp"
#include "tests/core/data/reflections/mtz_test_support.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

class MtzInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(test::UseGroupAndCell("p 21 21 21", {10, 11, 12, 90, 90, 90}), 0);
    HighResolutionLimit = 0.0f;
    int status = 0;
    OpenReflectionWorkFile(status);
    ASSERT_EQ(status, 0);
    SetWorkRecordWords(8);
    BeginWorkFile();
    KnownPhasesMode = 0;
    ObservedDataKind = 2;
    SigmaLevel = 1;
  }
  void TearDown() override { CloseReflectionWorkFile(); }
  // Stores the unique representative of each index on the work file, as the reflection reader does.
  void StorePrimary(const std::vector<std::array<int, 3>>& indices) {
    for (auto [h, k, l] : indices) {
      int mode = 1, shift = 0, code = 0, sign = 1, unchanged = 0, beyond = 0;
      float rho = 0.0f;
      ReduceToUniqueReflection(mode, h, k, l, shift, code, sign, unchanged, rho, beyond);
      const int e = NextWorkEntry();
      SetWorkWordInt(e, 1, PackMillerIndex(h, k, l));
      SetWorkWordReal(e, 3, rho);
      SetWorkWordReal(e, 4, 100.0f);
    }
    FinishWorkFile();
    nrefl = static_cast<int>(indices.size());
  }
  void WriteIntensities(const std::vector<std::vector<float>>& rows) {
    ASSERT_EQ(test::WriteMtzTable(path_, {"H", "K", "L", "IMEAN", "SIGIMEAN"}, "HHHJQ", rows), 0) << MessageText;
  }
  // Word w of work-file entry n (1-based over all blocks).
  float EntryReal(int n, int w) {
    ReadWorkBlock((n - 1) / RecordsPerBlock + 1);
    return WorkWordReal((n - 1) % RecordsPerBlock + 1, w);
  }
  int EntryInt(int n, int w) {
    ReadWorkBlock((n - 1) / RecordsPerBlock + 1);
    return WorkWordInt((n - 1) % RecordsPerBlock + 1, w);
  }
  test::MtzState state_;
  test::ScratchDirectory dir_;
  std::string path_ = dir_.File("added.mtz");
};

TEST_F(MtzInputTest, AddedFileContinuesTheWorkFileAndSkipsWhatIsThere) {
  // 70 reflections: a full block and 6 entries of a second one.
  std::vector<std::array<int, 3>> primary;
  for (int h = 1; h <= 7; ++h)
    for (int k = 1; k <= 10; ++k) primary.push_back({h, k, 5});
  StorePrimary(primary);
  WriteIntensities({
      {-1, -2, -5, 9, 1},      // equivalent of a stored reflection: dropped
      {2, 1, 1, 4, 2},         // I 4, sigma 2: F 2, sigma(F) 0.5
      {1, 1, 2, 1, 2},         // I 1, sigma 2: F 1, sigma(F) 1
      {0, 0, 1, 5, 1},         // systematically absent: counted, not stored
      {3, 1, 1, -999.99f, 1},  // no observation: skipped, not a zero
  });

  MaxIndex = {10, 10, 10};
  AllocateIndexGrid();
  AddedMtzFileName = path_;
  AdditionalLabelText = "H K L IMEAN SIGIMEAN";
  AddedReflectionCount = 1;
  test::ListingCapture listing;
  int blocks = WorkBlockCounter, fill = WorkBlockFill;
  ReadMTZData(blocks, fill, HklIndexGrid, GridMultiplierH, GridMultiplierK);

  EXPECT_EQ(AddedReflectionCount, 2);
  EXPECT_EQ(nrefl, 74);  // every record with an observation counts
  EXPECT_EQ(blocks, WorkBlockCounter);
  EXPECT_FLOAT_EQ(EntryReal(70, 4), 100.0f);  // the stored ones are kept
  int h = 0, k = 0, l = 0;
  UnpackMillerIndex(EntryInt(71, 1), h, k, l);
  EXPECT_EQ(std::vector<int>({h, k, l}), std::vector<int>({2, 1, 1}));
  EXPECT_FLOAT_EQ(EntryReal(71, 4), 2.0f);
  EXPECT_FLOAT_EQ(EntryReal(71, 5), 0.5f);
  EXPECT_FLOAT_EQ(EntryReal(71, 7), 4.0f);  // the intensity as read
  EXPECT_FLOAT_EQ(EntryReal(72, 4), 1.0f);
  EXPECT_FLOAT_EQ(EntryReal(72, 5), 1.0f);
  EXPECT_FLOAT_EQ(EntryReal(73, 4), 0.0f);  // nothing after the added ones
  // The largest s^2 of the records reduced, the dropped equivalent (1 2 5) included.
  EXPECT_NEAR(AddedDataResolution, 0.5f / std::sqrt(0.25f * (1 / 100.0f + 4 / 121.0f + 25 / 144.0f)), 1e-3f);
  EXPECT_NE(listing.Text().find("   Reflexions stored :      5\n"), std::string::npos);
}

TEST_F(MtzInputTest, UnsuitableFileOrLabelsLeaveTheWorkFileAlone) {
  WriteIntensities({{2, 1, 1, 4, 2}});
  StorePrimary({{1, 1, 5}, {2, 1, 5}});
  MaxIndex = {10, 10, 10};
  AllocateIndexGrid();
  const std::string absent = dir_.File("absent.mtz");
  // A missing file, no labels, and the intensity and its sigma the wrong way round.
  const std::pair<std::string, const char*> cases[] = {
      {absent, "H K L IMEAN SIGIMEAN"}, {absent, ""}, {path_, "H K L SIGIMEAN IMEAN"}};
  for (const auto& [file, labels] : cases) {
    SCOPED_TRACE(labels);
    AddedMtzFileName = file;
    AdditionalLabelText = labels;
    AddedReflectionCount = 1;
    int blocks = WorkBlockCounter, fill = WorkBlockFill;
    ReadMTZData(blocks, fill, HklIndexGrid, GridMultiplierH, GridMultiplierK);
    EXPECT_EQ(MessageText, "Error reading MTZ file " + file);
    EXPECT_EQ(nrefl, 2);
    EXPECT_EQ(AddedReflectionCount, 0);
    EXPECT_FLOAT_EQ(EntryReal(2, 4), 100.0f);
    EXPECT_FLOAT_EQ(EntryReal(3, 4), 0.0f);
  }
}

}  // namespace
}  // namespace ket
