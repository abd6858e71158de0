#include "core/data/reflections/mtz_file.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "core/blocks/run_parameters.hpp"
#include "core/base/text/text.hpp"
#include "core/base/services/bridge.hpp"
#include "tests/core/data/reflections/mtz_test_support.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

class MtzFileTest : public ::testing::Test {
 protected:
  void SetLabels(std::initializer_list<const char*> labels) {
    for (int c = 1; c <= kMtzColumnSlots; ++c) MtzColumnLabels(c).clear();
    int i = 0;
    for (const char* label : labels) MtzColumnLabels(++i) = label;
    MtzLabelsPreset = 1;
  }
  // Opens and checks the named file; returns the status of the two calls.
  int Open(const std::string& name, int cell_known = 1, int symmetry_known = 1) {
    MtzFileColumns.FileName = name;
    CellRecord cell;
    int status = 0;
    OpenMTZInput(1, cell, cell_known, symmetry_known, status);
    if (status == 0) OpenMTZInput(2, cell, cell_known, symmetry_known, status);
    return status;
  }
  void Close() {
    CellRecord cell;
    int a = 1, b = 1, status = 0;
    OpenMTZInput(3, cell, a, b, status);
  }
  test::MtzState state_;
  test::ScratchDirectory dir_;
};

// The real file's header and values, against gemmi's reading of it.
TEST_F(MtzFileTest, ReadsColumnsCellSymmetryAndValuesOfARealFile) {
  test::ListingCapture listing;
  SymmetryData.SpaceGroupSymbol = std::string(16, ' ');
  SetLabels({"H", "K", "L", "FP", "SIGFP", "FREE"});
  ASSERT_EQ(Open(test::kMtz5e5z, 0, 0), 0) << MessageText;

  const float cell[6] = {9.643f, 9.609f, 19.029f, 90.0f, 101.224f, 90.0f};
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(WorkingCell(i), cell[i - 1], 1e-3f);
  EXPECT_EQ(SymmetryData.SpaceGroupNumber, 4);
  EXPECT_EQ(TrimmedText(SymmetryData.SpaceGroupSymbol), "p 21");  // the program list's own symbol

  const char* labels[8] = {"H", "K", "L", "FREE", "FP", "SIGFP", "I", "SIGI"};
  const char types[9] = "HHHIFQJQ";
  for (int c = 1; c <= 8; ++c) {
    EXPECT_EQ(MtzFileColumns.ColumnLabels(c), labels[c - 1]);
    EXPECT_EQ(MtzFileColumns.ColumnTypes(c), types[c - 1]);
  }
  EXPECT_EQ(MtzFileColumns.ReflectionCount, 441);
  EXPECT_EQ(MtzFileColumns.ColumnCount, 6);
  EXPECT_NEAR(MtzFileColumns.ColumnRanges(1, 5), 2.1354f, 1e-4f);
  EXPECT_NEAR(MtzFileColumns.ColumnRanges(2, 5), 146.109f, 1e-3f);
  EXPECT_EQ(ObservedDataKind, 1);
  EXPECT_EQ(KnownPhasesMode, 0);

  int missing = 0, h = 0, k = 0, l = 0, records = 0, missing_records = 0;
  bool end = false;
  while (true) {
    ReadMTZReflection(missing, h, k, l, end);
    if (end) break;
    ++records;
    missing_records += missing;
    if (records == 1) {
      EXPECT_EQ(std::vector<int>({h, k, l}), std::vector<int>({-5, 0, 1}));
      EXPECT_FLOAT_EQ(MtzSelectedValues(1), 5.364f);
      EXPECT_FLOAT_EQ(MtzSelectedValues(2), 2.3266f);
      EXPECT_FLOAT_EQ(MtzSelectedValues(3), 1.0f);
    }
    if (missing == 1) {
      // Every selected value of a record without amplitude is the program's marker.
      for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(MtzSelectedValues(i), kMtzMissingValue);
    }
  }
  EXPECT_EQ(records, 441);
  EXPECT_EQ(missing_records, 38);
  EXPECT_EQ(std::vector<int>({h, k, l}), std::vector<int>({5, 2, 2}));  // the last record stays
  EXPECT_FLOAT_EQ(MtzSelectedValues(1), 19.093f);
  ReadMTZReflection(missing, h, k, l, end);
  EXPECT_TRUE(end);
  Close();

  PrintMTZColumnSummary();
  const std::string text = listing.Text();
  EXPECT_NE(text.find("   Reflexions stored :    441\n"), std::string::npos) << text;
  EXPECT_NE(text.find("   Number of columns :      6\n"), std::string::npos);
  EXPECT_NE(text.find("      5      F    FP                                      2.135        146.109\n"),
            std::string::npos)
      << text;
}

