#include "core/base/services/bridge.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/text/text.hpp"
#include "core/base/services/window_services.hpp"

namespace ket {

std::string MessageText;
std::string MessageTitle;
int GraphicsEnabled = 1;
int GuiSessionState = 0;
std::array<int, 8> MessageKinds{};
int UnattendedMode = 0;
std::string ProgramName = "Ketora";
FixedArray<int, kPlotPointCount> PlotPointsX;
FixedArray<int, kPlotPointCount> PlotPointsY;
char PlotCommandText[kPlotCommandTextSize] = {};

namespace {

constexpr int kFrameWidth = 70;
constexpr int kMessageKeep = 600;  // characters of a message that reach the box and the frame
constexpr int kTitleKeep = 80;
constexpr int kFatalBlockLength = 500;
constexpr int kSelfClosingMs = 6000;

// text without trailing blanks, cut to keep characters; a blank text becomes one blank.
std::string BoxField(std::string_view text, int keep) {
  std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(TextLengthTrimmed(text)),
                                             static_cast<std::size_t>(keep));
  return length == 0 ? std::string(" ") : std::string(text.substr(0, length));
}

// The lines of the framed message: a line ends at a line feed, or at the last blank within 70
// characters (the blank starts the next line); a run of more than 70 characters without either is
// cut at 70.
std::vector<std::string> FrameLines(std::string_view message) {
  std::vector<std::string> lines;
  std::size_t p = 0;
  while (p < message.size()) {
    std::string_view rest = message.substr(p);
    if (rest[0] == '\n') {
      ++p;
      continue;
    }
    std::size_t feed = rest.find('\n', 1);
    std::size_t i = feed == std::string_view::npos ? rest.size() : feed;
    if (i > static_cast<std::size_t>(kFrameWidth)) {
      std::size_t blank = std::min(static_cast<std::size_t>(kFrameWidth), rest.size());
      while (blank >= 1 && rest[blank] != ' ') --blank;
      i = blank >= 1 ? blank : static_cast<std::size_t>(kFrameWidth);
    }
    lines.emplace_back(rest.substr(0, i));
    p += i;
  }
  return lines;
}

}  // namespace

void ShowErrorBox(std::string_view title, std::string_view message, int kind, int& answer) {
  // Callers often compose the message in MessageText itself: take both copies before storing.
  std::string text = BoxField(message, kMessageKeep);
  std::string heading = BoxField(title, kTitleKeep);
  MessageText = std::move(text);
  MessageTitle = std::move(heading);
  const bool listing = OutputUnit == 6;
  if (listing) {
    std::string frame = "  *" + std::string(kFrameWidth, '*') + "*";
    if (UnitWriteLine(OutputUnit, frame) != iostat::kOk) {
      MessageText = TrimmedText(MessageText) + ". Also the directory is write-protected.";
      // Only a watched run may wait on a dialog: a batch run must never block.
      if (GraphicsEnabled == 1 && UnattendedMode == 0) {
        ActiveWindowServices().dialog_answer_for_core(TrimmedText(MessageTitle).c_str(), MessageText.c_str(),
                                                      kind, answer);
      } else {
        std::string line = TrimmedText(MessageTitle) + ": " + MessageText + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        answer = 1;
      }
      return;
    }
    std::string field;
    CentreTextAndWrite(1, kFrameWidth, field, std::string_view(MessageTitle).substr(0, kFrameWidth));
  }
  if (kind == message_kind::kFatal) {
    MessageText = TrimmedText(MessageText) + "\n" + TrimmedText(ProgramName) + " will be terminated!!!";
    MessageText.resize(std::min<std::size_t>(MessageText.size(), kMessageTextLength));
  }
  if (listing) {
    std::string field;
    for (const std::string& line : FrameLines(TrimmedText(MessageText)))
      CentreTextAndWrite(1, kFrameWidth, field, line);
    UnitWriteLine(OutputUnit, "  *" + std::string(kFrameWidth, '*') + "*");
  }
  if (GraphicsEnabled != 1) return;
  if (UnattendedMode != 0) {
    MessageTitle = "Warning";
    ActiveWindowServices().message_box_for_core(MessageTitle.c_str(), TrimmedText(MessageText).c_str(), kind,
                                                kSelfClosingMs);
  } else {
    ActiveWindowServices().dialog_answer_for_core(TrimmedText(MessageTitle).c_str(),
                                                  TrimmedText(MessageText).c_str(), kind, answer);
  }
}

void ShowWarningBox(std::string_view message) {
  if (GraphicsEnabled != 1) return;
  MessageTitle = "Warning";
  ActiveWindowServices().message_box_for_core(MessageTitle.c_str(), TrimmedText(message).c_str(),
                                              message_kind::kWarning, kSelfClosingMs);
}

void FatalStop(std::string_view text) {
  std::string block = "Program Stopped.\n";
  const std::string tail = "\nCheck Output File.\n";
  if (block.size() + text.size() + tail.size() <= static_cast<std::size_t>(kFatalBlockLength)) {
    block.append(text);
  } else {
    const std::string warning = "Warning: string too small in AppendiStringa\n";
    std::fwrite(warning.data(), 1, warning.size(), stdout);
  }
  block += tail;
  std::fwrite(block.data(), 1, block.size(), stdout);
  std::fflush(stdout);
  // The message sends the user to the listing: make sure it holds everything written so far.
  FlushAllUnits();
  FlushStdout();
  throw RunStopped(-1);
}

void SendPlotCommand(int& n, int code, std::string_view text, int c, int c2) {
  if (GraphicsEnabled == 0) return;
  PutPlotCommandText(text);
  if (ActiveWindowServices().plot_device_dispatch(PlotPointsX.data(), PlotPointsY.data(), n, code, c, c2,
                                                  PlotCommandText, kPlotCommandTextSize) < 0)
    n = -1;
}

void PutPlotCommandText(std::string_view text) {
  std::size_t length =
      std::min<std::size_t>(static_cast<std::size_t>(TrimmedLength(text)), kPlotCommandTextSize - 1);
  text.copy(PlotCommandText, length);
  PlotCommandText[length] = '\0';
}

namespace {
const StartValue kStartValues[] = {MessageText,    MessageTitle, GraphicsEnabled, GuiSessionState, MessageKinds,
                                   UnattendedMode, ProgramName,  PlotPointsX,     PlotPointsY,     PlotCommandText};
}  // namespace

void ResetBridgeRecords() { RestoreStartValues(kStartValues); }

}  // namespace ket
