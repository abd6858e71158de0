// Adding a job in the middle of the job list: the jobs after the insertion point are spilled to
// a scratch unit, the new job is queued at the insertion point and the spilled jobs are read back
// behind it. Also the general routine that turns one directive text line into a job or into a
// sub-directive line of the current job.
#pragma once

#include <string_view>

namespace ket {

// Unit of the spilled jobs (an unformatted scratch file) and the text unit CopyScratchUnit reads.
constexpr int kSpillUnit = 31;
constexpr int kScratchTextUnit = 32;
// InsertDirective stores a sub-directive line only while fewer than this many are stored.
constexpr int kInsertedLineLimit = 50;

// text (its first length characters) is a directive line: a "%" line queues a job after the
// cursor (added grows by one), any other line becomes a sub-directive line of the job at the
// cursor. status -1 when the line store or the job list is full (nothing is stored). A "%" line
// whose three letters match none of the first 40 keywords stops the run.
void InsertDirective(int& added, std::string_view text, int length, int& status);
// Spills the jobs after the cursor, with their lines from line total + 1 on, to the spill unit.
// done := 0; status -1 when the scratch unit cannot be opened.
void SavePendingJobs(int& done, int& status);
// Reads the spilled jobs back behind the cursor; the cursor becomes the remembered one minus
// added and the line total becomes lines. Closes (and so removes) the spill file.
void RestorePendingJobs(int added, int lines);
// Copies the 80-character lines of the scratch text unit onto the spill unit; status := 0.
void CopyScratchUnit(int& status);

// Inserts the job of the marker line (for instance "%gra") right after job `job`, keeping the
// cursor, the order of the other jobs and every sub-directive line where it belongs. On failure
// the box "Problems managing <marker>" is shown and status is negative.
void InsertJobAfter(int job, std::string_view marker, int& status);

// No spilled lines counted.
void ResetPendingJobs();

}  // namespace ket
