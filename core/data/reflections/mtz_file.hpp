// The program's only access to MTZ reflection files, through the MTZ and symmetry interfaces of
// the CCP4 library. One file is open for reading and one for writing at a time; the column table
// of each lives in MtzFileColumns. Readers name the columns they want in MtzColumnLabels (data
// directives) and find them through MtzColumnLookup; writers fill labels, types and the row count
// and hand a table of rows to WriteMTZReflections. A missing number read from a file reads as NaN
// and becomes kMtzMissingValue in the selected values; an amplitude of -998 or less is written as
// the file's missing-number flag.
#pragma once

#include <string>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/crystal/cell_metric.hpp"

namespace ket {

constexpr int kMtzColumnSlots = 100;
constexpr int kMtzLabelLength = 30;
constexpr int kMtzNameLength = 20;  // project, crystal and dataset names
constexpr int kMtzMaxOperators = 192;
constexpr float kMtzMissingValue = -999.99f;
constexpr float kMtzMissingAmplitude = -998.0f;  // an amplitude at or below it is written as missing

// Column table of the input file, and the table that the writers fill for the output file.
struct MTZ_FILE_COLUMNS_TYPE {
  std::string FileName;
  int FileIndex = 1;
  int PrintLevel = 0;
  std::string SoftwareVersion;  // 10 characters
  // After opening: the columns of the file (at most kMtzColumnSlots are kept); after the column
  // check: the requested labels that were matched.
  int ColumnCount = 0;
  // Records of the input file, or rows that WriteMTZReflections writes.
  int ReflectionCount = 0;
  FixedArray<float, 2, kMtzColumnSlots> ColumnRanges;  // least and greatest value of each column
  FixedArray<std::string, kMtzColumnSlots> ColumnLabels;
  FixedArray<char, kMtzColumnSlots> ColumnTypes;  // H F Q J G K P W A I ..., blank when unused
};
extern MTZ_FILE_COLUMNS_TYPE MtzFileColumns;

// Entry i: the file column of requested label i, 0 when not found; entries after the first 0 are 0.
extern FixedArray<int, kMtzColumnSlots> MtzColumnLookup;
// Values of the last record read, one per file column in file order (missing values are NaN);
// sized to the file's own column count, which may exceed kMtzColumnSlots.
extern Array<float> MtzRecord;
// Entry i: the value of requested column i + 3 of the last record read, kMtzMissingValue when missing.
extern FixedArray<float, kMtzColumnSlots> MtzSelectedValues;
// Whether a requested label that the file lacks is reported in an error box.
extern bool MtzReportMissingLabel;
// While ProgramMode (core/run/main_program.hpp) is 2 (the final density modification reads its
// data) the readers take every column of the file and copy the column summary to the second
// output unit.
// 1 when the file has an integer column and a requested label contains "FreeR_flag".
extern int FreeRFlagPresent;
// Phase columns that do not count towards KnownPhasesMode (1 while saved phases are read back).
extern int ReservedPhaseColumns;
// Unit of the window's marked-up copy of the column summary.
constexpr int kSecondOutputUnit = 46;

// Operators as the library gives them: 4 x 4 matrices, translations in column 4.
using MtzOperatorTable = FixedArray<float, 4, 4, kMtzMaxOperators>;

// Checks that name is a readable MTZ file whose header and reflection block lie inside it, so
// that the library is never handed a truncated or foreign file. Returns an empty text when it
// is sound, otherwise the reason.
std::string CheckMtzFile(std::string_view name);

// Mode 1 opens the file named in MtzFileColumns, reads its header (cell when cell_known is 0,
// space group when the directives gave none and symmetry_known is 0), chooses the requested
// labels unless MtzLabelsPreset is set and matches them; mode 2 checks the matched columns and
// sets KnownPhasesMode and ObservedDataKind; mode 3 closes the file. status becomes -1 on
// failure (after an "ERROR" box) and is otherwise left as it was.
void OpenMTZInput(int mode, CellRecord& cell, int& cell_known, int& symmetry_known, int& status);
// Reads the next record into MtzRecord and MtzSelectedValues. missing: 1 when the amplitude or
// its standard deviation is missing; end: true after the last record (nothing else changes).
void ReadMTZReflection(int& missing, int& h, int& k, int& l, bool& end);
bool IsNotANumber(float value);
// For readers that take the observation and its standard deviation from the requested columns 4
// and 5 (5 and 6 with a phase column): after a successful column check, status becomes -1 with an
// "ERROR" box unless the first is an amplitude or intensity (F, G, J, K) and the second a standard
// deviation (Q, L, M). A label list such as H K L FNAT FreeR_flag would otherwise read the free-R
// flags as sigmas.
void CheckObservationColumns(int& status);
// The header summary and the matched columns, to the output file.
void PrintMTZColumnSummary();

// Creates the file and writes its header: title, cell, crystal and dataset, the columns 1 to
// MtzLabelCount of MtzFileColumns, the current space group as the symmetry library knows it,
// history and sort order. Returns the group's name, number, point group and operators. status -1
// when the file cannot be created or the library does not know the group (the file is deleted).
void OpenMTZOutput(int& file_index, const std::string& file_name, const std::string& project_name,
                   const std::string& crystal_name, const std::string& dataset_name, int name_array_size,
                   int operator_dimension, std::string& space_group_name, int& space_group_number,
                   std::string& point_group_name, int& operator_count, MtzOperatorTable& operators, int& status);
// Writes rows 1 .. MtzFileColumns.ReflectionCount of table (MtzLabelCount values each) and closes
// the file. A failure to write the file stops the run with the library's message, unless status
// is given: it then becomes -1 with an "ERROR" box and the partial file is deleted.
void WriteMTZReflections(int file_index, const Array<float, 2>& table, int* status = nullptr);

// The current space group in the library's terms; operator_count 0 when the library lacks it.
void LookupSpaceGroupCCP4(int& number, std::string& name, std::string& point_group_name, int& primitive_count,
                          int& operator_count, MtzOperatorTable& operators, char& lattice);

// Closes any file left open and clears the tables; for tests and a new run.
void ResetMtzFiles();

}  // namespace ket
