#include "core/run/window_stubs.hpp"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "core/base/run_state_reset.hpp"
#include "core/blocks/atomi.hpp"
#include "core/crystal/cell_content.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/crystal/element_list.hpp"
#include "core/blocks/molcom.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/text.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/directives.hpp"
#include "core/base/services/plot_commands.hpp"
#include "core/run/run_state_init.hpp"
#include "core/base/services/shared_records.hpp"
#include "core/base/services/window_services.hpp"

namespace ket {

int GuiBusyState = 0;
int GuiPreviousBusyState = 0;
int PickClass = 0;

namespace {
// The window layer acts on these only while its main window is open.
bool WindowOpen() { return GraphicsEnabled != 0 && GuiSessionState != 0; }
}  // namespace

void ClearGuiStatus() {
  if (!WindowOpen()) return;
  GuiPreviousBusyState = GuiBusyState;
  GuiBusyState = 2;
}

void EnableMainToolbar(int flag) {
  if (!WindowOpen() || flag == 0) return;
  GuiPreviousBusyState = GuiBusyState;
  GuiBusyState = 1;
}

void EnableMainMenus(int flag) {
  if (!WindowOpen() || flag == 0) return;
  GuiBusyState = 0;
}

void ShowMainToolbar(int) {}
void SetRunButtonStop() {}
void ShowMessageArea(int) {}
void ShowSplashImage() {}
void UpdateRecentMenu() {}
void CloseAuxiliaryWindows() {}

void DeleteFile(std::string_view name) {
  std::error_code error;
  const std::string file = TrimmedText(name);
  if (!file.empty()) std::filesystem::remove(file, error);
}

std::vector<std::string> GetQueuedJobNames() {
  std::vector<std::string> names;
  for (int k = 1; k <= JobList.count; ++k) {
    const int code = JobList.codes(k);
    names.push_back(code >= 1 && code <= kDirectiveKeywordCount ? DirectiveKeywords(code) : std::string());
  }
  return names;
}

int GetAtomCount() { return WorkingAtomCount; }

void GetCellLengthsForDialog(int& first, std::array<float, 3>& second, std::array<float, 3>& third) {
  first = 0;
  second = {0.0f, 0.0f, 0.0f};
  third = {WorkingCell(1), WorkingCell(2), WorkingCell(3)};
}

int ParseCellContentForGui(std::string_view text, std::vector<int>& counts, std::vector<int>& atomic_numbers) {
  counts.clear();
  atomic_numbers.clear();
  ElementList list;
  int status = 0;
  ParseChemicalFormula(text, status, &list);
  if (status != 0) return -1;
  for (int i = 1; i <= AllocatedExtent(list); ++i) {
    counts.push_back(static_cast<int>(list(i).CellCount));
    atomic_numbers.push_back(list(i).AtomicNumber);
  }
  return static_cast<int>(counts.size());
}

void EmptyGhostHook() {}
void KeepArraysReferenced() {}
void NoOperation(int, int, int) {}

void AbbreviateMiddle(std::string& text, int width, int& length) {
  const int used = TrimmedLength(text);
  if (used > width && width >= 2 && used >= 3) {
    const std::string trimmed = text.substr(0, static_cast<std::size_t>(used));
    text = trimmed.substr(0, static_cast<std::size_t>((width - 2) / 2)) + ".." + trimmed.substr(trimmed.size() - 3);
  }
  length = TrimmedLength(text);
}

void DrawPlotDisc(int x, int y, int radius, int colour) {
  const int margin = 2 * radius;
  const auto& [left, top, right, bottom] = FullWindowPlotArea;
  if (x < left - margin || x > right + margin || y < top - margin || y > bottom + margin) return;
  DrawPlotCircle(x, y, radius, colour, 1, colour);
}

void DrawPlotDiscChecked(int x, int y, int radius, int colour) { DrawPlotDisc(x, y, radius, colour); }

void GetColourRGB(int colour, float& red, float& green, float& blue) {
  red = green = blue = 0.0f;
  const WindowServices& window = ActiveWindowServices();
  if (WindowOpen() && window.colour_rgb) window.colour_rgb(colour, red, green, blue);
}

void WaitForReturnKey(std::string_view text, int length) {
  const WindowServices& window = ActiveWindowServices();
  if (!WindowOpen() || !window.console_prompt) return;
  const std::string shown(text.substr(0, std::min(text.size(), static_cast<std::size_t>(std::max(length, 0)))));
  window.console_prompt(shown.c_str());
}

int ReadIntegerFromText(std::string_view text, int& value) {
  const int used = TrimmedLength(text);
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  int read = 0, status = 0, last = 0;
  ParseSignedInteger(text.substr(start), read, status, last);
  if (status != 0) return -1;
  // A list-directed value ends at a blank, a comma, a slash or the end of the text.
  const std::size_t after = start + static_cast<std::size_t>(last);
  if (after < text.size() && text[after] != ' ' && text[after] != ',' && text[after] != '/') return -1;
  value = read;
  return used;
}

void ChangeDirectoryForCore(std::string_view path, int& result) {
  std::error_code error;
  std::filesystem::current_path(TrimmedText(path), error);
  result = error ? -1 : 0;
}

void PathWritableCode(std::string_view path, int& result) {
  const std::string name = TrimmedText(path);
  result = !name.empty() && access(name.c_str(), R_OK | W_OK) == 0 ? 0 : -1;
}

int TextIndex(std::string_view text, std::string_view needle) {
  const std::size_t at = text.find(needle.substr(0, static_cast<std::size_t>(TrimmedLength(needle))));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

void SetPickClass(int value) { PickClass = value; }

int AtomScreenPositionByLabel(std::string_view label, int& x, int& y) {
  const std::string wanted = LowerCaseCopy(TrimmedText(label.substr(0, std::min<std::size_t>(label.size(), 16))));
  const int drawn = std::min<int>(GuiControl.drawn_atom_count, PointLabel.allocated() ? static_cast<int>(PointLabel.size()) : 0);
  for (int i = 1; i <= drawn; ++i) {
    if (LowerCaseCopy(TrimmedText(PointLabel(i))) != wanted) continue;
    x = PixelPosition(1, i);
    y = PixelPosition(2, i);
    return i;
  }
  return -1;
}

namespace {
const StartValue kStartValues[] = {GuiBusyState, GuiPreviousBusyState, PickClass};
}  // namespace

void ResetWindowStubs() { RestoreStartValues(kStartValues); }

}  // namespace ket
