#include "core/run/directives.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/text/text.hpp"
#include "core/run/directive_echo.hpp"
#include "core/blocks/loaded_data.hpp"
#include "tests/core/run/parser_fixture.hpp"
#include "tests/core/base/services/recording_window.hpp"

namespace ket {
namespace {

using test::ParserTest;
using Ints = std::vector<int>;

struct KeyCase {
  const char* line;
  DirectiveLineKind kind;
  int code;
};

TEST(DirectiveTokenizer, ResolvesKeywordsOnTheirFirstLetters) {
  const KeyCase cases[] = {
      {"%", DirectiveLineKind::kDirective, 1},            // "%" alone selects "normal"
      {"%e", DirectiveLineKind::kDirective, 7},
      {"%en", DirectiveLineKind::kDirective, 7},
      {"%END", DirectiveLineKind::kDirective, 7},
      {"%ending", DirectiveLineKind::kDirective, 0},      // "endi" is no prefix of "end"
      {"%orbax", DirectiveLineKind::kDirective, 6},       // "orba" reads as "menu"
      {"%contents", DirectiveLineKind::kDirective, 8},    // "cont" selects "continue"
      {"%pha", DirectiveLineKind::kDirective, 4},
      {"%phan", DirectiveLineKind::kDirective, 57},
      {"%de", DirectiveLineKind::kDirective, 36},         // "debug" comes before "develop" and "dedm"
      {"%a", DirectiveLineKind::kDirective, 21},          // "automatic" comes first
      {"%gra", DirectiveLineKind::kDirective, 10},
      {"%xyz", DirectiveLineKind::kDirective, 0},
      {"   %Data  ! the reflections", DirectiveLineKind::kDirective, 23},
      {"%str\r", DirectiveLineKind::kDirective, 22},
      {"> %data", DirectiveLineKind::kSkipped, 0},
      {"  ! only a comment", DirectiveLineKind::kSkipped, 0},
      {"", DirectiveLineKind::kSkipped, 0},
      {"cell 10 20 30", DirectiveLineKind::kSubDirective, 0},
  };
  for (const KeyCase& c : cases) {
    const DirectiveToken token = TokenizeDirectiveLine(c.line);
    EXPECT_EQ(token.kind, c.kind) << c.line;
    EXPECT_EQ(token.code, c.code) << c.line;
  }
  EXPECT_EQ(TokenizeDirectiveLine("  %Data  ! the reflections").line, "%Data");
  EXPECT_EQ(DirectiveKeywords(80), "cuda");
  EXPECT_EQ(DirectiveKeywordIndex(""), 1);
}

TEST_F(ParserTest, ContinueCompletesTheStandardPipelineAndGraphicsFollowsTheFirstPhase) {
  struct Case {
    std::vector<std::string> lines;
    Ints codes;
  };
  const Case cases[] = {
      {{"%continue"}, {3, 4, 10, 7}},
      {{"%data", "%continue"}, {23, 4, 10, 7}},
      {{"%invariants", "%continue"}, {3, 4, 10, 7}},
      {{"%phase", "%continue"}, {4, 10, 7}},
      {{"%kanu", "%continue"}, {16, 7}},
      {{"%analyze", "%cont"}, {51, 7}},
      {{"%graphics", "%data", "%phase", "%phase", "%end"}, {23, 4, 10, 4, 7}},
      {{"%lsq", "%end"}, {27, 7}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.lines), 0);
    EXPECT_EQ(Codes(), c.codes) << c.lines.front();
  }
}

TEST_F(ParserTest, GraphicsInsertionKeepsEveryLineWithItsJob) {
  SubDirectiveStore = {};
  ASSERT_EQ(Parse({"%data", "a 1", "%phase", "b 2", "c 3", "%lsq", "d 4", "%end", "after the end"}), 0);
  EXPECT_EQ(Codes(), (Ints{23, 4, 10, 27, 7}));
  EXPECT_EQ(LineCounts(), (Ints{1, 2, 0, 1, 0}));
  const std::vector<std::string> expected{"a 1", "b 2", "c 3", "d 4"};
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(SubDirectiveStore(k), expected[static_cast<std::size_t>(k - 1)]);
  EXPECT_TRUE(SubDirectiveStore(5).empty());
  EXPECT_EQ(JobList.cursor, 0);
}

TEST_F(ParserTest, LimitsOfTheJobListAndTheLineStore) {
  std::vector<std::string> jobs(199, "%lsq");
  jobs.push_back("%end");
  EXPECT_EQ(Parse(jobs), 0);
  EXPECT_EQ(JobList.count, 200);

  jobs.insert(jobs.begin(), "%lsq");
  EXPECT_EQ(Parse(jobs), -2);
  EXPECT_EQ(MessageText, " More than   200 commands used.\n Check input file or submit two jobs." + At(201));

  // 200 jobs with a phase job: the graphics job would be the 201st, so the list is refused.
  jobs.erase(jobs.begin());
  jobs.front() = "%phase";
  EXPECT_EQ(Parse(jobs), -2);
  EXPECT_EQ(JobList.count, 200);
  EXPECT_EQ(MessageText, " More than   200 commands used.\n Check input file or submit two jobs.");
  EXPECT_EQ(listing_.Text().find("Write-protected"), std::string::npos);
  EXPECT_EQ(listing_.Text().find("Problems managing"), std::string::npos);

  std::vector<std::string> lines{"%data"};
  lines.insert(lines.end(), 100, "title x");
  lines.push_back("%end");
  EXPECT_EQ(Parse(lines), 0);
  EXPECT_EQ(JobList.line_total, 0);  // the echo hands the lines over from the start
  EXPECT_EQ(LineCounts(), (Ints{100, 0}));
  lines.insert(lines.begin() + 1, "title y");
  EXPECT_EQ(Parse(lines), -2);
  EXPECT_EQ(MessageText, " More than 100 directives used.\n Check for missing  %end or %continue" + At(102));
}

TEST_F(ParserTest, ErrorsEndTheParseWithAMessage) {
  struct Case {
    std::vector<std::string> lines;
    std::string message;
  };
  const std::string included = File("long.ket", {"%lsq", std::string(kDirectiveLineLimit + 1, 'x'), "%return"});
  const std::string run = (dir_ / "run.ket").string();
  const Case cases[] = {
      {{"%data", "%ending"}, " Error in command %%ending" + At(2)},
      {{"cell 1 2 3", "%data", "%end"}, " No command specified for directive cell 1 2 3" + At(1)},
      {{"%data", "%return", "%end"}, " %RETURN command out of sequence" + At(2)},
      {{"%data", "cell 1"},
       "No %end, %continue or %return command specified!\n Directive file " + run +
           " ends at line 2 without %end or %continue"},
      {{}, "No %end, %continue or %return command specified!\n Directive file " + run + " is empty"},
      {{"> a comment", ""},
       "No %end, %continue or %return command specified!\n Directive file " + run +
           " holds no directive (a line that begins with %) in its 2 lines"},
      {{"%structure", "%end"}, " No structure name specified" + At(1)},
      {{"%data", "%coordinates m.pdb nothing", "%end"}, " Error in command %%coordinates m.pdb nothing" + At(2)},
      // The work files of a structure are written in the working directory, never beside it.
      {{"%structure ../escape", "%end"},
       " Structure name ../escape: the files of a structure are written in the working directory; give a name "
       "without a directory" +
           At(1)},
      {{"%structure sub\\x", "%end"},
       " Structure name sub\\x: the files of a structure are written in the working directory; give a name "
       "without a directory" +
           At(1)},
      {{"%structure ..", "%end"}, " Structure name .. is no file name" + At(1)},
      // A line no directive file has: the line is named, in the file that holds it.
      {{"%data", std::string(kDirectiveLineLimit + 1, ' '), "%end"},
       " Line 2 of file " + (dir_ / "run.ket").string() + " is longer than 1280 characters"},
      {{"%data", "%use " + included, "%end"}, " Line 2 of file " + included + " is longer than 1280 characters"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.lines), -2) << c.message;
    EXPECT_EQ(MessageText, c.message);
    EXPECT_TRUE(UnitFileName(kDirectiveUnit).empty());  // back on standard input
  }
  int status = 0;
  ParseDirectiveFile((dir_ / "missing.ket").string(), status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(listing_.Text().find(" *** error ***  open error, code =   29 file is "), std::string::npos);
}

TEST_F(ParserTest, UseReadsAnotherFileUntilItsReturn) {
  const std::string included = File("inc.ket", {"cell 1 2 3", "%lsq", "fix x", "%return", "never read"});
  ASSERT_EQ(Parse({"%data", "%use " + included, "%end"}), 0);
  EXPECT_EQ(Codes(), (Ints{23, 27, 7}));
  EXPECT_EQ(LineCounts(), (Ints{1, 1, 0}));
  EXPECT_EQ(SubDirectiveStore(2), "fix x");
  EXPECT_FALSE(UnitIsOpen(kIncludeUnit));

  // A missing file is reported and the parse goes on in the current file, ending in error.
  EXPECT_EQ(Parse({"%data", "%use " + (dir_ / "none.ket").string(), "%lsq", "%end"}), -2);
  EXPECT_EQ(MessageText, " Open error, code =   29 file is " + (dir_ / "none.ket").string() + "\n " +
                             (dir_ / "none.ket").string() + ": no such file or directory" + At(2));
  EXPECT_EQ(Codes(), (Ints{23, 27, 7}));

  // A file that does not end with "%return" ends the parse.
  const std::string open_ended = File("open.ket", {"%lsq"});
  EXPECT_EQ(Parse({"%data", "%use " + open_ended, "%end"}), -2);
  EXPECT_EQ(MessageText, "No %end, %continue or %return command specified!\n Directive file " + open_ended +
                             " ends at line 1 without %return");
}

TEST_F(ParserTest, UseNeverTakesUnit41FromItsFile) {
  const std::string other = File("other.txt", {"kept"});
  UnitOpenSpec how;
  how.status = "old";
  ASSERT_EQ(UnitOpen(kIncludeUnit, other, how), iostat::kOk);
  const std::string included = File("inc.ket", {"%lsq", "%return"});
  EXPECT_EQ(Parse({"%data", "%use " + included, "%end"}), -2);
  EXPECT_EQ(MessageText,
            " Open error, code =   12 file is " + included + "\n Unit 41 is already connected to " + other + At(2));

  // A "use" inside a "use" file is refused in the same way; the outer file reads on.
  UnitClose(kIncludeUnit);
  const std::string inner = File("inner.ket", {"%geometry", "%return"});
  const std::string outer = File("outer.ket", {"%use " + inner, "%lsq", "%return"});
  EXPECT_EQ(Parse({"%data", "%use " + outer, "%end"}), -2);
  EXPECT_EQ(Codes(), (Ints{23, 27, 7}));
}

// Devices, pipes and directories are refused when opened: a device never ends, and opening a pipe
// would wait for a writer.
TEST_F(ParserTest, OnlyRegularFilesAreRead) {
  ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  for (const std::string& name : {std::string("/dev/zero"), (dir_ / "pipe").string()}) {
    EXPECT_EQ(Parse({"%data", "%use " + name, "%end"}), -2);
    EXPECT_EQ(MessageText,
              " Open error, code =   17 file is " + name + "\n " + name + " is not a regular file" + At(2));
  }
  EXPECT_EQ(Parse({"%data", "%use " + dir_.string(), "%end"}), -2);
  EXPECT_EQ(MessageText,
            " Open error, code =   17 file is " + dir_.string() + "\n " + dir_.string() + " is a directory" + At(2));

  int status = 0;
  ParseDirectiveFile("/dev/zero", status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(listing_.Text().find(" *** error ***  open error, code =   17 file is /dev/zero\n"
                                 " /dev/zero is not a regular file\n"),
            std::string::npos);

  // The directive file that named /dev/zero: once an endless line in memory.
  ParseDirectiveFile(std::string(KET_TEST_DATA) + "/bad_input/use_devzero.ket", status);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(MessageText,
            " Open error, code =   17 file is /dev/zero\n /dev/zero is not a regular file\n Line 1 of directive file " +
                std::string(KET_TEST_DATA) + "/bad_input/use_devzero.ket");
}

// A directive line is read as 256 characters: a line whose text runs on past them, or that goes on
// after a carriage return (a file whose lines end in carriage returns alone reads as one line), is
// refused with its line, where it would once have lost the rest unseen. What is no text there (a
// comment begun in time, trailing blanks, the carriage return of a CR LF line end) is no loss.
TEST_F(ParserTest, LinesThatWouldLoseTextAreRefused) {
  const std::string run = (dir_ / "run.ket").string();
  // Leading blanks count: the line is cut before it is left-justified.
  const std::string late_cell = std::string(250, ' ') + "cell 1 2 3";
  const std::string included = File("inc.ket", {"%lsq", "fix " + std::string(300, 'x'), "%return"});
  const struct {
    std::vector<std::string> lines;
    std::string message;
  } refused[] = {
      {{"%data", late_cell, "%end"}, " Line 2 of file " + run + " is longer than 256 characters"},
      {{"%data", "%use " + included, "%end"}, " Line 2 of file " + included + " is longer than 256 characters"},
      {{"%data\rcell 1 2 3\r%end"},
       " Line 1 of file " + run +
           " goes on after a carriage return: lines that end in a carriage return alone are not read as lines"},
      {{"%set $d " + std::string(200, 'd'), "%data", "reflections $d/" + std::string(60, 'x') + ".hkl", "%end"},
       " Line 3 of file " + run + " is longer than 256 characters once its variable is replaced by its value"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(Parse(c.lines), -2) << c.message;
    EXPECT_EQ(MessageText, c.message);
  }

  const std::string full = "cell " + std::string(251, '9');
  ASSERT_EQ(full.size(), 256u);
  ASSERT_EQ(Parse({"%data", full, "title t ! " + std::string(300, 'c'), "fosq" + std::string(1000, ' '), "spac p 1\r",
                   "%end"}),
            0)
      << MessageText;
  EXPECT_EQ(SubDirectiveStore(1), full);
  EXPECT_EQ(SubDirectiveStore(2), "title t");
  EXPECT_EQ(SubDirectiveStore(3), "fosq");
  EXPECT_EQ(SubDirectiveStore(4), "spac p 1");
}

// Each stored line keeps the file and line it was read from, a "use" file's own name and line
// included, through the insertion of the graphics job; a new parse starts from an empty store.
TEST_F(ParserTest, StoredLinesKeepTheirFileAndLine) {
  const std::string included = File("inc.ket", {"> included", "fix x", "", "%phase", "trials 5", "%return"});
  const std::string run = (dir_ / "run.ket").string();
  ASSERT_EQ(Parse({"%data", "cell 1 2 3 90 90 90", "%use " + included, "%lsq", "cycles 3", "%end"}), 0);
  EXPECT_EQ(Codes(), (Ints{23, 4, 10, 27, 7}));
  const std::vector<SUB_DIRECTIVE_SOURCE_TYPE> expected = {{run, 2}, {included, 2}, {included, 5}, {run, 5}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const SUB_DIRECTIVE_SOURCE_TYPE& source = SubDirectiveSources(static_cast<int>(i) + 1);
    EXPECT_EQ(source.file, expected[i].file) << i;
    EXPECT_EQ(source.line, expected[i].line) << i;
  }
  EXPECT_EQ(SubDirectiveStore(3), "trials 5");

  ASSERT_EQ(Parse({"%data", "%end"}), 0);
  EXPECT_TRUE(SubDirectiveStore(1).empty());
  EXPECT_EQ(SubDirectiveSources(1).line, 0);
  EXPECT_TRUE(SubDirectiveSources(1).file.empty());
}

TEST_F(ParserTest, VariablesExpandIntoSubDirectiveLinesOnly) {
  ASSERT_EQ(Parse({"%set $DIR /data/x/", "%set $n 7", "%data", "File $dir/abc.hkl", "size $n",
                   "plain text", "two $dir $n", "%end"}),
            0);
  EXPECT_EQ(SubDirectiveStore(1), "file /data/x//abc.hkl");
  EXPECT_EQ(SubDirectiveStore(2), "size 7/");
  EXPECT_EQ(SubDirectiveStore(3), "plain text");
  EXPECT_EQ(SubDirectiveStore(4), "two /data/x/ $n");
}

TEST_F(ParserTest, DirectivesSetTheRunSettings) {
  WorkFileNames(6) = "abc.mpt";
  ASSERT_EQ(Parse({"%structure lys", "%job  A title", "%resid 0.25", "%amb arp", "%path /p",
                   "%coordinates m.pdb hydro", "%data", "deriv", "reflections follow", "%end"}),
            0);
  EXPECT_EQ(WorkFileNames(1), "lys.bin");
  EXPECT_EQ(WorkFileNames(5), "lys.err");
  EXPECT_EQ(WorkFileNames(9), std::string("lys.png") + '\0');
  EXPECT_EQ(WorkFileNames(6), "abc.mpt");
  EXPECT_EQ(TrimmedText(JobTitle), "A title");
  EXPECT_FLOAT_EQ(ResidValue, 0.25f);
  EXPECT_EQ(ModelBuildingProgram, 0);  // no outside programs here: the request is dropped
  EXPECT_EQ(EffectiveModelBuilding, 0);
  EXPECT_EQ(DirectivePath, "/p");
  EXPECT_EQ(CoordinatesFile, "m.pdb");
  EXPECT_EQ(CoordinatesWithHydrogens, 1);
  EXPECT_EQ(PhasingDataKind, 2);
  EXPECT_FLOAT_EQ(ModelMatchLimit, 0.6f);
  // Derivative data announce a substructure run in the status file.
  std::ifstream lock(dir_ / "vellano1.lock");
  std::string record;
  std::getline(lock, record);
  EXPECT_EQ(record, "    1    0");
  EXPECT_EQ(ReflectionFileName, "card reader");
  EXPECT_EQ(ReflectionUnit, kDirectiveUnit);
  EXPECT_FALSE(UnitFileName(kDirectiveUnit).empty());  // the data job reads the reflections that follow
}

TEST_F(ParserTest, AnEleventhImportIsQueuedWithoutItsName) {
  std::vector<std::string> lines;
  for (int k = 1; k <= 11; ++k) lines.push_back("%import model" + std::to_string(k) + ".pdb");
  lines.push_back("%end");
  ASSERT_EQ(Parse(lines), 0);
  EXPECT_EQ(JobList.count, 12);
  EXPECT_EQ(ImportFileCount, 11);
  EXPECT_EQ(ImportFileNames(10), "model10.pdb");
  EXPECT_EQ(LastImportLine, "model11.pdb");

  EXPECT_EQ(Parse({"%import", "%end"}), -2);
  EXPECT_EQ(MessageText, "Error on reading command %import.\nExpected a file name." + At(1));
}

TEST_F(ParserTest, CancelledDataAndTheInputOfInvariants) {
  LoadedDataStatus = {};
  LoadedDataStatus(data_flag::kCell) = 1;
  LoadedDataStatus(data_flag::kCellContent) = 1;
  ASSERT_EQ(Parse({"%cancel 3", "%cancel 0", "%data", "%invariants", "%end"}), 0);
  EXPECT_EQ(LoadedDataStatus(data_flag::kCell), 1);
  EXPECT_EQ(LoadedDataStatus(data_flag::kCellContent), 0);
  EXPECT_EQ(listing_.Text().find("Invariants need normalized reflections."), std::string::npos);

  // Invariants without the data job and without reflections: the box, but the parse goes on.
  EXPECT_EQ(Parse({"%invariants", "%end"}), 0);
  EXPECT_NE(listing_.Text().find("Invariants need normalized reflections."), std::string::npos);

  std::vector<std::string> lines(11, "%cancel 1");
  lines.push_back("%end");
  EXPECT_EQ(Parse(lines), -2);
  EXPECT_EQ(MessageText, " Error in command %%cancel 1" + At(11));
  LoadedDataStatus = {};
}

TEST_F(ParserTest, NowindowClosesAnOpenWindow) {
  test::RecordingWindow window;
  GraphicsEnabled = 1;
  GuiSessionState = 1;
  ASSERT_EQ(Parse({"%nowindow", "%data", "%end"}), 0);
  EXPECT_EQ(GraphicsEnabled, 0);
  EXPECT_EQ(GuiSessionState, 0);
  ASSERT_FALSE(test::Recorded.plots.empty());
  EXPECT_EQ(test::Recorded.plots.back().code, 0);
}

}  // namespace
}  // namespace ket
