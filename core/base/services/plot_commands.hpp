// One-line wrappers over SendPlotCommand: each fills the shared record for one plot command.
// Coordinates are device pixels (origin top-left, y downwards). While GraphicsEnabled is 0
// nothing is sent and results keep the values the wrapper started them with.
#pragma once

#include <string_view>

namespace ket {

// Size codes of the texts: 1 small, 3 large, anything else normal.
namespace plot_code {
constexpr int kEnd = 0;
constexpr int kOpenWindow = 1;
constexpr int kMeasureText = 70;
constexpr int kWaitForUser = 999;
}  // namespace plot_code

// Code k x 1000 with the text (2000 the directive file, 3000 the output name).
void SendNamedPlotRequest(int k, std::string_view text);
// Opens the main window titled by title; the caller has put the width in X1, the height in Y1 and
// the hidden flag in Y2. status 0 when open, -1 when no window could be made.
void OpenGuiWindow(std::string_view title, int& status);
// Hands control to the window until the user gives a command; command 0 when nothing was sent.
void WaitForUserCommand(int c, int& command);
void SetEventPumpFlag(int flag);
// Lets the window process its pending events (only while graphics are on).
void PumpGuiEvents();
void SendPlotCommand83();
void DefinePlotList(std::string_view text, int mode, int count);
// Box with sorted corners; fill -1 or less draws the outline only, and a box of zero area is
// never filled.
void DrawPlotBox(int x1, int y1, int x2, int y2, int c, int fill);
void SetWindowTitle(std::string_view text);
// Points in X1..Xn, Y1..Yn: mode 0 closed outline, 1 filled polygon, -1 open polyline.
void DrawPlotPolyline(int npoints, int c, int mode);
// Clickable region: corner in X1, Y1, width and height in X2, Y2.
void DrawPlotRegion(int c, int k, std::string_view text);
void ClearPlotArea();
void DrawPlotPoint(int x, int y, int c);
void DrawPlotLine(int x1, int y1, int x2, int y2, int c);
void DrawPlotDashedLine(int x1, int y1, int x2, int y2, int c);
void DrawPlotCircle(int x, int y, int r, int c, int filled, int fillc);
void DrawPlotDashedCircle(int x, int y, int r, int c);
void DrawPlotDashedSector(int x, int y, int r, int a1, int a2, int c);
void DrawPlotDashedEllipse(int x, int y, int rx, int ry, int a1, int a2, int c);
// Text with its baseline at y.
void DrawPlotText(int x, int y, std::string_view text, int c, int size);
void DrawPlotRotatedText(int x, int y, std::string_view text, int c, int size);
// Pixel width of the text; without a window the size code itself.
int MeasurePlotText(std::string_view text, int size);
// As MeasurePlotText for the first k characters (k = 0 the whole text, k < 0 none), cut to 128.
int MeasurePlotTextN(std::string_view text, int k, int size);
// kind 0 "+", any other kind "x", of half-size h.
void DrawPlotMarker(int x, int y, int h, int c, int kind);
void DrawPlotFilledMarker(int x, int y);
void DrawPlotWideLine(int x1, int y1, int x2, int y2, int c, int w);
// A band of width 2w with round end caps.
void DrawPlotBond(int x1, int y1, int x2, int y2, int c, int w);
void DrawPlotShadedLine(int x1, int y1, int x2, int y2, int c, int w);
void DrawPlotImage(std::string_view file_name, int x, int y);
void BeginPlotRaster(int k);
void DrawRasterBall(int x, int y, int depth, int radius, int c, int x3, int y3);
// End points in X1, Y1, X2, Y2 (and X3, X4, X6, X7 for the two-colour form).
void DrawRasterStick(int mode, int w, int c, int c2);
// A box with a bevel: outline and inner edges in the light and dark frame colours (exchanged when
// raised <= 0), filled in the light colour or, when plain is non-zero, the background.
void DrawPlotBevelBox(int x1, int y1, int x2, int y2, int raised, int plain);
// mode 1: the program name and "Bye" on standard error. While a main window is open it is closed
// (mode 0) or the window layer ends (mode 1).
void EndRun(int mode);

}  // namespace ket
