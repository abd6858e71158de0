#include "core/data/reflections/reflection_merge.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/crystal/cell_metric.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/riflessi_new.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/reflection_file.hpp"
#include "core/data/reflections/reflection_summary.hpp"
#include "core/data/reflections/reflection_work_file.hpp"
#include "core/data/normalisation/shell_statistics.hpp"
#include "core/data/reflections/unobserved.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "core/data/normalisation/normalisation.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/directives.hpp"
#include "core/base/services/run_values.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

// A data set read and merged in its space group, on the work file.
class ReflectionMergeTest : public ::testing::Test {
 protected:
  void SetUpGroup(const std::string& symbol, std::initializer_list<float> cell) {
    ResetDataDirectiveSettings();
    SpgFilePath = std::string(KET_FILES_DIR) + "/Ket.spg";
    CellRecord record;
    int i = 1;
    for (float v : cell) record(i++) = v;
    SetCellFromRecord(record);
    SymmetryData = SYMMETRY_DATA_TYPE();
    SymmetryData.SpaceGroupSymbol = symbol;
    SymmetryData.SpaceGroupSymbol.resize(16, ' ');
    int status = 0;
    SetupSpaceGroup(status);
    ASSERT_EQ(status, 0);
    OpenReflectionWorkFile(status);
    ASSERT_EQ(status, 0);
    ExtendedReflectionCount = 0;
    nrefl = 0;
  }
  void TearDown() override { CloseReflectionWorkFile(); }
  // Reads and merges ReflectionFileName with the default format; returns the status.
  int ReadAndMerge(int& count, int& unique) {
    std::string format = kDefaultReflectionFormat;
    int status = 0;
    ReadAndMergeReflections(format, count, status, unique);
    return status;
  }
};

// Rint of the merged amplitudes of a real unmerged C2/c data set against an independent
// computation (cctbx merge_equivalents, gaussian weights 1/sigma^2, on the same amplitudes and
// sigmas: F = sqrt(max(I, 0)), sigma(F) = sigma(I)/2 for I < sigma(I), else sigma(I)/(2F); a
// negative I keeps its measured sigma; absent reflections dropped): 5300 reflections kept, 2004
// unique, 1579 groups of two or more, r_int = 0.0200021 (tests/data/cuoac_merge_reference.py).
TEST_F(ReflectionMergeTest, RintOfARealDataSetAgreesWithAnIndependentMerge) {
  SetUpGroup("c 1 2/c 1", {13.119483f, 8.526043f, 13.803187f, 90.0f, 116.9028f, 90.0f});
  ReflectionFileName = std::string(KET_SOURCE_DIR) + "/examples/cuoac/cuoac.hkl";
  GenerateUnobservedSetting = -2;
  int count = 0;
  int unique = 0;
  test::ListingCapture listing;
  ASSERT_EQ(ReadAndMerge(count, unique), 0);
  EXPECT_EQ(count, 5300);
  EXPECT_EQ(RejectedCount, 225);
  EXPECT_EQ(NegativeObservations, 171);
  EXPECT_EQ(unique, 2004);
  EXPECT_EQ(DuplicateCount, 5300 - 2004);
  int groups = 0;
  for (int s = 1; s <= 25; ++s) groups += ShellCountTable(1, s);
  EXPECT_EQ(groups, 1579);
  EXPECT_NEAR(MergeRint, 2.00021f, 0.002f);
  EXPECT_EQ(ExtendedReflectionCount, 0);

  // The stored list holds one entry per unique reflection.
  LoadReflectionsFromWorkFile(unique);
  EXPECT_EQ(nrefl, 2004);
  EXPECT_EQ(nrefltot, 2004);
}

}  // namespace
}  // namespace ket

