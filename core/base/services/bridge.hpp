// The core's only way to the window layer and to the end of the process: message boxes, the
// fatal stop, and plot commands. Everything reaches the window through the table of
// core/base/services/window_services.hpp; with the headless table no box is shown and every message still
// goes to the listing.
#pragma once

#include <array>
#include <exception>
#include <string>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/base/services/platform_services.hpp"

namespace ket {

// The one exception that ends a run early. Only the main program and tests catch it; the main
// program exits with status (-1, that is 255 as the shell sees it).
class RunStopped : public std::exception {
 public:
  explicit RunStopped(int status = -1) : status_(status) {}
  int status() const { return status_; }
  const char* what() const noexcept override { return "Program Stopped."; }

 private:
  int status_;
};

// Kind codes of ShowErrorBox.
namespace message_kind {
constexpr int kInformation = 1;
constexpr int kOkCancel = 2;
constexpr int kOkCancel2 = 3;
constexpr int kYesNo = 4;
constexpr int kYesNo2 = 5;
constexpr int kWarning = 7;
constexpr int kError = 8;
constexpr int kFatal = 9;
}  // namespace message_kind

constexpr int kMessageTextLength = 780;
constexpr int kMessageTitleLength = 128;
constexpr int kPlotPointCount = 1536;
constexpr int kPlotCommandTextSize = 257;  // 256 characters and a NUL

// The last message and title shown (trailing blanks carry no meaning).
extern std::string MessageText;
extern std::string MessageTitle;
// 1 while plot commands and message boxes may reach the window layer.
extern int GraphicsEnabled;
// 0 no main window; 1 the main window is open; 2 a structure is being displayed.
extern int GuiSessionState;
// The kind codes of the message boxes, filled by InitGuiSide.
extern std::array<int, 8> MessageKinds;
// Set for runs that nobody watches: boxes that would wait for the user close by themselves.
extern int UnattendedMode;
// Name of the program, used in the fatal-error line of a message box.
extern std::string ProgramName;
// Coordinates and text shared with the plot device.
extern FixedArray<int, kPlotPointCount> PlotPointsX;
extern FixedArray<int, kPlotPointCount> PlotPointsY;
extern char PlotCommandText[kPlotCommandTextSize];

// Frames the message in the listing (when OutputUnit is 6) and, with graphics, shows it in a box
// of the given kind; answer receives the answer of a dialog that waits for the user and is
// otherwise left as it was. Never stops the run. When the listing cannot be written, the message
// goes to a dialog only in a watched run with graphics; otherwise to standard error, answer 1.
void ShowErrorBox(std::string_view title, std::string_view message, int kind, int& answer);
// With graphics, shows the message in a box titled "Warning" that closes by itself; nothing goes
// to the listing.
void ShowWarningBox(std::string_view message);
// Writes "Program Stopped.", the text (when not empty) and "Check Output File." to standard
// output, flushes every open unit and throws RunStopped.
[[noreturn]] void FatalStop(std::string_view text);
// Hands one command to the plot device: nothing while GraphicsEnabled is 0; otherwise the text's
// used part (cut to 256 characters) goes to PlotCommandText and n becomes -1 when the device
// refuses the command.
void SendPlotCommand(int& n, int code, std::string_view text, int c, int c2);
// PlotCommandText := the text's used part (cut to 256 characters) and a NUL.
void PutPlotCommandText(std::string_view text);

// The message texts, the graphics switches, the program name and the plot command record back to
// their start.
void ResetBridgeRecords();

}  // namespace ket
