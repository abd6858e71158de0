// The header check of MTZ files against headers damaged one record at a time, and the promise it
// makes: a header that passes is one the CCP4 library reads.
#include "core/data/reflections/mtz_header.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/services/bridge.hpp"
#include "core/data/reflections/mtz_file.hpp"
#include "tests/core/data/reflections/mtz_test_support.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

const std::string kUnmerged = std::string(KET_TEST_DATA) + "/mtz/unmerged_3_batches.mtz";

// An MTZ file cut into the bytes before its header and the header's 80-character records up to
// MTZENDOFHEADERS (files without batch headers only), with edits by the keyword a record begins with.
struct HeaderRecords {
  std::string before;
  std::vector<std::string> records;

  explicit HeaderRecords(const std::string& bytes) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + 4, 4);  // little-endian, as the fixtures are
    const std::size_t header = 4 * (word - 1);
    before = bytes.substr(0, header);
    for (std::size_t at = header; at + 80 <= bytes.size(); at += 80) {
      records.push_back(bytes.substr(at, 80));
      if (records.back().starts_with("MTZENDOFHEADERS")) break;
    }
  }
  std::size_t Find(std::string_view start) const {
    for (std::size_t i = 0; i < records.size(); ++i)
      if (records[i].starts_with(start)) return i;
    ADD_FAILURE() << "no record " << start;
    return 0;
  }
  void Replace(std::string_view start, const std::string& text) { records[Find(start)] = text; }
  void InsertBefore(std::string_view start, const std::string& text) {
    records.insert(records.begin() + static_cast<long>(Find(start)), text);
  }
  void Remove(std::string_view start) { records.erase(records.begin() + static_cast<long>(Find(start))); }
  std::string Bytes() const {
    std::string bytes = before;
    for (const std::string& r : records) bytes += (r + std::string(80, ' ')).substr(0, 80);
    return bytes;
  }
};

using Edit = std::function<void(HeaderRecords&)>;

Edit Replace(std::string start, std::string text) {
  return [=](HeaderRecords& h) { h.Replace(start, text); };
}
Edit InsertBefore(std::string start, std::string text) {
  return [=](HeaderRecords& h) { h.InsertBefore(start, text); };
}

struct DamageCase {
  const char* what;
  Edit edit;
  const char* message;  // what CheckMtzFile says, in part
};

class MtzHeaderTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_.File(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Opens the file as the data readers do; the status of the opening.
  int Open(const std::string& path) {
    MtzFileColumns.FileName = path;
    CellRecord cell;
    int known = 1, symmetry = 1, status = 0;
    OpenMTZInput(1, cell, known, symmetry, status);
    OpenMTZInput(3, cell, known, symmetry, status);
    return status;
  }
  test::MtzState state_;
  test::ScratchDirectory dir_;
  test::ListingCapture listing_;  // the error boxes
};

