#include "core/run/window_stubs.hpp"

#include <gtest/gtest.h>

#include "core/base/element_table.hpp"
#include "core/run/bridge.hpp"
#include "core/run/directives.hpp"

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

}  // namespace
}  // namespace ket
