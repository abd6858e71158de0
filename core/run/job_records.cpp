#include "core/run/job_records.hpp"

#include "core/base/io/io_units.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"

namespace ket {

std::vector<JOB_RECORD_TYPE> JobRecords;
bool JobRecordsAllocated = false;

namespace {

// First words of the record's lines, cut to four characters.
std::vector<std::string> FirstWords(const JOB_RECORD_TYPE& record) {
  std::vector<std::string> words;
  for (const std::string& line : record.lines) {
    std::string text = line;
    std::string word;
    SplitFirstWord(text, nullptr, &word);
    words.push_back(TrimmedText(word).substr(0, std::min<std::size_t>(4, TrimmedText(word).size())));
  }
  return words;
}

}  // namespace

void BuildJobRecords(int count, const JOB_LIST_TYPE& jobs, std::span<const std::string> store) {
  JobRecords.clear();
  JobRecordsAllocated = true;
  std::size_t position = 0;
  for (int i = 1; i <= count; ++i) {
    JOB_RECORD_TYPE record;
    record.code = jobs.codes(i);
    record.line_count = jobs.line_counts(i);
    for (int k = 0; k < record.line_count && position < store.size(); ++k)
      record.lines.push_back(TrimmedText(store[position++]));
    JobRecords.push_back(std::move(record));
  }
}

const JOB_RECORD_TYPE& JobRecord(int i) { return JobRecords.at(static_cast<std::size_t>(i - 1)); }

int FindJobByKeyword(std::string_view name) {
  std::vector<std::string> keywords;
  for (const JOB_RECORD_TYPE& record : JobRecords) {
    const bool known = record.code >= 1 && record.code <= kDirectiveKeywordCount;
    keywords.push_back(known ? DirectiveKeywords(record.code) : std::string());
  }
  return FindTextInList(name, keywords);
}

int JobRecordCount() { return JobRecordsAllocated ? static_cast<int>(JobRecords.size()) : 0; }

bool RecordHasSubdirective(const JOB_RECORD_TYPE& record, std::string_view name) {
  const std::string key(name.substr(0, std::min<std::size_t>(4, name.size())));
  return FindTextInList(key, FirstWords(record)) > 0;
}

bool AnyJobHasSubdirective(std::string_view name) {
  for (const JOB_RECORD_TYPE& record : JobRecords) {
    if (RecordHasSubdirective(record, name)) return true;
  }
  return false;
}

bool JobHasSubdirective(std::string_view keyword, std::string_view name) {
  const int i = FindJobByKeyword(keyword);
  return i > 0 && RecordHasSubdirective(JobRecord(i), name);
}

void ListJobRecords() {
  for (const JOB_RECORD_TYPE& record : JobRecords) {
    const bool known = record.code >= 1 && record.code <= kDirectiveKeywordCount;
    UnitWriteLine(0, " %" + (known ? TrimmedText(DirectiveKeywords(record.code)) : std::string()));
    for (const std::string& line : record.lines) UnitWriteLine(0, " " + TrimmedText(line));
  }
}

namespace {
const StartValue kStartValues[] = {JobRecords, JobRecordsAllocated};
}  // namespace

void ResetJobRecords() { RestoreStartValues(kStartValues); }

}  // namespace ket