// Each record kind the library parses, damaged in the way that used to reach it: counts that
// disagree, numbers that are not, names wider than the library's fields, operator texts its
// reader does not survive, datasets out of their order, words its keyword parser takes apart.
TEST_F(MtzHeaderTest, DamagedRecordsAreNamedWithWhatIsWrong) {
  const std::string label31(31, 'F');
  const DamageCase cases[] = {
      // Counts.
      {"NCOL more columns than COLUMN records", Replace("NCOL", "NCOL        9          441        0"),
       "MTZ header record NCOL 1: 9 columns, but 8 COLUMN records"},
      {"NCOL fewer rows than the data hold", Replace("NCOL", "NCOL        8          440        0"),
       "MTZ header record NCOL 1: 8 columns of 440 reflections take 14080 bytes, but the reflection data take 14112"},
      {"a second NCOL", InsertBefore("CELL", "NCOL 8 441 0"), "MTZ header record NCOL 2: a second NCOL record"},
      {"a second CELL", InsertBefore("SORT", "CELL 10 10 10 90 90 90"), "MTZ header record CELL 2: a second CELL"},
      {"no NCOL", [](HeaderRecords& h) { h.Remove("NCOL"); }, "MTZ header has no NCOL record"},
      {"a record of no kind before END", Replace("DWAVEL        1", "@WAVEL 1 0.0"),
       "MTZ header record \"@WAVEL 1 0.0\": unknown keyword \"@WAVEL\""},
      {"SYMINF operators", Replace("SYMINF", "SYMINF   3  2 P     4 'P 1 21 1' PG2"),
       "MTZ header record SYMINF 1: 3 operators, but 2 SYMM records"},
      {"SYMM without SYMINF", [](HeaderRecords& h) { h.Remove("SYMINF"); },
       "MTZ header record SYMM 1: no SYMINF record before it"},
      {"NDIF", Replace("NDIF", "NDIF 3"), "MTZ header record NDIF 1: 3 datasets, but 2 DATASET records"},
      {"batches without batch numbers", Replace("NCOL", "NCOL        8          441        2"),
       "MTZ header record NCOL 1: 2 batches, but 0 batch numbers"},
      {"SORT beyond the columns", Replace("SORT", "SORT 1 2 9 0 0"), "MTZ header record SORT 1: column 9 beyond"},
      // Numbers.
      {"a cell word", Replace("CELL", "CELL 9.643 abc 19.029 90 101.224 90"),
       "MTZ header record CELL 1: \"abc\" is not a number"},
      {"five cell numbers", Replace("CELL", "CELL 9.643 9.609 19.029 90 101.224"), "CELL 1: 6 numbers expected"},
      {"a dataset cell beyond the reals", Replace("DCELL         1", "DCELL 1 1e39 9.609 19.029 90 101.224 90"),
       "MTZ header record DCELL 2: \"1e39\" is not a finite number"},
      {"NaN wavelength", Replace("DWAVEL        1", "DWAVEL 1 nan"), "DWAVEL 2: \"nan\" is not a finite number"},
      {"missing-number flag", Replace("VALM", "VALM xyz"), "MTZ header record VALM 1: \"xyz\" is not a number"},
      {"infinite column range", Replace("COLUMN FP ", "COLUMN FP F -inf 146.1 1"),
       "MTZ header record COLUMN 5: \"-inf\" is not a finite number"},
      // Widths of the library's fields.
      {"label", Replace("COLUMN FP ", "COLUMN " + label31 + " F 2.1 146.1 1"), "COLUMN 5: label longer than 30"},
      {"type", Replace("COLUMN FP ", "COLUMN FP FFF 2.1 146.1 1"), "COLUMN 5: type longer than 2"},
      {"column source", Replace("COLSRC FP ", "COLSRC FP " + std::string(37, 's') + " 1"),
       "COLSRC 5: source longer than 36"},
      {"project name", Replace("PROJECT       1", "PROJECT 1 " + std::string(65, 'p')),
       "PROJECT 2: name longer than 64"},
      {"space-group name", Replace("SYMINF", "SYMINF 2 2 P 4 'P 1 21 1 XXXXXXXXXXXXX' PG2"),
       "SYMINF 1: space-group name longer than 20"},
      {"point-group name", Replace("SYMINF", "SYMINF 2 2 P 4 'P 1 21 1' PG2XXXXXXXXX"),
       "SYMINF 1: point-group name longer than 10"},
      // Operators: the library's reader loops for ever on a point without a digit.
      {"dangling point", Replace("SYMM -X", "SYMM -X,  Y+1/2,  -Z ."),
       "MTZ header record SYMM 2: cannot read operator \"-X,  Y+1/2,  -Z .\""},
      {"two components", Replace("SYMM -X", "SYMM -X, Y+1/2"), "SYMM 2: cannot read operator"},
      {"a number after a letter", Replace("SYMM -X", "SYMM -X, Y+1/2, -Z 1"), "SYMM 2: cannot read operator"},
      {"zero denominator", Replace("SYMM -X", "SYMM -X, Y+1/0, -Z"), "SYMM 2: cannot read operator"},
      {"not a symmetry", Replace("SYMM -X", "SYMM -2X, Y+1/2, -Z"), "SYMM 2: \"-2X, Y+1/2, -Z\" is not a symmetry"},
      // Datasets.
      {"CRYSTAL before PROJECT", Replace("PROJECT       1", "CRYSTAL 1 5e5z"),
       "MTZ header record CRYSTAL 2: not in the order PROJECT, CRYSTAL, DATASET of dataset 1"},
      {"DCELL of another dataset", Replace("DCELL         1", "DCELL 7 9.643 9.609 19.029 90 101.224 90"),
       "DCELL 2: not after the DATASET record of dataset 7"},
      {"column of an undeclared dataset", Replace("COLUMN FP ", "COLUMN FP F 2.1 146.1 7"),
       "MTZ header record COLUMN 5: dataset 7 is not declared"},
      {"base dataset renamed", Replace("CRYSTAL       0", "CRYSTAL 0 base"), "CRYSTAL 1: dataset 0 is not in HKL_base"},
      {"a second base", Replace("DATASET       1", "DATASET 1 HKL_base"), "DATASET 2: HKL_base is the name of dataset 0"},
      {"source of no column", Replace("COLSRC FP ", "COLSRC QQ CREATED 1"), "COLSRC 5: no column QQ in its dataset"},
      {"source in the wrong dataset", Replace("COLSRC FP ", "COLSRC FP CREATED 0"), "COLSRC 5: no column FP"},
      {"indices first", Replace("COLUMN H ", "COLUMN H F -5 5 0"), "COLUMN 1: type F, not H of an index"},
      {"M/ISYM", Replace("COLUMN FP ", "COLUMN M/ISYM F 2.1 146.1 1"), "COLUMN 5: M/ISYM is not of type Y"},
      // The library's keyword parser and its keywords.
      {"comment mark in a label", Replace("COLUMN FP ", "COLUMN F!P F 2.1 146.1 1"),
       "COLUMN 5: \"F!P\" holds a quote, comment mark or separator"},
      {"continuation", Replace("TITLE", "TITLE mutated -"), "MTZ header record TITLE 1: ends in a continuation mark"},
      {"continuation of an unknown record", InsertBefore("NCOL", "REMARK &"),
       "MTZ header record \"REMARK &\": ends in a continuation mark"},
      {"unclosed quote", Replace("SYMINF", "SYMINF 2 2 P 4 'P 1 21 1 PG2"), "SYMINF 1: quote not closed"},
      {"keyword run on", Replace("NCOL", "NCOLX 8 441 0"), "unknown keyword \"NCOLX\""},
      {"keyword in lower case", Replace("NCOL", "ncol 8 441 0"), "unknown keyword \"ncol\""},
      {"control character", Replace("COLUMN FP ", std::string("COLUMN FP F 2.1 146.1 1\t")),
       "COLUMN 5: control character"},
      {"another version", Replace("VERS", "VERS MTZ:V2.1"), "VERS 1: version MTZ:V1.n expected"},
      // After END.
      {"history shorter than announced", Replace("MTZHIST", "MTZHIST 5"),
       "MTZ header record MTZHIST 1: 5 lines, but 1 before \"MTZENDOFHEADERS\""},
      {"a second history", InsertBefore("MTZENDOFHEADERS", "MTZHIST 0"),
       "MTZ header record MTZHIST 2: a second MTZHIST record"},
      {"an indented history", InsertBefore("MTZENDOFHEADERS", " MTZHIST 0"),
       "MTZ header record \"MTZHIST 0\": keyword not at the start of the record"},
      {"unknown header keyword", InsertBefore("MTZENDOFHEADERS", "MTZXML"), "unknown keyword \"MTZXML\""},
      {"no END", [](HeaderRecords& h) { h.Remove("END "); }, "MTZ header has no END record before \"MTZHIST\""},
      {"no MTZENDOFHEADERS", [](HeaderRecords& h) { h.Remove("MTZENDOFHEADERS"); },
       "truncated MTZ file (header incomplete)"},
  };
  const std::string good = test::FileBytes(test::kMtz5e5z);
  ASSERT_EQ(CheckMtzFile(test::kMtz5e5z), "");
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    HeaderRecords header(good);
    c.edit(header);
    const std::string path = Write("damaged.mtz", header.Bytes());
    const std::string problem = CheckMtzFile(path);
    EXPECT_NE(problem.find(c.message), std::string::npos) << problem;
    // The opening reports it and never hands the file to the library.
    EXPECT_EQ(Open(path), -1);
    EXPECT_EQ(MessageText, "Error managing MTZ file " + path + ": " + problem);
  }
}

