#include "core/crystal/syminfo_lookup.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/text/text.hpp"
#include "core/crystal/operator_lists.hpp"
#include "core/crystal/space_group_settings.hpp"
#include "core/crystal/syminfo_parser.hpp"
#include "core/crystal/symop_text.hpp"
#include "tests/core/crystal/settings_reference.hpp"

namespace ket {
namespace {

const char* const kLibrary = KET_FILES_DIR "/syminfo.lib";

// Every test starts with the installed library and leaves the path as it found it.
class SyminfoLookup : public ::testing::Test {
 protected:
  void SetUp() override { SetSyminfoFileName(kLibrary); }
};

std::vector<SymOp> Operators(std::initializer_list<const char*> texts) {
  std::vector<SymOp> ops;
  for (const char* t : texts) {
    SymOp op;
    SymOpFromTextNoStatus(t, op);
    ops.push_back(op);
  }
  return ops;
}

std::span<const SymOp> OperatorsOf(const SPACEG_TYPE& g) {
  return {g.operators.data(), static_cast<std::size_t>(g.numOperators)};
}

TEST(NormaliseSpaceGroupSymbol, WrittenFormsBecomeOneForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"_P_2_1/c_", "P21/c"},
      {"P 21 21 21", "P212121"},
      {"P2(1)2(1)2(1)", "P212121"},
      {"F d -3 m {origin@-1 at 1/8,1/8,1/8}", "Fd-3m:2"},
      {"P n n n (origin choice 2)", "Pnnn"},
      {"P4/n S", "P4/n:1"},
      {"P4/n:s", "P4/n:1"},
      {"Pnma S", "Pnma"},  // the table has no origin choice 1 of Pnma
      {"P n n n Z", "Pnnn:2"},
      {"P4/n:z", "P4/n:2"},
      {"p 1\t21 1", "p1211"},
      {"   ", ""},
  };
  for (const auto& [in, out] : cases) {
    std::string s = in;
    NormaliseSpaceGroupSymbol(s);
    EXPECT_EQ(s.substr(0, s.find_last_not_of(' ') + 1), out) << in;
  }
}

TEST_F(SyminfoLookup, SymbolModeAnswersTheWrittenForms) {
  struct Case {
    const char* symbol;
    int number;
    const char* hm;
    const char* hall;
    const char* code;
  };
  const Case cases[] = {
      {"P 1 21 1", 4, "P 1 21 1", "P 2yb", "b"},
      {"P1211", 4, "P 1 21 1", "P 2yb", "b"},
      {"P21", 4, "P 1 21 1", "P 2yb", "b"},  // short monoclinic symbol
      {"P4/n", 85, "P 4/n :2", "-P 4a", "2"},
      {"P4/n:1", 85, "P 4/n :1", "P 4ab -1ab", "1"},
      {"P4/n S", 85, "P 4/n :1", "P 4ab -1ab", "1"},
      {"P4/n Z", 85, "P 4/n :2", "-P 4a", "2"},
      {"Fd3m", 227, "F d -3 m :2", "-F 4vw 2vw 3", "2"},  // cubic symbol without the bar
      {"Fd-3m:1", 227, "F d -3 m :1", "F 4d 2 3 -1d", "1"},
      {"R3", 146, "R 3 :H", "R 3", "h"},  // the first of the two entries in the file
      {"R3:r", 146, "R 3 :R", "P 3*", "r"},
      {"H3", 146, "R 3 :H", "R 3", "h"},  // old symbol of the hexagonal setting
      {"_P_2_1/c_", 14, "P 1 21/c 1", "-P 2ybc", "b1"},
      {"-P 2ybc", 14, "P 1 21/c 1", "-P 2ybc", "b1"},  // Hall symbol
      {"P21/c:b1", 14, "P 1 21/c 1", "-P 2ybc", "b1"},  // table's short setting symbol
      {"P2:c", 3, "P 1 1 2", "P 2", "c"},
      {"Pbnm", 62, "P b n m", "-P 2c 2ab", "cab"},
      {"p n m a", 62, "P n m a", "-P 2ac 2n", ""},
      {"P c c 2", 27, "P c c 2", "P 2 -2c", ""},  // not "Pc:c2" of group 7 without its colon
      {"C c c 2", 37, "C c c 2", "C 2 -2c", ""},
      {"Pc:c2", 7, "P 1 1 n", "P -2ab", "c2"},
  };
  for (const Case& c : cases) {
    SPACEG_TYPE g;
    bool found = false;
    ReadSyminfo(g, std::nullopt, c.symbol, std::nullopt, found);
    EXPECT_TRUE(found) << c.symbol;
    EXPECT_TRUE(g.defined) << c.symbol;
    EXPECT_EQ(g.number, c.number) << c.symbol;
    EXPECT_EQ(g.hmSymbol, c.hm) << c.symbol;
    EXPECT_EQ(g.hallSymbol, c.hall) << c.symbol;
    EXPECT_EQ(g.settingCode, c.code) << c.symbol;
    EXPECT_GT(g.numOperators, 0) << c.symbol;
  }
}

