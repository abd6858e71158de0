#include "core/base/services/window_services.hpp"

#include <iterator>

namespace ket {

namespace {

// Code 1 (open the main window) fails and every drawing code finds no drawing context; the
// requests that need no window (event flag, names handed over, the wait) do nothing.
int HeadlessDispatch(int*, int*, int&, int code, int, int, char*, int) {
  return code >= 1 && code <= 998 ? -1 : 0;
}
void HeadlessProgress(int, int, int, int, const char*) {}
void HeadlessRunStatus(int, const char*) {}
void HeadlessMessageBox(const char*, const char*, int, int) {}
void HeadlessDialog(const char*, const char*, int, int&) {}
void HeadlessInvalidate() {}
void HeadlessSavePng(const char*) {}
std::string HeadlessKeyval(int) { return ""; }
bool HeadlessWindowSystem() { return false; }
void HeadlessColour(int, float& red, float& green, float& blue) { red = green = blue = 0.0f; }
void HeadlessPrompt(const char*) {}
void HeadlessRefreshDisplay(int, int) {}
void HeadlessListDialog(int, const char*, const char*, const char*, const std::vector<std::string>&, int, int,
                        void (*)(int)) {}
// Species k takes colour k of a small palette, repeated for more species; black cell edges;
// the model seen along the unrotated axes.
void HeadlessViewParams(int species, std::vector<float>& colours, float cell_colour[3], float rotation[9]) {
  static constexpr float kPalette[][3] = {{0.5f, 0.5f, 0.5f}, {0.9f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.9f},
                                          {0.1f, 0.7f, 0.1f}, {0.9f, 0.8f, 0.1f}, {0.6f, 0.2f, 0.7f}};
  constexpr int kColours = static_cast<int>(std::size(kPalette));
  colours.clear();
  for (int k = 0; k < species; ++k) colours.insert(colours.end(), kPalette[k % kColours], kPalette[k % kColours] + 3);
  for (int i = 0; i < 3; ++i) cell_colour[i] = 0.0f;
  for (int i = 0; i < 9; ++i) rotation[i] = i % 4 == 0 ? 1.0f : 0.0f;
}

constexpr WindowServices kHeadless{HeadlessDispatch,   HeadlessProgress, HeadlessRunStatus,
                                   HeadlessMessageBox, HeadlessDialog,   HeadlessInvalidate,
                                   HeadlessSavePng,    HeadlessKeyval,   HeadlessWindowSystem,
                                   HeadlessColour,     HeadlessPrompt,   HeadlessRefreshDisplay,
                                   HeadlessListDialog, HeadlessViewParams};
const WindowServices* Active = &kHeadless;

}  // namespace

const WindowServices& HeadlessWindowServices() { return kHeadless; }

void InstallWindowServices(const WindowServices* services) { Active = services ? services : &kHeadless; }

const WindowServices& ActiveWindowServices() { return *Active; }

void ResetWindowServices() { InstallWindowServices(nullptr); }

}  // namespace ket
