#include "core/base/services/banners.hpp"

#include <algorithm>

#include "core/base/io/io_units.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/run_timers.hpp"
#include "core/base/text/text.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/directive_values.hpp"
#include "core/base/services/platform_services.hpp"
#include "core/base/services/progress_reports.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/services/shared_records.hpp"

namespace ket {

std::string ProcedureTitle;
std::string ReportDateLine;
std::string ReportStructureLine;
FixedArray<std::string, 2> GraphHeaderLines;
std::string RunHeaderText;
int ProcedureOverFlag = 0;
int PhantomDerivativeActive = 0;

namespace {

const std::string kPlusRule = " " + std::string(78, '+');

std::string ChooseProcedureTitle() {
  if (PhasingDataKind <= 0)
    return ReplacementJobQueued == 1 ? "     Molecular Replacement procedure" : "     Ab Initio structure solution";
  if (PhasingDataKind == 1) return "     Mad/Sad substructure procedure";
  return DerivativeWithAnomalous != 0 ? "     Miras/Siras substructure procedure" : "     Mir/Sir substructure procedure";
}

}  // namespace

int WorkBaseNameLength(int n) {
  const std::string& name = WorkFileNames(1);
  const std::string head = name.substr(0, static_cast<std::size_t>(std::clamp(n - 1, 0, static_cast<int>(name.size()))));
  for (const char* suffix : {"_task1", "_kanu", "_abi"}) {
    if (const std::size_t at = head.find(suffix); at != std::string::npos) return static_cast<int>(at) + 1;
  }
  return n;
}

std::string WorkBaseName() {
  const std::size_t dot = WorkFileNames(1).find('.');
  if (dot == std::string::npos) return {};
  const int cut = WorkBaseNameLength(static_cast<int>(dot) + 1);
  return WorkFileNames(1).substr(0, static_cast<std::size_t>(std::max(cut - 1, 0)));
}

void WriteProcedureHeader(std::string_view name) {
  for (int k = 0; k < 3; ++k) UnitWriteLine(OutputUnit, "");
  UnitWriteLine(OutputUnit, kPlusRule);
  UnitWriteLine(OutputUnit, "");
  const std::string head = " " + TrimmedText(ProgramName) + " : " + TrimmedText(name) + " routine";
  MessageTitle = FitText(FitText(head, 53) + "Release : " + TrimmedText(GuiControl.version_banner), kMessageTitleLength);
  UnitWriteLine(OutputUnit, TrimmedText(MessageTitle));
  UnitWriteLine(OutputUnit, "");
  UnitWriteLine(OutputUnit, " " + TrimmedText(FitText(JobTitle, kJobTitleLength)));
  UnitWriteLine(OutputUnit, kPlusRule);
  UnitWriteLine(OutputUnit, "");
  UnitWriteLine(OutputUnit, "");
  FlushStdout();
}

void WriteProcedureBanner() {
  ProcedureTitle = ChooseProcedureTitle();
  const std::string base = WorkBaseName();
  const std::string program = TrimmedText(ProgramName);
  std::string date(128, ' ');
  int d = 0;
  DateText(date, d);
  date = TrimmedText(date.substr(0, static_cast<std::size_t>(std::max(d, 0))));
  if (d > 0) {
    ReportDateLine = "Date: " + date;
    MessageText = date + "  " + program + " starts on:   " + base;
    RunHeaderText = TrimmedText(MessageText);
    GraphHeaderLines(1) = date + TrimmedText(ProcedureTitle) + " starts on: " + base;
  } else {
    ReportDateLine.clear();
    MessageText = program + " starts on:   " + base;
    RunHeaderText = std::string(30, ' ') + MessageText;
    GraphHeaderLines(1) = TrimmedText(ProcedureTitle) + " starts on:" + std::string(20, ' ') + base;
  }
  GraphHeaderLines(1) = TrimmedText(FitText(GraphHeaderLines(1), kGraphHeaderLength));
  ReportStructureLine = TrimmedText(FitText("Structure name: " + base, kReportLineLength));
  UnitWriteLine(OutputUnit, " " + TrimmedText(MessageText));
  UnitWriteLine(OutputUnit, "");
  UnitWriteLine(OutputUnit, "");
  if (ShelxInputFlag == 0 && (GuiSessionState == 0 || UnattendedMode == 1))
    UnitWriteLine(0, "   " + TrimmedText(MessageText));
  GraphHeaderLines(2).clear();
  if (PhasingDataKind == 1 || PhasingDataKind == 2) {
    SolveTarget = 1;
    GuiControl.window_mode = 2;
  } else if (ReplacementJobQueued == 1) {
    GuiControl.window_mode = 2;
  }
}

void ProcedureOverText() {
  ProcedureOverFlag = 1;
  if (GuiControl.window_mode <= 0) return;
  if (SolveTarget == 1) {
    MessageText = "Mad/Sad substructure procedure is over.";
  } else if (SolveTarget == 2) {
    MessageText = DerivativeWithAnomalous != 0 ? "Miras/Siras procedure is over." : "Mir/Sir procedure is over.";
  } else if (ReplacementJobQueued > 0) {
    MessageText = "Molecular Replacement procedure is over.";
  } else if (PhantomDerivativeActive == 0) {
    MessageText = "Ab Initio structure determination is over.";
  } else {
    MessageText = "Phantom Derivative procedure is over.";
  }
}

namespace {
const StartValue kStartValues[] = {ProcedureTitle, ReportDateLine,    ReportStructureLine,    GraphHeaderLines,
                                   RunHeaderText,  ProcedureOverFlag, PhantomDerivativeActive};
}  // namespace

void ResetBannerTexts() { RestoreStartValues(kStartValues); }

}  // namespace ket