// The names of a setting: its short and full extended symbols ("Pc:c2", "P11n"), its spaced
// symbol and its Hall symbol.
std::vector<std::string> SettingNames(const SpaceGroupSettingsRow& row) {
  const std::string extended(row.extendedSymbol);
  const std::size_t equals = extended.find(" = ");
  std::vector<std::string> names = {extended.substr(0, equals), std::string(row.hmSymbol), TrimmedText(row.hallSymbol)};
  if (equals != std::string::npos) names.push_back(extended.substr(equals + 3));
  return names;
}

// A name as the look-up compares it: letter case and blanks ignored.
std::string NameKey(std::string_view name) {
  std::string key = RemoveBlanksCopy(name);
  for (char& ch : key) UpperCaseChar(ch);
  return key;
}

// Every name that belongs to one setting only finds that setting, with the operators of the
// independent reference. A name that some entry bears as its own wins over a looser reading of
// an earlier entry: "P c c 2" is group 27, not the setting "Pc:c2" of group 7 without its colon.
TEST_F(SyminfoLookup, EverySymbolOfEverySettingNamesItsOwnSetting) {
  const auto reference = test::ReferenceGroups();
  const auto table = SpaceGroupSettingsTable();
  std::map<std::string, std::set<const SpaceGroupSettingsRow*>> owners;
  for (const SpaceGroupSettingsRow& row : table) {
    for (const std::string& name : SettingNames(row)) owners[NameKey(name)].insert(&row);
  }
  for (const SpaceGroupSettingsRow& row : table) {
    const auto group = reference.find(std::to_string(row.number) + " " + std::string(row.settingCode));
    ASSERT_NE(group, reference.end()) << row.extendedSymbol;
    for (const std::string& name : SettingNames(row)) {
      if (owners[NameKey(name)].size() > 1) continue;
      const SPACEG_TYPE g = GetSpaceGroup(name);
      EXPECT_EQ(g.number, row.number) << name;
      EXPECT_EQ(g.settingCode, row.settingCode) << name;
      EXPECT_EQ(test::OperatorCodes(g), group->second) << name;
    }
  }
}

// Names that several settings share: a Hermann-Mauguin reading wins over a Hall symbol that
// differs from it only in blanks, a bare symbol names origin choice 2 or hexagonal axes, and a
// Hall symbol of two settings names the first.
TEST_F(SyminfoLookup, SharedNamesFollowTheConventions) {
  struct Case {
    const char* symbol;
    int number;
    const char* code;
  };
  for (const Case& c : {Case{"P 2", 3, "b"}, Case{"P 4 2", 77, ""}, Case{"P 3 2", 145, ""},
                        Case{"P 6 2", 171, ""}, Case{"P n n n", 48, "2"}, Case{"R 3", 146, "h"},
                        Case{"C 2 2 -1bc", 68, "1"}}) {
    const SPACEG_TYPE g = GetSpaceGroup(c.symbol);
    EXPECT_EQ(g.number, c.number) << c.symbol;
    EXPECT_EQ(g.settingCode, c.code) << c.symbol;
  }
}

TEST_F(SyminfoLookup, NothingFoundGivesUndefinedP1) {
  for (const char* symbol : {"Q 9 9", "P", "", "(origin 1) P 2"}) {
    SPACEG_TYPE g;
    bool found = true;
    ReadSyminfo(g, std::nullopt, symbol, std::nullopt, found);
    EXPECT_FALSE(found) << symbol;
    EXPECT_EQ(g.number, 0) << symbol;
    EXPECT_EQ(g.hmSymbol, "Unknown") << symbol;

    const SPACEG_TYPE p1 = GetSpaceGroup(symbol);
    EXPECT_EQ(p1.number, 1) << symbol;
    EXPECT_EQ(p1.hmSymbol, "P 1") << symbol;
    EXPECT_TRUE(IsUndefined(p1)) << symbol;
  }
  const SPACEG_TYPE none = GetSpaceGroup();
  EXPECT_EQ(none.number, 1);
  EXPECT_EQ(none.numOperators, 1);
  EXPECT_TRUE(IsUndefined(none));
  EXPECT_TRUE(IsUndefined(GetSpaceGroup(std::nullopt, 5, 99)));
}

