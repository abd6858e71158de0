#include "core/data/reflections/phase_output.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/blocks/final_phases.hpp"
#include "core/base/text/text.hpp"
#include "core/data/normalisation/pseudo_translation_stats.hpp"
#include "core/data/reflections/starting_mtz.hpp"
#include "core/base/services/bridge.hpp"
#include "tests/core/data/reflections/mtz_test_support.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

class PhaseOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(test::UseGroupAndCell("p 21 21 21", {34.1f, 54.8f, 68.0f, 90, 90, 90}), 0);
    test::UseBaseName(dir_.File("abc"));
    std::vector<test::WorkingReflection> list;
    for (int i = 0; i < 12; ++i)
      list.push_back({i % 4, 1 + i % 3, i, 10.0f + i, 0.5f + 0.1f * i, 30 * i, 15 * i + 10, 20.0f + i,
                      i == 5 ? 0.0005f : 0.05f * i, i == 0 ? 7 : 1});
    test::FillWorkingList(list);
    KnownPhasesMode = 0;
    LowResolutionMode = 0;
    FreeRFlagPresent = 0;
  }
  // The labels and types of a written file, through the program's own reader.
  std::string Columns(const std::string& path) {
    MtzFileColumns.FileName = path;
    MtzLabelsPreset = 0;
    CellRecord cell;
    int known = 1, symmetry = 1, status = 0;
    OpenMTZInput(1, cell, known, symmetry, status);
    std::string text;
    columns_ = 0;
    for (int c = 1; c <= kMtzColumnSlots && MtzFileColumns.ColumnTypes(c) != ' '; ++c, ++columns_)
      text += TrimmedText(MtzFileColumns.ColumnLabels(c)) + ":" + MtzFileColumns.ColumnTypes(c) + " ";
    OpenMTZInput(3, cell, known, symmetry, status);
    return TrimmedText(text);
  }
  std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Stores n final phase sets: set j has trial number trials[j-1], figure of merit 0.1 j and
  // phases shifted by 10 j degrees.
  void StoreSets(const std::vector<int>& trials) {
    const int n = static_cast<int>(trials.size());
    int mode = 1, count = nrefltot;
    int sets = n;
    AllocFinalPhases(mode, count, sets);
    std::vector<float> foms, parameters(SetParameterLength);
    std::vector<int> tags;
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= nrefltot; ++i) Phase(i) = 10 * j + i;
      parameters[0] = static_cast<float>(trials[j - 1]);
      parameters[2] = 0.1f * j;
      PutGetFinalPhaseSet(1, j, parameters);
      foms.push_back(0.1f * j);
      tags.push_back(j);
    }
    PutFinalPhaseList(foms, tags, n);
  }
  test::MtzState state_;
  test::ScratchDirectory dir_;
  int columns_ = 0;
};

