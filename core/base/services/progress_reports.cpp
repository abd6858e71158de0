#include "core/base/services/progress_reports.hpp"

#include <algorithm>

#include "core/base/run_state_reset.hpp"
#include "core/base/text/text.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/plot_commands.hpp"
#include "core/base/services/window_services.hpp"

namespace ket {

std::string ProgressStatusText(kProgressStatusTextLength, ' ');
std::string SharedWorkText;
int RunToolbarShown = 0;
int SolveTarget = 0;

namespace {

void RunStatusRequest(int request) {
  ActiveWindowServices().run_status_update(request, SharedWorkText.c_str());
}

}  // namespace

void SendProgressRequest(int spare, int request, int done, int total, std::string_view text) {
  if (request == 4) {
    PutPlotCommandText(text);
  } else {
    PlotCommandText[0] = ' ';
    PlotCommandText[1] = '\0';
  }
  ActiveWindowServices().progress_bar_update(spare, request, done, total, PlotCommandText);
}

void SetProgressText(std::string_view text) {
  if (GraphicsEnabled != 0) SendProgressRequest(0, 4, 0, 0, text);
}

void ClearProgressText() {
  if (GraphicsEnabled != 0) SendProgressRequest(0, 4, 0, 0, " ");
}

void ReportProgress(std::string_view text, int done, int total) {
  if (GraphicsEnabled == 0) return;
  if (done == 0 && total <= 0) SendProgressRequest(0, 3, 0, 0, " ");
  const int length = std::min(TrimmedLength(text), kProgressStatusTextLength);
  if (length > 0) {
    ProgressStatusText = std::string(text.substr(0, static_cast<std::size_t>(length)));
    ProgressStatusText.resize(kProgressStatusTextLength, ' ');
    SetProgressText(ProgressStatusText);
  }
  if (done == 0 && total >= 0)
    SendProgressRequest(0, 2, 0, 0, " ");
  else if (done != 0)
    SendProgressRequest(0, 1, done, total, " ");
  PumpGuiEvents();
}

void SetRunStatus(int mode, std::string_view text) {
  if (GuiSessionState <= 0) return;
  if (SolveTarget != 0) {
    SharedWorkText = " ";
    RunStatusRequest(2);
    RunToolbarShown = 0;
    return;
  }
  switch (mode) {
    case 0:
      SharedWorkText = " ";
      RunToolbarShown = 1;
      RunStatusRequest(1);
      break;
    case -1:
      RunToolbarShown = 0;
      RunStatusRequest(2);
      break;
    case 1:
      SharedWorkText = std::string(
          text.substr(0, static_cast<std::size_t>(std::min(TrimmedLength(text), kSharedWorkTextLength - 1))));
      RunStatusRequest(3);
      break;
    default:
      break;
  }
}

namespace {
const StartValue kStartValues[] = {ProgressStatusText, SharedWorkText, RunToolbarShown, SolveTarget};
}  // namespace

void ResetProgressRecords() { RestoreStartValues(kStartValues); }

}  // namespace ket
