#include "core/run/window_stubs.hpp"

#include <filesystem>
#include <system_error>

#include "core/base/atomi.hpp"
#include "core/base/cell_content.hpp"
#include "core/base/cell_metric.hpp"
#include "core/base/element_list.hpp"
#include "core/base/text.hpp"
#include "core/run/bridge.hpp"
#include "core/run/directives.hpp"

namespace ket {

int GuiBusyState = 0;
int GuiPreviousBusyState = 0;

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
  const std::string file = TrimmedCopy(name);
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

}  // namespace ket
