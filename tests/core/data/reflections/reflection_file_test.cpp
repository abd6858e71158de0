#include "core/data/reflections/reflection_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/crystal/cell_metric.hpp"
#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/normalisation/normalisation.hpp"
#include "core/data/reflections/reflection_utils.hpp"
#include "core/data/reflections/reflection_work_file.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/directives.hpp"
#include "core/base/services/run_values.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

// Fixed-format lines as real files write them, read with the run-time format.
TEST(ReadFixedFormatRecord, RealLinesImpliedDecimalsBlankAndShortFields) {
  ResetDataDirectiveSettings();
  struct Case {
    const char* format;
    const char* line;
    int h, k, l;
    float f, sig;
  };
  const Case cases[] = {
      // cuoac.hkl: an intensity fused to the index field, and an ordinary line.
      {"(3i4,2f8.2)", "   0   0   3-4.01510 12.1981   2", 0, 0, 3, -4.01510f, 12.1981f},
      {"(3i4,2f8.2)", "   0   0   2 76582.1 333.170   8", 0, 0, 2, 76582.1f, 333.170f},
      // No decimal point: the descriptor's d places are implied.
      {"(3i4,2f8.2)", "   1   2   3    1250     120", 1, 2, 3, 12.50f, 1.20f},
      // A blank sigma field reads as 0, and so does a line cut short.
      {"(3i4,2f8.2)", "  -1   2  -3   12.50        ", -1, 2, -3, 12.5f, 0.0f},
      {"(3i4,2f8.2)", "   4   5   6   12.50", 4, 5, 6, 12.5f, 0.0f},
      {"(3i3,f6.1,f6.2)", "  1 -2  3  45.6  1.23", 1, -2, 3, 45.6f, 1.23f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ReflectionLineValues v;
    std::string line = c.line;
    int first = 1;
    int status = 0;
    int iostat = 0;
    bool end = false;
    ReadFixedFormatRecord(first, line, c.format, v, 5, status, iostat, end);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(end);
    EXPECT_EQ(v.h(1), c.h);
    EXPECT_EQ(v.k(1), c.k);
    EXPECT_EQ(v.l(1), c.l);
    EXPECT_FLOAT_EQ(v.f(1), c.f);
    EXPECT_FLOAT_EQ(v.sig(1), c.sig);
  }
}

TEST(GuessedFormatOfLine, FieldWidthsAndDecimals) {
  struct Case {
    const char* line;
    const char* format;
    int sigma;
  };
  const Case cases[] = {
      {"   1   2   3   12.50    1.20", "(3i4,2f8.2)", 1},
      {"  1  2  3  45.6  1.23", "(3i3,f6.1,f6.2)", 1},
      {"   1   2   3   12.50", "(3i4,f8.2)", 0},
      {"   1   2  3   12.50    1.20", "(i4,i4,i3,2f8.2)", 1},
      {"  1  2  3   45.6   1.2", "(3i3,f7.1,f6.1)", 1},
  };
  for (const Case& c : cases) {
    int sigma = -5;
    EXPECT_EQ(GuessedFormatOfLine(c.line, sigma), c.format) << c.line;
    EXPECT_EQ(sigma, c.sigma) << c.line;
  }
}

// A P1 cell of 10 A edges: rho = (h^2 + k^2 + l^2) / 400.
class ReflectionFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDataDirectiveSettings();
    SpgFilePath = std::string(KET_FILES_DIR) + "/Ket.spg";
    CellRecord record;
    for (int i = 1; i <= 3; ++i) record(i) = 10.0f;
    for (int i = 4; i <= 6; ++i) record(i) = 90.0f;
    SetCellFromRecord(record);
    SetGroup("p 1");
    int status = 0;
    OpenReflectionWorkFile(status);
    path_ = std::filesystem::temp_directory_path() / ("ket_refl_" + std::to_string(::getpid()) + ".hkl");
    ReflectionFileName = path_.string();
  }
  void TearDown() override {
    CloseReflectionWorkFile();
    std::filesystem::remove(path_);
  }
  void SetGroup(const std::string& symbol) {
    SymmetryData = SYMMETRY_DATA_TYPE();
    SymmetryData.SpaceGroupSymbol = symbol;
    SymmetryData.SpaceGroupSymbol.resize(16, ' ');
    int status = 0;
    SetupSpaceGroup(status);
    ASSERT_EQ(status, 0);
  }
  void Write(const std::string& text) { std::ofstream(path_) << text; }
  // Reads the file; returns the status and leaves the message in message_, the listing in listing_.
  int Read(int skip_absence = 0, std::string format = kDefaultReflectionFormat) {
    test::ListingCapture listing;
    int status = 0;
    MessageText.clear();
    ReadReflectionFile(format, count_, status, skip_absence);
    message_ = MessageText;
    listing_ = listing.Text();
    return status;
  }
  // Words 4, 5, 7, 8 of stored entry e of the first block.
  float Word(int e, int w) {
    ReadWorkBlock(1);
    return WorkWordReal(e, w);
  }
  std::string saved_spg_;
  std::filesystem::path path_;
  int count_ = 0;
  std::string message_;
  std::string listing_;
};

