#include "core/run/directives.hpp"

#include <array>
#include <span>

#include "core/base/io/file_util.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"
#include "core/base/services/banners.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/core_main.hpp"
#include "core/run/directive_echo.hpp"
#include "core/run/pending_jobs.hpp"
#include "core/base/services/plot_commands.hpp"
#include "core/base/services/progress_reports.hpp"
#include "core/base/services/run_values.hpp"
#include "core/run/run_state_init.hpp"
#include "core/base/services/shared_records.hpp"
#include "core/base/services/start_records.hpp"
#include "core/substructure/status_lock.hpp"

namespace ket {

namespace {

FixedArray<std::string, kDirectiveKeywordCount> MakeKeywordTable() {
  FixedArray<std::string, kDirectiveKeywordCount> table;
  const std::pair<int, const char*> entries[] = {{job_code::kNormal, "normal"},
                                                 {job_code::kInvariants, "invariants"},
                                                 {job_code::kPhase, "phase"},
                                                 {job_code::kFourier, "fourier"},
                                                 {job_code::kMenu, "menu"},
                                                 {job_code::kEnd, "end"},
                                                 {job_code::kContinue, "continue"},
                                                 {job_code::kJob, "job"},
                                                 {job_code::kGraphics, "graphics"},
                                                 {job_code::kCancel, "cancel"},
                                                 {job_code::kInitialize, "initialize"},
                                                 {job_code::kPath, "path"},
                                                 {job_code::kExport, "export"},
                                                 {job_code::kKanu, "kanu"},
                                                 {job_code::kPolpo, "polpo"},
                                                 {job_code::kFduna, "fduna"},
                                                 {job_code::kUse, "use"},
                                                 {job_code::kReturn, "return"},
                                                 {job_code::kAutomatic, "automatic"},
                                                 {job_code::kStructure, "structure"},
                                                 {job_code::kData, "data"},
                                                 {job_code::kNoWindow, "nowindow"},
                                                 {job_code::kWindow, "window"},
                                                 {job_code::kHidden, "hidden"},
                                                 {job_code::kLsq, "lsq"},
                                                 {job_code::kChangeLab, "changelab"},
                                                 {job_code::kHydrogen, "hydrogen"},
                                                 {job_code::kGeometry, "geometry"},
                                                 {job_code::kAgreement, "agreement"},
                                                 {job_code::kWeight, "weight"},
                                                 {job_code::kGroup, "group"},
                                                 {job_code::kResid, "resid"},
                                                 {job_code::kPlot, "plot"},
                                                 {job_code::kDebug, "debug"},
                                                 {job_code::kNoDraw, "nodraw"},
                                                 {job_code::kVellano, "vellano"},
                                                 {job_code::kDevelop, "develop"},
                                                 {job_code::kMemory, "memory"},
                                                 {job_code::kCoordinates, "coordinates"},
                                                 {job_code::kSaved, "saved"},
                                                 {job_code::kBuild, "build"},
                                                 {job_code::kDifference, "difference"},
                                                 {job_code::kRecover, "recover"},
                                                 {job_code::kLigand, "ligand"},
                                                 {job_code::kDedm, "dedm"},
                                                 {job_code::kGedm, "gedm"},
                                                 {job_code::kEdm, "edm"},
                                                 {job_code::kImport, "import"},
                                                 {job_code::kAnalyze, "analyze"},
                                                 {job_code::kBiasCorrect, "biascorrect"},
                                                 {job_code::kHelix, "helix"},
                                                 {job_code::kSannel, "sannel"},
                                                 {job_code::kAmb, "amb"},
                                                 {job_code::kSet, "set"},
                                                 {job_code::kPhantom, "phantom"},
                                                 {job_code::kCuda, "cuda"}};
  for (const auto& [index, keyword] : entries) table(index) = keyword;
  return table;
}

// Codes that a directive of the file puts into the job list.
bool IsQueuedByParser(int code) {
  switch (code) {
    case job_code::kInvariants:
    case job_code::kPhase:
    case job_code::kEnd:
    case job_code::kKanu:
    case job_code::kPolpo:
    case job_code::kFduna:
    case job_code::kData:
    case job_code::kLsq:
    case job_code::kChangeLab:
    case job_code::kHydrogen:
    case job_code::kGeometry:
    case job_code::kAgreement:
    case job_code::kWeight:
    case job_code::kGroup:
    case job_code::kPlot:
    case job_code::kDevelop:
    case job_code::kMemory:
    case job_code::kBuild:
    case job_code::kDifference:
    case job_code::kRecover:
    case job_code::kLigand:
    case job_code::kDedm:
    case job_code::kGedm:
    case job_code::kEdm:
    case job_code::kImport:
    case job_code::kAnalyze:
    case job_code::kBiasCorrect:
    case job_code::kHelix:
    case job_code::kSannel:
    case job_code::kPhantom:
    case job_code::kCuda:
      return true;
    default:
      return false;
  }
}

constexpr int kVariableCapacity = 10;
constexpr int kVariableNameLength = 10;
constexpr int kCancelCapacity = 10;
constexpr int kNoJobQueued = 2;  // "last queued code" before any job, as the pipeline rule needs

struct DirectiveVariable {
  std::string name;   // "$" included, lower case, at most 10 characters
  std::string value;  // at most 256 characters
};

// Everything one parse keeps to itself.
struct ParseState {
  std::array<DirectiveVariable, kVariableCapacity> variables{};
  int variable_count = 0;
  std::array<int, kCancelCapacity> cancels{};
  int cancel_count = 0;
  int reflection_source = 0;  // 0 none, 1 "refl", 2 "mtz"
  int content_given = 0;
  int unit = kDirectiveUnit;
  // The files read, the lines read from each and the directives among them, for messages that
  // point at a line.
  std::string file;
  std::string include_file;
  int line = 0;
  int include_line = 0;
  int directives = 0;
  int include_directives = 0;
  bool ended = false;
  int last_code = kNoJobQueued;
};

bool Included(const ParseState& state) { return state.unit == kIncludeUnit; }

// The source of the line being parsed.
SUB_DIRECTIVE_SOURCE_TYPE CurrentSource(const ParseState& state) {
  if (Included(state)) return {state.include_file, state.include_line};
  return {state.file, state.line};
}

// The line of a message that says where the line being parsed is.
std::string Place(const ParseState& state) {
  const SUB_DIRECTIVE_SOURCE_TYPE source = CurrentSource(state);
  return "\n Line " + std::to_string(source.line) + " of directive file " + source.file;
}

// The text as a field of the given width holds it, without trailing blanks.
std::string Cut(std::string_view text, int width) { return TrimmedText(FitText(text, static_cast<std::size_t>(width))); }

std::string RestOfLine(std::string_view line) {
  std::string text(line);
  int rest_length = 0, word_length = 0;
  std::string word;
  TakeFirstWord(text, rest_length, word, word_length);
  return rest_length > 0 ? TrimmedText(text) : std::string();
}

// The n-th blank-separated word of the line (from 1), empty when there is none.
std::string WordOf(std::string_view line, int n) {
  std::array<std::string, 3> words{};
  int count = 0;
  SplitWords(line, std::span<std::string>(words.data(), static_cast<std::size_t>(n)), count);
  return count >= n ? TrimmedText(words[static_cast<std::size_t>(n - 1)]) : std::string();
}

// The numbers written after the keyword; count = how many were read.
void NumbersAfterKeyword(std::string_view line, std::array<float, kReadNumbersCount>& reals,
                         std::array<int, kReadNumbersCount>& integers, int& count) {
  std::string rest = RestOfLine(line);
  int request = 0;
  count = 0;
  integers.fill(0);
  ReadNumbersFromText(rest, reals, integers, count, request);
}

void CloseInputUnits() {
  if (ReflectionUnit != kIncludeUnit) UnitClose(kIncludeUnit);
  if (ReflectionUnit != kDirectiveUnit) UnitClose(kDirectiveUnit);
}

// Error box titled "ERROR"; the parse then stops with status -2.
void ParseError(std::string_view message, int& status) {
  int answer = 0;
  ShowErrorBox("ERROR", message, message_kind::kError, answer);
  status = -2;
  CloseInputUnits();
}

// place: where the directive that would not fit is, when the file gave it.
void JobListFull(int& status, const std::string& place = {}) {
  ParseError(" More than " + EditI(kJobListCapacity, 5) + " commands used.\n" +
                 " Check input file or submit two jobs." + place,
             status);
}

// Outside programs that watch the status file learn that anomalous or derivative data are coming.
void AnnounceSubstructureRun() {
  int code = 1, counter = 0, stop = 0;
  UpdateRunStatusLock(code, counter, stop);
}

// Queues a job; false (after the error box) when the list is full.
bool QueueJob(int code, ParseState& state, int& status) {
  if (JobList.count >= kJobListCapacity) {
    JobListFull(status, Place(state));
    return false;
  }
  ++JobList.count;
  JobList.codes(JobList.count) = code;
  JobList.line_counts(JobList.count) = 0;
  state.last_code = code;
  return true;
}

// "continue": the rest of the standard pipeline after the job queued last, then "end".
bool QueueStandardPipeline(ParseState& state, int& status) {
  int next = state.last_code + 1;
  if (next == 2) next = 3;
  if (next == 24) next = job_code::kPhase;
  if (ReplacementJobQueued == 1) next = job_code::kFourier;
  for (int code = next; code <= job_code::kPhase; ++code) {
    if (code != 2 && !QueueJob(code, state, status)) return false;
  }
  return QueueJob(job_code::kEnd, state, status);
}

// Replaces the first "$" variable after the line's first word by its value; the result may be
// longer than a line.
std::string SubstituteVariable(const std::string& line, const ParseState& state) {
  const std::string lower = LowerCaseCopy(line);
  const std::size_t first_blank = lower.find(' ');
  if (first_blank == std::string::npos) return line;
  const std::size_t dollar = lower.find('$', first_blank);
  if (dollar == std::string::npos) return line;
  for (int k = 0; k < state.variable_count; ++k) {
    const DirectiveVariable& variable = state.variables[static_cast<std::size_t>(k)];
    if (lower.compare(dollar, variable.name.size(), variable.name) != 0) continue;
    const std::string word = lower.substr(0, std::min<std::size_t>(first_blank, kTakeFirstWordLimit));
    const std::size_t after = dollar + variable.name.size();
    const std::string tail = after < line.size() ? TrimmedText(line.substr(after)) : std::string();
    return word + " " + TrimmedText(variable.value) + PathSeparatorChar + tail;
  }
  return line;
}

// What the parser itself reads in a sub-directive line.
void InspectSubDirective(const std::string& line, ParseState& state) {
  const std::string name = LowerCaseCopy(FitText(line, 4));
  if (name == "mdm ") {
    UseMdm = 1;
  } else if (name == "vld ") {
    UseVld = 1;
  } else if (name == "anom") {
    PhasingDataKind = 1;
    AnnounceSubstructureRun();
  } else if (name == "deri" || name == "dera") {
    PhasingDataKind = 2;
    DerivativeWithAnomalous = name == "dera" ? 1 : 0;
    AnnounceSubstructureRun();
  } else if (name == "scha" || name == "mold") {
    const std::string rest = RestOfLine(line);
    if (!rest.empty()) WorkFileNames(4) = rest;
  } else if (name == "refl") {
    state.reflection_source = 1;
    ReflectionFileName.clear();
    const std::string second = WordOf(line, 2);
    if (LowerCaseCopy(FitText(second, 6)) == "follow") {
      ReflectionUnit = state.unit;
      FileNameScratch.clear();
      ReflectionFileName = "card reader";
    } else {
      ReflectionFileName = second;
    }
  } else if (name == "mtz ") {
    state.reflection_source = 2;
    ReflectionFileName = WordOf(line, 2);
  } else if (name == "cont") {
    state.content_given = 1;
  } else if (name == "neut") {
    RadiationKind = 1;
  } else if (name == "elec") {
    RadiationKind = 2;
  }
}

// "structure" and "saved": the second word names the structure's work files.
bool TakeStructureName(std::string_view line, const ParseState& state, int& status) {
  const std::string name = WordOf(line, 2);
  if (name.empty()) {
    ParseError(" No structure name specified" + Place(state), status);
    return false;
  }
  if (const std::string problem = StructureNameProblem(name); !problem.empty()) {
    ParseError(" " + problem + Place(state), status);
    return false;
  }
  for (int i = 1; i <= 5; ++i) WorkFileNames(i) = name + WorkFileExtensions[static_cast<std::size_t>(i - 1)];
  WorkFileNames(9) = name + ".png" + std::string(1, '\0');
  return true;
}

// Applies one directive; false when the parse stops (error or end).
bool ApplyDirective(const DirectiveToken& token, ParseState& state, int& status) {
  const std::string& line = token.line;
  std::array<float, kReadNumbersCount> reals{};
  std::array<int, kReadNumbersCount> integers{};
  int count = 0;
  auto unmatched = [&]() {
    ParseError(" Error in command %" + line + Place(state), status);
    return false;
  };
  switch (token.code) {
    case job_code::kNone:
      return unmatched();
    case job_code::kJob:
      JobTitle = FitText(RestOfLine(line), kJobTitleLength);
      return true;
    case job_code::kCancel:
      NumbersAfterKeyword(line, reals, integers, count);
      // The list has room for ten; an eleventh "cancel" is refused like an unknown directive.
      if (state.cancel_count >= kCancelCapacity) return unmatched();
      state.cancels[static_cast<std::size_t>(state.cancel_count++)] = integers[0];
      return true;
    case job_code::kPath:
      DirectivePath = Cut(RestOfLine(line), kDirectiveReadLength);
      return true;
    case job_code::kKanu:
      ReplacementJobQueued = 1;
      MolecularReplacementRun = 1;
      return QueueJob(token.code, state, status);
    case job_code::kUse: {
      const std::string name = Cut(RestOfLine(line), 80);
      int iostat = 0;
      std::string reason;
      // Files are not nested: unit 41 already holds the file being read.
      if (state.unit == kIncludeUnit) {
        iostat = iostat::kUnitInUse;
        reason = "a file read through %use cannot use another file";
      } else if (OpenInputFile(kIncludeUnit, name, iostat, &reason) == 0) {
        state.unit = kIncludeUnit;
        state.include_file = name;
        state.include_line = 0;
        state.include_directives = 0;
        return true;
      }
      int answer = 0;
      ShowErrorBox("ERROR",
                   " Open error, code =" + EditI(iostat, 5) + " file is " + name + "\n " + reason + Place(state),
                   message_kind::kError, answer);
      status = -2;
      return true;
    }
    case job_code::kReturn:
      if (state.unit == kDirectiveUnit) {
        ParseError(" %RETURN command out of sequence" + Place(state), status);
        return false;
      }
      if (ReflectionUnit != kIncludeUnit) UnitClose(kIncludeUnit);
      state.unit = kDirectiveUnit;
      return true;
    case job_code::kAutomatic:
      UnattendedMode = 1;
      return true;
    case job_code::kStructure:
      return TakeStructureName(line, state, status);
    case job_code::kSaved: {
      if (!TakeStructureName(line, state, status)) return false;
      ResumeFromSavedState = 1;
      // Restoring a saved run is not part of this build: the run stops rather than go on
      // without the state it asked for.
      ParseError("Error: directive %saved is not available in this build" + Place(state), status);
      return false;
    }
    case job_code::kNoWindow:
      if (GuiSessionState == 1) {
        ReportNoGraphics();
        GraphicsEnabled = 1;
        EndRun(0);
        GraphicsEnabled = 0;
      }
      return true;
    case job_code::kHidden:
      HiddenWindow = 1;
      UnattendedMode = 1;
      return true;
    case job_code::kResid:
      NumbersAfterKeyword(line, reals, integers, count);
      if (count == 1) ResidValue = reals[0];
      return true;
    case job_code::kDebug:
      DebugOutput = 1;
      return true;
    case job_code::kNoDraw:
      GuiControl.no_draw = 1;
      return true;
    case job_code::kVellano:
      NumbersAfterKeyword(line, reals, integers, count);
      GuiControl.vellano_setting = integers[0];
      return true;
    case job_code::kDevelop:
      SolveTarget = 1;
      PhasingDataKind = 1;
      return QueueJob(token.code, state, status);
    case job_code::kCoordinates: {
      std::string rest = RestOfLine(line);
      int rest_length = 0, word_length = 0;
      std::string file;
      TakeFirstWord(rest, rest_length, file, word_length);
      CoordinatesFile = TrimmedText(file);
      CoordinatesWithHydrogens = 0;
      if (rest_length > 2) {
        if (LowerCaseCopy(FitText(rest, 3)) != "hyd") return unmatched();
        CoordinatesWithHydrogens = 1;
      }
      return true;
    }
    case job_code::kRecover:
      NumbersAfterKeyword(line, reals, integers, count);
      RecoverTrialNumber = integers[0];
      ResumeFromSavedState = 1;
      return QueueJob(token.code, state, status);
    case job_code::kImport: {
      const std::string rest = RestOfLine(line);
      if (rest.empty()) {
        int answer = 0;
        ShowErrorBox("Warning",
                     "Error on reading command " + WordOf(line, 1) + ".\nExpected a file name." + Place(state),
                     message_kind::kWarning, answer);
        status = -2;
        CloseInputUnits();
        return false;
      }
      ++ImportFileCount;
      if (ImportFileCount <= kImportFileCapacity) ImportFileNames(ImportFileCount) = rest;
      LastImportLine = Cut(rest, kDirectiveReadLength);
      return QueueJob(token.code, state, status);
    }
    case job_code::kAnalyze:
      ReplacementJobQueued = 1;
      return QueueJob(token.code, state, status);
    case job_code::kAmb: {
      const std::string word = WordOf(line, 2);
      const std::string program = LowerCaseCopy(FitText(word, 3));
      if (word.empty() || program == "buc") {
        ModelBuildingProgram = 1;
      } else if (program == "arp") {
        ModelBuildingProgram = 2;
      } else if (program == "phe") {
        ModelBuildingProgram = 3;
      } else if (program == "nau") {
        ModelBuildingProgram = 4;
      } else if (GuiSessionState > 0) {
        ShowWarningBox("Unknown Automated Building program: " + RestOfLine(line) + ". Ignored.");
      }
      return true;
    }
    case job_code::kSet: {
      std::string rest = RestOfLine(line);
      int rest_length = 0, word_length = 0;
      std::string name;
      TakeFirstWord(rest, rest_length, name, word_length);
      // A definition without a name could match any "$"; later ones than the tenth are ignored.
      if (word_length <= 0 || state.variable_count >= kVariableCapacity) return true;
      std::string value = Cut(rest, kDirectiveReadLength);
      if (!value.empty() && value.back() == PathSeparatorChar) value.pop_back();
      DirectiveVariable& variable = state.variables[static_cast<std::size_t>(state.variable_count++)];
      variable.name = LowerCaseCopy(Cut(name, kVariableNameLength));
      variable.value = value;
      return true;
    }
    case job_code::kCuda:
      GpuRequested = 1;
      return QueueJob(token.code, state, status);
    case job_code::kEnd:
      state.ended = true;
      return QueueJob(token.code, state, status);
    case job_code::kContinue:
      state.ended = true;
      return QueueStandardPipeline(state, status);
    default:
      if (IsQueuedByParser(token.code)) return QueueJob(token.code, state, status);
      return true;
  }
}

// Stores one sub-directive line for the job queued last, with the place it was read from.
bool StoreSubDirective(const std::string& line, ParseState& state, int& status) {
  if (JobList.count == 0) {
    ParseError(" No command specified for directive " + line + Place(state), status);
    return false;
  }
  if (JobList.line_total >= kSubDirectiveCapacity) {
    ParseError(" More than 100 directives used.\n Check for missing  %end or %continue" + Place(state), status);
    return false;
  }
  const std::string stored = SubstituteVariable(line, state);
  // The jobs read a line as 256 characters: a longer one would lose its end unseen.
  if (stored.size() > static_cast<std::size_t>(kDirectiveReadLength)) {
    const SUB_DIRECTIVE_SOURCE_TYPE source = CurrentSource(state);
    ParseError(" " + LongLineMessage(source.file, source.line, kDirectiveReadLength) +
                   " once its variable is replaced by its value",
               status);
    return false;
  }
  ++JobList.line_total;
  SubDirectiveStore(JobList.line_total) = stored;
  SubDirectiveSources(JobList.line_total) = CurrentSource(state);
  ++JobList.line_counts(JobList.count);
  InspectSubDirective(stored, state);
  return true;
}

// The first "invariants" job works on normalised reflections unless the data job comes first.
void CheckInvariantsInput() {
  for (int k = 1; k <= JobList.count; ++k) {
    if (JobList.codes(k) != job_code::kInvariants) continue;
    if (k > 1 && (JobList.codes(k - 1) == job_code::kData || JobList.codes(k - 1) == job_code::kNormal)) return;
    if (LoadedDataStatus(data_flag::kReflections) > 0) {
      RestoreRunParameters();
      return;
    }
    int answer = 0;
    ShowErrorBox("ERROR", "Invariants need normalized reflections.", message_kind::kError, answer);
    return;
  }
}

// The graphics job goes right after the first "phase" job. A list that is already full has no
// room for it, which is the full-list error and not a failure of the spill file.
void InsertGraphicsJob(int& status, bool& list_full) {
  list_full = false;
  for (int k = 1; k <= JobList.count; ++k) {
    if (JobList.codes(k) != job_code::kPhase) continue;
    if (JobList.count >= kJobListCapacity) {
      list_full = true;
      JobListFull(status);
      return;
    }
    InsertJobAfter(k, "%gra", status);
    return;
  }
}

void WriteRunHeader() {
  UnitWriteLine(OutputUnit, " " + std::string(78, '*'));
  UnitWriteLine(OutputUnit, " " + TrimmedText(FitText(JobTitle, kJobTitleLength)));
  UnitWriteLine(OutputUnit, "");
  UnitWriteLine(OutputUnit, "");
}

// The notes of the pre-processing step, when the structure has them.
void EchoPreprocessingNotes() {
  constexpr int kNotesUnit = 37;
  const std::string& bin = WorkFileNames(1);
  const std::size_t dot = bin.find(".bin");
  const std::string name = TrimmedText(bin.substr(0, dot)) + "_prepro.txt";
  int iostat = 0;
  if (OpenInputFile(kNotesUnit, name, iostat) != 0) return;
  // The same opening as every job's section.
  WriteProcedureHeader("Pre Processing");
  std::string record;
  while (UnitReadLine(kNotesUnit, record) == iostat::kOk) UnitWriteLine(OutputUnit, TrimmedText(record));
  UnitWriteLine(OutputUnit, "");
  UnitWriteLine(OutputUnit, " " + std::string(78, '+'));
  UnitWriteLine(OutputUnit, "");
  UnitClose(kNotesUnit);
}

// The GPU report: the window layer offers no device query, so no device is ever present.
void ReportGpuRequest() {
  if (GpuRequested != 1) return;
  if (GuiSessionState == 1) {
    ShowWarningBox(
        "  CUDA was requested but no supported       "
        "        GPU hardware found                  "
        "    Continuing without CUDA...        ");
    return;
  }
  const std::string frame(45, '*');
  for (const std::string& text :
       {std::string(45, ' '), frame, std::string("*  ------------ WARNING -------------       *"),
        std::string("* CUDA was requested but no supported GPU   *"),
        std::string("* hardware found. Continuing without CUDA   *"), frame, std::string(45, ' ')})
    UnitWriteLine(0, text);
}

}  // namespace

const FixedArray<std::string, kDirectiveKeywordCount> DirectiveKeywords = MakeKeywordTable();

JOB_LIST_TYPE JobList;
FixedArray<std::string, kSubDirectiveCapacity> SubDirectiveStore;
FixedArray<SUB_DIRECTIVE_SOURCE_TYPE, kSubDirectiveCapacity> SubDirectiveSources;

std::string DirectivePath;
std::string CoordinatesFile;
int CoordinatesWithHydrogens = 0;
FixedArray<std::string, kImportFileCapacity> ImportFileNames;
int ImportFileCount = 0;
std::string LastImportLine;
int RecoverTrialNumber = 0;
int GpuRequested = 0;
int ReplacementJobQueued = 0;
int MolecularReplacementRun = 0;
int ModelBuildingProgram = 0;
int UseMdm = 0;
int UseVld = 0;
int PhasingDataKind = 0;
int DerivativeWithAnomalous = 0;
std::string ReflectionFileName;
int ReflectionUnit = 0;
std::string FileNameScratch;
int ResumeFromSavedState = 0;
int ShelxInputFlag = 0;

void ClearJobList() {
  JobList.codes = {};
  JobList.line_counts = {};
  JobList.count = 0;
  JobList.line_total = 0;
  JobList.cursor = 0;
  SubDirectiveStore = {};
  SubDirectiveSources = {};
}

int DirectiveKeywordIndex(std::string_view key) {
  const std::string used = TrimmedText(key);
  for (int i = 1; i <= kDirectiveKeywordCount; ++i) {
    const std::string& keyword = DirectiveKeywords(i);
    if (keyword.empty()) continue;
    if (keyword.compare(0, used.size(), used) == 0 && used.size() <= keyword.size()) return i;
  }
  return job_code::kNone;
}

DirectiveToken TokenizeDirectiveLine(std::string_view raw, int read_length) {
  DirectiveToken token;
  std::string line(raw.substr(0, std::min<std::size_t>(raw.size(), static_cast<std::size_t>(read_length))));
  BlankCarriageReturns(line);
  if (const std::size_t bang = line.find('!'); bang != std::string::npos) line.resize(bang);
  int length = 0;
  TidyText(line, length);
  token.line = TrimmedText(line);
  if (token.line.empty() || token.line[0] == kCommentLineMarker) return token;
  if (token.line[0] != kDirectiveMarker) {
    token.kind = DirectiveLineKind::kSubDirective;
    return token;
  }
  token.kind = DirectiveLineKind::kDirective;
  token.key = LowerCaseCopy(TrimmedText(token.line.substr(1, 4)));
  if (token.key == "orba") token.key = "menu";
  token.code = DirectiveKeywordIndex(token.key);
  return token;
}

namespace {

// Whether text holds anything but blanks and control characters.
bool HasText(std::string_view text) {
  std::string copy(text);
  int length = 0;
  TidyText(copy, length);
  return length > 0;
}

// The faults of a whole line, which the tokenizer would hide: it cuts the line to its read length
// and blanks carriage returns. Text past column 256 that a comment holds is no loss.
void CheckWholeLine(std::string_view raw, DirectiveToken& token) {
  const std::size_t read = static_cast<std::size_t>(kDirectiveReadLength);
  if (raw.size() > read && raw.substr(0, read).find('!') == std::string_view::npos && HasText(raw.substr(read)))
    token.longer_than = read;
  const std::size_t carriage_return = raw.find('\r');
  token.text_after_carriage_return =
      carriage_return != std::string_view::npos && HasText(raw.substr(carriage_return + 1));
}

}  // namespace

bool ReadDirectiveToken(int unit, DirectiveToken& token, int& iostat, int& line_number, int read_length) {
  std::string record;
  for (;;) {
    token = DirectiveToken();
    iostat = UnitReadLine(unit, record, kDirectiveLineLimit);
    if (iostat == iostat::kOk || iostat == iostat::kRecordTooLong) ++line_number;
    if (iostat == iostat::kRecordTooLong) token.longer_than = kDirectiveLineLimit;
    if (iostat != iostat::kOk) return false;
    CheckWholeLine(record, token);
    if (token.Refused()) return false;
    token = TokenizeDirectiveLine(record, read_length);
    if (token.kind != DirectiveLineKind::kSkipped) return true;
  }
}

std::string RefusedLineMessage(std::string_view file, int line_number, const DirectiveToken& token) {
  if (token.text_after_carriage_return)
    return "Line " + std::to_string(line_number) + " of file " + TrimmedText(file) +
           " goes on after a carriage return: lines that end in a carriage return alone are not read as lines";
  return LongLineMessage(file, line_number, token.longer_than);
}

std::string UnendedDirectiveFileMessage(std::string_view file, int lines, int directives, std::string_view expected) {
  const std::string name = "Directive file " + TrimmedText(file);
  if (lines == 0) return name + " is empty";
  if (directives == 0)
    return name + " holds no directive (a line that begins with %) in its " + std::to_string(lines) +
           (lines == 1 ? " line" : " lines");
  return name + " ends at line " + std::to_string(lines) + " without " + std::string(expected);
}

std::string StructureNameProblem(std::string_view name) {
  const std::string used = TrimmedText(name);
  if (used.find_first_of("/\\") != std::string::npos)
    return "Structure name " + used +
           ": the files of a structure are written in the working directory; give a name without a directory";
  if (used == "." || used == "..") return "Structure name " + used + " is no file name";
  return {};
}

void ParseDirectiveFile(std::string_view file_name, int& status) {
  ParseState state;
  DirectivePath.clear();
  HiddenWindow = 0;
  GuiControl.no_draw = 0;
  ImportFileCount = 0;
  ReflectionUnit = 0;

  const std::string name = TrimmedText(file_name);
  int iostat = 0;
  std::string reason;
  if (OpenInputFile(kDirectiveUnit, name, iostat, &reason) != 0) {
    status = -1;
    UnitWriteLine(OutputUnit, " *** error ***  open error, code =" + EditI(iostat, 5) + " file is " + name);
    UnitWriteLine(OutputUnit, " " + reason);
    return;
  }
  state.file = name;
  ReplacementJobQueued = 0;
  MolecularReplacementRun = 0;
  status = 0;
  ClearJobList();

  while (!state.ended) {
    DirectiveToken token;
    const bool included = Included(state);
    int& line = included ? state.include_line : state.line;
    int& directives = included ? state.include_directives : state.directives;
    const std::string& file = included ? state.include_file : state.file;
    if (!ReadDirectiveToken(state.unit, token, iostat, line)) {
      if (token.Refused()) {
        ParseError(" " + RefusedLineMessage(file, line, token), status);
        return;
      }
      ParseError("No %end, %continue or %return command specified!\n " +
                     UnendedDirectiveFileMessage(file, line, directives, included ? "%return" : "%end or %continue"),
                 status);
      return;
    }
    if (token.kind == DirectiveLineKind::kDirective) ++directives;
    const bool go_on = token.kind == DirectiveLineKind::kDirective ? ApplyDirective(token, state, status)
                                                                      : StoreSubDirective(token.line, state, status);
    if (!go_on) return;
  }

  CloseInputUnits();
  ModelMatchLimit = PhasingDataKind == 1 ? 0.99f : 0.6f;
  if (status < 0) return;
  for (int k = 0; k < state.cancel_count; ++k) {
    if (state.cancels[static_cast<std::size_t>(k)] > 0) ClearDataFlag(state.cancels[static_cast<std::size_t>(k)]);
  }
  CheckInvariantsInput();
  bool list_full = false;
  InsertGraphicsJob(status, list_full);
  if (list_full) return;
  if (status < 0) {
    int answer = 0;
    ShowErrorBox("ERROR", "Write-protected directory. \nChange directory or permissions", message_kind::kError,
                 answer);
    status = -2;
    return;
  }
  WriteRunHeader();
  EchoPreprocessingNotes();
  status = 0;
  EchoJobSettings(state.reflection_source, state.content_given, status);
  ReportGpuRequest();
  status = 0;
}

namespace {
const StartValue kStartValues[] = {UseMdm,
                                   UseVld,
                                   PhasingDataKind,
                                   DerivativeWithAnomalous,
                                   ReflectionUnit,
                                   ReflectionFileName,
                                   DirectivePath,
                                   ReplacementJobQueued,
                                   MolecularReplacementRun,
                                   ResumeFromSavedState,
                                   CoordinatesFile,
                                   CoordinatesWithHydrogens,
                                   RecoverTrialNumber,
                                   ImportFileCount,
                                   LastImportLine,
                                   ModelBuildingProgram,
                                   GpuRequested,
                                   SubDirectiveStore,
                                   SubDirectiveSources,
                                   JobList,
                                   ImportFileNames,
                                   FileNameScratch,
                                   ShelxInputFlag};
}  // namespace

void ResetDirectiveState() { RestoreStartValues(kStartValues); }

}  // namespace ket