TEST_F(MtzFileTest, DefaultLabelsAndTheirFailures) {
  // Without labels the reader asks for H K L F SIGF, which this file lacks.
  EXPECT_EQ(Open(test::kMtz5e5z), -1);
  EXPECT_EQ(MessageText, "Label not found in MTZ file: F");
  Close();
  // Matching stops at the first label missing: the third here.
  SetLabels({"H", "K", "X", "FP", "SIGFP"});
  EXPECT_EQ(Open(test::kMtz5e5z), -1);
  EXPECT_EQ(MtzFileColumns.ColumnCount, 2);
  EXPECT_EQ(MessageText, "Label not found in MTZ file: X");
  Close();
  // Intensities set the observation kind 2; an index column of another type is refused.
  SetLabels({"H", "K", "L", "I", "SIGI"});
  EXPECT_EQ(Open(test::kMtz5e5z), 0);
  EXPECT_EQ(ObservedDataKind, 2);
  Close();
  // While the final density modification reads its data every column is asked for.
  MtzLabelsPreset = 0;
  ProgramMode = 2;
  const int status = Open(test::kMtz5e5z);
  ProgramMode = 1;
  EXPECT_EQ(status, 0);
  EXPECT_EQ(MtzFileColumns.ColumnCount, 8);
  EXPECT_EQ(MtzColumnLabels(8), "SIGI");
  EXPECT_EQ(FreeRFlagPresent, 0);  // an integer column, but not labelled FreeR_flag
  EXPECT_EQ(ObservedDataKind, 1);
  Close();
  // The data readers also need the observation and its standard deviation in that order.
  struct Pair {
    std::initializer_list<const char*> labels;
    const char* message;
  };
  for (const Pair& pair :
       {Pair{{"H", "K", "L", "FP", "SIGFP"}, ""}, Pair{{"H", "K", "L", "I", "SIGI", "FREE"}, ""},
        Pair{{"H", "K", "L", "FREE", "FP", "SIGFP"}, "MTZ column FREE is not an amplitude or intensity"},
        Pair{{"H", "K", "L", "FP", "FREE"}, "MTZ column FREE is not a standard deviation"},
        Pair{{"H", "K", "L", "SIGFP", "FP"}, "MTZ column SIGFP is not an amplitude or intensity"}}) {
    SetLabels(pair.labels);
    MessageText.clear();
    int status = Open(test::kMtz5e5z);
    ASSERT_EQ(status, 0);
    CheckObservationColumns(status);
    EXPECT_EQ(status, *pair.message == '\0' ? 0 : -1) << *pair.labels.begin();
    EXPECT_EQ(MessageText, pair.message);
    Close();
  }
  // Neither amplitudes nor intensities among the columns asked for.
  SetLabels({"H", "K", "L", "FREE", "SIGI"});
  EXPECT_EQ(Open(test::kMtz5e5z), -1);
  EXPECT_EQ(MessageText, "Non standard column types in MTZ file");
  EXPECT_EQ(ObservedDataKind, -1);
  Close();
}

