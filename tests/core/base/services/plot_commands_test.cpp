#include "core/base/services/plot_commands.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/services/bridge.hpp"
#include "core/base/services/platform_services.hpp"
#include "core/base/services/start_records.hpp"
#include "tests/core/base/services/recording_window.hpp"

namespace ket {
namespace {

using test::Recorded;

class PlotCommands : public ::testing::Test {
 protected:
  test::RecordingWindow window;
};

// code, n, c, c2 and the points X1, Y1, X2, Y2 of a record.
std::vector<int> Fields(const test::PlotRecord& r) {
  return {r.code, r.n, r.c, r.c2, r.x[0], r.y[0], r.x[1], r.y[1]};
}

TEST_F(PlotCommands, WrappersSendTheirRecords) {
  DrawPlotBox(30, 40, 10, 20, 4, 5);   // corners sorted
  DrawPlotBox(10, 20, 10, 60, 4, 5);   // zero width: never filled
  DrawPlotBox(10, 20, 30, 60, 4, -1);  // outline only
  DrawPlotCircle(100, 50, 7, 3, 0, 9);
  DrawPlotCircle(100, 50, 7, 3, 1, 9);
  DrawPlotLine(1, 2, 3, 4, 6);
  DrawPlotWideLine(1, 2, 3, 4, 6, 5);
  DrawPlotMarker(8, 9, 2, 1, 0);
  DrawPlotMarker(8, 9, 2, 1, 7);
  const std::vector<std::vector<int>> expected{
      {17, 0, 4, 5, 10, 20, 30, 40},  {17, 0, 4, -1, 10, 20, 10, 60}, {17, 0, 4, -1, 10, 20, 30, 60},
      {10, 14, 3, 3, 93, 43, 30, 60}, {11, 14, 3, 9, 93, 43, 30, 60}, {3, 0, 6, 6, 1, 2, 3, 4},
      {4, 0, 6, 10, 1, 2, 3, 4},      {33, 2, 1, 1, 8, 9, 3, 4},      {34, 2, 1, 1, 8, 9, 3, 4}};
  ASSERT_EQ(Recorded.plots.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Fields(Recorded.plots[i]), expected[i]) << i;
  for (const auto& plot : Recorded.plots) EXPECT_EQ(plot.text, "");
}

TEST_F(PlotCommands, BondIsABandWithRoundCaps) {
  DrawPlotBond(10, 20, 50, 60, 7, 3);
  ASSERT_EQ(Recorded.plots.size(), 3u);
  EXPECT_EQ(Fields(Recorded.plots[0]), (std::vector<int>{4, 1, 7, 6, 10, 20, 50, 60}));
  EXPECT_EQ(Fields(Recorded.plots[1]), (std::vector<int>{11, 6, 7, 7, 7, 17, 50, 60}));
  EXPECT_EQ(Fields(Recorded.plots[2]), (std::vector<int>{11, 6, 7, 7, 47, 57, 50, 60}));
}

TEST_F(PlotCommands, BevelBoxEdgesFollowTheSortedCorners) {
  GuiControl.colour_map[8] = 377;
  GuiControl.colour_map[15] = 375;
  DrawPlotBevelBox(50, 60, 10, 20, 1, 0);
  DrawPlotBevelBox(10, 20, 50, 60, 0, 1);
  ASSERT_EQ(Recorded.plots.size(), 6u);
  EXPECT_EQ(Fields(Recorded.plots[0]), (std::vector<int>{17, 0, 377, 375, 10, 20, 50, 60}));
  EXPECT_EQ(Fields(Recorded.plots[1]), (std::vector<int>{3, 0, 375, 375, 11, 60, 50, 60}));
  EXPECT_EQ(Fields(Recorded.plots[2]), (std::vector<int>{3, 0, 375, 375, 50, 60, 50, 21}));
  EXPECT_EQ(Fields(Recorded.plots[3]), (std::vector<int>{17, 0, 375, 0, 10, 20, 50, 60}));
  EXPECT_EQ(Recorded.plots[4].c, 377);
}

TEST_F(PlotCommands, RequestsCarryTheirTextsAndResults) {
  SendNamedPlotRequest(3, "run.out  ");
  EXPECT_EQ(Recorded.plots.back().code, 3000);
  EXPECT_EQ(Recorded.plots.back().text, "run.out");

  HiddenWindow = 1;
  int status = 5;
  OpenGuiWindow("  Ketora: test", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Recorded.plots.back().c, 1);
  EXPECT_EQ(Recorded.plots.back().c2, 1);
  Recorded.dispatch_result = -1;
  OpenGuiWindow("x", status);
  EXPECT_EQ(status, -1);
  Recorded.dispatch_result = 0;

  Recorded.returned_n = 12;
  int command = 0;
  WaitForUserCommand(1, command);
  EXPECT_EQ(command, 12);
  EXPECT_EQ(Recorded.plots.back().code, 999);
  EXPECT_EQ(Recorded.plots.back().c, 1);
  EXPECT_EQ(MeasurePlotText("abc  ", 3), 12);
  EXPECT_EQ(Recorded.plots.back().n, 3);
  EXPECT_EQ(Recorded.plots.back().x[0], 3);

  // Only the first k characters are measured: none for k < 0, all for k = 0.
  Recorded.returned_n = 0;
  MeasurePlotTextN("abcdef", 2, 1);
  EXPECT_EQ(Recorded.plots.back().text, "ab");
  MeasurePlotTextN("abcdef", -3, 1);
  EXPECT_EQ(Recorded.plots.back().text, "");
  EXPECT_EQ(Recorded.plots.back().n, 0);
  MeasurePlotTextN(std::string(200, 'q'), 0, 1);
  EXPECT_EQ(Recorded.plots.back().text, std::string(128, 'q'));
}

TEST_F(PlotCommands, NothingIsSentWithoutGraphics) {
  GraphicsEnabled = 0;
  DrawPlotLine(1, 2, 3, 4, 5);
  PumpGuiEvents();
  int status = 7;
  OpenGuiWindow("title", status);
  int command = 9;
  WaitForUserCommand(0, command);
  EXPECT_EQ(MeasurePlotText("abc", 2), 2);  // the size code comes back
  EXPECT_TRUE(Recorded.plots.empty());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(command, 0);
}

TEST_F(PlotCommands, WindowStubsActOnlyWhileAWindowIsOpen) {
  DrawPlotDashedCircle(10, 10, 2, 1);
  RefreshGuiWindow();
  EXPECT_EQ(Recorded.invalidates, 0);
  GuiSessionState = 1;
  DrawPlotDashedCircle(10, 10, 2, 1);
  EXPECT_EQ(Recorded.invalidates, 1);

  std::string text;
  int n = -1;
  KeyvalToText('a', text, n);
  EXPECT_EQ(text, "a");
  EXPECT_EQ(n, 1);
  KeyvalToText(0xffe1, text, n);  // Shift
  EXPECT_EQ(n, 0);
}

TEST_F(PlotCommands, EndRunSaysByeAndClosesAnOpenWindowOnce) {
  testing::internal::CaptureStderr();
  EndRun(1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " KetoraBye\n");
  EXPECT_TRUE(Recorded.plots.empty());

  GuiSessionState = 1;
  testing::internal::CaptureStderr();
  EndRun(0);
  EndRun(0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(Recorded.plots.size(), 1u);
  EXPECT_EQ(Recorded.plots[0].code, 0);
  EXPECT_EQ(Recorded.plots[0].c, 0);
  EXPECT_EQ(Recorded.plots[0].c2, 1);
  EXPECT_EQ(GuiSessionState, 0);
}

}  // namespace
}  // namespace ket
