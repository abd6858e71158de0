// The keyword abbreviations of the data sub-directives: each keyword at its shortest is taken
// (status 0, or -10 for arguments it refuses), one letter shorter it is unknown (-20).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/services/directive_values.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

class DataKeywordAbbreviationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDataDirectiveSettings();
    saved_file_ = ReflectionFileName;
  }
  void TearDown() override {
    ResetDataDirectiveSettings();
    RadiationKind = 0;
    ReflectionFileName = saved_file_;
  }
  int Read(const std::string& line) {
    ResetDataDirectiveSettings();
    int status = 0;
    const std::vector<std::string> lines = {line};
    ReadDataDirectiveLines(lines, format_, model_, calc_, refm_, unkn_, supe_, status, faulty_, read_);
    return status;
  }
  std::string saved_file_, format_, model_, faulty_;
  int calc_ = 0, refm_ = 0, unkn_ = 0, supe_ = 0, read_ = 0;
};

struct AbbreviationCase {
  const char* word;  // the keyword at its shortest
  const char* arguments;
  int status;
};

TEST_F(DataKeywordAbbreviationsTest, ShortestFormIsTakenOneLetterLessIsUnknown) {
  const AbbreviationCase cases[] = {
      {"spac", "auto", 0},  {"cont", "c 1", 0}, {"isot", "se 1", 0}, {"sfac", "c 1", -10}, {"wave", "mo", 0},
      {"refl", "", -10},    {"seq", "", -10},   {"mtz", "", -10},    {"addm", "", -10},     {"ori", "1", -10},
      {"lab", "h", -10},    {"addl", "", -10},  {"heta", "", -10},   {"hetg", "x", 0},      {"form", "", -10},
      {"unkn", "", 0},      {"know", "", 0},    {"refm", "", 0},     {"calc", "", 0},       {"plot", "", 0},
      {"phas", "", 0},      {"epha", "", 0},    {"omit", "", 0},     {"expo", "", 0},       {"pseu", "", 0},
      {"fosq", "", 0},      {"fobs", "", 0},    {"nopr", "", 0},     {"prot", "", 0},       {"reno", "", 0},
      {"nore", "", 0},      {"bias", "", 0},    {"nobi", "", 0},     {"noge", "", 0},       {"noex", "", 0},
      {"corr", "", 0},      {"noco", "", 0},    {"reso", "4", 0},    {"nosi", "", 0},       {"neut", "", 0},
      {"elec", "", 0},      {"supe", "", 0},    {"nofo", "", 0},     {"noes", "", 0},       {"nomi", "", 0},
      {"anom", "", -10},    {"der", "", -10},   {"use", "", -10},    {"twin", "", 0},       {"nosp", "", 0},
      {"chec", "", 0},      {"size", "", -10},  {"weig", "", -10},   {"nres", "", -10},     {"nmol", "", -10},
      {"list", "", 0},      {"cell", "", -10},  {"shif", "", -10},   {"erro", "", -10},     {"elim", "", -10},
      {"rint", "", -10},    {"resm", "", -10},  {"minr", "", -10},   {"rhom", "", -10},     {"gene", "", 0},
      {"extr", "", 0},      {"cute", "", 0},    {"stat", "", -10},   {"prin", "", -10},     {"reco", "", -10},
      {"frag", "", -10},    {"nref", "", -10},  {"emin", "", -10},   {"bfac", "", -10},     {"bpdb", "", -10},
      {"nati", "", 0},      {"filt", "", 0},    {"nofi", "", 0},     {"norm", "", 0},
  };
  test::ListingCapture listing;
  for (const AbbreviationCase& c : cases) {
    const std::string word = c.word;
    const std::string arguments = *c.arguments != '\0' ? std::string(" ") + c.arguments : std::string();
    SCOPED_TRACE(word + arguments);
    EXPECT_EQ(Read(word + arguments), c.status);
    EXPECT_EQ(Read(word.substr(0, word.size() - 1) + arguments), -20);
  }
}

TEST_F(DataKeywordAbbreviationsTest, CaseLaterLettersAndOverlaps) {
  test::ListingCapture listing;
  // Any case; the letters after the shortest form are not looked at.
  EXPECT_EQ(Read("SpaceGroup auto"), 0);
  EXPECT_EQ(SpaceGroupMode, 0);
  EXPECT_EQ(Read("Cellar 10 11 12 90 90 90"), 0);
  EXPECT_EQ(CellGiven, 1);
  // "formu" is the formula, tried before "form", the format, which it begins with.
  EXPECT_EQ(Read("formx (3i4,2f8.2)"), 0);
  EXPECT_EQ(format_, "(3i4,2f8.2)");
  EXPECT_EQ(Read("formula (3i4,2f8.2)"), -10);
  EXPECT_EQ(format_, kDefaultReflectionFormat);
  // "mtz" only as the whole word.
  EXPECT_EQ(Read("MTZ x.mtz"), 0);
  EXPECT_EQ(MtzInputFlag, 1);
  EXPECT_EQ(Read("mtzx x.mtz"), -20);
  EXPECT_EQ(MtzInputFlag, 0);
  // A keyword that takes numbers is unknown when its arguments are no numbers.
  EXPECT_EQ(Read("cell a b c"), -20);
  EXPECT_EQ(Read("list x"), -20);
}

}  // namespace
}  // namespace ket
