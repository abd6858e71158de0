#include "core/base/services/bridge.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "tests/core/listing_capture.hpp"
#include "tests/core/base/services/recording_window.hpp"

namespace ket {
namespace {

namespace fs = std::filesystem;

class Bridge : public ::testing::Test {};

const std::string kFrame = "  " + std::string(72, '*');

// One frame line holding text centred as the message box centres it.
std::string Framed(const std::string& text) {
  std::size_t before = (70 - text.size()) / 2;
  return "  *" + std::string(before, ' ') + text + std::string(70 - before - text.size(), ' ') + "*";
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

TEST_F(Bridge, ErrorBoxFramesTheMessageInTheListing) {
  test::ListingCapture listing;
  ASSERT_TRUE(listing.opened());
  int answer = 5;
  MessageText = "abc   ";  // the message composed in the shared text itself
  ShowErrorBox("Title", MessageText, message_kind::kError, answer);
  EXPECT_EQ(listing.Text(),
            Lines({kFrame, Framed("Title"), "  *" + std::string(33, ' ') + "abc" + std::string(34, ' ') + "*",
                   kFrame}));
  EXPECT_EQ(answer, 5);  // the headless device leaves a question unanswered
  EXPECT_EQ(MessageText, "abc");
  EXPECT_EQ(MessageTitle, "Title");
}

TEST_F(Bridge, ErrorBoxBreaksLines) {
  const std::string word70(70, 'w');
  // 60 + blank + 20 + blank + 68 characters: breaks at the last blank within 70, and the blank
  // starts the next line.
  const std::string first(60, 'a'), second(20, 'b'), third(68, 'c');
  struct Case {
    std::string message;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"abc\nd", {"abc", "d"}},
      {"abc\n\nd\n", {"abc", "d"}},
      {first + " " + second + " " + third, {first, " " + second, " " + third}},
      {word70 + "xyz", {word70, "xyz"}},  // no blank to break at: cut at 70
  };
  for (const auto& c : cases) {
    test::ListingCapture listing;
    int answer = 0;
    ShowErrorBox("T", c.message, message_kind::kInformation, answer);
    std::vector<std::string> expected = {kFrame, Framed("T")};
    for (const auto& l : c.lines) expected.push_back(Framed(l));
    expected.push_back(kFrame);
    EXPECT_EQ(listing.Text(), Lines(expected)) << c.message;
  }
}

TEST_F(Bridge, ErrorBoxCutsLongTextsAndAddsTheFatalLine) {
  test::ListingCapture listing;
  std::string message;
  for (int i = 0; i < 65; ++i) message += "word%word ";  // 650 characters
  int answer = 0;
  ShowErrorBox(std::string(100, 't'), message, message_kind::kFatal, answer);
  EXPECT_EQ(MessageTitle, std::string(80, 't'));
  const std::string kept = message.substr(0, 599);  // 600 characters, the last a blank
  EXPECT_EQ(MessageText, kept + "\nKetora will be terminated!!!");
  std::string text = listing.Text();
  EXPECT_EQ(text.substr(kFrame.size() + 1, 74), Framed(std::string(70, 't')));
  EXPECT_NE(text.find(Framed("Ketora will be terminated!!!")), std::string::npos);
}

TEST_F(Bridge, ErrorBoxWritesNothingOffTheMainListingButStillShowsTheDialog) {
  test::ListingCapture listing;
  test::RecordingWindow window;
  OutputUnit = 50;
  int answer = 0;
  ShowErrorBox("Question", "Overwrite?  ", message_kind::kYesNo, answer);
  EXPECT_EQ(listing.Text(), "");
  EXPECT_EQ(test::Recorded.dialogs, 1);
  EXPECT_EQ(test::Recorded.dialog_title, "Question");
  EXPECT_EQ(test::Recorded.dialog_message, "Overwrite?");
  EXPECT_EQ(test::Recorded.dialog_kind, message_kind::kYesNo);
  EXPECT_EQ(answer, 1);

  // Unattended runs get a box that closes itself, titled "Warning".
  UnattendedMode = 1;
  ShowErrorBox("Question", "Overwrite?", message_kind::kYesNo, answer);
  EXPECT_EQ(test::Recorded.dialogs, 1);
  EXPECT_EQ(test::Recorded.boxes, 1);
  EXPECT_EQ(test::Recorded.box_title, "Warning");
  EXPECT_EQ(test::Recorded.box_timeout, 6000);
  EXPECT_EQ(MessageTitle, "Warning");

  // The warning box shows without touching the listing.
  MessageTitle = "old";
  ShowWarningBox("disk almost full  ");
  EXPECT_EQ(test::Recorded.boxes, 2);
  EXPECT_EQ(test::Recorded.box_message, "disk almost full");
  EXPECT_EQ(MessageTitle, "Warning");

  // Without graphics nothing is shown.
  GraphicsEnabled = 0;
  ShowErrorBox("Question", "Overwrite?", message_kind::kYesNo, answer);
  ShowWarningBox("x");
  EXPECT_EQ(test::Recorded.boxes + test::Recorded.dialogs, 3);
}

TEST_F(Bridge, ErrorBoxOnAReadOnlyListingAsksOnlyAWatchedRun) {
  fs::path path = fs::temp_directory_path() / ("ket_bridge_ro_" + std::to_string(getpid()));
  std::ofstream(path) << "kept\n";
  UnitOpenSpec how;
  how.status = "old";
  how.action = "read";
  ASSERT_EQ(UnitOpen(6, path.string(), how), iostat::kOk);
  test::RecordingWindow window;
  int answer = 0;
  ShowErrorBox("ERROR", "cannot write", message_kind::kError, answer);
  EXPECT_EQ(test::Recorded.dialogs, 1);
  EXPECT_EQ(test::Recorded.dialog_message, "cannot write. Also the directory is write-protected.");
  EXPECT_EQ(answer, 1);

  // Without graphics, or with nobody watching, the message goes to standard error: a batch run
  // never waits on a dialog.
  for (auto [graphics, unattended] : {std::pair{0, 0}, std::pair{1, 1}}) {
    GraphicsEnabled = graphics;
    UnattendedMode = unattended;
    answer = 0;
    testing::internal::CaptureStderr();
    ShowErrorBox("ERROR", "cannot write", message_kind::kError, answer);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: cannot write. Also the directory is write-protected.\n");
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(test::Recorded.dialogs + test::Recorded.boxes, 1);
  }
  UnitClose(6);
  std::ifstream in(path);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "kept\n");
  fs::remove(path);
}

TEST_F(Bridge, FatalStopWritesItsBlockFlushesTheListingAndThrows) {
  fs::path path = fs::temp_directory_path() / ("ket_bridge_fatal_" + std::to_string(getpid()));
  ASSERT_EQ(UnitOpen(50, path.string(), {}), iostat::kOk);
  ASSERT_EQ(UnitWriteLine(50, " last listing line"), iostat::kOk);

  testing::internal::CaptureStdout();
  int status = 0;
  try {
    FatalStop(" ");
  } catch (const RunStopped& stop) {
    status = stop.status();
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Program Stopped.\n \nCheck Output File.\n");
  EXPECT_EQ(status, -1);
  // The listing the message points to holds what was written before the stop.
  std::ifstream in(path);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, " last listing line\n");
  fs::remove(path);

  testing::internal::CaptureStdout();
  EXPECT_THROW(FatalStop(" Allocation error"), RunStopped);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Program Stopped.\n Allocation error\nCheck Output File.\n");

  testing::internal::CaptureStdout();
  EXPECT_THROW(FatalStop(""), RunStopped);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Program Stopped.\n\nCheck Output File.\n");

  // A text that does not fit the 500-character block is left out, with a warning first.
  testing::internal::CaptureStdout();
  EXPECT_THROW(FatalStop(std::string(464, 'x')), RunStopped);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Warning: string too small in AppendiStringa\nProgram Stopped.\n\nCheck Output File.\n");
  testing::internal::CaptureStdout();
  EXPECT_THROW(FatalStop(std::string(463, 'x')), RunStopped);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Program Stopped.\n" + std::string(463, 'x') + "\nCheck Output File.\n");
}

TEST_F(Bridge, PlotCommandsReachOnlyARegisteredWindow) {
  // Headless: no drawing context, so a drawing command is refused; closing is accepted.
  int n = 1;
  SendPlotCommand(n, 3, "  ", 1, 1);
  EXPECT_EQ(n, -1);
  n = -1;
  SendPlotCommand(n, 0, " ", 1, 1);
  EXPECT_EQ(n, -1);
  n = 7;
  SendPlotCommand(n, 999, " ", 0, 0);
  EXPECT_EQ(n, 7);

  test::RecordingWindow window;
  test::Recorded.returned_n = 42;
  n = 0;
  SendPlotCommand(n, 999, std::string("label \0\0  ", 10), 0, 0);
  EXPECT_EQ(n, 42);
  EXPECT_EQ(test::Recorded.plots.back().text, "label");
  SendPlotCommand(n, 81, std::string(300, 'z'), 0, 0);
  EXPECT_EQ(test::Recorded.plots.back().text, std::string(256, 'z'));
  test::Recorded.dispatch_result = -1;
  SendPlotCommand(n, 2, "", 0, 0);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(test::Recorded.plots.back().text, "");

  GraphicsEnabled = 0;
  n = 3;
  SendPlotCommand(n, 2, "x", 0, 0);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(test::Recorded.plots.size(), 3u);
}

TEST_F(Bridge, CurrentDateTextPutsTheDateAndANulAtTheStart) {
  std::string text = "old";
  CurrentDateText(text);
  EXPECT_EQ(text, "old");  // no date service: nothing written

  static const PlatformServices dated{
      nullptr, nullptr, nullptr, [] { return std::string("Thu Dec 17 19:08:05 2026\n"); },
      nullptr, nullptr, nullptr};
  InstallPlatformServices(&dated);
  CurrentDateText(text);
  EXPECT_EQ(text, std::string("Thu Dec 17 19:08:05 2026\n\0", 26));
  std::string longer(40, '#');
  CurrentDateText(longer);
  EXPECT_EQ(longer.size(), 40u);
  EXPECT_EQ(longer.substr(26), std::string(14, '#'));
  InstallPlatformServices(nullptr);
}

}  // namespace
}  // namespace ket
