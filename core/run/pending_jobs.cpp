#include "core/run/pending_jobs.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/io/file_util.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/text.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/directives.hpp"

namespace ket {

namespace {

// InsertDirective compares three letters over the first 40 keywords, which all differ in them.
constexpr int kInsertableKeywords = 40;

// Lines spilled by the last SavePendingJobs: they come back into the store on restore, so the
// store must keep room for them; their sources come back with them.
int SpilledLineCount = 0;
std::vector<SUB_DIRECTIVE_SOURCE_TYPE> SpilledSources;

void WriteJobHeader(int code, int lines) {
  std::array<unsigned char, 8> bytes{};
  for (int k = 0; k < 4; ++k) {
    bytes[static_cast<std::size_t>(k)] = static_cast<unsigned char>(static_cast<std::uint32_t>(code) >> (8 * k));
    bytes[static_cast<std::size_t>(4 + k)] = static_cast<unsigned char>(static_cast<std::uint32_t>(lines) >> (8 * k));
  }
  UnitWriteRecord(kSpillUnit, bytes.data(), bytes.size());
}

bool ReadJobHeader(int& code, int& lines) {
  std::vector<unsigned char> bytes;
  if (UnitReadRecord(kSpillUnit, bytes) != iostat::kOk || bytes.size() != 8) return false;
  std::uint32_t c = 0, l = 0;
  for (int k = 3; k >= 0; --k) {
    c = (c << 8) | bytes[static_cast<std::size_t>(k)];
    l = (l << 8) | bytes[static_cast<std::size_t>(4 + k)];
  }
  code = static_cast<int>(c);
  lines = static_cast<int>(l);
  return true;
}

bool EndsSpill(int code) { return code == job_code::kNone || code == job_code::kEnd; }

void RefuseLine() {
  UnitWriteLine(OutputUnit, " more than 50 directives generated ");
  UnitWriteLine(OutputUnit, " reduce the number of reflections to modify");
}

}  // namespace

void InsertDirective(int& added, std::string_view text, int length, int& status) {
  std::string line(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(length, 0)))));
  int used = 0;
  TidyText(line, used);
  if (used <= 0) return;
  line = FitText(line, kDirectiveReadLength);
  if (line[0] != kDirectiveMarker) {
    if (JobList.line_total >= kInsertedLineLimit || JobList.line_total + SpilledLineCount >= kSubDirectiveCapacity) {
      RefuseLine();
      status = -1;
      return;
    }
    ++JobList.line_total;
    SubDirectiveStore(JobList.line_total) = TrimmedText(line);
    SubDirectiveSources(JobList.line_total) = {};
    ++JobList.line_counts(JobList.cursor);
    return;
  }
  const std::string key = LowerCaseCopy(line.substr(1, 3));
  int code = job_code::kNone;
  for (int i = 1; i <= kInsertableKeywords && code == job_code::kNone; ++i) {
    const std::string& keyword = DirectiveKeywords(i);
    if (!keyword.empty() && FitText(keyword, 3) == key) code = i;
  }
  if (code == job_code::kNone) FatalStop("7777");
  // The list never grows past its capacity, spilled jobs included.
  if (JobList.count >= kJobListCapacity) {
    UnitWriteLine(OutputUnit, " More than " + EditI(kJobListCapacity, 5) + " commands used.");
    status = -1;
    return;
  }
  ++JobList.cursor;
  ++JobList.count;
  ++added;
  JobList.codes(JobList.cursor) = code;
  JobList.line_counts(JobList.cursor) = 0;
}