namespace ket {
namespace {

// A small P21 intensity set: an absent 0 1 0, a negative intensity, a Friedel mate and one
// equivalent measured twice.
TEST_F(ReflectionMergeTest, InputSummaryOfASmallSet) {
  SetUpGroup("p 1 21 1", {5.0f, 6.0f, 7.0f, 90.0f, 100.0f, 90.0f});
  const auto path = std::filesystem::temp_directory_path() / ("ket_summary_" + std::to_string(::getpid()) + ".hkl");
  std::ofstream(path) << "   0   1   0    5.00    1.00\n   1   0   0  100.00    2.00\n  -1   0   0  110.00    2.00\n"
                         "   1   1   1   50.00    1.00\n   1  -1   1   54.00    1.00\n   0   0   1   -3.00    1.50\n"
                         "   1   2   1   20.00    1.00\n   0   2   0   30.00    1.00\n   0   0   0\n";
  ReflectionFileName = path.string();
  GenerateUnobservedSetting = -2;
  int count = 0;
  int unique = 0;
  test::ListingCapture listing;
  ASSERT_EQ(ReadAndMerge(count, unique), 0);
  ReflectionShellStatistics(0, DataDMin, DataDMin);
  const std::size_t start = listing.Text().size();
  PrintReflectionInputSummary(0);
  const std::string summary = listing.Text().substr(start);
  std::filesystem::remove(path);
  EXPECT_EQ(summary, R"(
           Systematically absent reflections:

             h   k   l       Fobs       Sigma(Fobs)
             0   1   0        5.000        1.000

              8  input Fobs**2 reflections (1 systematically absent rejected)
              1  Fo(s) negative set to 0.0                
              7  unmerged reflections
              5  independent input reflections
      1   2   1  maximum  h,k,l  values
         0.0459  maximum s**2 = (sin(theta)/lambda)**2
    6.89 - 2.33  resolution range (Angstrom)      
           3.51  effective resolution (Angstrom)      
         29.400  < Int/sigma(Int) >                     
                 Symmetry equivalent reflections merged:  Rint(F) =   2.19%
             16  reflections are not in input data


          Systematically absent reflections analysis
                    Number and percentage
                 of  F's => param * sigma(F)

                 Number    percentage  param
                      1        100%     0.00
                      1        100%     0.50
                      1        100%     1.00
                      1        100%     1.50
                      1        100%     2.00
                      1        100%     2.50
                      1        100%     3.00
                      1        100%     3.50
                      1        100%     4.00
                      1        100%     4.50
                      1        100%     5.00


  Distribution of Rint as a function of resolution for merged reflections: Rthr = 30.00%.

           Angstrom      Number     Rint       No.<Rthr    Rint      No.>Rthr    Rint

           up to 10.0        0      ----           0      ----           0      ----   
          10.0 -  8.0        0      ----           0      ----           0      ----   
           8.0 -  6.0        0      ----           0      ----           0      ----   
           6.0 -  5.0        0      ----           0      ----           0      ----   
           5.0 -  4.0        1      2.38%        1      2.38%        0      ----   
           4.0 -  3.0        1      1.92%        1      1.92%        0      ----   
           3.0 -  2.5        0      ----           0      ----           0      ----   
           2.5 -  2.0        0      ----           0      ----           0      ----   
               All           2      2.19%          2      2.19%          0      0.00%

           Angstrom       Number      Rint

        1) ---- - ----       0         ----
        2) ---- - ----       0         ----
        3) ---- - ----       0         ----
        4) ---- - ----       0         ----
        5) 3.16 - 4.92       2         2.19%
               All           2         2.19%

        Distribution of reflections up to  2.33 Ang.

    Angstrom        No. of      No. of      No. of      % of       <F>  <F/sig(F)>   % of
   resolution      expected    observed     missing  completeness  obs.    obs.    F>4sig(F)

    up to 10.0           0          0          0          0        n.a.    n.a.       n.a
   10.0 -  8.0           0          0          0          0        n.a.    n.a.       n.a
    8.0 -  6.0           1          1          0        100        0.00    0.00         0
    6.0 -  5.0           0          0          0          0        n.a.    n.a.       n.a
    5.0 -  4.0           3          1          2         33       10.26  297.24       100
    4.0 -  3.0           6          1          5         17        7.22  294.32       100
    3.0 -  2.5           6          1          5         17        5.48   60.00       100
    2.5 -  2.0           5          1          4         20        4.47   40.00       100
        All             21          5         16         24        5.48  138.31        80

        % of completeness up to 2.33 Ang. resolution =  23.81
)");
}

// Amplitudes in P-1: a Friedel pair with sigmas 1.0 merges to the weighted mean with sigma
// sqrt(1/2)/2; a pair whose own R exceeds the threshold loses its amplitude under "omit", and the
// request is cleared when no group fails.
TEST_F(ReflectionMergeTest, FriedelPairGroupRAndTheOmitRule) {
  const auto path = std::filesystem::temp_directory_path() / ("ket_friedel_" + std::to_string(::getpid()) + ".hkl");
  std::ofstream(path) << "   1   2   3   10.00    1.00\n  -1  -2  -3   12.00    1.00\n   2   0   0    5.00    0.50\n"
                         "   0   0   1   20.00    2.00\n   0   0  -1   30.00    3.00\n";
  for (float threshold : {0.1f, 1.0f}) {
    SetUpGroup("p -1", {10.0f, 11.0f, 12.0f, 90.0f, 90.0f, 90.0f});
    ReflectionFileName = path.string();
    ObservedDataKind = 1;
    GenerateUnobservedSetting = -2;
    OmitListRequest = 1.0f;
    GroupRThreshold = threshold;
    int count = 0;
    int unique = 0;
    test::ListingCapture listing;
    ASSERT_EQ(ReadAndMerge(count, unique), 0);
    EXPECT_EQ(unique, 3);
    ReadWorkBlock(1);
    EXPECT_FLOAT_EQ(WorkWordReal(1, 4), 11.0f);
    EXPECT_FLOAT_EQ(WorkWordReal(1, 5), std::sqrt(0.5f) / 2.0f);
    EXPECT_FLOAT_EQ(WorkWordReal(2, 4), -12.0f);
    EXPECT_FLOAT_EQ(WorkWordReal(3, 4), 5.0f);
    if (threshold < 0.5f) {
      EXPECT_FLOAT_EQ(WorkWordReal(4, 4), 0.0f);
      EXPECT_EQ(OmitListRequest, 1.0f);
    } else {
      EXPECT_NEAR(WorkWordReal(4, 4), (20.0f / 4.0f + 30.0f / 9.0f) / (1.0f / 4.0f + 1.0f / 9.0f), 1e-4f);
      EXPECT_EQ(OmitListRequest, 0.0f);
    }
    CloseReflectionWorkFile();
  }
  std::filesystem::remove(path);
}

