#include "core/run/window_stubs.hpp"

#include <filesystem>
#include <system_error>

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

void AbbreviateMiddle(std::string& text, int width, int& length) {
  const int used = TrimmedLength(text);
  if (used > width && width >= 2 && used >= 3) {
    const std::string trimmed = text.substr(0, static_cast<std::size_t>(used));
    text = trimmed.substr(0, static_cast<std::size_t>((width - 2) / 2)) + ".." + trimmed.substr(trimmed.size() - 3);
  }
  length = TrimmedLength(text);
}

}  // namespace ket
