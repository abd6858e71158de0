#include "core/run/main_program.hpp"

#include <array>
#include <filesystem>

#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"
#include "core/base/services/banners.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/directives.hpp"
#include "core/run/run_state_init.hpp"
#include "core/base/services/start_records.hpp"

namespace ket {

int ProgramMode = 1;
std::string StructureBaseName;
int StructureBaseNameLength = 0;
std::string RunBannerText;

namespace {

constexpr int kPrePassUnit = 41;
constexpr std::size_t kStructureNameLength = 80;

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// The rest of a directive line after its first word, cut to 80 characters; empty when none.
std::string RestAfterKeyword(const std::string& line) {
  std::string text = line;
  int rest_length = 0, word_length = 0;
  std::string word;
  TakeFirstWord(text, rest_length, word, word_length);
  if (rest_length <= 0) return {};
  return TrimmedText(FitText(text, kStructureNameLength));
}

// How a pass over the directives ended: at "end" or "continue", or else at a line that no reader
// of a directive file takes (the line) or at the end of the file; the lines and directives read.
struct DirectiveScan {
  bool complete = false;
  std::string unread;  // why the file could not be opened
  DirectiveToken refused;
  int lines = 0;
  int directives = 0;
};

// The error of a pass that did not reach "end" or "continue".
void WriteScanError(std::string_view file, const DirectiveScan& scan) {
  UnitWriteLine(OutputUnit, " ****************** ERROR ******************");
  if (scan.refused.Refused()) {
    UnitWriteLine(OutputUnit, " " + RefusedLineMessage(file, scan.lines, scan.refused));
    return;
  }
  UnitWriteLine(OutputUnit, " No   %end or %continue   command specified!");
  const std::string why = scan.unread.empty()
                              ? UnendedDirectiveFileMessage(file, scan.lines, scan.directives, "%end or %continue")
                              : scan.unread;
  UnitWriteLine(OutputUnit, " " + why);
}

// Reads the directives of the file up to "end" or "continue", handing each to the visitor.
template <typename Visitor>
DirectiveScan ScanDirectives(std::string_view file, Visitor visit) {
  DirectiveScan scan;
  int iostat = 0;
  if (OpenInputFile(kPrePassUnit, TrimmedText(file), iostat, &scan.unread) != 0) return scan;
  DirectiveToken token;
  while (ReadDirectiveToken(kPrePassUnit, token, iostat, scan.lines, kPrePassLineLength)) {
    if (token.kind != DirectiveLineKind::kDirective) continue;
    ++scan.directives;
    if (token.code == job_code::kEnd || token.code == job_code::kContinue) {
      scan.complete = true;
      break;
    }
    visit(token);
  }
  if (token.Refused()) scan.refused = token;
  UnitClose(kPrePassUnit);
  return scan;
}

}  // namespace

std::string DefaultJobTitle() {
  const std::string group = FitText(" " + TrimmedText(ProgramName), 8);
  std::string title;
  for (int i = 0; i < 10; ++i) title += group;
  return title;
}

bool IsShelxInput(std::string_view argument) {
  const std::string extension = std::filesystem::path(TrimmedText(argument)).extension().string();
  return LowerCaseCopy(extension) == ".ins";
}

void DeriveWorkFileNamesFromStructure(std::string_view structure, std::string_view directive_argument) {
  const std::string name = WithoutBlanks(TrimmedText(structure));
  for (int i = 1; i <= 13; ++i)
    WorkFileNames(i) = name + TrimmedText(WorkFileExtensions[static_cast<std::size_t>(i - 1)]);
  WorkFileNames(14) = TrimmedText(directive_argument).empty()
                          ? name + ".ket"
                          : TrimmedText(FitText(directive_argument, kWorkFileNameLength));
}

void DeriveOutputFileName(std::string_view structure, std::string_view output_argument) {
  WorkFileNames(15) = TrimmedText(output_argument).empty() ? WithoutBlanks(TrimmedText(structure)) + ".out"
                                                           : TrimmedText(output_argument);
}

std::string WorkNameBeforeBin() {
  const std::string& name = WorkFileNames(1);
  const std::size_t at = name.find(".bin");
  return TrimmedText(at == std::string::npos ? name : name.substr(0, at));
}

void SetStructureBaseName() {
  const std::size_t at = WorkFileNames(1).find(".bin");
  const int n = at == std::string::npos ? static_cast<int>(TrimmedLength(WorkFileNames(1))) + 1
                                        : static_cast<int>(at) + 1;
  StructureBaseNameLength = WorkBaseNameLength(n) - 1;
  StructureBaseName = WorkFileNames(1).substr(0, static_cast<std::size_t>(std::max(StructureBaseNameLength, 0)));
}

void DeriveWorkFileNames(std::string_view file, int& status) {
  std::string structure = "struct";
  std::string problem;
  const DirectiveScan scan = ScanDirectives(file, [&](const DirectiveToken& token) {
    if (token.code != job_code::kStructure) return;
    const std::string rest = RestAfterKeyword(token.line);
    if (rest.empty()) return;
    // A name that would put the work files elsewhere is not taken, so nothing is written there.
    if (const std::string why = StructureNameProblem(rest); !why.empty()) {
      if (problem.empty()) problem = why;
      return;
    }
    structure = rest;
  });
  for (int i = 1; i <= 13; ++i)
    WorkFileNames(i) = structure + TrimmedText(WorkFileExtensions[static_cast<std::size_t>(i - 1)]);
  if (!problem.empty()) {
    UnitWriteLine(OutputUnit, " ****************** ERROR ******************");
    UnitWriteLine(OutputUnit, " " + problem);
    status = -1;
  } else if (!scan.complete) {
    WriteScanError(file, scan);
    status = -1;
  }
}

bool DirectiveFileAsksForNoWindow(std::string_view file) {
  bool asks = false;
  ScanDirectives(file, [&](const DirectiveToken& token) {
    if (token.code == job_code::kNoWindow) asks = true;
  });
  return asks;
}

void ReadWindowDirectivesForGui(std::string_view file, int& width, int& height, int& status) {
  bool titled = false;
  const DirectiveScan scan = ScanDirectives(file, [&](const DirectiveToken& token) {
    switch (token.code) {
      case job_code::kHidden:
        HiddenWindow = 1;
        [[fallthrough]];
      case job_code::kWindow: {
        std::string rest = RestAfterKeyword(token.line);
        std::array<float, kReadNumbersCount> reals{};
        std::array<int, kReadNumbersCount> integers{};
        int count = 0, request = 2;
        ReadNumbersFromText(rest, reals, integers, count, request);
        if (count != 2) return;
        if (integers[0] > MinimumWindowWidth) width = integers[0];
        if (integers[1] > MinimumWindowHeight) height = integers[1];
        return;
      }
      case job_code::kNoWindow:
        GraphicsEnabled = 0;
        return;
      case job_code::kJob:
        JobTitle = FitText(RestAfterKeyword(token.line), kJobTitleLength);
        titled = true;
        return;
      case job_code::kRecover:
        ResumeFromSavedState = 1;
        return;
      default:
        return;
    }
  });
  if (!scan.complete) {
    WriteScanError(file, scan);
    status = -1;
  }
  if (!titled) JobTitle = WorkNameBeforeBin();
}

namespace {
const StartValue kStartValues[] = {ProgramMode, StructureBaseName, StructureBaseNameLength, RunBannerText};
}  // namespace

void ResetMainProgramValues() { RestoreStartValues(kStartValues); }

}  // namespace ket
