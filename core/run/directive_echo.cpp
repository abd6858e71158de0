#include "core/run/directive_echo.hpp"

#include <span>
#include <string>

#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/crystal/spg_list.hpp"
#include "core/base/text/text.hpp"
#include "core/base/services/banners.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/directives.hpp"
#include "core/run/installation_check.hpp"
#include "core/run/job_records.hpp"
#include "core/base/services/platform_services.hpp"
#include "core/base/services/plot_commands.hpp"
#include "core/base/services/progress_reports.hpp"
#include "core/run/run_state_init.hpp"

namespace ket {

OUTSIDE_PROGRAMS_TYPE OutsideProgramsFound;
int EffectiveModelBuilding = 0;

namespace {

constexpr int kValueColumn = 29;
constexpr int kLineIndentWidth = 27;


bool IsObsolete(int code) {
  return code == job_code::kNormal || code == job_code::kFourier || code == job_code::kMenu ||
         code == job_code::kExport;
}

// The value echoed for a job given without sub-directive lines; import_number counts the
// "import" jobs so far.
std::string DefaultValue(int code, int import_number) {
  if (code == job_code::kEnd) return {};
  if (IsObsolete(code)) return "Obsolete: ignored!";
  if (code == job_code::kImport)
    return import_number <= kImportFileCapacity ? TrimmedText(ImportFileNames(import_number)) : TrimmedText(LastImportLine);
  return "default";
}

// Echoes every queued job; true when a "menu" job is among them.
bool EchoJobs() {
  WriteListingLine(" Used commands & directives:");
  WriteListingLine("");
  int indent = 1;
  int line = 0;
  int imports = 0;
  bool menu = false;
  for (int job = 1; job <= JobList.count; ++job) {
    const int code = JobList.codes(job);
    const int lines = JobList.line_counts(job);
    if (code == job_code::kMenu) menu = true;
    if (code == job_code::kImport) ++imports;
    const std::string keyword_line =
        std::string(11, ' ') + kDirectiveMarker +
        FitText(code >= 1 && code <= kDirectiveKeywordCount ? DirectiveKeywords(code) : "", kDirectiveKeywordLength);
    if (lines <= 0 || IsObsolete(code)) {
      line += std::max(lines, 0);
      if (code == job_code::kGraphics && lines <= 0) continue;
      const std::string value = lines > 0 ? "Obsolete: ignored!" : DefaultValue(code, imports);
      WriteListingLine("");
      WriteListingLine(TrimmedText(FitText(keyword_line, kValueColumn - 1) + value));
      continue;
    }
    for (int k = 1; k <= lines; ++k) {
      std::string& stored = SubDirectiveStore(++line);
      int length = 0, error = 0;
      CheckSpaceGroupSymbol(stored, length, error);
      const std::string text = TrimmedText(stored);
      const std::string name = LowerCaseCopy(FitText(text, 4));
      if (name == "endm") indent = 1;
      const std::string lead = k == 1 ? FitText(keyword_line, kLineIndentWidth) : std::string(kLineIndentWidth, ' ');
      if (k == 1) WriteListingLine("");
      WriteListingLine(TrimmedText(lead + std::string(static_cast<std::size_t>(indent), ' ') + text));
      if (name == "mode") indent = 4;
    }
  }
  return menu;
}

// Looks for the outside model-building programs; the others only once Refmac was found.
void FindOutsidePrograms() {
  OutsideProgramsFound = OUTSIDE_PROGRAMS_TYPE();
  if (!ProgramInPath("refmac5")) return;
  OutsideProgramsFound.refmac5 = 1;
  OutsideProgramsFound.auto_tracing = ProgramInPath("auto_tracing.sh") ? 1 : 0;
  OutsideProgramsFound.coot = ProgramInPath("coot") ? 1 : 0;
  OutsideProgramsFound.cbuccaneer = ProgramInPath("cbuccaneer") ? 1 : 0;
  OutsideProgramsFound.phenix_autobuild = ProgramInPath("phenix.autobuild") ? 1 : 0;
  OutsideProgramsFound.cnautilus = ProgramInPath("cnautilus") ? 1 : 0;
}

void CheckModelBuildingRequest() {
  const std::string margin(10, ' ');
  if (ModelBuildingProgram > 0) {
    if (OutsideProgramsFound.refmac5 == 0) {
      WriteListingLine("");
      WriteListingLine(margin + " Automated Model Building required but non applied:");
      WriteListingLine(margin + " Refmac and/or Buccaneer and/or ARP/wARP not installed.");
      ModelBuildingProgram = 0;
    } else if (ModelBuildingProgram <= 4) {
      static const char* const kLabels[] = {"(Buccaneer)", "(ARP/wARP)", "(Phenix)", "(Nautilus)"};
      const int found[] = {OutsideProgramsFound.cbuccaneer, OutsideProgramsFound.auto_tracing,
                           OutsideProgramsFound.phenix_autobuild, OutsideProgramsFound.cnautilus};
      const auto k = static_cast<std::size_t>(ModelBuildingProgram - 1);
      WriteListingLine("");
      WriteListingLine(margin + " Automated Model Building required " + kLabels[k]);
      if (found[k] == 0) {
        WriteListingLine(margin + " ... but not installed");
        ModelBuildingProgram = 0;
      }
    }
  }
  EffectiveModelBuilding = ModelBuildingProgram;
}

void WriteUnit(int unit, std::string_view what, std::string_view name = {}) {
  WriteListingLine(TrimmedText(EditI(unit, 6) + std::string(what) + TrimmedText(name)));
}

void WriteFileTable(int reflection_source, int content_given, bool menu) {
  WriteListingLine("");
  WriteListingLine("");
  WriteListingLine(" Files used in " + TrimmedText(ProgramName) + ":");
  WriteListingLine("");
  WriteListingLine("  Channel                                  Name");
  WriteUnit(5, "    instruction input file           ", WorkFileNames(14));
  WriteUnit(6, "    printer output file              ", WorkFileNames(15));
  WriteUnit(30, "    project file                     ", WorkFileNames(1));
  WriteUnit(31, "    direct access scratch file");
  WriteUnit(32, "    sequential scratch file ");
  if (reflection_source == 1) WriteUnit(34, "    reflections input file           ", ReflectionFileName);
  if (reflection_source == 2) WriteUnit(34, "    reflections from MTZ file        ", ReflectionFileName);
  if (content_given == 1) {
    WriteUnit(41, "    scattering factors file          ", InstallationConfigPath);
    WriteListingLine(std::string(6, ' ') + "    ( Release : " + FitText(kInstallationRelease, 5) + " )");
  }
  if (menu) {
    WriteUnit(35, "    fourier peaks file               ", WorkFileNames(3));
    WriteUnit(36, "    peaks file to be plotted         ", WorkFileNames(4));
    WriteUnit(33, "    sequential scratch file ");
    WriteListingLine("");
    WriteListingLine("");
  }
}

}  // namespace

void EchoJobSettings(int reflection_source, int content_given, int status) {
  if (ShelxInputFlag != 0) {
    WriteListingLine(" " + std::string(78, '*'));
    WriteListingLine(" " + TrimmedText(FitText(JobTitle, kJobTitleLength)));
    WriteListingLine("");
    WriteListingLine("");
  }
  WriteProcedureBanner();
  const bool menu = EchoJobs();
  if (GraphicsEnabled != 0 && PhasingDataKind <= 0) SetRunStatus(0, "");
  FindOutsidePrograms();
  CheckModelBuildingRequest();
  PumpGuiEvents();
  WriteFileTable(reflection_source, content_given, menu);
  JobList.line_total = 0;
  JobList.cursor = 0;
  if (status == 0) RunRestoreFlag = 1;
  BuildJobRecords(JobList.count, JobList,
                  std::span<const std::string>(SubDirectiveStore.data(), static_cast<std::size_t>(kSubDirectiveCapacity)));
}

namespace {
const StartValue kStartValues[] = {OutsideProgramsFound, EffectiveModelBuilding};
}  // namespace

void ResetDirectiveEcho() { RestoreStartValues(kStartValues); }

}  // namespace ket
