#include "core/base/services/plot_commands.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/base/text/text.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/start_records.hpp"

namespace ket {

namespace {

// The text of commands that carry none; it trims to the empty text.
constexpr std::string_view kNoText = "  ";
constexpr int kMeasureFieldLength = 128;

void Send(int code, int n, int c, int c2, std::string_view text = kNoText) {
  SendPlotCommand(n, code, text, c, c2);
}

void SetPoint(int i, int x, int y) {
  PlotPointsX(i) = x;
  PlotPointsY(i) = y;
}

void SetEnds(int x1, int y1, int x2, int y2) {
  SetPoint(1, x1, y1);
  SetPoint(2, x2, y2);
}

}  // namespace

void SendNamedPlotRequest(int k, std::string_view text) { Send(k * 1000, 0, 0, 0, text); }

void OpenGuiWindow(std::string_view title, int& status) {
  status = 0;
  SendPlotCommand(status, plot_code::kOpenWindow, title, HiddenWindow, HiddenWindow);
}

void WaitForUserCommand(int c, int& command) {
  int n = 0;
  SendPlotCommand(n, plot_code::kWaitForUser, " ", c, 0);
  command = n;
}

void SetEventPumpFlag(int flag) { Send(85, flag, 0, 0, " "); }

void PumpGuiEvents() {
  if (GraphicsEnabled == 0) return;
  Send(86, 0, 0, 0, " ");
}

void SendPlotCommand83() { Send(83, 0, 0, 0, " "); }

void DefinePlotList(std::string_view text, int mode, int count) { Send(18, 0, count, mode, text); }

void DrawPlotBox(int x1, int y1, int x2, int y2, int c, int fill) {
  SetEnds(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  const bool empty = (PlotPointsX(2) - PlotPointsX(1)) * (PlotPointsY(2) - PlotPointsY(1)) == 0;
  Send(17, 0, c, fill >= 0 && empty ? -1 : fill);
}

void SetWindowTitle(std::string_view text) { Send(81, 0, 0, 0, text); }

void DrawPlotPolyline(int npoints, int c, int mode) {
  int code = 0;
  if (mode == 0)
    code = 14;
  else if (mode == 1)
    code = 15;
  else if (mode == -1)
    code = 16;
  else
    return;
  Send(code, npoints, c, c);
}

void DrawPlotRegion(int c, int k, std::string_view text) { Send(50, k, c, c, text); }

void ClearPlotArea() { Send(7, 1, GuiControl.background_mode, GuiControl.background_mode, ""); }

void DrawPlotPoint(int x, int y, int c) {
  SetPoint(1, x, y);
  Send(2, 1, c, c);
}

void DrawPlotLine(int x1, int y1, int x2, int y2, int c) {
  SetEnds(x1, y1, x2, y2);
  Send(3, 0, c, c);
}

void DrawPlotDashedLine(int x1, int y1, int x2, int y2, int c) {
  SetEnds(x1, y1, x2, y2);
  Send(5, 0, c, c);
}

void DrawPlotCircle(int x, int y, int r, int c, int filled, int fillc) {
  SetPoint(1, x - r, y - r);
  if (filled == 0)
    Send(10, 2 * r, c, c);
  else
    Send(11, 2 * r, c, fillc);
}

void DrawPlotDashedCircle(int x, int y, int r, int c) {
  SetPoint(1, x - r, y - r);
  Send(12, 2 * r, c, c);
  RefreshGuiWindow();
}

void DrawPlotDashedSector(int x, int y, int r, int a1, int a2, int c) {
  SetPoint(1, x - r, y - r);
  SetPoint(2, a1, a2);
  Send(13, 2 * r, c, c);
  RefreshGuiWindow();
}

void DrawPlotDashedEllipse(int x, int y, int rx, int ry, int a1, int a2, int c) {
  SetPoint(1, x - rx, y - ry);
  SetPoint(2, 2 * rx, 2 * ry);
  SetPoint(3, a1, a2);
  Send(22, 0, c, c);
  RefreshGuiWindow();
}

void DrawPlotText(int x, int y, std::string_view text, int c, int size) {
  SetPoint(1, x, y);
  Send(90, size, c, c, text);
}

void DrawPlotRotatedText(int x, int y, std::string_view text, int c, int size) {
  SetPoint(1, x, y);
  PlotPointsX(2) = 0;
  Send(29, size, c, c, text);
}

int MeasurePlotText(std::string_view text, int size) {
  PlotPointsX(1) = size;
  Send(plot_code::kMeasureText, TrimmedLength(text), 0, 0, text);
  return PlotPointsX(1);
}

int MeasurePlotTextN(std::string_view text, int k, int size) {
  std::string field;
  if (k >= 0) field = std::string(k == 0 ? text : text.substr(0, std::min<std::size_t>(k, text.size())));
  field.resize(kMeasureFieldLength, ' ');
  return MeasurePlotText(field, size);
}

void DrawPlotMarker(int x, int y, int h, int c, int kind) {
  SetPoint(1, x, y);
  Send(kind == 0 ? 33 : 34, h, c, c);
}

void DrawPlotFilledMarker(int x, int y) {
  SetPoint(1, x, y);
  Send(40, 0, GuiControl.foreground_mode, GuiControl.foreground_mode);
}

void DrawPlotWideLine(int x1, int y1, int x2, int y2, int c, int w) {
  SetEnds(x1, y1, x2, y2);
  Send(4, 0, c, 2 * w);
}

void DrawPlotBond(int x1, int y1, int x2, int y2, int c, int w) {
  SetEnds(x1, y1, x2, y2);
  Send(4, 1, c, 2 * w);
  SetPoint(1, x1 - w, y1 - w);
  Send(11, 2 * w, c, c);
  SetPoint(1, x2 - w, y2 - w);
  Send(11, 2 * w, c, c);
}

void DrawPlotShadedLine(int x1, int y1, int x2, int y2, int c, int w) {
  SetEnds(x1, y1, x2, y2);
  Send(6, 2 * w, c, c);
}

void DrawPlotImage(std::string_view file_name, int x, int y) {
  SetPoint(1, x, y);
  Send(19, 0, 0, 0, file_name);
}

void BeginPlotRaster(int k) { Send(30, k, 1, 1); }

void DrawRasterBall(int x, int y, int depth, int radius, int c, int x3, int y3) {
  SetPoint(1, x, y);
  SetPoint(2, radius, depth);
  SetPoint(3, x3, y3);
  Send(31, 0, c, c, "");
}

void DrawRasterStick(int mode, int w, int c, int c2) {
  if (mode == 0) {
    Send(32, 2 * w, c, c2);
  } else {
    const int slot = GuiControl.colour_extra[3];
    Send(32, -w, slot, slot);
  }
}

void DrawPlotBevelBox(int x1, int y1, int x2, int y2, int raised, int plain) {
  // The colour slots that plot command 1 sets to 377 (dark grey) and 375 (white).
  const int dark = GuiControl.colour_map[8];
  const int light = GuiControl.colour_map[15];
  const int outline = raised > 0 ? dark : light;
  const int edge = raised > 0 ? light : dark;
  DrawPlotBox(x1, y1, x2, y2, outline, plain != 0 ? GuiControl.background_mode : light);
  const int left = PlotPointsX(1), top = PlotPointsY(1), right = PlotPointsX(2), bottom = PlotPointsY(2);
  DrawPlotLine(left + 1, bottom, right, bottom, edge);
  DrawPlotLine(right, bottom, right, top + 1, edge);
}

void EndRun(int mode) {
  if (mode == 1) {
    // One list-directed record: a leading blank, then the two texts side by side.
    std::string line =
        " " + ProgramName.substr(0, static_cast<std::size_t>(TrimmedLength(ProgramName))) + "Bye\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  if (GuiSessionState == 0) return;
  GuiSessionState = 0;
  Send(plot_code::kEnd, 0, mode, 1, " ");
}

}  // namespace ket
