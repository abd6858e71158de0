#include "core/maps/map_blocks.hpp"

#include <gtest/gtest.h>

#include "core/blocks/module_data.hpp"
#include "core/maps/fft_grid.hpp"
#include "tests/core/base/services/stop_capture.hpp"

namespace ket {
namespace {

using testing_support::OutputOfStop;
using testing_support::StopListing;

class MapBlocks : public ::testing::Test {
 protected:
  static void SetGrid(int nx, int ny, int nz) { FFTGridSize = {nx, ny, nz}; }
};

TEST_F(MapBlocks, PattersonGridsAreZeroBasedAndTwoMapsKeepTheirContents) {
  SetGrid(4, 6, 8);
  AllocMapPatterson(1);
  EXPECT_EQ(PattersonMap.lbound(1), 0);
  EXPECT_EQ(PattersonMap.ubound(1), 3);
  EXPECT_EQ(FourierMapCopy.ubound(3), 7);
  PattersonMap(3, 5, 7) = 1.0f;
  SuperpositionMap(0, 0, 0) = 2.0f;
  PeakMarkGrid(1, 1, 1) = 1.0f;
  SharedWorkMap(2, 2, 2) = 3.0f;
  // A second call with another grid keeps every shape and clears all but the two maps.
  SetGrid(10, 10, 10);
  AllocMapPatterson(1);
  EXPECT_EQ(PeakMarkGrid.size(1), 4);
  EXPECT_EQ(PattersonMap(3, 5, 7), 1.0f);
  EXPECT_EQ(SuperpositionMap(0, 0, 0), 2.0f);
  EXPECT_EQ(PeakMarkGrid(1, 1, 1), 0.0f);
  EXPECT_EQ(SharedWorkMap(2, 2, 2), 0.0f);
}

TEST_F(MapBlocks, GridReleasedByAUserDoesNotFailTheBlockRelease) {
  SetGrid(2, 2, 2);
  AllocMapPatterson(1);
  SharedWorkMap.deallocate();  // as the VLD/MDM engine's own release does
  ::testing::internal::CaptureStdout();
  AllocMapPatterson(2);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(PattersonMap.allocated());
  EXPECT_FALSE(FourierMapCopy.allocated());
}

TEST_F(MapBlocks, EveryBlockClearsItsGridsAndReportsUnderItsName) {
  struct Case {
    void (*alloc)(int);
    Array<float, 3>* grid;
    const char* release_error;
  };
  const Case cases[] = {{AllocMappaCorrezione, &CorrectionMapAux, " MappaCorrezione DeAllocation Error"},
                        {AllocMapPrint, &PrintMap, " MapPrint DeAllocation Error"},
                        {AllocMapShi, &ShiGrid4, " MapShi DeAllocation Error"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release_error);
    SetGrid(3, 0, 2);  // a zero entry: empty but allocated
    c.alloc(1);
    EXPECT_TRUE(c.grid->allocated());
    EXPECT_EQ(c.grid->size(), 0);
    c.alloc(2);
    SetGrid(3, 2, 2);
    c.alloc(1);
    (*c.grid)(2, 1, 1) = 5.0f;
    c.alloc(1);
    EXPECT_EQ((*c.grid)(2, 1, 1), 0.0f);
    SimulateBlockReleaseFailure(1);
    EXPECT_EQ(OutputOfStop([&] { c.alloc(2); }), StopListing(c.release_error, " "));
  }
}

TEST(FFTGrid, PointCountOfALargeGridDoesNotWrap) {
  FFTGridSize = {2048, 2048, 1024};
  EXPECT_EQ(FFTGridPointCount(), 4294967296L);
  FFTGridSize = {2048, -1, 1024};
  EXPECT_EQ(FFTGridPointCount(), 0);
  FFTGridSize = {};
}

}  // namespace
}  // namespace ket