void SavePendingJobs(int& done, int& status) {
  done = 0;
  SpilledLineCount = 0;
  SpilledSources.clear();
  int iostat = 0;
  // Through the unit layer, which refuses unit 31 while it holds another file.
  if (OpenUnit(kSpillUnit, "", 1, 2, iostat) != 0) {
    UnitWriteLine(OutputUnit, " *** error ***  open error on scratch file iscra, code =" + EditI(iostat, 5) +
                                  ",  channel =" + EditI(kSpillUnit, 5));
    status = -1;
    return;
  }
  int line = JobList.line_total;
  for (int job = JobList.cursor + 1;; ++job) {
    const bool inside = job <= kJobListCapacity;
    const int code = inside ? JobList.codes(job) : job_code::kNone;
    const int lines = inside ? JobList.line_counts(job) : 0;
    WriteJobHeader(code, lines);
    if (EndsSpill(code)) break;
    for (int k = 0; k < lines && line < kSubDirectiveCapacity; ++k) {
      const std::string record = FitText(SubDirectiveStore(++line), kSubDirectiveRecordLength);
      UnitWriteRecord(kSpillUnit, record.data(), record.size());
      SpilledSources.push_back(SubDirectiveSources(line));
      ++SpilledLineCount;
    }
  }
}

void RestorePendingJobs(int added, int lines) {
  UnitRewind(kSpillUnit);
  const int kept = JobList.cursor;
  int code = 0, count = 0, restored = 0;
  while (JobList.cursor < kJobListCapacity && ReadJobHeader(code, count)) {
    ++JobList.cursor;
    JobList.codes(JobList.cursor) = code;
    JobList.line_counts(JobList.cursor) = count;
    if (EndsSpill(code)) break;
    std::vector<unsigned char> bytes;
    for (int k = 0; k < count && JobList.line_total < kSubDirectiveCapacity; ++k) {
      if (UnitReadRecord(kSpillUnit, bytes) != iostat::kOk) break;
      SubDirectiveStore(++JobList.line_total) = TrimmedText(std::string(bytes.begin(), bytes.end()));
      const std::size_t spilled = static_cast<std::size_t>(restored++);
      SubDirectiveSources(JobList.line_total) =
          spilled < SpilledSources.size() ? SpilledSources[spilled] : SUB_DIRECTIVE_SOURCE_TYPE();
    }
  }
  JobList.cursor = kept - added;
  JobList.line_total = lines;
  SpilledLineCount = 0;
  SpilledSources.clear();
  UnitClose(kSpillUnit);
}

void CopyScratchUnit(int& status) {
  status = 0;
  UnitRewind(kScratchTextUnit);
  UnitRewind(kSpillUnit);
  std::string record;
  while (UnitReadLine(kScratchTextUnit, record) == iostat::kOk) UnitWriteLine(kSpillUnit, FitText(record, 80));
}

void InsertJobAfter(int job, std::string_view marker, int& status) {
  const int kept_cursor = JobList.cursor;
  const int kept_total = JobList.line_total;
  // The pending jobs' lines follow those of jobs 1 to `job`: spill them from there, so that they
  // come back to the same records.
  int lines_before = 0;
  for (int k = 1; k <= job; ++k) lines_before += JobList.line_counts(k);
  JobList.cursor = job;
  JobList.line_total = lines_before;
  int done = 0, added = 0;
  SavePendingJobs(done, status);
  if (status >= 0) {
    InsertDirective(added, marker, static_cast<int>(marker.size()), status);
    if (status >= 0) {
      const int inserted_lines = JobList.line_total - lines_before;
      RestorePendingJobs(added, kept_total + inserted_lines);
    } else {
      JobList.line_total = kept_total;
      UnitClose(kSpillUnit);
      SpilledLineCount = 0;
    }
  } else {
    JobList.line_total = kept_total;
  }
  JobList.cursor = kept_cursor;
  if (status < 0) {
    int answer = 0;
    ShowErrorBox("ERROR", "Problems managing " + std::string(marker), message_kind::kFatal, answer);
  }
}

namespace {
const StartValue kStartValues[] = {SpilledLineCount};
}  // namespace

void ResetPendingJobs() { RestoreStartValues(kStartValues); }

}  // namespace ket
