#include "core/base/io/file_util.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "core/base/io/io_units.hpp"
#include "tests/core/base/io/io_units_test_files.hpp"
#include <cstdio>
#include <string>

namespace ket {
namespace {

namespace fs = std::filesystem;
using test::FileBytes;
using test::WriteFileBytes;

using FileUtilTest = test::TempDirTest;

TEST_F(FileUtilTest, FreeUnitSkipsTheStandardUnitsAndNine) {
  UnitOpenSpec scratch;
  scratch.status = "scratch";
  int unit = -1;
  FindFreeUnit(unit);
  EXPECT_EQ(unit, 1);
  for (int u = 1; u <= 4; ++u) ASSERT_EQ(UnitOpen(u, "", scratch), iostat::kOk);
  FindFreeUnit(unit);
  EXPECT_EQ(unit, 7);
  for (int u = 7; u <= 8; ++u) ASSERT_EQ(UnitOpen(u, "", scratch), iostat::kOk);
  FindFreeUnit(unit);
  EXPECT_EQ(unit, 10);
  UnitClose(3);
  FindFreeUnit(unit);
  EXPECT_EQ(unit, 3);
}

TEST_F(FileUtilTest, FileHandleOpensByModeLetters) {
  FILE_HANDLE h;
  FileOpen(h, Path("data.txt") + "   ");
  EXPECT_FALSE(FileOk(h));
  EXPECT_EQ(FileIostat(h), iostat::kFileNotFound);
  EXPECT_FALSE(FileMessage(h).empty());
  EXPECT_FALSE(UnitIsOpen(FileUnit(h)));

  // An upper-case W does not count: still an existing file for reading.
  FileOpen(h, Path("data.txt"), "W");
  EXPECT_EQ(FileIostat(h), iostat::kFileNotFound);

  FileOpen(h, Path("data.txt"), "w");
  ASSERT_TRUE(FileOk(h));
  EXPECT_TRUE(FileMessage(h).empty());
  EXPECT_EQ(FileUnit(h), 1);
  ASSERT_EQ(UnitWriteLine(FileUnit(h), "hello"), iostat::kOk);
  FileClose(h);
  EXPECT_TRUE(FileOk(h));
  EXPECT_FALSE(UnitIsOpen(1));

  FileOpen(h, Path("data.txt"), "r");
  ASSERT_TRUE(FileOk(h));
  std::string line;
  EXPECT_EQ(UnitReadLine(FileUnit(h), line), iostat::kOk);
  EXPECT_EQ(line, "hello");
  EXPECT_EQ(UnitWriteLine(FileUnit(h), "no"), iostat::kWriteError);  // opened for reading only
  FileClose(h);

  FileOpen(h, Path("data.bin"), "wb");
  ASSERT_TRUE(FileOk(h));
  EXPECT_EQ(UnitWriteLine(FileUnit(h), "text"), iostat::kWrongForm);
  EXPECT_EQ(UnitWriteRecord(FileUnit(h), "ab", 2), iostat::kOk);
  FileClose(h);
  EXPECT_EQ(FileBytes(Path("data.bin")), std::string("\x02\0\0\0ab\x02\0\0\0", 10));
}

TEST_F(FileUtilTest, OpenErrorMessages) {
  ERROR_TYPE e = OpenErrorStatus("data.txt   ", 29);
  EXPECT_TRUE(e.error);
  EXPECT_FALSE(e.warning);
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(e.message, "Cannot find file data.txt");
  EXPECT_EQ(OpenErrorStatus("x.hkl", 43).message, "File x.hkl was bad");
  EXPECT_EQ(OpenErrorStatus("x.hkl", 17).message, "Error on opening file x.hkl");
  std::string text;
  OpenErrorText("x.hkl ", 43, text);
  EXPECT_EQ(text, "File x.hkl was bad");
}

TEST_F(FileUtilTest, OpenUnitStatusCodes) {
  const std::string f = Path("seq.txt");
  WriteFileBytes(f, "a\nb\n");
  int ios = 0;
  // Code 3 writes after the last record.
  ASSERT_EQ(OpenUnit(20, f, 3, 1, ios), 0);
  EXPECT_EQ(ios, 0);
  ASSERT_EQ(UnitWriteLine(20, "c"), iostat::kOk);
  UnitFlush(20);
  EXPECT_EQ(FileBytes(f), "a\nb\nc\n");
  // Code 0 on the same file rewinds it.
  ASSERT_EQ(OpenUnit(20, f, 0, 1, ios), 0);
  std::string line;
  ASSERT_EQ(UnitReadLine(20, line), iostat::kOk);
  EXPECT_EQ(line, "a");
  UnitClose(20);

  // Code 2 needs the file; code 1 ignores the name.
  ios = 0;
  EXPECT_EQ(OpenUnit(21, Path("none.txt"), 2, 1, ios), -1);
  EXPECT_EQ(ios, iostat::kFileNotFound);
  EXPECT_FALSE(UnitIsOpen(21));
  ASSERT_EQ(OpenUnit(21, "ignored", 1, 2, ios), 0);
  EXPECT_EQ(UnitWriteRecord(21, "x", 1), iostat::kOk);
  EXPECT_FALSE(fs::exists("ignored"));

  // Any other code opens nothing and leaves the status alone.
  ios = 12345;
  EXPECT_EQ(OpenUnit(22, f, 7, 1, ios), 0);
  EXPECT_EQ(ios, 12345);
  EXPECT_FALSE(UnitIsOpen(22));

  // A second file on a connected unit is refused.
  EXPECT_EQ(OpenUnit(20, f, 0, 1, ios), 0);
  EXPECT_EQ(OpenUnit(20, Path("other.txt"), 0, 1, ios), -1);
  EXPECT_EQ(ios, iostat::kUnitInUse);
}

TEST_F(FileUtilTest, OpenUnitDoesNotRewindUnitSix) {
  // Reopening the listing file on unit 6 keeps writing where it was; on another unit the same
  // sequence starts the file again.
  for (int unit : {6, 23}) {
    const std::string f = Path(unit == 6 ? "six.lis" : "other.lis");
    int ios = 0;
    ASSERT_EQ(OpenUnit(unit, f, 0, 1, ios), 0);
    ASSERT_EQ(UnitWriteLine(unit, "x"), iostat::kOk);
    ASSERT_EQ(OpenUnit(unit, f, 0, 1, ios), 0);
    ASSERT_EQ(UnitWriteLine(unit, "y"), iostat::kOk);
    UnitClose(unit);
    EXPECT_EQ(FileBytes(f), unit == 6 ? "x\ny\n" : "y\n") << "unit " << unit;
  }
  EXPECT_EQ(UnitFileName(6), "");  // back on standard output
}

// Readers of input and installation files get the file read-only, from its first line, and only
// a regular file.
TEST_F(FileUtilTest, InputFilesOpenReadOnlyAtTheirStart) {
  WriteFileBytes(Path("in.txt"), "one\ntwo\n");
  int ios = -5;
  ASSERT_EQ(OpenInputFile(40, Path("in.txt"), ios), 0);
  EXPECT_EQ(ios, iostat::kOk);
  std::string line;
  ASSERT_EQ(UnitReadLine(40, line), iostat::kOk);
  EXPECT_EQ(UnitWriteLine(40, "changed"), iostat::kWriteError);
  ASSERT_EQ(OpenInputFile(40, Path("in.txt"), ios), 0);
  ASSERT_EQ(UnitReadLine(40, line), iostat::kOk);
  EXPECT_EQ(line, "one");
  EXPECT_EQ(FileBytes(Path("in.txt")), "one\ntwo\n");

  std::string reason;
  EXPECT_EQ(OpenInputFile(41, "/dev/zero", ios, &reason), -1);
  EXPECT_EQ(ios, iostat::kCannotOpen);
  EXPECT_EQ(reason, "/dev/zero is not a regular file");
}

TEST_F(FileUtilTest, DirectUnitsCountWords) {
  int ios = 0;
  ASSERT_EQ(OpenDirectUnit(24, Path("work.da"), 2, 0, ios), 0);
  ASSERT_EQ(UnitWriteDirect(24, 2, "12345678", 8), iostat::kOk);
  EXPECT_EQ(UnitWriteDirect(24, 1, "123456789", 9), iostat::kWriteError);
  char buf[8];
  ASSERT_EQ(UnitReadDirect(24, 2, buf, 8), iostat::kOk);
  EXPECT_EQ(std::string(buf, 8), "12345678");
  UnitClose(24);
  EXPECT_EQ(fs::file_size(Path("work.da")), 16u);

  EXPECT_EQ(OpenDirectUnit(25, Path("gone.da"), 2, 2, ios), -1);
  EXPECT_EQ(ios, iostat::kFileNotFound);
  ios = 7;
  EXPECT_EQ(OpenDirectUnit(25, Path("gone.da"), 2, 3, ios), 0);
  EXPECT_EQ(ios, 7);
  EXPECT_FALSE(UnitIsOpen(25));
  ASSERT_EQ(OpenDirectUnit(25, "", 512, 1, ios), 0);

  DirectAccessRecordLength = 3;
  DirectRecordBuffer[2047] = 9;
  ResetDirectRecord();
  EXPECT_EQ(DirectAccessRecordLength, 512);
  EXPECT_EQ(DirectRecordBuffer[2047], 0);
}

TEST_F(FileUtilTest, FileAndPathPieces) {
  struct Case {
    const char* name;
    const char* extension;
    const char* stripped;
  };
  for (const Case& c : {Case{"model.pdb", "pdb", "model"}, Case{"model.", " ", "model"},
                        Case{"model", " ", "model"}, Case{"data.hkl  ", "hkl", "data"},
                        Case{"data.mtz2x", "mtz2x", "data.mtz2x"}, Case{"a.b/c", "b/c", "a"}}) {
    EXPECT_EQ(FileExtension(c.name), c.extension) << c.name;
    EXPECT_EQ(StripExtension(c.name), c.stripped) << c.name;
  }
  EXPECT_EQ(PathBaseName("/home/u/x.cif"), "x.cif");
  EXPECT_EQ(PathBaseName("x.cif"), "");
  EXPECT_EQ(PathBaseName("/home/u/   "), "");
  EXPECT_EQ(PathDirName("/home/u/x.cif  "), "/home/u/");
  EXPECT_EQ(PathDirName("x.cif"), "");
  EXPECT_EQ(PathSeparator(), "/");

  EXPECT_TRUE(StartsWithAny("# comment", "#"));
  EXPECT_FALSE(StartsWithAny(" # comment", "#"));
  EXPECT_TRUE(StartsWithAny("REM x", "#", "!", "REM"));
  EXPECT_FALSE(StartsWithAny("REMARK", "REM "));  // the prefix's trailing blank counts
  EXPECT_TRUE(StartsWithAny("REM", "REM "));      // and the text is blank beyond its end
  EXPECT_FALSE(StartsWithAny("x", "#", std::nullopt, "!"));

  EXPECT_TRUE(FileExists("/"));
  EXPECT_FALSE(FileExists(Path("none")));
  EXPECT_FALSE(FileExists("   "));
}

TEST_F(FileUtilTest, TextBeforeMarkerReportsOnTheErrorStream) {
  const std::string err = Path("err.txt");
  ASSERT_EQ(UnitOpen(0, err, {}), iostat::kOk);
  EXPECT_EQ(TextBeforeMarker("abc ! note", "!"), "abc ");
  EXPECT_EQ(TextBeforeMarker("no marker", "!"), "no marker");
  UnitClose(0);
  EXPECT_EQ(FileBytes(err), " line=abc\n");
}

TEST_F(FileUtilTest, SkipToLineContaining) {
  WriteFileBytes(Path("three.txt"), "one\ntwo END\nthree\n");
  int ios = 0;
  ASSERT_EQ(OpenUnit(26, Path("three.txt"), 2, 1, ios), 0);
  int count = 10;
  std::string line;
  int status = 99;
  SkipToLineContaining(26, "END", count, line, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count, 12);
  EXPECT_EQ(line, "two END");
  UnitRewind(26);
  count = 0;
  SkipToLineContaining(26, "absent", count, line, status);
  EXPECT_EQ(status, iostat::kEndOfFile);
  EXPECT_EQ(count, 4);
  // A unit that cannot be read ends the search instead of looping.
  count = 0;
  SkipToLineContaining(27, "x", count, line, status);
  EXPECT_EQ(status, iostat::kUnitNotOpen);
  EXPECT_EQ(count, 1);
}

TEST_F(FileUtilTest, DetectLineEnding) {
  struct Case {
    std::string bytes;
    const char* expect;
  };
  std::string long_lf = std::string(600, 'x') + "\r\n";  // line end beyond the first 500 bytes
  for (const Case& c : {Case{"a\r\nb\r\n", "STREAM_CRLF"}, Case{"a\rb\r", "STREAM_CR"},
                        Case{"a\nb\r\n", "STREAM_CRLF"}, Case{"a\nb\n", "STREAM_LF"},
                        Case{"x\n", "STREAM_LF"}, Case{"", ""}, Case{"no end", ""},
                        Case{long_lf, ""}}) {
    WriteFileBytes(Path("f.txt"), c.bytes);
    EXPECT_EQ(DetectLineEnding(Path("f.txt") + "  "), c.expect) << c.bytes.size() << " bytes";
  }
  EXPECT_EQ(DetectLineEnding(Path("missing")), "");
  FILE_HANDLE h;
  FileOpen(h, Path("f.txt"));
  EXPECT_EQ(FileUnit(h), 1);  // no unit was left connected
}

TEST_F(FileUtilTest, DeleteExistingFile) {
  WriteFileBytes(Path("old.tmp"), "x");
  DeleteExistingFile(Path("old.tmp") + " ");
  EXPECT_FALSE(fs::exists(Path("old.tmp")));
  DeleteExistingFile(Path("old.tmp"));  // nothing there: nothing happens
  fs::create_directory(Path("sub"));
  DeleteExistingFile(Path("sub"));      // a directory is not opened, so not deleted
  EXPECT_TRUE(fs::exists(Path("sub")));

  // A file that opens but cannot be removed is reported and the run goes on.
  const std::string err = Path("err.txt");
  ASSERT_EQ(UnitOpen(0, err, {}), iostat::kOk);
  DeleteExistingFile("/proc/self/status");
  UnitClose(0);
  EXPECT_TRUE(fs::exists("/proc/self/status"));
  EXPECT_EQ(FileBytes(err).rfind(" Cannot delete file /proc/self/status: ", 0), 0u);
}

TEST_F(FileUtilTest, RunShellCommandReturnsTheExitStatus) {
  EXPECT_EQ(RunShellCommand("true"), 0);
  EXPECT_EQ(RunShellCommand("exit 3   "), 3);
  EXPECT_EQ(RunShellCommand("kill -9 $$"), 128 + 9);
  const std::string out = Path("it's here.txt");
  EXPECT_EQ(RunShellCommand("printf ok > '" + Path("") + "it'\\''s here.txt'"), 0);
  EXPECT_EQ(FileBytes(out), "ok");
  EXPECT_EQ(RunShellCommand(std::string("echo a\0b", 8)), -1);
}

TEST(AuxiliaryUnitTest, StubClosesTheAuxiliaryUnit) {
  const std::string path = ::testing::TempDir() + "aux_unit_stub.txt";
  ASSERT_EQ(UnitOpen(AuxiliaryUnit, path, UnitOpenSpec{}), 0);
  ASSERT_TRUE(UnitIsOpen(AuxiliaryUnit));
  CloseAuxiliaryUnitStub(nullptr, 0, 0);
  EXPECT_FALSE(UnitIsOpen(AuxiliaryUnit));
  std::remove(path.c_str());
}

}  // namespace
}  // namespace ket
