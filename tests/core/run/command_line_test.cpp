#include "core/run/command_line.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/text/text.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/platform_services.hpp"
#include "core/run/run_state_init.hpp"
#include "core/base/services/start_records.hpp"
#include "tests/core/base/services/recording_window.hpp"

namespace ket {
namespace {

namespace fs = std::filesystem;

std::string WorkDirectory;
std::string CurrentDirectory() { return WorkDirectory; }
std::string DataDirectory() { return "/opt/ketora/files/"; }
const PlatformServices kPlatform{nullptr, DataDirectory, CurrentDirectory, nullptr,
                                 nullptr, nullptr,       nullptr};

std::string Slurp(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs in a temporary working directory holding dir/abc.ket and x.y.ket.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = fs::current_path();
    root_ = fs::temp_directory_path() / ("ket_cmdline_" + std::to_string(getpid()));
    fs::create_directories(root_ / "dir");
    fs::current_path(root_);
    WorkDirectory = root_.string();
    std::ofstream("dir/abc.ket") << "%end\n";
    std::ofstream("x.y.ket") << "%end\n";
    InstallPlatformServices(&kPlatform);
    GraphicsEnabled = 0;
    GuiControl = {};
    WorkPaths = {};
    TestRunFlag = 0;
  }
  void TearDown() override {
    CloseAllUnits();
    fs::current_path(saved_);
    fs::remove_all(root_);
  }
  void Arguments(std::vector<std::string> args) {
    CommandLineArgs = {};
    CommandLineArgs.count = static_cast<int>(args.size()) + 1;
    CommandLineArgs.args[0] = "/opt/ketora/bin/ketora";
    for (std::size_t i = 0; i < args.size(); ++i) CommandLineArgs.args[i + 1] = args[i];
  }
  int Read() {
    status_ = 0;
    input_ = output_ = state_ = base_ = "";
    ReadCommandLine(status_, input_, output_, state_, base_);
    return status_;
  }

  fs::path saved_, root_;
  int status_ = 0;
  std::string input_, output_, state_, base_;
};

TEST_F(CommandLine, NamesOfTheRun) {
  struct Case {
    std::vector<std::string> args;
    std::string input, output, state, base;
  };
  const std::vector<Case> cases{
      {{"dir/abc"}, "dir/abc.ket", "abc.out", "abc.bin", "abc"},
      {{"x.y.ket"}, "x.y.ket", "x.out", "x.bin", "x"},
      {{"x.y.ket", "res.lst"}, "x.y.ket", "res.lst", "x.bin", "x"},
  };
  for (const Case& c : cases) {
    Arguments(c.args);
    EXPECT_EQ(Read(), 0);
    EXPECT_EQ(input_, c.input);
    EXPECT_EQ(output_, c.output);
    EXPECT_EQ(state_, c.state);
    EXPECT_EQ(base_, c.base);
    EXPECT_EQ(TrimmedLength(WorkFileNames(14)), static_cast<int>(c.input.size()));
    EXPECT_EQ(WorkFileNames(14).substr(0, c.input.size()), c.input);
    EXPECT_EQ(WorkFileNames(15).substr(0, c.output.size()), c.output);
    EXPECT_EQ(WorkFileNames(15).size(), 80u);
    EXPECT_EQ(UnitFileName(6), c.output);  // the listing now goes to the output file
    EXPECT_TRUE(fs::exists(c.output));
  }
  EXPECT_EQ(InstallDirectory, "/opt/ketora/files/");
  EXPECT_EQ(GuiControl.directive_extension, std::string(".ket\0 ", 6));
}

TEST_F(CommandLine, TestRunKeepsTheRunLogAndNewProjectSetsNothing) {
  Arguments({"x.y.ket", "%test"});
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(output_, "x.out");
  EXPECT_EQ(TestRunFlag, 1);
  EXPECT_FALSE(fs::exists("x.out"));

  Arguments({"newproj"});
  GuiControl.directive_extension.clear();
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(input_, "newproj");
  EXPECT_EQ(output_, "");
  EXPECT_EQ(base_, "");
  EXPECT_EQ(GuiControl.directive_extension, "");

  // No directive file: the window starts a new project.
  GraphicsEnabled = 1;
  Arguments({});
  WorkFileNames(14) = "old";
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(input_ + output_ + base_ + state_, "");
  EXPECT_EQ(TrimmedLength(WorkFileNames(14)), 0);
}

// A command line the run cannot work from ends it in error with the usage, instead of a run that
// does nothing and ends OK.
TEST_F(CommandLine, UnusableCommandLinesEndTheRunWithTheUsage) {
  struct Case {
    std::vector<std::string> args;
    int graphics;
    const char* problem;
  };
  const Case cases[] = {
      {{"x.y.ket", "out.lst", "extra"}, 0, " *** error ***  Too many arguments: 3 given\n"},
      {{"x.y.ket", "out.lst", "extra", "more"}, 1, " *** error ***  Too many arguments: 4 given\n"},
      {{}, 0, " *** error ***  No directive file given, and no window can be opened\n"},
      {{"  "}, 0, " *** error ***  No directive file given, and no window can be opened\n"},
  };
  for (const Case& c : cases) {
    Arguments(c.args);
    GraphicsEnabled = c.graphics;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Read(), -2);
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_EQ(terminal.find(c.problem), 0u) << terminal;
    EXPECT_NE(terminal.find("\n Usage: ketora [DIRECTIVE_FILE[.ket] [OUTPUT_FILE]]\n"), std::string::npos);
    EXPECT_FALSE(fs::exists("x.out"));
    EXPECT_FALSE(fs::exists("out.lst"));
  }
}

