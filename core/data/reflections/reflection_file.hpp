// The reflection file reader of the data job: reads reflections one by one from a text file in a
// fixed layout given at run time (a Fortran format such as "(3i4,2f8.2)"), in free format, or in a
// guessed fixed format; checks and converts each, reduces it to its unique representative and
// stores the accepted ones block by block in the reflection work file. Keeps counters of all it
// rejected, the first rejected reflections and which indices ever differ from zero.
#pragma once

#include <string>

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kReflectionFileUnit = 34;
constexpr int kMaxReflectionsPerLine = 12;
constexpr int kElectronPlotCapacity = 5000;

// ReflectionReadCounters.
extern int EntriesRead;
extern int AcceptedCount;
extern int IndexOutOfRange;
extern int NegativeSigma;
extern int NegativeObservations;
extern int BeyondHighResolution;
extern int BeyondLowResolution;  // cleared by the data directives, not by the reader
extern int RejectedCount;
extern FixedArray<int, 5, 11> RejectedReflectionList;  // h, k, l, nint(1000 F), nint(1000 sigma)
extern int RejectedListRows;
extern FixedArray<float, 11> RejectedSigmaThresholds;
extern FixedArray<float, 11> RejectedSigmaCounts;
extern FixedArray<int, 3> IndexUsedFlags;
extern float ReadRhoMin;
extern float ReadRhoMax;

// Lines of a read that look wrong though they could be read: fixed-format lines whose numbers do
// not sit in the columns of the format (taken as they read), and lines after the end of the
// reflections (an end marker, or a blank line in free format) that read as reflections themselves
// (not taken). A read warns about them in the listing.
struct DOUBTFUL_LINES_TYPE {
  std::string file;
  std::string format;
  int misfit_count = 0;
  int first_misfit = 0;  // its line number
  int end_line = 0;      // the line that ended the reflections
  int later_count = 0;
  bool operator==(const DOUBTFUL_LINES_TYPE&) const = default;
};
// What the data job was last warned about: a data job reads its file several times, and the
// warning is given once. Cleared by the data directives, not by the reader.
extern DOUBTFUL_LINES_TYPE DoubtfulLinesWarned;

// Lattice conditions per lattice type minus 1 (A, B, C, I, F, R): column 1 the number of
// conditions, columns 4j-2..4j+1 condition j (a, b, c, m): absent unless a h + b k + c l = 0 mod m.
extern FixedArray<int, 6, 13> LatticeConditionTable;
// Operators 2..n with a non-zero translation.
extern FixedArray<int, 192> TranslationOperatorList;
extern int TranslationOperatorCount;
void BuildAbsenceTables();

// Rows (h, k, l, sqrt(F), 0) of the electron layer plots; at most kElectronPlotCapacity rows.
extern Array<float, 2> ElectronPlotPoints;
extern int ElectronPlotCount;

// Values of the last line read: entry i of a line of several reflections; with derivatives
// F(j), SIG(j) for j = 2..nd+1 hold the derivative data of entry 1.
struct ReflectionLineValues {
  FixedArray<int, kMaxReflectionsPerLine> h, k, l;
  FixedArray<float, kMaxReflectionsPerLine> f, sig, phi;
};

// Reads one line with the run-time format: from line when first is 1 (then first becomes 0), else
// the next line of the reflection file. columns 5 reads h k l F sigma, 4 h k l F (sigma 0); with a
// phase column also the phase. iostat: the read's status; end true at the end of the file;
// status -1 for any other error.
void ReadFixedFormatRecord(int& first, std::string& line, const std::string& format, ReflectionLineValues& values,
                           int columns, int& status, int& iostat, bool& end);

// 1 when (h, k, l) is systematically absent in the current space group, else 0.
int IsSystematicallyAbsent(int h, int k, int l);

// Stores one accepted observation as the next work-file entry (words 1 to 8) and returns the entry
// for further words. f and sig are the amplitude or intensity after the read's clean-up; f_read and
// sig_read the values as read. Intensities (ObservedDataKind 2) become F = sqrt(I), with sigma(F)
// from sigma(I) when sigma_switch is 1; words 7 and 8 keep I and sigma(I) (or F^2 and 2 F sigma).
int StoreObservation(int h, int k, int l, int code, float rho, float f, float sig, float f_read, float sig_read,
                     int phase, int sigma_switch);

// Reads the reflection file of the data directives into the work file. format: the reflection
// format (a guessed one is written back); count: reflections stored; status -1 on failure (with
// an error box); skip_absence 1 leaves out the absence and F/sigma tests.
void ReadReflectionFile(std::string& format, int& count, int& status, int skip_absence);

// The counts, tables and limits of the reflection-file reading back to their definitions.
void ResetReflectionFileRecords();

}  // namespace ket