// Batch headers are not records of 80 characters: a title record and 185 binary words come between
// BH and BHCH, and the library reads them by the counts of BH.
TEST_F(MtzHeaderTest, BatchHeadersOfUnmergedFiles) {
  ASSERT_EQ(CheckMtzFile(kUnmerged), "");
  EXPECT_EQ(Open(kUnmerged), 0) << MessageText;

  const std::string good = test::FileBytes(kUnmerged);
  const std::size_t batches = good.find("MTZBATS");
  ASSERT_NE(batches, std::string::npos);
  const std::size_t first_bh = batches + 80;
  const std::size_t first_bhch = first_bh + 160 + 4 * 185;
  ASSERT_EQ(good.substr(first_bh, 3), "BH ");
  ASSERT_EQ(good.substr(first_bhch, 4), "BHCH");
  auto with_record = [&](std::size_t at, const std::string& text) {
    std::string bytes = good;
    bytes.replace(at, 80, (text + std::string(80, ' ')).substr(0, 80));
    return bytes;
  };
  std::string more_batches = good;
  const std::size_t ncol = more_batches.find("NCOL");
  more_batches.replace(ncol, 80, (std::string("NCOL       16          106        4") + std::string(80, ' ')).substr(0, 80));
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"word counts", with_record(first_bh, "BH        1     100      29      71"),
       "MTZ header record BH 1: word counts 185 29 156 expected"},
      {"axis name", with_record(first_bhch, "BHCH  PHI_AXIS_TOO_LONG"), "BHCH 1: axis name longer than 8"},
      {"continuation", with_record(first_bhch, "BHCH  PHI -"), "BHCH 1: ends in a continuation mark"},
      {"no title", with_record(first_bh + 80, "XITLE"), "BH 1: no TITLE record after it"},
      {"cut inside the batch headers", good.substr(0, first_bhch + 40), "truncated MTZ file (header incomplete)"},
      {"more batches than headers", more_batches, "NCOL 1: 4 batches, but 3 batch numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Write("batches.mtz", c.bytes);
    EXPECT_NE(CheckMtzFile(path).find(c.message), std::string::npos) << CheckMtzFile(path);
  }
}