TEST_F(CommandLine, MissingDirectiveFileAndAnOutputThatWouldOverwriteIt) {
  Arguments({"nothere.ket"});
  WorkFileNames(14) = "kept";
  testing::internal::CaptureStderr();
  EXPECT_EQ(Read(), -2);
  const std::string terminal = testing::internal::GetCapturedStderr();
  EXPECT_NE(terminal.find("       ******** Error ******** \n       Open error, code ="), std::string::npos);
  EXPECT_NE(terminal.find("\n       file is nothere.ket\n"), std::string::npos);
  EXPECT_EQ(WorkFileNames(14), "kept");

  // "ketora x.y.ket x.y.ket" must not truncate the directives before they are read.
  Arguments({"x.y.ket", "./x.y.ket"});
  EXPECT_EQ(Read(), -1);
  EXPECT_EQ(Slurp("x.y.ket"), "%end\n");
}

TEST_F(CommandLine, WindowSideHearsAnAbsoluteDirectivePath) {
  test::RecordingWindow window;
  GraphicsEnabled = 1;
  Arguments({"dir/abc", "abc.lst"});
  EXPECT_EQ(Read(), 0);
  ASSERT_EQ(test::Recorded.plots.size(), 2u);
  EXPECT_EQ(test::Recorded.plots[0].code, 2000);
  EXPECT_EQ(test::Recorded.plots[0].text, (root_ / "dir/abc").string());
  EXPECT_EQ(test::Recorded.plots[1].code, 3000);
  EXPECT_EQ(test::Recorded.plots[1].text, "abc.lst");
}

TEST_F(CommandLine, ConfigurationFileRecordsTheRun) {
  WorkPaths.config_dir = "/home/u/.ketora";
  WorkPaths.config_file = (root_ / "Ketora-17.10.cfg").string();
  std::ofstream(WorkPaths.config_file)
      << "Ketora;17.10\nold dir\nbrowser\npovray\ngroup\nold work\nold\nold.out\n*\n";
  Arguments({"dir/abc"});
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(Slurp(WorkPaths.config_file), "Ketora;17.10\n/home/u/.ketora\nbrowser\npovray\ngroup\n" +
                                              root_.string() + "\ndir/abc\nabc.out\n*\n");
  EXPECT_EQ(WorkPaths.working_dir, root_.string());
  EXPECT_FALSE(fs::exists(WorkPaths.config_file + ".new"));

  // A short file gets no lines added.
  std::ofstream(WorkPaths.config_file) << "a\nb\nc\nd\ne\n";
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(Slurp(WorkPaths.config_file), "a\n/home/u/.ketora\nc\nd\ne\n");

  // "--nocfg" leaves it alone.
  GuiControl.no_configuration = 1;
  std::ofstream(WorkPaths.config_file) << "a\nb\n";
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(Slurp(WorkPaths.config_file), "a\nb\n");
}

TEST_F(CommandLine, GraphicsAreSettledBeforeTheRunStarts) {
  test::RecordingWindow window;
  std::ofstream("w.ket") << "%window 1200 800\n%end\n%nowindow\n";
  std::ofstream("n.ket") << "! a comment\n%NOWINDOW ! batch\n%end\n";
  struct Case {
    int marker;
    bool display;
    const char* file;
    int graphics;
  };
  for (const Case& c : {Case{0, true, "w.ket", 0}, Case{1, false, "w.ket", 0}, Case{1, true, "w.ket", 1},
                        Case{1, true, "n.ket", 0}, Case{1, true, "n", 0}, Case{1, true, "", 1}}) {
    GraphicsEnabled = 1;
    GuiControl.start_marker = c.marker;
    test::Recorded.window_system = c.display;
    DecideGraphicsMode(c.file);
    EXPECT_EQ(GraphicsEnabled, c.graphics) << c.marker << c.display << c.file;
  }
}

TEST_F(CommandLine, StartupWindowOpensOrTheRunGoesOnWithoutGraphics) {
  GraphicsEnabled = 1;
  JobTitle = "   my\tjob";
  WorkFileNames(14) = ".ket";
  testing::internal::CaptureStderr();
  OpenStartupWindow();
  const std::string terminal = testing::internal::GetCapturedStderr();
  EXPECT_EQ(GraphicsEnabled, 0);
  EXPECT_EQ(DebugOutput, 1);
  EXPECT_EQ(terminal,
            "\n *******************************************\n *    The Display cannot be accessed !!!   *\n"
            " *                                         *\n *  Program will go on without graphics    *\n"
            " * only if a input file has been supplied  *\n *******************************************\n\n");

  test::RecordingWindow window;
  GraphicsEnabled = 1;
  PlotPointsY(2) = 0;
  OpenStartupWindow();
  ASSERT_EQ(test::Recorded.plots.size(), 1u);
  const test::PlotRecord& open = test::Recorded.plots[0];
  EXPECT_EQ(open.code, 1);
  EXPECT_EQ(open.text, "  Ketora: my job");
  EXPECT_EQ(open.x[0], 1020);
  EXPECT_EQ(open.y[0], 713);
  EXPECT_EQ(GuiSessionState, 1);
}

}  // namespace
}  // namespace ket
