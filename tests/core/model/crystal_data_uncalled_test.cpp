#include "core/model/model_uncalled.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "core/base/io/io_units.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/syminfo_lookup.hpp"
#include "core/model/crystal_data.hpp"

namespace ket {
namespace {

constexpr int kUnit = 31;

// A scratch file on kUnit for the life of the object.
class ScratchUnit {
 public:
  ScratchUnit() : path_(std::filesystem::temp_directory_path() / ("ket_crystal_data_" + std::to_string(getpid()))) {
    UnitOpenSpec how;
    how.status = "replace";
    UnitOpen(kUnit, path_.string(), how);
  }
  ~ScratchUnit() {
    UnitClose(kUnit);
    std::filesystem::remove(path_);
  }

 private:
  std::filesystem::path path_;
};

TEST(CrystalDataUncalled, FlagsAreSetOnlyForAValidCellAndAGivenSymbol) {
  EXPECT_TRUE(MarkCellGiven());
  EXPECT_EQ(LoadedDataStatus(data_flag::kCell), 0);
  SetDefaultCell();
  EXPECT_TRUE(MarkCellGiven());
  EXPECT_EQ(LoadedDataStatus(data_flag::kCell), 1);

  MarkSpaceGroupGiven();
  EXPECT_EQ(LoadedDataStatus(data_flag::kSpaceGroup), 0);
  SymmetryData.SpaceGroupSymbol = "p 1";
  MarkSpaceGroupGiven();
  EXPECT_EQ(LoadedDataStatus(data_flag::kSpaceGroup), 1);
}

TEST(CrystalDataUncalled, CellIsWrittenAndReadBackAndTheEndOfTheFileChangesNothing) {
  ScratchUnit scratch;
  const std::array<float, 6> cell = {7.716f, 8.6638f, 10.8118f, 90.0f, 102.982f, 90.0f};
  WriteCellValues(kUnit, cell);
  UnitRewind(kUnit);
  FixedArray<float, 6> read;
  ERROR_TYPE err;
  ReadCellValues(kUnit, read, err);
  EXPECT_TRUE(err.message.empty());
  for (int i = 1; i <= 6; ++i) EXPECT_FLOAT_EQ(CurrentCell(i), cell[static_cast<std::size_t>(i - 1)]);

  ReadCellValues(kUnit, read, err);
  EXPECT_EQ(err.message, "Error on reading cell parameters");
  for (int i = 1; i <= 6; ++i) EXPECT_FLOAT_EQ(CurrentCell(i), cell[static_cast<std::size_t>(i - 1)]);
}

TEST(CrystalDataUncalled, SpaceGroupRecordIsWrittenAndReadBack) {
  SetSyminfoFileName(KET_FILES_DIR "/syminfo.lib");
  const SPACEG_TYPE group = GetSpaceGroup("P 1 21/c 1");
  ScratchUnit scratch;
  WriteSpaceGroupRecord(kUnit, group);
  UnitRewind(kUnit);
  ERROR_TYPE err;
  ReadSpaceGroupRecord(kUnit, err);
  EXPECT_TRUE(err.message.empty());
  const SPACEG_TYPE& read = CurrentSpaceGroup;
  EXPECT_EQ(read.number, 14);
  EXPECT_EQ(read.hmSymbol, group.hmSymbol);
  EXPECT_EQ(read.operatorTexts(2), group.operatorTexts(2));
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(read.operators(k).R, group.operators(k).R);
    EXPECT_EQ(read.operators(k).t, group.operators(k).t);
  }
  EXPECT_EQ(read.polarY, group.polarY);
  EXPECT_EQ(SymmetryData.FullOperatorCount, 4);

  ReadSpaceGroupRecord(kUnit, err);
  EXPECT_EQ(err.message, "Error on reading space group");
  EXPECT_EQ(CurrentSpaceGroup.number, 14);
}

}  // namespace
}  // namespace ket
