// The core's only way to the window layer and to the end of the process: message boxes, the
// fatal stop, and plot commands. The window layer registers its entries as a function table at
// start; with none registered a headless device answers: no drawing context, no dialogs, and
// every message still goes to the listing.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "core/base/arrays.hpp"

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
// Set for runs that nobody watches: boxes that would wait for the user close by themselves.
extern int UnattendedMode;
// Name of the program, used in the fatal-error line of a message box.
extern std::string ProgramName;
// Coordinates and text shared with the plot device.
extern FixedArray<int, kPlotPointCount> PlotPointsX;
extern FixedArray<int, kPlotPointCount> PlotPointsY;
extern char PlotCommandText[kPlotCommandTextSize];

// The window layer's entries. Texts are NUL-terminated.
struct PlotDevice {
  // Carries out one plot command; returns 0, or -1 when the command was refused (no window).
  int (*dispatch)(int* x, int* y, int& n, int code, int c, int c2, char* text, int capacity);
  // Modal dialog of the given kind; stores the user's answer.
  void (*dialog_answer)(const char* title, const char* message, int kind, int& answer);
  // Box that closes itself after timeout_ms milliseconds.
  void (*message_box)(const char* title, const char* message, int kind, int timeout_ms);
};
// Registers the window layer's entries; nullptr returns to the headless device.
void RegisterPlotDevice(const PlotDevice* device);

// Frames the message in the listing (when OutputUnit is 6) and, with graphics, shows it in a box
// of the given kind; answer receives the answer of a dialog that waits for the user and is
// otherwise left as it was. Never stops the run.
void ShowErrorBox(std::string_view title, std::string_view message, int kind, int& answer);
// With graphics, shows the message in a box titled "Warning" that closes by itself; nothing goes
// to the listing.
void ShowWarningBox(std::string_view message);
// Writes "Program Stopped.", the text (when not empty) and "Check Output File." to standard
// output, flushes every open unit and throws RunStopped.
[[noreturn]] void FatalStop(std::string_view text);
// Flushes every open output stream, standard output included.
void FlushStdout();
// Writes the local date and time in the C library's 26-character form ("Thu Dec 17 19:08:05
// 2026", a line feed, a NUL) at the start of text, which grows to 26 characters if shorter.
void CurrentDateText(std::string& text);
// Hands one command to the plot device: nothing while GraphicsEnabled is 0; otherwise the text's
// used part (cut to 256 characters) goes to PlotCommandText and n becomes -1 when the device
// refuses the command.
void SendPlotCommand(int& n, int code, std::string_view text, int c, int c2);

}  // namespace ket
