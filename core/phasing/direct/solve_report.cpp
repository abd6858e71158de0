#include "core/phasing/direct/solve_report.hpp"

#include <filesystem>
#include <system_error>

#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/services/shared_records.hpp"
#include "core/base/text/text.hpp"

namespace ket {

std::string ReportText;

namespace {

std::string ReportBaseName() {
  const std::string bin = TrimmedText(WorkFileNames(1));
  const std::size_t at = bin.find(".bin");
  return at == std::string::npos ? std::string() : bin.substr(0, at);
}

// The closing rule of a section with the way back to the top of the page.
void WriteSubheading() {
  UnitWriteLine(ReportUnit, "<hr>");
  UnitWriteLine(ReportUnit, "<p align=\"right\"><a href=\"#top\">Top</a></p>");
}

void WriteFomPicture() {
  if (GuiControl.window_mode != 0) return;
  const std::string name = ReportBaseName() + "_Foms.png";
  std::error_code error;
  if (!std::filesystem::exists(name, error)) return;
  const std::size_t slash = name.rfind(PathSeparatorChar);
  UnitWriteLine(ReportUnit, "<p align=\"left\"><b><u>Image File: " + name + "</u></b></p>");
  UnitWriteLine(ReportUnit, "<img border=\"0\" src=\"" + (slash == std::string::npos ? name : name.substr(slash + 1)) +
                                "\">");
}

}  // namespace

std::string SolveReportFileName() { return ReportBaseName() + ".log"; }

void WriteSolveReportHeader(int& selector) {
  UnitOpenSpec how;
  how.status = "unknown";
  how.action = "write";
  how.position = selector == 0 ? "rewind" : "append";
  int answer = 0;
  if (selector == 0 || selector == 1 || selector == 2 || selector == 3 || selector == 5 || selector == 9) {
    ShowErrorBox("Error", "Section " + EditI(selector, 0) + " of the solve report is not available in this build",
                 message_kind::kError, answer);
    return;
  }
  std::string message;
  if (int code = UnitOpen(ReportUnit, SolveReportFileName(), how, &message); code != iostat::kOk) {
    ShowErrorBox("ERROR", " *** log file open error  ***  code =" + EditI(code, 5), message_kind::kError, answer);
    return;
  }
  if (selector == 4) {
    UnitWriteLine(ReportUnit, TrimmedText(ReportText));
    WriteFomPicture();
    WriteSubheading();
  }
  UnitClose(ReportUnit);
}

namespace {
const StartValue kStartValues[] = {ReportText};
}  // namespace

void ResetSolveReport() { RestoreStartValues(kStartValues); }

}  // namespace ket
