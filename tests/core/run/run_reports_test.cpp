// The project lines and recent structures of the per-user configuration file.
#include "core/run/run_reports.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "core/base/services/start_records.hpp"
#include "tests/core/run/parser_fixture.hpp"
#include "tests/core/base/services/recording_window.hpp"

namespace ket {
namespace {

class ConfigRecordsTest : public test::ParserTest {
 protected:
  void SetUp() override {
    ParserTest::SetUp();
    std::vector<std::string> lines;
    for (int i = 1; i <= 20; ++i) lines.push_back("line" + std::to_string(i));
    lines[4] = "/opt/group.gru";
    lines[5] = "/data";
    lines[11] = "3 1020 713 1 2 0 0";
    lines[12] = "0 0 0 0";
    for (int i = 13; i < 18; ++i) lines[static_cast<std::size_t>(i)] = "#" + std::to_string(i - 12);
    WorkPaths.config_file = File("k.cfg", lines);
  }
  std::vector<std::string> Config() const {
    std::ifstream in(WorkPaths.config_file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(ConfigRecordsTest, RecentStructuresWithoutDuplicatesAtMostFive) {
  for (const char* name : {"a", "b", "c", "d", "e", "f", "c"}) {
    WorkFileNames(1) = std::string(name) + ".bin";
    StoreRecentStructures();
  }
  const std::vector<std::string> lines = Config();
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[11], "    3 1020  713    1    2    0    0");
  EXPECT_EQ((std::vector<std::string>(lines.begin() + 13, lines.begin() + 18)),
            (std::vector<std::string>{"/data/c.bin", "/data/f.bin", "/data/e.bin", "/data/d.bin", "/data/b.bin"}));
  EXPECT_EQ(RecentStructures.count, 5);
  EXPECT_EQ(lines[18], "line19");
}

TEST_F(ConfigRecordsTest, ProjectLinesLeaveTheGroupFileAlone) {
  StoreProjectInConfig(2, "proj.bin", "proj.out");
  const std::vector<std::string> lines = Config();
  EXPECT_EQ(lines[4], "/opt/group.gru");
  EXPECT_EQ(lines[6], "proj");
  EXPECT_EQ(lines[7], "proj.out");
  GuiControl.no_configuration = 1;
  StoreProjectInConfig(1, "other.ket", "x");
  EXPECT_EQ(Config()[6], "proj");
}

TEST(RunReports, CommandLineHandedToTheWindowSide) {
  test::RecordingWindow window;
  const COMMAND_LINE_ARGS_TYPE saved = CommandLineArgs;
  CommandLineArgs.args[1] = "lys.ket";
  CommandLineArgs.args[2] = "lys.out";
  std::string directory = "old";
  SendCommandLineToGui(directory);
  ASSERT_EQ(test::Recorded.plots.size(), 2u);
  EXPECT_EQ(test::Recorded.plots[0].code, 2000);
  EXPECT_EQ(test::Recorded.plots[0].text, "lys.ket");
  EXPECT_EQ(test::Recorded.plots[1].code, 3000);
  EXPECT_EQ(test::Recorded.plots[1].text, "lys.out");
  EXPECT_EQ(directory, "");  // no platform services installed in the core's tests
  CommandLineArgs = saved;
}

}  // namespace
}  // namespace ket
