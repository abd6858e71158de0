#include "core/blocks/plot_modules.hpp"

#include <gtest/gtest.h>

#include "core/blocks/module_data.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/maps/grid_choice.hpp"
#include "core/base/services/shared_records.hpp"

namespace ket {
namespace {

class PlotModulesTest : public ::testing::Test {};

TEST_F(PlotModulesTest, HistoTableOnlyGrowsAndIsClearedOnEveryCall) {
  int mode = 1;
  int n = 100;
  AllocHistoMatc(mode, n);
  ASSERT_EQ(HistoTable.size(2), 100);
  HistoTable(1, 7) = 3.0f;
  n = 50;
  AllocHistoMatc(mode, n);
  EXPECT_EQ(HistoTable.size(2), 100);
  EXPECT_EQ(HistoTable(1, 7), 0.0f);
  n = 200;
  AllocHistoMatc(mode, n);
  EXPECT_EQ(HistoTable.size(1), 4);
  EXPECT_EQ(HistoTable.size(2), 200);
  int release = 2;
  AllocHistoMatc(release, n);
  EXPECT_FALSE(HistoTable.allocated());
  AllocHistoMatc(release, n);
  EXPECT_FALSE(HistoTable.allocated());
}

TEST_F(PlotModulesTest, PlotterByDrawingStyle) {
  PlotAtomCount = 7;
  PlotBondCount = 5;
  PlotBondPoints = 2;
  int mode = 1;
  int style = 1;
  AllocPlotter(mode, style);
  EXPECT_FALSE(PlotEllipsoidPoints.allocated());
  EXPECT_EQ(PlotWork.size(), 10000);
  EXPECT_EQ(PlotAtomGeometry.size(1), 19);
  EXPECT_EQ(PlotAtomGeometry.size(2), 7);
  EXPECT_EQ(PlotBondPath1.size(2), 2);
  EXPECT_EQ(PlotBondPath2.size(3), 5);
  EXPECT_EQ(PlotAtomLabel.size(), 7);
  // Released naming another style: everything goes, without a failure.
  int release = 2;
  style = 3;
  AllocPlotter(release, style);
  EXPECT_FALSE(PlotAtomSite.allocated());
  EXPECT_FALSE(PlotBondPath2.allocated());

  AllocPlotter(mode, style);
  ASSERT_TRUE(PlotEllipsoidPoints.allocated());
  EXPECT_EQ(PlotEllipsoidPoints.size(3), 7);
  style = 1;
  AllocPlotter(release, style);
  EXPECT_FALSE(PlotEllipsoidPoints.allocated());
}

TEST_F(PlotModulesTest, FomGraphLayoutChosenOnceWhileAllocated) {
  GridSpacingMode = 0;
  DataKind = 0;
  GuiControl.display_mode = 0;
  int mode = 1;
  int n = 10;
  int page = 1;
  AllocFomGraphData(mode, n, page);
  EXPECT_EQ(FomSeriesCount, 2);
  EXPECT_EQ(FomSeriesLength, 10);
  EXPECT_EQ(GraphWidth, 300);
  EXPECT_EQ(GraphHeight, 300);
  EXPECT_EQ(FomSeriesSwitches(1), 1);
  EXPECT_EQ(FomSeriesValues.size(1), 10);
  EXPECT_EQ(FomSeriesValues.size(2), 2);
  EXPECT_EQ(FomSeriesRange.size(1), 4);
  FomSeriesValues(3, 2) = 4.0f;
  // A second call changes nothing.
  GridSpacingMode = 1;
  n = 20;
  AllocFomGraphData(mode, n, page);
  EXPECT_EQ(FomSeriesCount, 2);
  EXPECT_EQ(GraphWidth, 300);
  EXPECT_EQ(FomSeriesValues(3, 2), 4.0f);
  int release = 2;
  AllocFomGraphData(release, n, page);
  EXPECT_FALSE(FomSeriesPoints.allocated());

  // Grid mode above 0: three series of twice the length on the default page.
  AllocFomGraphData(mode, n, page);
  EXPECT_EQ(FomSeriesCount, 3);
  EXPECT_EQ(FomSeriesValues.size(1), 40);
  EXPECT_EQ(GraphWidth, DefaultGraphWidth);
  EXPECT_EQ(GraphHeight, DefaultGraphHeight);
  EXPECT_EQ(FomSeriesSwitches(2), 0);
  AllocFomGraphData(release, n, page);

  // Native data, automatic grid, page flag 0, small structure: one series on a 400 x 280 page.
  GridSpacingMode = 0;
  page = 0;
  AllocFomGraphData(mode, n, page);
  EXPECT_EQ(FomSeriesCount, 1);
  EXPECT_EQ(GraphWidth, 400);
  EXPECT_EQ(GraphHeight, 280);
}

}  // namespace
}  // namespace ket
