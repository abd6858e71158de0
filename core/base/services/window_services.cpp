#include "core/base/services/window_services.hpp"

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

constexpr WindowServices kHeadless{HeadlessDispatch,   HeadlessProgress, HeadlessRunStatus,
                                   HeadlessMessageBox, HeadlessDialog,   HeadlessInvalidate,
                                   HeadlessSavePng,    HeadlessKeyval,   HeadlessWindowSystem,
                                   HeadlessColour,     HeadlessPrompt,   HeadlessRefreshDisplay,
                                   HeadlessListDialog};
const WindowServices* Active = &kHeadless;

}  // namespace

const WindowServices& HeadlessWindowServices() { return kHeadless; }

void InstallWindowServices(const WindowServices* services) { Active = services ? services : &kHeadless; }

const WindowServices& ActiveWindowServices() { return *Active; }

void ResetWindowServices() { InstallWindowServices(nullptr); }

}  // namespace ket
