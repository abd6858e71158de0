// The job-record list: a copy of the parsed jobs, one record per job with its own sub-directive
// lines, so that a running procedure can look back at what the user asked for.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/run/directives.hpp"

namespace ket {

struct JOB_RECORD_TYPE {
  int code = 0;                    // keyword index of DirectiveKeywords
  std::vector<std::string> lines;  // the job's sub-directive lines, empty when it has none
  int line_count = 0;
};

// The records, numbered from 1 through JobRecord(i); not allocated until the first build.
extern std::vector<JOB_RECORD_TYPE> JobRecords;
extern bool JobRecordsAllocated;

// Releases the list and builds it anew from the first count jobs of the job list and the lines
// of the store (the lines of job k follow those of jobs 1 to k - 1).
void BuildJobRecords(int count, const JOB_LIST_TYPE& jobs, std::span<const std::string> store);
// Record i (from 1).
const JOB_RECORD_TYPE& JobRecord(int i);
// Index of the first record whose keyword equals name (case and trailing blanks ignored); 0 when
// none or when the list is empty.
int FindJobByKeyword(std::string_view name);
// Number of records; 0 when the list is not allocated.
int JobRecordCount();
// True when a line of the record has a first word whose first four characters equal the first
// four characters of name, ignoring case.
bool RecordHasSubdirective(const JOB_RECORD_TYPE& record, std::string_view name);
bool AnyJobHasSubdirective(std::string_view name);
// False when no job has the keyword; otherwise the test for its first record.
bool JobHasSubdirective(std::string_view keyword, std::string_view name);
// Writes every record to the error stream: "%" and the keyword, then each line.
void ListJobRecords();

// No job records.
void ResetJobRecords();

}  // namespace ket
