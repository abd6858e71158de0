#include "core/run/core_main.hpp"

#include <gtest/gtest.h>

#include "core/blocks/histogram_arrays.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/maps/map_grids.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/maps/fft_grid.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/progress_reports.hpp"
#include "core/run/run_state_init.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

TEST(EndOfRun, ReleasesTheRunsArraysAfterTheLastLines) {
  test::ListingCapture listing;
  ProgramName = "Ketora";
  WorkFileNames(1) = "job.bin";
  SolveTarget = 0;
  GuiSessionState = 0;
  nreflDim = 6;
  FFTGridSize = {6, 4, 8};
  int mode = 1;
  AllocRiflessi(mode);
  AllocMappa(mode);
  AllocHistoStuff(mode);
  ASSERT_TRUE(DensityMap.allocated());
  ASSERT_TRUE(HistoValues.allocated());
  ASSERT_TRUE(ReflectionClass.allocated());

  testing::internal::CaptureStderr();
  EXPECT_EQ(EndOfRun(0), 0);
  const std::string terminal = testing::internal::GetCapturedStderr();
  EXPECT_NE(terminal.find("Ketora ends OK on: job\n KetoraBye\n"), std::string::npos) << terminal;
  EXPECT_NE(listing.Text().find("Ketora ends OK on: job\n"), std::string::npos) << listing.Text();
  EXPECT_FALSE(DensityMap.allocated());
  EXPECT_FALSE(MapTransform.allocated());
  EXPECT_FALSE(HistoValues.allocated());
  EXPECT_FALSE(HistoSortTable.allocated());
  EXPECT_FALSE(ReflectionClass.allocated());
  EXPECT_EQ(LoadedDataStatus(data_flag::kReflections), 0);

  nreflDim = 0;
  FFTGridSize = {};
  WorkFileNames(1) = "struct";
}

}  // namespace
}  // namespace ket
