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

}  // namespace ket
