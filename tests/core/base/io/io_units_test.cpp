#include "core/base/io/io_units.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/core/base/io/io_units_test_files.hpp"

namespace ket {
namespace {

namespace fs = std::filesystem;
using test::FileBytes;
using test::WriteFileBytes;

using UnitsTest = test::TempDirTest;

TEST_F(UnitsTest, ListingWrittenThroughOutputUnitReadsBackExactly) {
  ASSERT_EQ(UnitOpen(50, Path("out.lis") + "   ", {}), iostat::kOk);
  OutputUnit = 50;
  EXPECT_EQ(UnitWriteLine(OutputUnit, " first line"), iostat::kOk);
  EXPECT_EQ(UnitWriteLine(OutputUnit, ""), iostat::kOk);
  EXPECT_EQ(UnitWriteLine(OutputUnit, "last  "), iostat::kOk);
  EXPECT_EQ(UnitFileName(50), Path("out.lis"));
  FlushAllUnits();
  EXPECT_EQ(FileBytes(Path("out.lis")), " first line\n\nlast  \n");

  // Reading back through the unit: the carriage return of a CRLF line is kept as data, and a last
  // line without its line end is still a record.
  EXPECT_EQ(UnitClose(50), iostat::kOk);
  EXPECT_FALSE(UnitIsOpen(50));
  WriteFileBytes(Path("in.txt"), "a\r\nb\nc");
  UnitOpenSpec old;
  old.status = "old";
  ASSERT_EQ(UnitOpen(51, Path("in.txt"), old), iostat::kOk);
  std::string line;
  EXPECT_EQ(UnitReadLine(51, line), iostat::kOk);
  EXPECT_EQ(line, "a\r");
  EXPECT_EQ(UnitReadLine(51, line), iostat::kOk);
  EXPECT_EQ(line, "b");
  EXPECT_EQ(UnitReadLine(51, line), iostat::kOk);
  EXPECT_EQ(line, "c");
  EXPECT_EQ(UnitReadLine(51, line), iostat::kEndOfFile);
}

TEST_F(UnitsTest, OpenFailuresGiveTheirStatus) {
  UnitOpenSpec old;
  old.status = "old";
  std::string message;
  EXPECT_EQ(UnitOpen(20, Path("missing.dat"), old, &message), iostat::kFileNotFound);
  EXPECT_FALSE(message.empty());
  EXPECT_FALSE(UnitIsOpen(20));
  EXPECT_EQ(UnitOpen(20, "    ", old, &message), iostat::kBadFileName);
  EXPECT_EQ(message, "no file name given");
  EXPECT_EQ(UnitOpen(20, dir_.string(), {}), iostat::kCannotOpen);
  WriteFileBytes(Path("there.dat"), "x\n");
  UnitOpenSpec fresh;
  fresh.status = "new";
  EXPECT_EQ(UnitOpen(20, Path("there.dat"), fresh), iostat::kFileExists);
  EXPECT_EQ(FileBytes(Path("there.dat")), "x\n");
  UnitOpenSpec direct;
  direct.access = "direct";
  EXPECT_EQ(UnitOpen(20, Path("d.bin"), direct), iostat::kWrongForm);  // no record length
}

// A reader takes lines up to its limit: a file without line ends (a device, a binary file) must
// not grow one record without bound.
TEST_F(UnitsTest, LinesBeyondTheReadersLimitAreRefused) {
  WriteFileBytes(Path("long.txt"), "abcd\nabcde\nabcdef");
  UnitOpenSpec old;
  old.status = "old";
  ASSERT_EQ(UnitOpen(32, Path("long.txt"), old), iostat::kOk);
  // Under the limit, at it, beyond it; the unit stays inside the long record, whose rest is what
  // a reader that went on would get.
  const std::pair<int, std::string> reads[] = {
      {iostat::kOk, "abcd"}, {iostat::kOk, "abcde"}, {iostat::kRecordTooLong, "abcde"}, {iostat::kOk, "f"}};
  std::string line;
  for (const auto& [status, text] : reads) {
    EXPECT_EQ(UnitReadLine(32, line, 5), status);
    EXPECT_EQ(line, text);
  }

  if (!fs::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  ASSERT_EQ(UnitOpen(33, "/dev/zero", old), iostat::kOk);
  EXPECT_EQ(UnitReadLine(33, line), iostat::kRecordTooLong);
  EXPECT_EQ(line.size(), kLongestTextRecord);
}

// Input files must be regular files: a device or a pipe never ends (and opening a pipe would wait
// for a writer), a directory holds no lines. The message says why, in plain words.
TEST_F(UnitsTest, OnlyRegularFilesWhenAsked) {
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  WriteFileBytes(Path("plain.txt"), "x\n");
  UnitOpenSpec input;
  input.status = "old";
  input.action = "read";
  input.regular_file = true;
  struct Case {
    std::string name;
    int iostat;
    std::string message;
  };
  const Case cases[] = {
      {"/dev/zero", iostat::kCannotOpen, "/dev/zero is not a regular file"},
      {Path("pipe"), iostat::kCannotOpen, Path("pipe") + " is not a regular file"},
      {dir_.string(), iostat::kCannotOpen, dir_.string() + " is a directory"},
      {Path("none.txt"), iostat::kFileNotFound, Path("none.txt") + ": no such file or directory"},
      {Path("plain.txt"), iostat::kOk, ""},
  };
  for (const Case& c : cases) {
    std::string message;
    EXPECT_EQ(UnitOpen(34, c.name, input, &message), c.iostat) << c.name;
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(UnitIsOpen(34), c.iostat == iostat::kOk);
    UnitClose(34);
  }
  // Without the request a device opens as before.
  input.regular_file = false;
  EXPECT_EQ(UnitOpen(34, "/dev/zero", input), iostat::kOk);
}

TEST_F(UnitsTest, SecondFileOnAnOpenUnitIsRefused) {
  ASSERT_EQ(UnitOpen(41, Path("a.txt"), {}), iostat::kOk);
  ASSERT_EQ(UnitWriteLine(41, "kept"), iostat::kOk);
  std::string message;
  EXPECT_EQ(UnitOpen(41, Path("b.txt"), {}, &message), iostat::kUnitInUse);
  EXPECT_NE(message.find("a.txt"), std::string::npos);
  EXPECT_FALSE(fs::exists(Path("b.txt")));
  EXPECT_EQ(UnitFileName(41), Path("a.txt"));
  // The same file again keeps the connection and its position.
  EXPECT_EQ(UnitOpen(41, Path("a.txt"), {}), iostat::kOk);
  ASSERT_EQ(UnitWriteLine(41, "more"), iostat::kOk);
  UnitClose(41);
  EXPECT_EQ(FileBytes(Path("a.txt")), "kept\nmore\n");
  // Asking for writing on a unit that only reads opens the file afresh.
  UnitOpenSpec read;
  read.action = "read";
  ASSERT_EQ(UnitOpen(41, Path("a.txt"), read), iostat::kOk);
  EXPECT_EQ(UnitWriteLine(41, "no"), iostat::kWriteError);
  ASSERT_EQ(UnitOpen(41, Path("a.txt"), {}), iostat::kOk);
  EXPECT_EQ(UnitWriteLine(41, "new"), iostat::kOk);
  UnitClose(41);
  EXPECT_EQ(FileBytes(Path("a.txt")), "new\n");
}

TEST_F(UnitsTest, WritingMakesTheRecordTheLastOne) {
  WriteFileBytes(Path("f.txt"), "one\ntwo\nthree\n");
  ASSERT_EQ(UnitOpen(30, Path("f.txt"), {}), iostat::kOk);
  std::string line;
  ASSERT_EQ(UnitReadLine(30, line), iostat::kOk);
  ASSERT_EQ(UnitWriteLine(30, "TWO"), iostat::kOk);
  UnitClose(30);
  EXPECT_EQ(FileBytes(Path("f.txt")), "one\nTWO\n");

  UnitOpenSpec append;
  append.position = "append";
  ASSERT_EQ(UnitOpen(30, Path("f.txt"), append), iostat::kOk);
  ASSERT_EQ(UnitWriteLine(30, "end"), iostat::kOk);
  UnitClose(30, /*delete_file=*/false);
  EXPECT_EQ(FileBytes(Path("f.txt")), "one\nTWO\nend\n");
  // Endfile cuts the file after the records read so far.
  ASSERT_EQ(UnitOpen(30, Path("f.txt"), {}), iostat::kOk);
  ASSERT_EQ(UnitReadLine(30, line), iostat::kOk);
  ASSERT_EQ(UnitEndFile(30), iostat::kOk);
  EXPECT_EQ(FileBytes(Path("f.txt")), "one\n");
  EXPECT_EQ(UnitClose(30, /*delete_file=*/true), iostat::kOk);
  EXPECT_FALSE(fs::exists(Path("f.txt")));
}

TEST_F(UnitsTest, BackspaceOverTextRecords) {
  WriteFileBytes(Path("t.txt"), "l1\nl2\r\nl3\nl4\n");
  UnitOpenSpec old;
  old.status = "old";
  ASSERT_EQ(UnitOpen(31, Path("t.txt"), old), iostat::kOk);
  std::string line;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(UnitReadLine(31, line), iostat::kOk);
  EXPECT_EQ(line, "l3");
  EXPECT_EQ(UnitBackspace(31), iostat::kOk);
  EXPECT_EQ(UnitBackspace(31), iostat::kOk);
  ASSERT_EQ(UnitReadLine(31, line), iostat::kOk);
  EXPECT_EQ(line, "l2\r");
  // Stepping back at the end of the file only undoes the end, as after a read past the last record.
  while (UnitReadLine(31, line) == iostat::kOk) {
  }
  EXPECT_EQ(UnitBackspace(31), iostat::kOk);
  EXPECT_EQ(UnitBackspace(31), iostat::kOk);
  ASSERT_EQ(UnitReadLine(31, line), iostat::kOk);
  EXPECT_EQ(line, "l4");
  // Backspace at the start does nothing.
  UnitRewind(31);
  EXPECT_EQ(UnitBackspace(31), iostat::kOk);
  ASSERT_EQ(UnitReadLine(31, line), iostat::kOk);
  EXPECT_EQ(line, "l1");
  UnitClose(31);

  // After an append open there is no history: the previous line is found in the file.
  UnitOpenSpec append;
  append.position = "append";
  ASSERT_EQ(UnitOpen(31, Path("t.txt"), append), iostat::kOk);
  EXPECT_EQ(UnitBackspace(31), iostat::kOk);
  EXPECT_EQ(UnitBackspace(31), iostat::kOk);
  ASSERT_EQ(UnitReadLine(31, line), iostat::kOk);
  EXPECT_EQ(line, "l3");
}

TEST_F(UnitsTest, BackspaceFarBeyondTheLastRecords) {
  for (const char* form : {"formatted", "unformatted"}) {
    UnitOpenSpec how;
    how.form = form;
    ASSERT_EQ(UnitOpen(38, Path(form), how), iostat::kOk);
    bool text = how.form == "formatted";
    for (int i = 1; i <= 100; ++i) {
      std::string r = "record " + std::to_string(i);
      ASSERT_EQ(text ? UnitWriteLine(38, r) : UnitWriteRecord(38, r.data(), r.size()), iostat::kOk);
    }
    for (int i = 0; i < 70; ++i) ASSERT_EQ(UnitBackspace(38), iostat::kOk);
    std::string line;
    std::vector<unsigned char> rec;
    ASSERT_EQ(text ? UnitReadLine(38, line) : UnitReadRecord(38, rec), iostat::kOk);
    if (!text) line.assign(rec.begin(), rec.end());
    EXPECT_EQ(line, "record 31") << form;
    UnitClose(38);
  }
}

TEST_F(UnitsTest, UnformattedRecordsAreByteExact) {
  UnitOpenSpec how;
  how.form = "unformatted";
  ASSERT_EQ(UnitOpen(32, Path("u.bin"), how), iostat::kOk);
  const unsigned char a[3] = {1, 2, 3};
  std::vector<unsigned char> big(300, 0xab);
  ASSERT_EQ(UnitWriteRecord(32, a, 3), iostat::kOk);
  ASSERT_EQ(UnitWriteRecord(32, nullptr, 0), iostat::kOk);
  ASSERT_EQ(UnitWriteRecord(32, big.data(), big.size()), iostat::kOk);
  EXPECT_EQ(UnitWriteLine(32, "text"), iostat::kWrongForm);
  UnitFlush(32);
  std::string expect("\x03\0\0\0\x01\x02\x03\x03\0\0\0"
                     "\0\0\0\0\0\0\0\0"
                     "\x2c\x01\0\0",
                     23);
  expect += std::string(300, '\xab') + std::string("\x2c\x01\0\0", 4);
  EXPECT_EQ(FileBytes(Path("u.bin")), expect);

  ASSERT_EQ(UnitRewind(32), iostat::kOk);
  std::vector<unsigned char> rec;
  ASSERT_EQ(UnitReadRecord(32, rec), iostat::kOk);
  EXPECT_EQ(rec, std::vector<unsigned char>(a, a + 3));
  ASSERT_EQ(UnitReadRecord(32, rec), iostat::kOk);
  EXPECT_TRUE(rec.empty());
  ASSERT_EQ(UnitReadRecord(32, rec), iostat::kOk);
  EXPECT_EQ(rec, big);
  EXPECT_EQ(UnitReadRecord(32, rec), iostat::kEndOfFile);
  EXPECT_EQ(UnitBackspace(32), iostat::kOk);
  EXPECT_EQ(UnitBackspace(32), iostat::kOk);
  EXPECT_EQ(UnitBackspace(32), iostat::kOk);
  ASSERT_EQ(UnitReadRecord(32, rec), iostat::kOk);
  EXPECT_TRUE(rec.empty());
  UnitClose(32);

  // Without history, the trailing marker leads back; a bad marker is a read error.
  how.position = "append";
  ASSERT_EQ(UnitOpen(32, Path("u.bin"), how), iostat::kOk);
  EXPECT_EQ(UnitBackspace(32), iostat::kOk);
  ASSERT_EQ(UnitReadRecord(32, rec), iostat::kOk);
  EXPECT_EQ(rec, big);
  UnitClose(32);
  WriteFileBytes(Path("bad.bin"), std::string("\x05\0\0\0abcde\x04\0\0\0", 13));
  how.position = "asis";
  ASSERT_EQ(UnitOpen(33, Path("bad.bin"), how), iostat::kOk);
  EXPECT_EQ(UnitReadRecord(33, rec), iostat::kReadError);
  WriteFileBytes(Path("short.bin"), std::string("\xff\xff\xff\x0f" "abc", 7));
  ASSERT_EQ(UnitOpen(34, Path("short.bin"), how), iostat::kOk);
  EXPECT_EQ(UnitReadRecord(34, rec), iostat::kReadError);
}

TEST_F(UnitsTest, DirectAccessRoundTrip) {
  UnitOpenSpec how;
  how.access = "direct";
  how.form = "unformatted";
  how.recl = 8;
  ASSERT_EQ(UnitOpen(35, Path("d.bin"), how), iostat::kOk);
  const char r3[8] = {'c', 'c', 'c', 'c', 'c', 'c', 'c', 'c'};
  ASSERT_EQ(UnitWriteDirect(35, 3, r3, 8), iostat::kOk);
  ASSERT_EQ(UnitWriteDirect(35, 1, "ab", 2), iostat::kOk);
  EXPECT_EQ(UnitWriteDirect(35, 2, "123456789", 9), iostat::kWriteError);
  char buf[8];
  ASSERT_EQ(UnitReadDirect(35, 3, buf, 8), iostat::kOk);
  EXPECT_EQ(std::string(buf, 8), "cccccccc");
  ASSERT_EQ(UnitReadDirect(35, 1, buf, 8), iostat::kOk);
  EXPECT_EQ(std::string(buf, 8), std::string("ab\0\0\0\0\0\0", 8));
  EXPECT_EQ(UnitReadDirect(35, 4, buf, 8), iostat::kEndOfFile);
  std::string line;
  EXPECT_EQ(UnitReadLine(35, line), iostat::kWrongForm);
  UnitClose(35);
  EXPECT_EQ(fs::file_size(Path("d.bin")), 24u);

  how.status = "scratch";
  ASSERT_EQ(UnitOpen(36, "", how), iostat::kOk);
  ASSERT_EQ(UnitWriteDirect(36, 2, "zz", 2), iostat::kOk);
  ASSERT_EQ(UnitReadDirect(36, 2, buf, 2), iostat::kOk);
  EXPECT_EQ(std::string(buf, 2), "zz");
  EXPECT_EQ(UnitFileName(36), "");
}

TEST_F(UnitsTest, ReadOnlyFileFallsBackToReading) {
  // Root may write any ordinary file, but not a read-only kernel attribute.
  std::string file = Path("ro.txt");
  WriteFileBytes(file, "only\n");
  fs::permissions(file, fs::perms::owner_read, fs::perm_options::replace);
  if (geteuid() == 0) file = "/sys/devices/system/cpu/online";
  if (!fs::exists(file)) GTEST_SKIP() << "no read-only file at hand";
  ASSERT_EQ(UnitOpen(37, file, {}), iostat::kOk);
  std::string line;
  EXPECT_EQ(UnitReadLine(37, line), iostat::kOk);
  EXPECT_FALSE(line.empty());
  EXPECT_EQ(UnitWriteLine(37, "no"), iostat::kWriteError);
}

TEST_F(UnitsTest, StandardUnitsStayConnected) {
  EXPECT_TRUE(UnitIsOpen(0));
  EXPECT_TRUE(UnitIsOpen(5));
  EXPECT_TRUE(UnitIsOpen(6));
  EXPECT_FALSE(UnitIsOpen(7));
  // A file on unit 6 is closed by CloseAllUnits, and unit 6 is standard output again.
  ASSERT_EQ(UnitOpen(6, Path("six.lis"), {}), iostat::kOk);
  EXPECT_EQ(UnitFileName(6), Path("six.lis"));
  CloseAllUnits();
  EXPECT_TRUE(UnitIsOpen(6));
  EXPECT_EQ(UnitFileName(6), "");
  EXPECT_GE(UnitNewNumber(), 100);
}

}  // namespace
}  // namespace ket