// Random damage to the header records and the first words of two real files: whatever the check
// lets through, the library must read (a refusal of the library leaks what it had built, a crash
// or an endless loop inside it ends the run).
TEST_F(MtzHeaderTest, WhatPassesTheCheckTheLibraryReads) {
  const std::string kWordsOfDamage[] = {"-1",  "0",    "2147483648", "1e39", "nan", "inf", "x", "'",   "\"",
                                        ".",   "-",    "&",          "1/0",  "193", "999", "!", "a,b", "HKL_base",
                                        "  ",  "NCOL", "COLUMN",     "END",  "1.5", "+1"};
  const std::string kCharactersOfDamage = std::string(" 0123456789.-+/,'\"!#=&XYZxyz*:_()") + '\0' + '\t';
  std::mt19937 rng(20240617);
  auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  int passed = 0, refused = 0;
  for (const std::string& source : {test::kMtz5e5z, std::string(KET_TEST_DATA) + "/mtz/gamma_native_3A.mtz"}) {
    const std::string good = test::FileBytes(source);
    for (int n = 0; n < 300; ++n) {
      HeaderRecords header(good);
      std::vector<std::string>& r = header.records;
      for (std::size_t edits = 1 + below(3); edits > 0; --edits) {
        std::string& record = r[below(r.size())];
        switch (below(6)) {
          case 0:
            record[below(80)] = kCharactersOfDamage[below(kCharactersOfDamage.size())];
            break;
          case 1: {
            const std::size_t at = 1 + below(78);
            const std::size_t end = std::min(record.find(' ', at), record.size());
            record = (record.substr(0, at) + " " + kWordsOfDamage[below(std::size(kWordsOfDamage))] + record.substr(end))
                         .substr(0, 80);
            break;
          }
          case 2:
            r.insert(r.begin() + static_cast<long>(below(r.size())), record);
            break;
          case 3:
            r.erase(r.begin() + static_cast<long>(below(r.size())));
            break;
          case 4:
            std::swap(record, r[below(r.size())]);
            break;
          default:
            header.before[4 + below(16)] = static_cast<char>(below(256));
            break;
        }
        if (r.empty()) break;
      }
      const std::string path = Write("random.mtz", header.Bytes());
      const std::string problem = CheckMtzFile(path);
      SCOPED_TRACE(source + " mutant " + std::to_string(n) + ": " + problem);
      EXPECT_EQ(Open(path), problem.empty() ? 0 : -1) << MessageText;
      ++(problem.empty() ? passed : refused);
    }
  }
  // Both outcomes occur, or the damage would prove nothing.
  EXPECT_GT(passed, 50);
  EXPECT_GT(refused, 50);
}