TEST_F(ReflectionFileTest, HeaderMarkersAndFailures) {
  Write("> comment\n  > indented\n   1   2   3   12.50    1.20\n   0   0   0\n   1   1   1   10.00    1.00\n");
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(count_, 1);
  EXPECT_EQ(nrefl, 1);

  Write("> only\n> comments\n");
  EXPECT_EQ(Read(), -1);
  EXPECT_EQ(message_, " EOF on channel #34. Reflections expected\n The file " + path_.string() +
                          " holds no reflection lines: it is empty or has only comment lines (\">\")");

  Write("   1   2   3   12.50    1.20\n> late\n");
  EXPECT_EQ(Read(), -1);
  EXPECT_EQ(message_.substr(0, 20), " Read error on file ");

  Write(" 512 512 512\n");
  EXPECT_EQ(Read(), -1);
  EXPECT_EQ(message_, "Problems reading reflections.\n No reflection of file " + path_.string() +
                          " could be used: its reflections end at line 1, before the first one");

  Write("");
  EXPECT_EQ(Read(), -1);

  ReflectionFileName = path_.string() + ".missing";
  EXPECT_EQ(Read(), -1);
  EXPECT_EQ(message_.substr(0, 19), " Open error, code =");
}

// Values no measurement has are refused where they are read, with the line that holds them: they
// would otherwise travel as NaN or as wrapped integers into every statistic of the job.
TEST_F(ReflectionFileTest, ValuesThatCannotBeAReflectionAreRefusedWithTheirLine) {
  struct Case {
    const char* format;
    const char* text;
    std::string problem;
  };
  const Case cases[] = {
      {"(3i4,2f8.2)", "   1   2   3   12.50     nan\n", "Line 1 of file %: the sigma is not a number (NaN)"},
      {"(3i4,2f8.2)", "> note\n   1   2   3   12.50    1.20\n   2   0   0    -inf    1.00\n",
       "Line 3 of file %: the intensity is infinite"},
      {"(3i4,2f8.2)", "   1   2   3 1.0E+30    1.00\n", "Line 1 of file %: the intensity = 1.0000E+30 is larger than 1.0000E+15"},
      {"(3i11,2f8.2)", "-2147483648          0          1   12.50    1.20\n",
       "Line 1 of file %: index h = -2.1475E+09 is beyond the integer range"},
      {"free", "1 2 3 12.5 1.2\n1 2 3e38 12.5 1.2\n", "Line 2 of file %: index l = 3.0000E+38 is beyond the integer range"},
      {"free", "1 0 1 12.5 1e39\n", "Line 1 of file %: the sigma is infinite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write(c.text);
    EXPECT_EQ(Read(0, c.format), -1);
    std::string problem = c.problem;
    problem.replace(problem.find('%'), 1, path_.string());
    EXPECT_EQ(message_, " " + problem);
  }
  // The sigma of a file read without sigmas is not looked at.
  SigmaLevel = 0;
  Write("   1   2   3   12.50     nan\n");
  EXPECT_EQ(Read(), 0) << message_;
}

// A fixed-format line read blank-padded would give 0 for a field its text does not reach: a line
// that ends before a field it is read for is refused with the field. A line that ends inside its
// last field reads as it stands, and a line of fewer reflections than a line holds ends them.
TEST_F(ReflectionFileTest, RecordsThatEndBeforeAFieldAreRefused) {
  struct Case {
    const char* format;
    int per_line;
    int sigma_level;
    int observed_kind;
    const char* text;
    std::string problem;  // "" for a file that is read
  };
  const Case cases[] = {
      {"(3i4,2f8.2)", 1, 1, 2, "   1   2   3   12.50    1.20\n   2   0   0\n",
       "Line 2 of file %: the record ends before its intensity"},
      {"(3i4,2f8.2)", 1, 1, 2, "   1   2   3   12.50\n", "Line 1 of file %: the record ends before its sigma"},
      {"(3i4,2f8.2)", 1, 1, 1, "  -1   0\n", "Line 1 of file %: the record ends before its l"},
      {"(3i4,2f8.2)", 1, 1, 1, "   1   2   3\n", "Line 1 of file %: the record ends before its amplitude"},
      {"(3i4,2f8.2)", 1, 1, 2, "   1   2   3   12.50        \n", "Line 1 of file %: the record ends before its sigma"},
      {"(2(3i4,2f8.2))", 2, 1, 2, "   1   2   3   12.50    1.20   4   5\n",
       "Line 1 of file %: the record ends before the l of its reflection 2"},
      {"(3i4,2f8.2)", 1, 1, 2, "   1   2   3   12.50    1.2\n", ""},
      {"(3i4,2f8.2)", 1, 0, 2, "   1   2   3   12.50\n", ""},
      {"(3i4,2f8.2)", 1, 1, 2, "   1   2   3   12.50    1.20\n   0   0   0\n", ""},
      {"(2(3i4,2f8.2))", 2, 1, 2, "   1   2   3   12.50    1.20\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ResetDataDirectiveSettings();
    ReflectionsPerLine = c.per_line;
    SigmaLevel = c.sigma_level;
    ObservedDataKind = c.observed_kind;
    Write(c.text);
    if (c.problem.empty()) {
      EXPECT_EQ(Read(0, c.format), 0) << message_;
      EXPECT_EQ(count_, 1);
      continue;
    }
    EXPECT_EQ(Read(0, c.format), -1);
    std::string problem = c.problem;
    problem.replace(problem.find('%'), 1, path_.string());
    EXPECT_EQ(message_, " " + problem + " (format " + c.format + ")");
  }
  SigmaLevel = 1;
}

// A read that keeps no reflection says why, from what it dropped.
TEST_F(ReflectionFileTest, AReadThatKeepsNoReflectionSaysWhy) {
  const struct {
    const char* text;
    std::string why;
  } cases[] = {
      {"   1   2   3   12.50   -1.20\n   2   0   0   10.00   -1.00\n   0   0   0\n", "every sigma is negative"},
      {"   1   2 600   12.50    1.20\n   2   0   0   10.00   -1.00\n   3   0   0   10.00   -1.00\n",
       "of 3 reflections read, 1 with an index beyond -512 to 512, 2 with a negative sigma"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Write(c.text);
    EXPECT_EQ(Read(), -1);
    const std::string head = std::string(c.text).find("   0   0   0") != std::string::npos
                                 ? "Problems reading reflections."
                                 : "Unexpected EOF in reflection file.\nCheck file contents and format.";
    EXPECT_EQ(message_, head + "\n No reflection of file " + path_.string() + " could be used: " + c.why);
  }
}

// A reflection file is read line by line up to a length no reflection line comes near; a file
// without line ends cannot make one line fill the memory.
TEST_F(ReflectionFileTest, OverlongLinesAndFilesThatAreNoFiles) {
  Write("   1   2   3   12.50    1.20\n" + std::string(5000, '1') + "\n");
  EXPECT_EQ(Read(), -1);
  EXPECT_EQ(message_, " Line 2 of file " + path_.string() + " is longer than 1280 characters");
  Write(std::string(5000, ' ') + "\n");
  EXPECT_EQ(Read(), -1);
  EXPECT_EQ(message_, " Line 1 of file " + path_.string() + " is longer than 1280 characters");

  ReflectionFileName = "/dev/zero";
  EXPECT_EQ(Read(), -1);
  EXPECT_EQ(message_, " Open error, code =   17 file is /dev/zero. Reflections expected\n /dev/zero is not a regular file");
}

// Lines that read, but not as the file means them, are taken as before with a warning: numbers out
// of the columns of the format (an index shifted out of its field), and reflections after an
// early end. Well-formed
// files, with a batch column beyond the format or instructions after the end marker, get none.
TEST_F(ReflectionFileTest, DoubtfulLinesAreWarnedAboutOncePerDataJob) {
  const std::string row = "   2   0   0   10.00    1.00\n";
  struct Case {
    const char* format;
    std::string text;
    int count;
    std::string warning;  // "" for none
  };
  const Case cases[] = {
      {"(3i4,2f8.2)", row + "   2  1    0   10.00    1.00\n" + row, 3,
       "lines of % that do not fit the columns of the format (3i4,2f8.2): 1 (the first is line 2); read as they stand"},
      {"(3i4,2f8.2)", row + "   0   0   0    0.00    0.00\n" + row + "\n" + row, 1,
       "the reflections of % end at line 2, but lines after it read as reflections: 2; they were not read"},
      {"free", "1 2 3 12.5 1.2\n\n3 3 3 1 1\n", 1,
       "the reflections of % end at line 2, but lines after it read as reflections: 1; they were not read"},
      {"(3i4,2f8.2)", "   0   0   2 76582.1 333.170   8\n   0   0   0    0.00    0.00   0\n\nTITL x in C2/c\nHKLF 4\nEND\n",
       1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ResetDataDirectiveSettings();
    Write(c.text);
    ASSERT_EQ(Read(0, c.format), 0) << message_;
    EXPECT_EQ(count_, c.count);
    std::string warning = c.warning;
    if (!warning.empty()) warning = " *** Warning: " + warning.replace(warning.find('%'), 1, path_.string()) + "\n";
    EXPECT_EQ(listing_, warning);
    // Read again in the same data job (the space-group search reads the file several times).
    ASSERT_EQ(Read(0, c.format), 0);
    EXPECT_EQ(listing_, "");
  }
}

TEST_F(ReflectionFileTest, ConversionsAndRejections) {
  // Intensities with sigmas: F = sqrt(I); a negative intensity gives F 0 and keeps its measured
  // sigma (sigma(F) = sigma(I) / 2); words 7 and 8 keep I and sigma(I), 1.0 below 0.0001.
  Write("   1   2   3   12.50    1.20\n   2   0   0   -4.00    2.00\n 513   0   0   10.00    1.00\n"
        "   0   1   0   10.00   -1.00\n");
  ASSERT_EQ(Read(), 0) << message_;
  EXPECT_EQ(count_, 2);
  EXPECT_EQ(IndexOutOfRange, 1);
  EXPECT_EQ(NegativeSigma, 1);
  EXPECT_EQ(NegativeObservations, 1);
  EXPECT_FLOAT_EQ(Word(1, 4), std::sqrt(12.5f));
  EXPECT_FLOAT_EQ(Word(1, 5), 1.2f / (2.0f * std::sqrt(12.5f)));
  EXPECT_FLOAT_EQ(Word(2, 4), 0.0f);
  EXPECT_FLOAT_EQ(Word(2, 5), 1.0f);
  EXPECT_FLOAT_EQ(Word(2, 7), -4.0f);
  EXPECT_FLOAT_EQ(Word(2, 8), 1.0f);

  // An index matrix that takes an index beyond the integer range drops the reflection.
  ReindexFlag = 1;
  ReindexMatrix = FixedArray<int, 3, 3>({4, 0, 0, 0, 1, 0, 0, 0, 1});
  Write("          1          0          0   10.00    1.00\n 1000000000          0          1   12.50    1.20\n");
  ASSERT_EQ(Read(0, "(3i11,2f8.2)"), 0) << message_;
  EXPECT_EQ(count_, 1);
  EXPECT_EQ(IndexOutOfRange, 1);
  ReindexFlag = 0;

  // Amplitudes without a sigma column: every sigma 1.0.
  ObservedDataKind = 1;
  SigmaLevel = 0;
  Write("   1   2   3   12.50\n   2   0   0    4.00\n");
  ASSERT_EQ(Read(), 0);
  EXPECT_FLOAT_EQ(Word(1, 5), 1.0f);
  EXPECT_FLOAT_EQ(Word(2, 7), 16.0f);
}

TEST_F(ReflectionFileTest, ResolutionLimitsAbsencesAndPhases) {
  // d of (5 0 0) is 2.0 A, of (1 0 0) 10 A.
  HighResolutionLimit = 2.0f;
  LowResolutionCut = 10.0f;
  Write("   5   0   0   12.50    1.20\n   6   0   0   12.50    1.20\n   1   0   0   12.50    1.20\n"
        "   2   0   0   12.50    1.20\n");
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(count_, 2);
  EXPECT_EQ(BeyondHighResolution, 1);
  EXPECT_EQ(BeyondLowResolution, 1);

  ResetDataDirectiveSettings();
  SetGroup("p 21 21 21");
  Write("   1   0   0   12.50    1.20\n   2   0   0   12.50    1.20\n   1   1   0   12.50    1.20\n");
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(count_, 2);
  EXPECT_EQ(RejectedCount, 1);
  EXPECT_EQ(RejectedReflectionList(1, 1), 1);
  EXPECT_EQ(RejectedReflectionList(4, 1), 12500);
  ASSERT_EQ(Read(1), 0);
  EXPECT_EQ(count_, 3);
  EXPECT_EQ(RejectedCount, 0);

  // A phase of 0 on a reflection that its representative leaves unchanged is stored as 360.
  ResetDataDirectiveSettings();
  SetGroup("p 1");
  KnownPhasesMode = 1;
  Write("   1   2   3   12.50    1.20     0.0\n");
  std::string format = "(3i4,2f8.2,f8.1)";
  int status = 0;
  test::ListingCapture listing;
  ReadReflectionFile(format, count_, status, 0);
  ASSERT_EQ(status, 0);
  ReadWorkBlock(1);
  EXPECT_EQ(WorkWordInt(1, 6), 360);
}

TEST_F(ReflectionFileTest, TwoReflectionsPerLineAndFreeFormat) {
  ReflectionsPerLine = 2;
  Write("   1   2   3   12.50    1.20   0   0   0    0.00    0.00\n   2   2   2   12.50    1.20\n");
  std::string format = "(2(3i4,2f8.2))";
  int status = 0;
  test::ListingCapture listing;
  ReadReflectionFile(format, count_, status, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count_, 1);

  ReflectionsPerLine = 1;
  format = "free";
  Write("1 2 3 12.5 1.2\n2,0,0,4.0,0.5\n\n3 3 3 1 1\n");
  ReadReflectionFile(format, count_, status, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count_, 2);
}

// A reflection far beyond the rest of the data is refused by its line: taken, it would set the
// resolution of the data on its own, and the merging would walk an index box of its size. Data
// that thin out toward their limit are read. The rows 1 0 0 to 9 0 0: half of them within 2 A.
TEST_F(ReflectionFileTest, ReflectionsFarBeyondTheRestAreRefusedByTheirLine) {
  auto line = [](int h, int k, int l) {
    return FormatText("(3I4,2F8.2)", {h, k, l, 12.5f, 1.2f}) + "\n";
  };
  std::string row;
  for (int h = 1; h <= 9; ++h) row += line(h, 0, 0);
  struct Case {
    std::string text;
    std::string problem;  // "" for a file that is read
  };
  const Case cases[] = {
      {row + line(40, 0, 0),
       "Line 10 of file %: a reflection at d = 0.250 Angstrom, whose 1/d is more than 4 times the median of the "
       "data (half of them lie within d = 2.00 Angstrom): it would set the resolution of the data on its own.\n"
       " Check its indices against the format and the cell, or leave it out with a resolution limit (the data "
       "directive resm)."},
      {line(1, 0, 0) + line(0, 30, 30) + row + line(0, 0, 60),
       "Line 2 of file %: a reflection at d = 0.236 Angstrom, whose 1/d is more than 4 times the median of the "
       "data (half of them lie within d = 2.00 Angstrom): it would set the resolution of the data on its own.\n"
       " Reflections that far out: 2, the first on this line. Check their indices against the format and the "
       "cell, or leave them out with a resolution limit (the data directive resm)."},
      // The outermost 3.2 times the median 1/d, as sparse data at their limit may be.
      {row + line(12, 0, 0) + line(19, 0, 0), ""},
      // Half of the data far out: no reflection stands out from the rest.
      {line(1, 0, 0) + line(40, 0, 0) + line(0, 40, 0), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write(c.text);
    if (c.problem.empty()) {
      EXPECT_EQ(Read(), 0) << message_;
      continue;
    }
    EXPECT_EQ(Read(), -1);
    std::string problem = c.problem;
    problem.replace(problem.find('%'), 1, path_.string());
    EXPECT_EQ(message_, " " + problem);
  }
  // A resolution limit leaves the stray reflection out.
  HighResolutionLimit = 0.5f;
  Write(row + line(40, 0, 0));
  EXPECT_EQ(Read(), 0) << message_;
  EXPECT_EQ(count_, 9);
  EXPECT_EQ(BeyondHighResolution, 1);
}

// "refl follow": the reflections are read from the directive file where the parser left it.
TEST_F(ReflectionFileTest, ReflectionsThatFollowInTheDirectiveFile) {
  Write("%end\n   1   2   3   12.50    1.20\n   2   2   2   10.00    1.00\n   0   0   0\n");
  const int unit = UnitNewNumber();
  int iostat = 0;
  ASSERT_EQ(OpenUnit(unit, path_.string(), 2, 1, iostat), 0);
  std::string line;
  UnitReadLine(unit, line);
  ReflectionUnit = unit;
  ReflectionFileName = "card reader";
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(count_, 2);
  UnitClose(unit);
  ReflectionUnit = 0;
}

}  // namespace
}  // namespace ket