TEST_F(PhaseOutputTest, ObservedDataWithAndWithoutKnownPhases) {
  test::ListingCapture listing;
  int status = 1;
  WritePhasesMTZ(0, 0, 0, 1, status);
  ASSERT_EQ(status, 0) << MessageText;
  const std::string path = dir_.File("abc_0_ket.mtz");
  EXPECT_EQ(Columns(path), "H:H K:H L:H F:F SIGF:Q FreeR_flag:I");
  EXPECT_NE(listing.Text().find("\n Known phases stored (MTZ format) in file:\n     " + path + "\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("abc_KET200x.pha")));

  KnownPhasesMode = 1;
  WritePhasesMTZ(0, 0, 0, 0, status);
  EXPECT_EQ(KnownPhasesMode, 1);
  EXPECT_EQ(Columns(path), "H:H K:H L:H PUB:P F:F SIGF:Q FreeR_flag:I");
  if (!test::GemmiAvailable()) GTEST_SKIP() << "gemmi not installed";
  const std::string dump = test::GemmiDump(path, dir_.File("dump.txt"));
  EXPECT_NE(dump.find("\n1.000 2.000 1.000 30.000 11.000 0.600 "), std::string::npos) << dump;  // row 2
}

TEST_F(PhaseOutputTest, FreeRFlagsAreFixedAndSpread) {
  int mode = 1;
  nreflDim = 4000;
  AllocRiflessi(mode);
  DrawFreeRFlags(4000);
  std::vector<float> first(&FreeRSetNumber(1), &FreeRSetNumber(1) + 4000);
  std::map<int, int> counts;
  for (float v : first) ++counts[static_cast<int>(v)];
  EXPECT_EQ(counts.begin()->first, 0);
  EXPECT_EQ(counts.rbegin()->first, 19);
  for (const auto& [flag, n] : counts) EXPECT_NEAR(n, 200, 60) << flag;
  DrawFreeRFlags(4000);
  EXPECT_EQ(std::vector<float>(&FreeRSetNumber(1), &FreeRSetNumber(1) + 4000), first);
}

TEST_F(PhaseOutputTest, StartingFile) {
  int status = 1;
  WriteStartMTZMain(0, status);
  ASSERT_EQ(status, 0);
  const std::string path = dir_.File("abc_start.mtz");
  EXPECT_EQ(MtzFileColumns.FileName, path);  // the next refinement pass reads it
  EXPECT_EQ(Columns(path), "H:H K:H L:H F:F SIGF:Q FreeR_flag:I");

  // Flags read with the data are written as they are.
  FreeRFlagPresent = 1;
  for (int i = 1; i <= nrefl; ++i) FreeRSetNumber(i) = 19.0f;
  WriteStartMTZ(0, status);
  ASSERT_EQ(status, 0);
  if (test::GemmiAvailable()) {
    const std::string dump = test::GemmiDump(path, dir_.File("dump.txt"));
    EXPECT_NE(dump.find("\n0.000 1.000 0.000 10.000 0.500 19.000\n"), std::string::npos) << dump;
  }

  // Expansion to equivalents is refused; an empty list gives a file with its header only.
  WriteStartMTZ(1, status);
  EXPECT_EQ(status, -1);
  nreflDim = 0;
  WriteStartMTZ(0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(CheckMtzFile(path), "");
}

// A data job whose cell reached the writer with b = 99999999999999999999 overflowed the CELL
// record inside the library while writing the starting file: the writer refuses it instead.
TEST_F(PhaseOutputTest, StartingFileOfACellBeyondTheHeaderIsRefused) {
  test::ListingCapture listing;
  WorkingCell(2) = 99999999999999999999.0f;
  int status = 0;
  WriteStartMTZMain(0, status);
  EXPECT_EQ(status, -1);
  const std::string path = dir_.File("abc_start.mtz");
  EXPECT_EQ(MessageText, "Error writing MTZ file " + path + "\ncell b = 1.0000E+20 does not fit its header field (F9.4)");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PhaseOutputTest, OnePhaseSetOfTheMolecularReplacement) {
  LowResolutionMode = 1;
  StoreSets({4});
  int status = 1;
  WritePhasesMTZ(1, 0, 1, 1, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Columns(dir_.File("abc_kanu.mtz")),
            "H:H K:H L:H F:F SIGF:Q FreeR_flag:I FC:F PHIC:P FOM:W HLA:A HLB:A HLC:A HLD:A");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("abc_KET200x.pha")));
}

TEST_F(PhaseOutputTest, ThreeSetsWithExtendedReflectionsAndThePhaseFile) {
  ExtendedReflectionCount = 2;  // the last two stored reflections are extrapolated
  nrefl = nrefltot - 2;
  StoreSets({5, 17, 9});
  test::ListingCapture listing;
  int status = 1;
  WritePhasesMTZ(1, 0, 3, 1, status);
  ASSERT_EQ(status, 0);
  const std::string path = dir_.File("abc_abi_FL.mtz");
  const std::string columns = Columns(path);
  EXPECT_EQ(columns_, 6 + 3 * 9);
  EXPECT_NE(columns.find(" F_FL2_17:F SIGF_FL2_17:Q FWT2_17:F PHI_FL2_17:P WT_FL2_17:W HLA_FL2_17:A"),
            std::string::npos)
      << columns;
  EXPECT_EQ(MtzFileColumns.ReflectionCount, 12);

  const std::vector<std::string> phase_file = Lines(dir_.File("abc_KET200x.pha"));
  ASSERT_EQ(phase_file.size(), 5u);
  EXPECT_EQ(phase_file[0], path);
  EXPECT_EQ(phase_file[1], " 3");
  EXPECT_EQ(phase_file[3], "      17 ;    0.200 ; H K L F SIGF FreeR_flag SIGF_FL2_17 FWT2_17 F_FL2_17  ");
  EXPECT_NE(listing.Text().find(" 3 set(s) of phases and weights stored (MTZ format) in file:\n   " + path), std::string::npos);

  if (!test::GemmiAvailable()) GTEST_SKIP() << "gemmi not installed";
  const std::string dump = test::GemmiDump(path, dir_.File("dump.txt"));
  std::vector<std::string> rows;
  for (std::size_t at = 0, next; (next = dump.find('\n', at)) != std::string::npos; at = next + 1)
    rows.push_back(dump.substr(at, next - at));
  ASSERT_EQ(rows.size(), 3u + 12u);
  EXPECT_TRUE(rows.back().starts_with("3.000 3.000 11.000 nan nan ")) << rows.back();  // extended: F missing
  // Row 6 has weight 0.0005: written as 0 with zero coefficients in every set.
  EXPECT_NE(rows[3 + 5].find(" 0.000 0.000 0.000 0.000 0.000"), std::string::npos) << rows[3 + 5];
}

TEST_F(PhaseOutputTest, SetsOfAnOrdinaryRunGetANameOfTheirOwn) {
  StoreSets({3});
  int status = 1;
  WritePhasesMTZ(1, 0, 1, 0, status);
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir_.File("abc_ket.mtz")));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("abc")));
  EXPECT_EQ(Lines(dir_.File("abc_KET200x.pha")).at(0), dir_.File("abc_ket.mtz"));
}

TEST_F(PhaseOutputTest, AFailedCreationIsReportedAndLeavesNoPhaseFile) {
  StoreSets({3});
  const std::string empty_library = dir_.File("empty.lib");
  std::ofstream(empty_library) << "\n";
  SetSyminfoFileName(empty_library);
  int status = 0;
  WritePhasesMTZ(1, 0, 1, 0, status);
  EXPECT_EQ(status, -1);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("abc_ket.mtz")));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("abc_KET200x.pha")));
}

}  // namespace
}  // namespace ket
