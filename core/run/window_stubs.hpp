// One-call routines between the core and the window layer that carry no logic beyond passing
// values, and a few small core entries. The window-side effects need an open main window: without
// one every call here leaves the window alone.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ket {

// Busy-icon state of the main window (2 after ClearGuiStatus) and the one before it.
extern int GuiBusyState;
extern int GuiPreviousBusyState;

void ClearGuiStatus();
// Start of a computation: a nonzero flag greys the tool box and the menu bar.
void EnableMainToolbar(int flag);
// End of a computation: a nonzero flag makes them sensitive again.
void EnableMainMenus(int flag);
void ShowMainToolbar(int flag);
void SetRunButtonStop();
void ShowMessageArea(int flag);
void ShowSplashImage();
void UpdateRecentMenu();
void CloseAuxiliaryWindows();
// Deletes the file the trimmed name names.
void DeleteFile(std::string_view name);
// The keyword of every queued job (14 characters), in queue order.
std::vector<std::string> GetQueuedJobNames();
// The working model's atom count.
int GetAtomCount();
// first := 0, second := three zeros, third := the cell lengths a, b, c.
void GetCellLengthsForDialog(int& first, std::array<float, 3>& second, std::array<float, 3>& third);
// Reads the text as a chemical formula: the number of species, with each one's count (integer
// part) and atomic number in order; -1 when the formula cannot be read.
int ParseCellContentForGui(std::string_view text, std::vector<int>& counts, std::vector<int>& atomic_numbers);
// Hooks that have no effect.
void EmptyGhostHook();
void KeepArraysReferenced();
void NoOperation(int, int, int);
// A text longer than width keeps its first (width - 2) / 2 characters, "..", and its last three.
void AbbreviateMiddle(std::string& text, int width, int& length);

// A filled disc of the colour when its centre lies within the drawing extended by twice the
// radius; the checked form is the same.
void DrawPlotDisc(int x, int y, int radius, int colour);
void DrawPlotDiscChecked(int x, int y, int radius, int colour);
// Red, green and blue (0 to 1) of a colour of the window's table; zeros without a window.
void GetColourRGB(int colour, float& red, float& green, float& blue);
// Shows the text at the window layer's console prompt and waits for <Return>; without a window
// nothing is shown and nothing waits.
void WaitForReturnKey(std::string_view text, int length);

// Entries that no window action calls any more.
// One integer read list-directed from the text: the trimmed length of the text, or -1 when no
// integer can be read.
int ReadIntegerFromText(std::string_view text, int& value);
// Changes the working directory: result 0, or -1 when that fails.
void ChangeDirectoryForCore(std::string_view path, int& result);
// 0 when the trimmed path can be read and written, -1 otherwise.
void PathWritableCode(std::string_view path, int& result);
// Position (from 1) of the trimmed needle in text; 0 when absent.
int TextIndex(std::string_view text, std::string_view needle);
// The pick class of the drawing's picking tool.
extern int PickClass;
void SetPickClass(int value);
// The drawn point whose label (16 characters, compared in lower case) is label: its position in
// the picture and its pixel coordinates; -1 when no drawn point has it.
int AtomScreenPositionByLabel(std::string_view label, int& x, int& y);

// The busy states and the pick class back to their definitions.
void ResetWindowStubs();

}  // namespace ket
