// The pre-passes over a directive file, the work-file names and the end-of-run texts.
#include "core/run/main_program.hpp"

#include <gtest/gtest.h>

#include "core/run/core_main.hpp"
#include "core/run/directives.hpp"
#include "core/base/services/start_records.hpp"
#include "core/base/text/text.hpp"
#include "tests/core/run/parser_fixture.hpp"

namespace ket {
namespace {

class PrePassTest : public test::ParserTest {
 protected:
  void SetUp() override {
    ParserTest::SetUp();
    MinimumWindowWidth = 1020;
    MinimumWindowHeight = 713;
  }
};

TEST_F(PrePassTest, ShelxInputByItsExtensionOnly) {
  const struct {
    const char* name;
    bool shelx;
  } cases[] = {{"x.ins", true}, {"dir/X.INS", true}, {"proj.insulin/run.ket", false}, {"a.inst.ket", false},
               {"ins", false}, {"a.ins.ket", false}};
  for (const auto& c : cases) EXPECT_EQ(IsShelxInput(c.name), c.shelx) << c.name;
}

TEST_F(PrePassTest, WorkFileNames) {
  DeriveWorkFileNamesFromStructure("my prot", "");
  EXPECT_EQ(WorkFileNames(1), "myprot.bin");
  EXPECT_EQ(WorkFileNames(8), "myprot");
  EXPECT_EQ(WorkFileNames(9), "myprot.png");
  EXPECT_EQ(WorkFileNames(14), "myprot.ket");
  DeriveOutputFileName("my prot", "");
  EXPECT_EQ(WorkFileNames(15), "myprot.out");

  int status = 0;
  DeriveWorkFileNames(File("a.ket", {"%data", "%end"}), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(WorkFileNames(1), "struct.bin");  // no "structure": whatever the command line said
  DeriveWorkFileNames(File("b.ket", {"% structure x", "%STRUCTURE my prot ! note", "%structure", "%end",
                                     "%structure late"}),
                      status);
  EXPECT_EQ(WorkFileNames(1), "my prot.bin");  // blanks kept, an empty one keeps the last
  EXPECT_EQ(WorkFileNames(2), "my prot.hkl");
  SetStructureBaseName();
  EXPECT_EQ(StructureBaseName, "my prot");
  WorkFileNames(1) = "lys_task1_x.bin";
  SetStructureBaseName();
  EXPECT_EQ(StructureBaseName, "lys");
  EXPECT_EQ(StructureBaseNameLength, 3);
}

TEST_F(PrePassTest, MissingEndIsAnErrorInBothPasses) {
  const std::string file = File("c.ket", {"%structure abc", "%data"});
  int status = 0;
  DeriveWorkFileNames(file, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(WorkFileNames(1), "abc.bin");  // the names are still set
  status = 0;
  int w = 1020, h = 713;
  ReadWindowDirectivesForGui(file, w, h, status);
  EXPECT_EQ(status, -1);
  const std::string text = listing_.Text();
  const std::string lines =
      " ****************** ERROR ******************\n No   %end or %continue   command specified!\n"
      " Directive file " +
      file + " ends at line 2 without %end or %continue\n";
  EXPECT_NE(text.find(lines + lines), std::string::npos) << text;
}

// A structure name with a directory part would put the work files and the log elsewhere: the
// names keep the default, and the run ends before anything is written.
TEST_F(PrePassTest, StructureNamesStayInTheWorkingDirectory) {
  for (const std::string name : {"../escape", "/tmp/x", "a\\b", "..", "."}) {
    int status = 0;
    DeriveWorkFileNames(File("s.ket", {"%structure " + name, "%end"}), status);
    EXPECT_EQ(status, -1) << name;
    EXPECT_EQ(WorkFileNames(1), "struct.bin") << name;
    EXPECT_NE(listing_.Text().find(" Structure name " + name), std::string::npos) << name;
  }
  int status = 0;
  DeriveWorkFileNames(File("s.ket", {"%structure x.y", "%end"}), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(WorkFileNames(1), "x.y.bin");
}

// A pass that ends before "end" or "continue" says why, naming the file: a line that the passes
// refuse as the parser does (they read 80 characters of a line but check all of it), or the way
// the file ends. What came before a refused line still counts.
TEST_F(PrePassTest, APassThatEndsEarlySaysWhy) {
  auto refused = [](const std::string& line) {
    return std::vector<std::string>{"%structure abc", "%nowindow", line, "%end"};
  };
  const struct {
    std::vector<std::string> lines;
    bool line_refused;
    std::string text;  // after the file's name
  } cases[] = {
      {refused(std::string(5000, '0')), true, " is longer than 1280 characters"},
      {refused(" cell 1 2 3" + std::string(250, ' ') + "90 90 90"), true, " is longer than 256 characters"},
      {refused("%end\r%nowindow"), true,
       " goes on after a carriage return: lines that end in a carriage return alone are not read as lines"},
      {{}, false, " is empty"},
      {{"   0   0   1   19.76    0.73", "   1   0   0   19.88    0.73"},
       false,
       " holds no directive (a line that begins with %) in its 2 lines"},
      {{"%structure abc", "%data", " cell 5.5592"}, false, " ends at line 3 without %end or %continue"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string file = File("p.ket", c.lines);
    int status = 0;
    DeriveWorkFileNames(file, status);
    EXPECT_EQ(status, -1);
    const std::string head = c.line_refused ? " ****************** ERROR ******************\n Line 3 of file "
                                            : " No   %end or %continue   command specified!\n Directive file ";
    EXPECT_NE(listing_.Text().find(head + file + c.text + "\n"), std::string::npos) << listing_.Text();
    if (c.line_refused) {
      EXPECT_TRUE(DirectiveFileAsksForNoWindow(file));
    }
  }
}

TEST_F(PrePassTest, SecondPassReadsWhatTheParserReads) {
  WorkFileNames(1) = "abc.bin";
  int status = 0, w = 1020, h = 713;
  GraphicsEnabled = 1;
  ReadWindowDirectivesForGui(File("d.ket", {"%window 800 600", "%rec 3", "%en", "%nowindow"}), w, h, status);
  EXPECT_EQ(status, 0);  // "%en" ends the directives for the pre-passes as for the parser
  EXPECT_EQ(w, 1020);
  EXPECT_EQ(h, 713);
  EXPECT_EQ(GraphicsEnabled, 1);
  EXPECT_EQ(ResumeFromSavedState, 1);
  EXPECT_EQ(TrimmedText(JobTitle), "abc");

  ReadWindowDirectivesForGui(File("e.ket", {"%hidden 1200 900", "%job  My  title", "%now", "%end"}), w, h, status);
  EXPECT_EQ(w, 1200);
  EXPECT_EQ(h, 900);
  EXPECT_EQ(HiddenWindow, 1);
  EXPECT_EQ(GraphicsEnabled, 0);
  EXPECT_EQ(TrimmedText(JobTitle), "My  title");
  EXPECT_EQ(JobTitle.size(), 80u);

  EXPECT_FALSE(DirectiveFileAsksForNoWindow(File("f.ket", {"%end", "%nowindow"})));
  EXPECT_TRUE(DirectiveFileAsksForNoWindow(File("g.ket", {"> %end", "%nowi", "%end"})));
}

TEST_F(PrePassTest, TitleAndBanners) {
  EXPECT_EQ(DefaultJobTitle(), std::string(10 * 0, ' ') + " Ketora  Ketora  Ketora  Ketora  Ketora  Ketora  Ketora "
                                                           " Ketora  Ketora  Ketora ");
  EXPECT_EQ(DefaultJobTitle().size(), 80u);
  WorkFileNames(1) = "cuoac_abi.bin";
  EXPECT_EQ(EndBannerText(0), "Ketora ends OK on: cuoac");
  EXPECT_EQ(EndBannerText(-2), "Ketora ends in error");
}

}  // namespace
}  // namespace ket

namespace ket {
namespace {

// The installed help page names every directive of the keyword table.
TEST(HelpPage, DocumentsEveryDirective) {
  std::ifstream in(std::string(KET_SOURCE_DIR) + "/files/Ketora.htm");
  const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(page.empty());
  for (int code = 1; code <= kDirectiveKeywordCount; ++code) {
    const std::string keyword = TrimmedText(DirectiveKeywords(code));
    if (keyword.empty()) continue;
    EXPECT_NE(page.find("%" + keyword), std::string::npos) << keyword;
  }
}

}  // namespace
}  // namespace ket