// Unmeasured reflections of a P1 zone: counted, or generated down to d = setting / 10000 with
// F 0 and sigma -1 (1.0 once a merge has run); files without sigmas give the warning and the
// square-root sigmas.
TEST_F(ReflectionMergeTest, UnmeasuredReflectionsZoneAndMissingSigmas) {
  const auto path = std::filesystem::temp_directory_path() / ("ket_zone_" + std::to_string(::getpid()) + ".hkl");
  std::ofstream(path) << "   1   0   0   10.00\n   0   1   0   12.00\n   1   1   0    5.00\n   1  -1   0    7.00\n"
                         "   1   0   0   11.00\n";
  for (int setting : {-1, 40000}) {
    SetUpGroup("p 1", {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
    ReflectionFileName = path.string();
    ObservedDataKind = 1;
    SigmaLevel = 0;
    GenerateUnobservedSetting = setting;
    DataKind = 0;
    RadiationKind = 0;
    int count = 0;
    int unique = 0;
    test::ListingCapture listing;
    ASSERT_EQ(ReadAndMerge(count, unique), 0);
    EXPECT_EQ(SigmaLevel, -1);
    EXPECT_EQ(MessageText, "No sigma in input.\nValues will be recomputed as SQRT(F)");
    EXPECT_EQ(ZoneAxisCode, 3);
    EXPECT_EQ(unique, 4);
    if (setting < 0) {
      EXPECT_EQ(ExtendedReflectionCount, 0);
      EXPECT_GT(unobserved::UnobservedCount, 0);
      EXPECT_EQ(nrefl, 5);
    } else {
      EXPECT_EQ(ExtendedReflectionCount, unobserved::UnobservedCount);
      EXPECT_EQ(nrefl, 5 + ExtendedReflectionCount);
      ReadWorkBlock(1);
      EXPECT_FLOAT_EQ(WorkWordReal(6, 4), 0.0f);
      EXPECT_FLOAT_EQ(WorkWordReal(6, 5), 1.0f);
    }
    CloseReflectionWorkFile();
    SigmaLevel = 1;
  }
  std::filesystem::remove(path);
}

// Electron data: the equivalents of each group go to the scratch list on unit 32, at most
// kMaxEquivalentPairs pairs a line (the number its reader takes), with a warning when more were
// measured; the layer-plot table stops at its capacity.
TEST_F(ReflectionMergeTest, ElectronEquivalentsListAndPlotTable) {
  SetUpGroup("p 1", {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
  const auto path = std::filesystem::temp_directory_path() / ("ket_electron_" + std::to_string(::getpid()) + ".hkl");
  {
    std::ofstream out(path);
    for (int i = 0; i < 50; ++i) out << "   1   0   0   " << (i % 2 == 0 ? "10.00" : "12.00") << "    1.00\n";
    out << "   0   1   0    8.00    1.00\n   0  -1   0    9.00    1.00\n";
    for (int i = 0; i < kElectronPlotCapacity; ++i) out << "   0   0   1    5.00    1.00\n";
  }
  ReflectionFileName = path.string();
  RadiationKind = 2;
  LayerPlotRequest = 1;
  ElectronFactorsReady = 1;
  GenerateUnobservedSetting = -2;
  SigmaLevel = 0;
  int count = 0;
  int unique = 0;
  test::ListingCapture listing;
  ASSERT_EQ(ReadAndMerge(count, unique), 0);
  EXPECT_EQ(ElectronPlotCount, kElectronPlotCapacity);
  EXPECT_NE(listing.Text().find(" *** Warning: equivalents beyond 45 per reflection left out"), std::string::npos);
  UnitRewind(32);
  std::string line;
  ASSERT_EQ(UnitReadLine(32, line), 0);
  EXPECT_EQ(line.substr(0, 17), "   45   1   0   0");
  EXPECT_EQ(line.size(), 17u + 90u * 15u);
  ASSERT_EQ(UnitReadLine(32, line), 0);
  EXPECT_EQ(line.substr(0, 17), "    2   0   1   0");
  UnitClose(32);
  RadiationKind = 0;
  LayerPlotRequest = 0;
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace ket
