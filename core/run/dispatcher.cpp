#include "core/run/dispatcher.hpp"

#include <array>

#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/blocks/module_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/base/run_timers.hpp"
#include "core/base/text/text.hpp"
#include "core/data/reflections/data_job.hpp"
#include "core/maps/fft_grid.hpp"
#include "core/refinement/model_import.hpp"
#include "core/phasing/direct/solve_report.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/directives.hpp"
#include "core/run/geometry_job.hpp"
#include "core/run/import_job.hpp"
#include "core/run/main_program.hpp"
#include "core/base/services/plot_commands.hpp"
#include "core/base/services/progress_reports.hpp"
#include "core/run/run_reports.hpp"
#include "core/run/run_state_init.hpp"
#include "core/base/services/shared_records.hpp"
#include "core/run/window_stubs.hpp"

namespace ket {

namespace {

constexpr std::string_view kErrorProgress = " ERROR !!! Check output and edit .ket file";

std::string KeywordOf(int code) {
  return code >= 1 && code <= kDirectiveKeywordCount ? TrimmedText(DirectiveKeywords(code)) : std::string();
}

// The job at the cursor belongs to a subsystem that is not in this build.
void NotBuiltJob(int& status, int&) {
  const int code = JobList.cursor >= 1 && JobList.cursor <= JobList.count ? JobList.codes(JobList.cursor) : 0;
  int answer = 0;
  ShowErrorBox("Error", "Job %" + KeywordOf(code) + " is not available in this build", message_kind::kError, answer);
  status = -1;
}

// A directive that takes effect while parsing cannot run as a job.
void ParseTimeJob(int& status, int&) {
  const int code = JobList.cursor >= 1 && JobList.cursor <= JobList.count ? JobList.codes(JobList.cursor) : 0;
  UnitWriteLine(OutputUnit, " Directive %" + KeywordOf(code) + " cannot be run as a job (code" + EditI(code, 4) + ")");
  status = -1;
}

void EndJob(int&, int& done) {
  done = 1;
  StampRunEnd();
  if (GuiControl.window_mode != 0 && MolecularReplacementRun == 0) {
    // The procedure report of the restricted window mode comes with the substructure procedures.
    UnitWriteLine(OutputUnit, " The procedure report is not available in this build");
  }
  if (GuiControl.window_mode == 0) {
    int selector = 4;
    WriteSolveReportHeader(selector);
  }
}

void GeometryJob(int& status, int&) { RunGeometryJob(status); }

int LinesThroughCursor();

// An import job reads no lines of its own: the next job's lines begin after it.
void ImportJob(int& status, int&) {
  RunImportJob(status);
  JobList.line_total = std::max(JobList.line_total, LinesThroughCursor());
}

// The data job hands back 99 after a successful read (and the import of a known model), so that
// the loop can set up the reflection arrays for the new data before the next job.
void DataJob(int& status, int&) {
  ReadDataJob(status);
  if (status < 0) {
    RunRestoreFlag = 0;
  } else {
    status = 0;
    ImportModelFile(status);
    if (status >= 0) status = 99;
  }
  // The statistics page of replacement and substructure runs belongs to the graph windows.
}

std::array<JobEntry, kJobTableSize + 1> MakeJobTable() {
  std::array<JobEntry, kJobTableSize + 1> table{};
  const JobEntry not_built{JobKind::kNotYetBuilt, NotBuiltJob};
  const JobEntry parse_time{JobKind::kReal, ParseTimeJob};
  // Jobs of subsystems that are not in this build yet.
  for (int code : {job_code::kInvariants, job_code::kPhase, job_code::kGraphics, job_code::kKanu, job_code::kLsq,
                   job_code::kDevelop, job_code::kDifference, job_code::kRecover, job_code::kLigand, job_code::kDedm,
                   job_code::kAnalyze, job_code::kHelix, job_code::kSannel, job_code::kPhantom})
    table[static_cast<std::size_t>(code)] = not_built;
  for (int code : {job_code::kEmpty2, job_code::kContinue, job_code::kJob, job_code::kCancel, job_code::kInitialize,
                   job_code::kEmpty15, job_code::kUse, job_code::kReturn, job_code::kAutomatic, job_code::kStructure,
                   job_code::kNoWindow, job_code::kWindow, job_code::kHidden})
    table[static_cast<std::size_t>(code)] = parse_time;
  table[job_code::kEnd] = {JobKind::kReal, EndJob};
  table[job_code::kData] = {JobKind::kReal, DataJob};
  table[job_code::kGeometry] = {JobKind::kReal, GeometryJob};
  table[job_code::kImport] = {JobKind::kReal, ImportJob};
  return table;
}

std::array<JobEntry, kJobTableSize + 1>& JobTable() {
  static std::array<JobEntry, kJobTableSize + 1> table = MakeJobTable();
  return table;
}

// The lines of the jobs before the cursor and of the job at it.
int LinesThroughCursor() {
  int total = 0;
  for (int k = 1; k <= JobList.cursor && k <= JobList.count; ++k) total += JobList.line_counts(k);
  return total;
}

void ReleaseReflections() { AllocRiflessi(kRelease); }

// After a failure: the user is told, the reflection arrays go and the rest of the list is dropped.
void DropJobList(int status) {
  ReportProgress(kErrorProgress, 0, -1);
  ReleaseReflections();
  JobList.cursor = JobList.count;
  if (GuiControl.window_mode == 0 && status != -2) StartRunLog();
  if (GuiSessionState > 0) ClearGuiStatus();
}

}  // namespace

JobEntry JobTableEntry(int code) {
  if (code < 1 || code > kJobTableSize) return {};
  return JobTable()[static_cast<std::size_t>(code)];
}

void ResetJobTable() { JobTable() = MakeJobTable(); }

JobEntry ReplaceJobEntry(int code, JobEntry entry) {
  if (code < 1 || code > kJobTableSize) return {};
  JobEntry previous = JobTable()[static_cast<std::size_t>(code)];
  JobTable()[static_cast<std::size_t>(code)] = entry;
  return previous;
}

void RunJobList(int& done, int& status) {
  status = 0;
  done = 0;
  while (done == 0) {
    ++JobList.cursor;
    if (JobList.cursor > JobList.count) {
      // A list without its "end" job: stop at its end instead of running past it.
      JobList.cursor = JobList.count;
      done = 1;
      break;
    }
    const int code = JobList.codes(JobList.cursor);
    if (code == 0) continue;
    if (MolecularReplacementRun == 0 && PhasingDataKind == 0 && GuiControl.window_mode == 0) {
      ShowMainToolbar(1);
      StartRunLog();
    }
    const JobEntry entry = JobTableEntry(code);
    if (entry.kind == JobKind::kEmpty || entry.run == nullptr) {
      // Nothing reads these lines: the next job must find its own.
      JobList.line_total = std::max(JobList.line_total, LinesThroughCursor());
    } else {
      entry.run(status, done);
    }
    if (status != 0) break;
  }
  if (status < 0) {
    RunRestoreFlag = 0;
    DropJobList(status);
    return;
  }
  if (status > 0 && status != 99) {
    UnitWriteLine(OutputUnit, " Job list stopped with status" + EditI(status, 6));
  }
}

namespace {

enum class LoopState { kParse, kRun };

void RunLoop(std::string& directive_file, int& status, LoopState state) {
  if (DisplayModeBlock(1) == 1 && GuiSessionState != 0) {
    DisplayModeBlock(1) = 0;
    LoadedDataStatus = {};
    const int width = FullWindowPlotArea[2] > 0 ? FullWindowPlotArea[2] : 1020;
    const int height = FullWindowPlotArea[3] > 0 ? FullWindowPlotArea[3] : 713;
    DrawPlotBox(0, 0, width, height, GuiControl.background_mode, 1);
  }
  int done = 0;
  bool parsed = false;
  while (status == 0) {
    if (GuiSessionState == 0) state = parsed ? LoopState::kRun : LoopState::kParse;
    if (state == LoopState::kParse) {
      if (ShelxInputFlag != 1) ParseDirectiveFile(directive_file, status);
      parsed = true;
      SetStructureBaseName();
      JobList.line_total = 0;
      if (SolveTarget != 0 || MolecularReplacementRun == 1) CPUTIME0();
      if (status < 0) {
        DropJobList(status);
        SetRunStatus(-1, " ");
        return;
      }
      state = LoopState::kRun;
    }
    if (LoadedDataStatus(data_flag::kReflections) == kReflectionsLoaded && SolveTarget == 0) {
      ChooseFFTGrid();
      AllocRiflessi(kAllocate);
    }
    if (status == 0) RunJobList(done, status);
    if (GuiSessionState > 0 && status < 0) {
      done = 1;
      SetRunStatus(-1, " ");
    }
    if (done == 1) {
      directive_file.clear();
      return;
    }
    if (status != 99) return;
    status = 0;
  }
}

}  // namespace

void RunParseLoop(std::string& directive_file, int& status) { RunLoop(directive_file, status, LoopState::kParse); }

void ParseAndRunForGui(int mode, std::string& directive_file, int& status) {
  RunLoop(directive_file, status, mode <= 2 ? LoopState::kParse : LoopState::kRun);
}

}  // namespace ket