TEST_F(SyminfoLookup, NumberModeCountsEntriesInFileOrder) {
  SPACEG_TYPE first = GetSpaceGroup(std::nullopt, 5);
  EXPECT_EQ(first.hmSymbol, "C 1 2 1");
  EXPECT_EQ(first.hallSymbol, "C 2y");  // table completion
  EXPECT_EQ(first.settingCode, "b1");
  EXPECT_EQ(first.crystalSystem, 2);
  EXPECT_TRUE(first.defined);
  SPACEG_TYPE second = GetSpaceGroup(std::nullopt, 5, 2);
  EXPECT_EQ(second.number, 5);
  EXPECT_EQ(second.hmSymbol, "A 1 2 1");
  EXPECT_EQ(second.numOperators, 4);

  SPACEG_TYPE g;
  bool found = false;
  ReadSyminfo(g, 3, std::nullopt, std::nullopt, found);  // setting defaults to the first entry
  EXPECT_TRUE(found);
  EXPECT_EQ(g.hmSymbol, "P 1 2 1");
  EXPECT_EQ(g.settingCode, "b");
}

TEST_F(SyminfoLookup, OperatorsModeFindsEveryEntryBySetOfOperators) {
  // Each entry, read by its number and ordinal, is found again from its operators alone; the entry
  // found may be an earlier one with the same operators.
  int entries = 0;
  for (int number = 1; number <= 230; ++number) {
    for (int setting = 1;; ++setting) {
      SPACEG_TYPE g;
      bool found = false;
      ReadSyminfo(g, number, std::nullopt, std::nullopt, found, setting);
      if (!found) break;
      ++entries;
      SPACEG_TYPE back;
      ReadSyminfo(back, std::nullopt, std::nullopt, OperatorsOf(g), found);
      ASSERT_TRUE(found) << g.hmSymbol;
      EXPECT_TRUE(back.defined);
      EXPECT_EQ(back.number, g.number) << g.hmSymbol;
      EXPECT_TRUE(OperatorSetsEqual(back.numOperators, OperatorsOf(back), g.numOperators, OperatorsOf(g))) << g.hmSymbol;
    }
  }
  EXPECT_EQ(entries, 540);
}

TEST_F(SyminfoLookup, OperatorsModeNeedsTheExactSet) {
  const auto p21c = Operators({"x,y,z", "-x,y+1/2,-z+1/2", "-x,-y,-z", "x,-y+1/2,z+1/2"});
  SPACEG_TYPE g;
  bool found = false;
  ReadSyminfo(g, std::nullopt, std::nullopt, p21c, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(g.number, 14);
  EXPECT_EQ(g.hallSymbol, "-P 2ybc");
  EXPECT_EQ(g.settingCode, "b1");

  auto extra = p21c;
  extra.push_back(Operators({"x+1/2,y,z"})[0]);
  ReadSyminfo(g, std::nullopt, std::nullopt, extra, found);
  EXPECT_FALSE(found);

  auto shifted = p21c;
  shifted[0].t(1) = 1.0f;  // translations are not reduced before comparing
  ReadSyminfo(g, std::nullopt, std::nullopt, shifted, found);
  EXPECT_FALSE(found);
  EXPECT_EQ(g.number, 0);

  ReadSyminfo(g, std::nullopt, std::nullopt, std::span<const SymOp>{}, found);
  EXPECT_FALSE(found);
  const std::vector<SymOp> tooMany(kMaxSpaceGroupOperators + 1, p21c[0]);
  ReadSyminfo(g, std::nullopt, std::nullopt, tooMany, found);
  EXPECT_FALSE(found);
}

TEST_F(SyminfoLookup, EntriesBeyondTheRecordCountAsAbsent) {
  SetSyminfoFileName(KET_TEST_DATA "/syminfo_entries.lib");
  // The first number-1 entry has five centring vectors.
  EXPECT_TRUE(IsUndefined(GetSpaceGroup(std::nullopt, 1)));
  EXPECT_TRUE(IsUndefined(GetSpaceGroup("P 1 five")));
  const SPACEG_TYPE p1 = GetSpaceGroup(std::nullopt, 1, 2);
  EXPECT_TRUE(p1.defined);
  EXPECT_EQ(p1.hmSymbol, "P 1");
  SPACEG_TYPE g;
  bool found = false;
  ReadSyminfo(g, std::nullopt, std::nullopt, Operators({"x,y,z"}), found);
  EXPECT_TRUE(found);
  EXPECT_EQ(g.hmSymbol, "P 1");
  // An entry cut off by the end of the file is still taken in number mode.
  const SPACEG_TYPE cut = GetSpaceGroup(std::nullopt, 3);
  EXPECT_TRUE(cut.defined);
  EXPECT_EQ(cut.numPrimitive, 1);
}

TEST_F(SyminfoLookup, MissingLibraryIsReportedOnTheErrorStream) {
  const std::string missing = ::testing::TempDir() + "no_such_dir/syminfo.lib";
  SetSyminfoFileName(missing);
  const std::string capture = ::testing::TempDir() + "ket_syminfo_stderr.txt";
  UnitOpenSpec how;
  how.status = "replace";
  ASSERT_EQ(UnitOpen(0, capture, how), 0);
  const SPACEG_TYPE g = GetSpaceGroup("P 21/c");
  UnitClose(0);
  EXPECT_TRUE(IsUndefined(g));
  std::ifstream in(capture);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, " Can't find the symmetry file " + missing);
}

