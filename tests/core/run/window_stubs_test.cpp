#include "core/run/window_stubs.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/crystal/element_table.hpp"
#include "core/blocks/molcom.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/directives.hpp"
#include "core/run/run_state_init.hpp"
#include "core/base/services/shared_records.hpp"
#include "tests/core/base/services/recording_window.hpp"

namespace ket {
namespace {

TEST(WindowStubs, AbbreviateMiddle) {
  const struct {
    const char* text;
    int width;
    const char* result;
  } cases[] = {{"abcdefghijklmnop", 10, "abcd..nop"}, {"abcdefghij", 10, "abcdefghij"}, {"abcdefghijk  ", 11, "abcdefghijk"},
               {"abcdefghijkl", 11, "abcd..jkl"}};
  for (const auto& c : cases) {
    std::string text = c.text;
    int length = 0;
    AbbreviateMiddle(text, c.width, length);
    EXPECT_EQ(text.substr(0, static_cast<std::size_t>(length)), c.result) << c.text;
  }
}

TEST(WindowStubs, CellContentForTheWindow) {
  ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen");
  std::vector<int> counts, z;
  EXPECT_EQ(ParseCellContentForGui("C6H12O6", counts, z), 3);
  EXPECT_EQ(counts, (std::vector<int>{12, 6, 6}));
  EXPECT_EQ(z, (std::vector<int>{1, 6, 8}));
  EXPECT_EQ(ParseCellContentForGui("C6Xx2", counts, z), -1);
}

TEST(WindowStubs, QueuedJobNamesAndNoWindow) {
  ClearJobList();
  JobList.count = 2;
  JobList.codes(1) = job_code::kData;
  JobList.codes(2) = job_code::kEnd;
  EXPECT_EQ(GetQueuedJobNames(), (std::vector<std::string>{"data", "end"}));
  ClearJobList();
  const int graphics = GraphicsEnabled;
  GraphicsEnabled = 0;
  GuiBusyState = 0;
  EnableMainToolbar(1);
  ClearGuiStatus();
  EXPECT_EQ(GuiBusyState, 0);  // no window, nothing changes
  GraphicsEnabled = graphics;
}

TEST(WindowStubs, WindowEntriesAnswerOnlyWithAnOpenWindow) {
  test::RecordingWindow window;
  const int graphics = GraphicsEnabled;
  float r = 1, g = 1, b = 1;
  GraphicsEnabled = 0;
  GetColourRGB(5, r, g, b);
  EXPECT_EQ(r + g + b, 0.0f);
  WaitForReturnKey("Go on", 5);
  EXPECT_TRUE(test::Recorded.prompts.empty());

  GraphicsEnabled = 1;
  GuiSessionState = 1;
  GetColourRGB(5, r, g, b);
  EXPECT_FLOAT_EQ(r, 0.5f);
  EXPECT_FLOAT_EQ(b, 0.005f);
  WaitForReturnKey("Go on  and more", 5);
  EXPECT_EQ(test::Recorded.prompts, (std::vector<std::string>{"Go on"}));

  // A disc is drawn while its centre lies within the drawing widened by twice its radius.
  FullWindowPlotArea = {1, 1, 100, 80};
  DrawPlotDisc(50, 40, 5, 3);
  DrawPlotDisc(110, 40, 5, 3);
  DrawPlotDiscChecked(111, 40, 5, 3);
  DrawPlotDisc(50, -10, 5, 3);
  ASSERT_EQ(test::Recorded.plots.size(), 2u);
  EXPECT_EQ(test::Recorded.plots[0].code, 11);
  EXPECT_EQ(test::Recorded.plots[0].x[0], 45);
  EXPECT_EQ(test::Recorded.plots[1].x[0], 105);
  FullWindowPlotArea = {};
  GuiSessionState = 0;
  GraphicsEnabled = graphics;
}

TEST(WindowStubs, SmallEntriesNothingCallsAnyMore) {
  const struct {
    const char* text;
    int result, value;
  } integers[] = {{"  42 rest", 9, 42}, {"-7", 2, -7}, {"12,3", 4, 12}, {"3.5", -1, 0}, {"abc", -1, 0}, {"   ", -1, 0}};
  for (const auto& c : integers) {
    int value = 0;
    EXPECT_EQ(ReadIntegerFromText(c.text, value), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  EXPECT_EQ(TextIndex("abc.bin", ".bin  "), 4);
  EXPECT_EQ(TextIndex("abc.bin", ".ket"), 0);

  int result = 5;
  PathWritableCode(std::filesystem::temp_directory_path().string() + "  ", result);
  EXPECT_EQ(result, 0);
  PathWritableCode("/no/such/directory", result);
  EXPECT_EQ(result, -1);
  const std::filesystem::path here = std::filesystem::current_path();
  ChangeDirectoryForCore(std::filesystem::temp_directory_path().string(), result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::temp_directory_path());
  ChangeDirectoryForCore("/no/such/directory", result);
  EXPECT_EQ(result, -1);
  std::filesystem::current_path(here);

  // Labels are compared in lower case among the drawn points only.
  PointLabel.allocate(3);
  PixelPosition.allocate(3, 3);
  PointLabel(1) = "C1";
  PointLabel(2) = "O2";
  PointLabel(3) = "N3";
  PixelPosition(1, 2) = 17;
  PixelPosition(2, 2) = 23;
  GuiControl.drawn_atom_count = 2;
  int x = 0, y = 0;
  EXPECT_EQ(AtomScreenPositionByLabel("o2", x, y), 2);
  EXPECT_EQ(x, 17);
  EXPECT_EQ(y, 23);
  EXPECT_EQ(AtomScreenPositionByLabel("N3", x, y), -1);
  GuiControl.drawn_atom_count = 0;
  PointLabel.deallocate();
  PixelPosition.deallocate();
}

}  // namespace
}  // namespace ket