// Truncated and foreign files end in a clear error and never reach the library's own handling.
TEST_F(MtzFileTest, DamagedFilesGiveClearErrors) {
  std::ifstream in(test::kMtz5e5z, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t header = bytes.find("VERS MTZ:");
  ASSERT_NE(header, std::string::npos);
  const std::size_t end_of_headers = bytes.find("DWAVEL        1");
  struct Case {
    const char* name;
    std::string content;
    const char* reason;
  };
  std::string wrong_count = bytes;
  const std::size_t ncol = wrong_count.find("NCOL");
  ASSERT_EQ(wrong_count.substr(ncol, 26), "NCOL        8          441");
  wrong_count.replace(ncol + 22, 4, "9441");
  const Case cases[] = {
      {"empty.mtz", "", "file too short"},
      {"text.mtz", std::string(200, 'x'), "not an MTZ file"},
      {"cut_in_data.mtz", bytes.substr(0, 10000), "header missing"},
      {"cut_in_header.mtz", bytes.substr(0, end_of_headers), "header incomplete"},
      {"cut_at_50.mtz", bytes.substr(0, 50), "file too short"},
      {"too_many_rows.mtz", wrong_count, "reflection data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.File(c.name);
    std::ofstream(path, std::ios::binary) << c.content;
    EXPECT_NE(CheckMtzFile(path).find(c.reason), std::string::npos) << CheckMtzFile(path);
    SetLabels({"H", "K", "L", "FP", "SIGFP"});
    EXPECT_EQ(Open(path), -1);
    EXPECT_TRUE(MessageText.starts_with("Error managing MTZ file " + path)) << MessageText;
    Close();
  }
  EXPECT_EQ(CheckMtzFile(test::kMtz5e5z), "");
  EXPECT_EQ(Open(dir_.File("absent.mtz")), -1);
  EXPECT_EQ(MessageText, "Error opening MTZ file " + dir_.File("absent.mtz"));
}

// The damaged files of the collection (tests/data/mtz/damaged, see PROVENANCE.md there): each
// crashed, overflowed, leaked in or hung the library, or reached the statistics with a value no
// sum holds. Each is refused with the header record or the row that holds its fault.
TEST_F(MtzFileTest, DamagedFilesAreRefusedWithTheirRecordOrRow) {
  test::ListingCapture listing;
  const std::string damaged = std::string(KET_TEST_DATA) + "/mtz/damaged/";
  // The example with its NCOL record one column short, as it was found (one byte changed).
  std::string example = test::FileBytes(std::string(KET_SOURCE_DIR) + "/examples/rnase/rnase25_Nat_Derivs.mtz");
  const std::size_t ncol = example.find("NCOL       18 ");
  ASSERT_NE(ncol, std::string::npos);
  example[ncol + 12] = '7';
  const std::string one_short = dir_.File("ncol_one_short.mtz");
  std::ofstream(one_short, std::ios::binary) << example;
  struct Case {
    std::string path;
    std::string message;  // of a row; after "Error managing MTZ file PATH: " for a header
  };
  const Case cases[] = {
      {damaged + "ncol_without_columns.mtz", "MTZ header record NCOL 1: 18 columns, but 0 COLUMN records"},
      {damaged + "colsrc_label_too_long.mtz", "MTZ header record COLSRC 1: label longer than 30 characters"},
      {damaged + "datasets_out_of_order.mtz",
       "MTZ header record CRYSTAL 1: not in the order PROJECT, CRYSTAL, DATASET of dataset 2"},
      {damaged + "colsrc_without_columns.mtz", "MTZ header record NCOL 1: 18 columns, but 0 COLUMN records"},
      {damaged + "symm_dangling_point.mtz",
       "MTZ header record SYMM 3: cannot read operator \"X+1/2,  -Y+1/2,  -Z .\""},
      {one_short, "MTZ header record NCOL 1: 17 columns, but 18 COLUMN records"},
      {damaged + "huge_amplitude_row.mtz", "Row 2 of MTZ file PATH: the amplitude = 3.0000E+38 is larger than 1.0000E+15"},
      {damaged + "index_beyond_int_row.mtz", "Row 1 of MTZ file PATH: index l = -1.1284E+12 is beyond the integer range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SetLabels({"H", "K", "L", "FNAT", "SIGFNAT"});
    EXPECT_EQ(Open(c.path), -1);
    if (CheckMtzFile(c.path).empty())
      EXPECT_EQ(MessageText, c.message.substr(0, c.message.find("PATH")) + c.path + c.message.substr(c.message.find("PATH") + 4));
    else
      EXPECT_EQ(MessageText, "Error managing MTZ file " + c.path + ": " + c.message);
    Close();
  }
}

// The rows are checked where the file is opened, before the first row is handed out, by the check
// of one reflection that the reflection file reader makes, and the other columns asked for as well.
TEST_F(MtzFileTest, RowValuesThatCannotBeAReflectionRefuseTheFile) {
  test::ListingCapture listing;
  ASSERT_EQ(test::UseGroupAndCell("p 1", {20, 30, 40, 90, 90, 90}), 0);
  const std::string good = dir_.File("rows.mtz");
  ASSERT_EQ(test::WriteMtzTable(good, {"H", "K", "L", "PHI", "F", "SIGF", "FOM", "HLA"}, "HHHPFQWA",
                                {{1, 2, 3, 45, 100, 2, 0.5f, 1}, {2, 0, 1, 90, 50, 1, 0.7f, 1}}),
            0)
      << MessageText;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    int column;  // of row 2
    float value;
    const char* missing_flag;  // of the VALM record
    const char* message;       // empty: the file is taken
  };
  const Case cases[] = {
      {2, nan, "NAN", "index k is not a number (NaN)"},
      {3, -3.0e9f, "NAN", "index l = -3.0000E+09 is beyond the integer range"},
      {3, 2.0e9f, "NAN", ""},
      {5, 2.0e15f, "NAN", "the amplitude = 2.0000E+15 is larger than 1.0000E+15"},
      {5, 1.0e15f, "NAN", ""},
      {5, nan, "NAN", ""},  // a row without its observation, which the readers pass over
      // Under the NaN flag the library reads any infinity as missing, under a number a NaN as a
      // value: the raw data are looked at for both.
      {5, inf, "NAN", "F is infinite"},
      {5, -inf, "NAN", "F is infinite"},
      {7, inf, "NAN", "FOM is infinite"},
      {5, nan, "-999", "F is NaN, but the file marks missing numbers with -9.9900E+02"},
      {5, -999.0f, "-999", ""},  // the file's own missing number
      {5, inf, "-999", "the amplitude is infinite"},
      {6, -2.0e15f, "NAN", "the sigma = -2.0000E+15 is larger than 1.0000E+15"},
      {4, 2.0e6f, "NAN", "the phase = 2.0000E+06 is larger than 1.0000E+06 degrees"},
      {4, nan, "NAN", ""},  // a missing phase
      {7, inf, "-999", "column FOM is infinite"},
      {7, 3.0e15f, "NAN", "column FOM = 3.0000E+15 is larger than 1.0000E+15"},
      {8, 1.0e30f, "NAN", ""},  // a column not asked for
      {8, inf, "NAN", ""},
  };
  const std::string bytes = test::FileBytes(good);
  const std::size_t valm = bytes.find("VALM NAN ");
  ASSERT_NE(valm, std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " " + std::to_string(c.value) + " " + c.missing_flag);
    std::string damaged = bytes;
    damaged.replace(valm + 5, 4, (std::string(c.missing_flag) + "    ").substr(0, 4));
    std::memcpy(&damaged[80 + 4 * (8 + c.column - 1)], &c.value, 4);  // row 2, little-endian as written
    const std::string path = dir_.File("row.mtz");
    std::ofstream(path, std::ios::binary) << damaged;
    MessageText.clear();
    SetLabels({"H", "K", "L", "PHI", "F", "SIGF", "FOM"});
    const std::string expected = *c.message == '\0' ? "" : "Row 2 of MTZ file " + path + ": " + c.message;
    EXPECT_EQ(Open(path), expected.empty() ? 0 : -1);
    EXPECT_EQ(MessageText, expected);
    Close();
  }
}

// Only the first 100 columns fit the table: they are read with a warning, the rest cannot be
// asked for, and the records still carry every column.
TEST_F(MtzFileTest, FilesWithMoreColumnsThanTheTable) {
  test::ListingCapture listing;
  const std::string path = std::string(KET_TEST_DATA) + "/mtz/wide_105_columns.mtz";
  SetLabels({"H", "K", "L", "C97", "C1"});
  ASSERT_EQ(Open(path), 0) << MessageText;
  EXPECT_EQ(MessageText, "MTZ file " + path + " has 105 columns; only the first 100 are read");
  EXPECT_NE(listing.Text().find("WARNING"), std::string::npos);
  EXPECT_EQ(MtzRecord.size(), 105);
  int missing = 0, h = 0, k = 0, l = 0;
  bool end = false;
  ReadMTZReflection(missing, h, k, l, end);
  EXPECT_EQ(h, 1);
  EXPECT_FLOAT_EQ(MtzSelectedValues(1), 97.0f);
  EXPECT_FLOAT_EQ(MtzRecord(105), 102.0f);
  Close();
  SetLabels({"H", "K", "L", "C98", "C1"});
  EXPECT_EQ(Open(path), -1);
  EXPECT_EQ(MessageText, "Label not found in MTZ file: C98");
  Close();
}

TEST_F(MtzFileTest, WrittenFilesReadBackWithTheSameColumnsCellSymmetryAndValues) {
  ASSERT_EQ(test::UseGroupAndCell("p 21 21 21", {64.897f, 78.323f, 38.792f, 90, 90, 90}), 0);
  KnownPhasesMode = 0;
  const std::vector<std::vector<float>> rows = {
      {1, 2, 3, 100.5f, 2.5f, 7, 45, 0.8f},
      {0, 0, 4, -999.99f, 1.0f, 3, 180, 0.5f},     // amplitude pair written as missing
      {5, 1, 0, 12.25f, 0.75f, 19, 90, -999.99f},  // a marker after the pair stays a number
  };
  const std::string path = dir_.File("written.mtz");
  ASSERT_EQ(test::WriteMtzTable(path, {"H", "K", "L", "F", "SIGF", "FreeR_flag", "PHIC", "FOM"}, "HHHFQIPW", rows), 0)
      << MessageText;
  EXPECT_EQ(CheckMtzFile(path), "");

  SetLabels({"H", "K", "L", "F", "SIGF", "FreeR_flag", "PHIC", "FOM"});
  ASSERT_EQ(Open(path, 0, 0), 0) << MessageText;
  EXPECT_EQ(SymmetryData.SpaceGroupNumber, 19);
  EXPECT_NEAR(WorkingCell(2), 78.323f, 1e-3f);
  EXPECT_EQ(KnownPhasesMode, 1);  // a phase column among those asked for
  KnownPhasesMode = 0;
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(MtzFileColumns.ColumnTypes(c), "HHHFQIPW"[c - 1]);
  int missing = 0, h = 0, k = 0, l = 0;
  bool end = false;
  for (const auto& row : rows) {
    ReadMTZReflection(missing, h, k, l, end);
    ASSERT_FALSE(end);
    EXPECT_EQ(std::vector<float>({float(h), float(k), float(l)}), std::vector<float>(row.begin(), row.begin() + 3));
    EXPECT_EQ(missing, row[3] < -998.0f ? 1 : 0);
    if (missing == 1) {
      EXPECT_TRUE(std::isnan(MtzRecord(4)));
      EXPECT_TRUE(std::isnan(MtzRecord(5)));
      EXPECT_FLOAT_EQ(MtzRecord(7), row[6]);
    } else {
      for (int i = 4; i <= 8; ++i) EXPECT_FLOAT_EQ(MtzRecord(i), row[i - 1]);
    }
  }
  ReadMTZReflection(missing, h, k, l, end);
  EXPECT_TRUE(end);
  Close();

  if (!test::GemmiAvailable()) GTEST_SKIP() << "gemmi not installed";
  const std::string dump = test::GemmiDump(path, dir_.File("dump.txt"));
  EXPECT_EQ(dump,
            "P 21 21 21 19\n"
            "64.897 78.323 38.792 90.000 90.000 90.000\n"
            "H:H K:H L:H F:F SIGF:Q FreeR_flag:I PHIC:P FOM:W\n"
            "1.000 2.000 3.000 100.500 2.500 7.000 45.000 0.800\n"
            "0.000 0.000 4.000 nan nan 3.000 180.000 0.500\n"
            "5.000 1.000 0.000 12.250 0.750 19.000 90.000 -999.990\n");
}

// The library formats the cell (F9.4), the wavelength (F10.5), the resolution range (F20.16) and
// the labels (30 characters) into 80-character records; a wider value overflowed its buffer. The writer refuses such a value
// before the library sees it and leaves no file.
TEST_F(MtzFileTest, WriterRefusesValuesWiderThanTheirHeaderFields) {
  test::ListingCapture listing;
  struct Case {
    const char* what;
    std::array<float, 6> cell;
    float wavelength;
    float h;              // index of the one row
    std::string label;    // of the amplitude
    const char* message;  // the line after "Error writing MTZ file PATH"; empty: written
  };
  const std::string f = "F";
  const Case cases[] = {
      {"an edge of 1e20", {7.716f, 1.0e20f, 10.81f, 90, 102.98f, 90}, 1.54f, 1, f, "cell b = 1.0000E+20"},
      {"an edge with five digits", {10000, 20, 30, 90, 90, 90}, 1.54f, 1, f, "cell a = 1.0000E+04"},
      {"the widest edge", {9999.9f, 20, 30, 90, 90, 90}, 1.54f, 1, f, ""},
      {"a wavelength of 1e5", {10, 20, 30, 90, 90, 90}, 1.0e5f, 1, f, "wavelength 1.0000E+05"},
      {"a NaN wavelength", {10, 20, 30, 90, 90, 90}, std::numeric_limits<float>::quiet_NaN(), 1, f, "wavelength NaN"},
      {"1/d**2 of 512 on an edge of 0.01", {0.01f, 20, 30, 90, 90, 90}, 1.54f, 512, f, "resolution limit 1/d**2"},
      {"a label of 31 characters", {10, 20, 30, 90, 90, 90}, 1.54f, 1, std::string(31, 'F'), "column label FFF"},
      {"a label of 30 characters", {10, 20, 30, 90, 90, 90}, 1.54f, 1, std::string(30, 'F'), ""},
  };
  int serial = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(test::UseGroupAndCell("p 1", {10, 20, 30, 90, 90, 90}), 0);
    for (int i = 1; i <= 6; ++i) WorkingCell(i) = c.cell[i - 1];
    Wavelength = c.wavelength;
    const std::string path = dir_.File("fields_" + std::to_string(++serial) + ".mtz");
    MessageText.clear();
    const int status = test::WriteMtzTable(path, {"H", "K", "L", c.label, "SIGF"}, "HHHFQ", {{c.h, 0, 0, 10, 1}});
    Wavelength = 0.0f;
    if (*c.message == '\0') {
      EXPECT_EQ(status, 0) << MessageText;
      EXPECT_EQ(CheckMtzFile(path), "");
      continue;
    }
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(MessageText.starts_with("Error writing MTZ file " + path + "\n" + c.message)) << MessageText;
    EXPECT_NE(MessageText.find("does not fit its header field"), std::string::npos) << MessageText;
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

TEST_F(MtzFileTest, OutputSpaceGroupNamesAndUnknownGroups) {
  struct Case {
    const char* symbol;
    float gamma;
    const char* name;
    int operators;
  };
  const Case cases[] = {
      {"r 3", 120.0f, "R 3 :H", 9},  // hexagonal axes: looked up as H 3
      {"p 21 21 21", 90.0f, "P 21 21 21", 4}, {"f d -3 m", 90.0f, "F d -3 m :2", 192},  // an origin-choice group
      {"p n n n", 90.0f, "P n n n :2", 8},    {"i a -3 d", 90.0f, "I a -3 d", 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    ASSERT_EQ(test::UseGroupAndCell(c.symbol, {20, 20, 20, 90, 90, c.gamma}), 0);
    test::SetOutputColumns({"H", "K", "L", "F", "SIGF"}, "HHHFQ");
    int index = 0, number = 0, count = 0, status = 0;
    std::string name, point_group;
    MtzOperatorTable operators;
    const std::string path = dir_.File("group.mtz");
    OpenMTZOutput(index, path, "Ketora", "X", "Y", 200, 192, name, number, point_group, count, operators, status);
    ASSERT_EQ(status, 0) << MessageText;
    EXPECT_EQ(TrimmedText(name), c.name);
    EXPECT_EQ(count, c.operators);
    // The header's operators are the program's own (same rotation, translation modulo 1).
    ASSERT_EQ(SymmetryData.FullOperatorCount, count);
    for (int n = 1; n <= count; ++n) {
      bool found = false;
      for (int m = 1; m <= count && !found; ++m) {
        bool same = true;
        for (int i = 1; i <= 3; ++i) {
          const float dt = operators(i, 4, n) - SymmetryData.Translation(m, i);
          same = same && std::abs(dt - std::round(dt)) < 1e-4f;
          for (int j = 1; j <= 3; ++j) same = same && operators(i, j, n) == float(SymmetryData.Rotation(m, i, j));
        }
        found = same;
      }
      EXPECT_TRUE(found) << "operator " << n;
    }
    Array<float, 2> table;
    table.allocate(5, 1);
    table(1, 1) = 1;
    table(4, 1) = 10;
    MtzFileColumns.ReflectionCount = 1;
    WriteMTZReflections(index, table, &status);
    EXPECT_EQ(status, 0);
    if (test::GemmiAvailable()) {
      const std::string dump = test::GemmiDump(path, dir_.File("dump.txt"));
      // Another reader takes the same group (it writes no blank before the setting).
      std::string name = c.name;
      if (const std::size_t colon = name.find(" :"); colon != std::string::npos) name.erase(colon, 1);
      EXPECT_TRUE(dump.starts_with(name + " ")) << dump;
    }
  }

  // A group the symmetry library does not hold: the file is deleted and reported.
  ASSERT_EQ(test::UseGroupAndCell("p 21 21 21", {20, 30, 40, 90, 90, 90}), 0);
  const std::string saved = syminfoPath;
  const std::string empty_library = dir_.File("empty.lib");
  std::ofstream(empty_library) << "\n";
  SetSyminfoFileName(empty_library);
  test::ListingCapture listing;
  int index = 0, number = 0, count = 0, status = 0;
  std::string name, point_group;
  MtzOperatorTable operators;
  const std::string path = dir_.File("bad_group.mtz");
  OpenMTZOutput(index, path, "Ketora", "X", "Y", 200, 192, name, number, point_group, count, operators, status);
  SetSyminfoFileName(saved);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(MessageText, "Error writing MTZ file - Bad Space Group Symbol: P 21 21 21");
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_NE(listing.Text().find(" MTZ file " + path + " will be deleted !\n"), std::string::npos);

  // A file that cannot be created.
  OpenMTZOutput(index, dir_.File("no/such/dir.mtz"), "Ketora", "X", "Y", 200, 192, name, number, point_group, count,
                operators, status = 0);
  EXPECT_EQ(status, -1);
}

// R 3 on rhombohedral axes is looked up by name and carries the library's extended number,
// which a reader passes over for the name.
TEST_F(MtzFileTest, RhombohedralAxesAndExtendedNumbers) {
  ASSERT_EQ(test::UseGroupAndCell("r 3", {10, 10, 10, 80, 80, 80}), 0);
  SymmetryData.RhombohedralAxes = 1;
  const std::string path = dir_.File("r3.mtz");
  ASSERT_EQ(test::WriteMtzTable(path, {"H", "K", "L", "F", "SIGF"}, "HHHFQ", {{1, 0, 0, 10, 1}}), 0) << MessageText;
  if (test::GemmiAvailable()) {
    const std::string dump = test::GemmiDump(path, dir_.File("dump.txt"));
    EXPECT_TRUE(dump.starts_with("R 3:R 146\n")) << dump;
  }
  SymmetryData = SYMMETRY_DATA_TYPE();
  SetLabels({"H", "K", "L", "F", "SIGF"});
  ASSERT_EQ(Open(path, 0, 0), 0) << MessageText;
  EXPECT_EQ(SymmetryData.SpaceGroupNumber, 146);
  EXPECT_EQ(TrimmedText(SymmetryData.SpaceGroupSymbol), "r 3");
  EXPECT_NEAR(WorkingCell(4), 80.0f, 1e-3f);
  Close();
}

TEST_F(MtzFileTest, LookupOfTheCurrentGroupInTheLibrary) {
  ASSERT_EQ(test::UseGroupAndCell("c 1 2/c 1", {20, 30, 40, 90, 100, 90}), 0);
  int number = 0, primitive = 0, count = 0;
  std::string name, point_group;
  MtzOperatorTable operators;
  char lattice = ' ';
  LookupSpaceGroupCCP4(number, name, point_group, primitive, count, operators, lattice);
  EXPECT_EQ(number, 15);
  EXPECT_EQ(count, 8);
  EXPECT_EQ(primitive, 4);
  EXPECT_EQ(lattice, 'C');
  EXPECT_EQ(TrimmedText(point_group), "PG2/m");
  EXPECT_FLOAT_EQ(operators(1, 4, 5), 0.5f);  // the first centred operator
}

}  // namespace
}  // namespace ket
