// A window layer that records what the core asks of it, installed for the life of the object.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/base/services/bridge.hpp"
#include "core/base/services/window_services.hpp"

namespace ket::test {

// One plot command as the window side received it: the record and the first points.
struct PlotRecord {
  int code = 0, n = 0, c = 0, c2 = 0;
  std::string text;
  std::vector<int> x, y;  // X1..X8, Y1..Y8
};

struct WindowLog {
  std::vector<PlotRecord> plots;
  std::vector<std::vector<int>> progress;  // request, done, total
  std::vector<std::string> progress_texts;
  std::vector<int> run_status;
  std::vector<std::string> run_status_texts;
  std::string dialog_title, dialog_message, box_title, box_message;
  int dialog_kind = 0, box_timeout = 0, dialogs = 0, boxes = 0, invalidates = 0;
  int dispatch_result = 0;  // what the dispatcher answers
  int returned_n = 0;       // when non-zero: the width measured by code 70, the command of 999
  bool window_system = true;
  std::vector<std::string> prompts;
  std::vector<std::array<int, 2>> display_refreshes;  // style, keep_styles
  struct ListDialogRecord {
    int list_id = 0;
    std::string window_title, message;
    std::vector<std::string> rows;
  };
  std::vector<ListDialogRecord> list_dialogs;
  std::vector<int> list_actions;  // what the user does in a list dialog, replayed in order
  int view_requests = 0;
};

inline WindowLog Recorded;

class RecordingWindow {
 public:
  RecordingWindow() {
    Recorded = WindowLog();
    InstallWindowServices(&kTable);
  }
  ~RecordingWindow() { InstallWindowServices(nullptr); }
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;

 private:
  static int Dispatch(int* x, int* y, int& n, int code, int c, int c2, char* text, int capacity) {
    EXPECT_EQ(x, PlotPointsX.data());
    EXPECT_EQ(capacity, 257);
    Recorded.plots.push_back({code, n, c, c2, text, std::vector<int>(x, x + 8), std::vector<int>(y, y + 8)});
    if (Recorded.returned_n != 0 && code == 70) x[0] = Recorded.returned_n;
    if (Recorded.returned_n != 0 && code == 999) n = Recorded.returned_n;
    return Recorded.dispatch_result;
  }
  static void Progress(int, int request, int done, int total, const char* text) {
    Recorded.progress.push_back({request, done, total});
    Recorded.progress_texts.emplace_back(text);
  }
  static void RunStatus(int request, const char* text) {
    Recorded.run_status.push_back(request);
    Recorded.run_status_texts.emplace_back(text);
  }
  static void Box(const char* title, const char* message, int, int timeout_ms) {
    ++Recorded.boxes;
    Recorded.box_title = title;
    Recorded.box_message = message;
    Recorded.box_timeout = timeout_ms;
  }
  static void Dialog(const char* title, const char* message, int kind, int& answer) {
    ++Recorded.dialogs;
    Recorded.dialog_title = title;
    Recorded.dialog_message = message;
    Recorded.dialog_kind = kind;
    answer = 1;
  }
  static void Invalidate() { ++Recorded.invalidates; }
  static void SavePng(const char*) {}
  static std::string Keyval(int keyval) { return keyval == 'a' ? "a" : ""; }
  static bool WindowSystem() { return Recorded.window_system; }
  // Colour c answers (c / 10, c / 100, c / 1000).
  static void Colour(int c, float& red, float& green, float& blue) {
    red = static_cast<float>(c) / 10.0f;
    green = static_cast<float>(c) / 100.0f;
    blue = static_cast<float>(c) / 1000.0f;
  }
  static void Prompt(const char* text) { Recorded.prompts.emplace_back(text); }
  static void RefreshDisplay(int style, int keep_styles) { Recorded.display_refreshes.push_back({style, keep_styles}); }
  // The view of a scene export: every species and the cell edges in grey, a quarter turn about z.
  static void ViewParams(int species, std::vector<float>& colours, float cell_colour[3], float rotation[9]) {
    ++Recorded.view_requests;
    colours.assign(static_cast<std::size_t>(3 * species), 0.25f);
    for (int i = 0; i < 3; ++i) cell_colour[i] = 0.25f;
    const float quarter[9] = {0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < 9; ++i) rotation[i] = quarter[i];
  }
  // The list dialog: its rows and message are recorded, then the user's actions are replayed:
  // each entry of list_actions goes to the callback in order.
  static void ListDialog(int list_id, const char* window_title, const char* message, const char*,
                         const std::vector<std::string>& rows, int, int, void (*select)(int)) {
    Recorded.list_dialogs.push_back({list_id, window_title, message, rows});
    for (int action : Recorded.list_actions) select(action);
  }

  static constexpr WindowServices kTable{Dispatch, Progress,     RunStatus, Box,   Dialog, Invalidate,
                                         SavePng,  Keyval,       WindowSystem, Colour, Prompt, RefreshDisplay,
                                         ListDialog,  ViewParams};
};

}  // namespace ket::test