// The raw reflection data in the byte order of the machine stamp: what the library misreads is
// found in the columns asked for, and only that.
TEST(FindMisreadMtzValue, InfinitiesAgainstTheNanFlagAndNanAgainstANumber) {
  constexpr std::uint32_t kInf = 0x7f800000u, kMinusInf = 0xff800000u, kNan = 0x7fc00000u, kOtherNan = 0x7f800001u;
  constexpr std::uint32_t kOne = 0x3f800000u;
  // Rows of three columns after the 80 bytes before the data.
  auto data = [](const std::vector<std::uint32_t>& words, bool little_endian) {
    std::string bytes(80, '\0');
    for (std::uint32_t w : words)
      for (int i = 0; i < 4; ++i) bytes += static_cast<char>(w >> (8 * (little_endian ? i : 3 - i)));
    return bytes;
  };
  const std::optional<float> nan_flag;
  const std::optional<float> number_flag = -999.0f;
  const std::vector<int> all = {1, 2, 3};
  const struct {
    const char* what;
    std::vector<std::uint32_t> words;
    std::optional<float> flag;
    bool little_endian;
    std::vector<int> columns;
    long long row;  // 0: nothing found
    int column;
    bool infinite;
  } cases[] = {
      {"infinity, NaN flag", {kOne, kOne, kOne, kOne, kInf, kOne}, nan_flag, true, all, 2, 2, true},
      {"big-endian", {kOne, kOne, kOne, kOne, kInf, kOne}, nan_flag, false, all, 2, 2, true},
      {"minus infinity", {kOne, kOne, kMinusInf, kOne, kOne, kOne}, nan_flag, true, all, 1, 3, true},
      {"NaN, NaN flag", {kOne, kNan, kOne, kOtherNan, kOne, kOne}, nan_flag, true, all, 0, 0, false},
      {"NaN, number flag", {kOne, kOne, kOne, kOtherNan, kOne, kOne}, number_flag, true, all, 2, 1, false},
      {"infinity, number flag", {kOne, kInf, kOne, kOne, kOne, kOne}, number_flag, true, all, 0, 0, false},
      {"column not asked for", {kOne, kInf, kOne, kOne, kOne, kOne}, nan_flag, true, {1, 3}, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream file(data(c.words, c.little_endian));
    MtzDataLayout layout;
    layout.columns = 3;
    layout.rows = 2;
    layout.missing_flag = c.flag;
    layout.little_endian = c.little_endian;
    const std::optional<MtzMisreadValue> found = FindMisreadMtzValue(file, layout, c.columns);
    ASSERT_EQ(found.has_value(), c.row > 0);
    if (!found) continue;
    EXPECT_EQ(found->row, c.row);
    EXPECT_EQ(found->column, c.column);
    EXPECT_EQ(found->infinite, c.infinite);
  }
  // The byte order matters: a little-endian infinity read big-endian is a small number.
  std::istringstream swapped(data({kOne, kInf, kOne}, true));
  MtzDataLayout layout;
  layout.columns = 3;
  layout.rows = 1;
  layout.little_endian = false;
  EXPECT_FALSE(FindMisreadMtzValue(swapped, layout, all));
  // Reals of the VAX form have no infinity to misread.
  std::istringstream vax(data({kOne, kInf, kOne}, true));
  layout.little_endian = true;
  layout.ieee_reals = false;
  EXPECT_FALSE(FindMisreadMtzValue(vax, layout, all));
}

}  // namespace
}  // namespace ket