TEST_F(SyminfoLookup, SpaceGroupNumberTellsWhichTextNamedTheGroup) {
  EXPECT_EQ(SpaceGroupNumber(std::nullopt, "-P 2ybc"), -14);
  EXPECT_EQ(SpaceGroupNumber("P 21/c", "-P 2ybc"), -14);
  EXPECT_EQ(SpaceGroupNumber("P 21/c", "Q 9"), 14);
  EXPECT_EQ(SpaceGroupNumber("P 21/c"), 14);
  EXPECT_EQ(SpaceGroupNumber("Q 9", "  "), 0);
  SetSyminfoFileName(::testing::TempDir() + "no_such_dir/syminfo.lib");
  EXPECT_EQ(SpaceGroupNumber("  ", std::nullopt), 0);
  EXPECT_EQ(SpaceGroupNumber(), 0);
}

TEST_F(SyminfoLookup, SetSpaceGroupFromOperatorsKeepsTheGivenList) {
  const auto ops = Operators({"x,y,z", "-x,y+1/2,-z+1/2", "-x,-y,-z", "x,-y+1/2,z+1/2"});
  SPACEG_TYPE g;
  SetSpaceGroupFromOperators(g, ops, "", " ", 0, "");
  EXPECT_EQ(g.number, 1);
  EXPECT_EQ(g.crystalSystem, 1);
  EXPECT_EQ(g.hallSymbol, "Unknown");
  EXPECT_EQ(g.hmSymbol, "Unknown");
  EXPECT_EQ(g.numOperators, 4);
  EXPECT_EQ(g.numPrimitive, 4);
  EXPECT_EQ(g.operatorTexts(2), "-x, y+1/2, -z+1/2");
  EXPECT_EQ(g.operatorTexts(4), "x, -y+1/2, z+1/2");
  EXPECT_FALSE(g.defined);

  SetSpaceGroupFromOperators(g, ops, "", "", 0, "mONOCLINIC");
  EXPECT_EQ(g.crystalSystem, 2);
  SetSpaceGroupFromOperators(g, ops, "", "", 14, "");
  EXPECT_EQ(g.number, 14);
  EXPECT_EQ(g.crystalSystem, 2);
  SetSpaceGroupFromOperators(g, ops, "Q 9", "", 75, "Cubic");
  EXPECT_EQ(g.number, 75);
  EXPECT_EQ(g.crystalSystem, 7);

  // A symbol the library knows wins over the number passed.
  SetSpaceGroupFromOperators(g, ops, "P 21/c", "", 99, "");
  EXPECT_EQ(g.number, 14);
  EXPECT_EQ(g.crystalSystem, 2);
  EXPECT_EQ(g.hmSymbol, "P 21/c");
  EXPECT_FALSE(g.defined);
  SetSpaceGroupFromOperators(g, ops, "", "-P 2ybc", 1, "");
  EXPECT_EQ(g.number, 14);
  EXPECT_EQ(g.hallSymbol, "-P 2ybc");
}

}  // namespace
}  // namespace ket
