#include "core/crystal/operator_list_names.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/base/text/text.hpp"
#include "tests/core/crystal/site_symmetry_test_support.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

// One operator of the reference: nine rotation entries, translations in 1/24 of the edge.
struct Op {
  std::array<int, 9> rotation{};
  std::array<int, 3> translation{};
};

// The reference operator lists (gemmi) of every setting, by lower-case symbol.
std::map<std::string, std::vector<Op>> LoadReferenceOperators() {
  std::ifstream in(std::string(KET_TEST_DATA) + "/space_group_operators.txt");
  std::map<std::string, std::vector<Op>> groups;
  for (std::string line; std::getline(in, line);) {
    const std::size_t bar = line.find('|');
    if (bar == std::string::npos) continue;
    std::vector<Op>& ops = groups[line.substr(0, bar)];
    std::istringstream list(line.substr(bar + 1));
    for (std::string op; std::getline(list, op, ';');) {
      std::istringstream v(op);
      Op o;
      for (int& r : o.rotation) v >> r;
      for (int& t : o.translation) v >> t;
      ops.push_back(o);
    }
  }
  return groups;
}

// Sorted keys computed here from the reference, independently of the program's key routine.
std::vector<std::int64_t> ReferenceKeys(const std::vector<Op>& ops) {
  const std::map<int, int> codes{{0, 0}, {4, 6}, {6, 4}, {8, 3}, {12, 2}, {16, 7}, {18, 8}, {20, 9}};
  std::vector<std::int64_t> keys;
  for (const Op& o : ops) {
    std::int64_t key = 0;
    for (int r : o.rotation) key = key * 10 + (r + 1);
    for (int t : o.translation) key = key * 10 + codes.at(t);
    keys.push_back(key);
  }
  std::sort(keys.rbegin(), keys.rend());
  return keys;
}

// The catalogue's entries by symbol (the first entry of a symbol: hexagonal axes for R groups).
std::map<std::string, std::vector<std::int64_t>> LoadCatalogue(const std::string& path) {
  std::ifstream in(path);
  std::map<std::string, std::vector<std::int64_t>> entries;
  for (std::string header; std::getline(in, header);) {
    std::string symbol = header.substr(0, 16);
    symbol.erase(symbol.find_last_not_of(' ') + 1);
    const int count = std::stoi(header.substr(16, 5));
    std::vector<std::int64_t> keys;
    for (int r = 0; r < (count + 4) / 5; ++r) {
      std::string record;
      std::getline(in, record);
      for (std::size_t p = 0; p + 15 <= record.size(); p += 15) keys.push_back(std::stoll(record.substr(p, 15)));
    }
    entries.emplace(symbol, keys);
  }
  return entries;
}

// Fills the operator list of SymmetryData from reference operators, in the given order; every
// translation is written one cell down (t - 1), as operator lists from files may be.
void LoadOperators(const std::vector<Op>& ops, int basicCount, int lattice) {
  SymmetryData = SYMMETRY_DATA_TYPE();
  SymmetryData.FullOperatorCount = static_cast<int>(ops.size());
  SymmetryData.OperatorCount = basicCount;
  SymmetryData.LatticeType = lattice;
  for (std::size_t k = 0; k < ops.size(); ++k) {
    const int n = static_cast<int>(k) + 1;
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) SymmetryData.Rotation(n, i, j) = ops[k].rotation[static_cast<std::size_t>(3 * (i - 1) + j - 1)];
      SymmetryData.Translation(n, i) = static_cast<float>(ops[k].translation[static_cast<std::size_t>(i - 1)]) / 24.0f - 1.0f;
    }
  }
}


class OperatorListNamesTest : public ::testing::Test {
 protected:
  void SetUp() override { CnvFilePath = std::string(KET_FILES_DIR) + "/Ket.cnv"; }
};

TEST_F(OperatorListNamesTest, KeysOfSingleOperators) {
  SymmetryData = SYMMETRY_DATA_TYPE();
  std::int64_t key = 0;
  for (int i = 1; i <= 3; ++i) SymmetryData.Rotation(1, i, i) = 1;
  EXPECT_TRUE(OperatorKey(SymmetryData, 1, key));
  EXPECT_EQ(key, 211121112000);
  // -x, y+1/2, -z+1/2
  SymmetryData.Rotation(2, 1, 1) = -1;
  SymmetryData.Rotation(2, 2, 2) = 1;
  SymmetryData.Rotation(2, 3, 3) = -1;
  SymmetryData.Translation(2, 2) = 0.5f;
  SymmetryData.Translation(2, 3) = 0.5f;
  EXPECT_TRUE(OperatorKey(SymmetryData, 2, key));
  EXPECT_EQ(key, 11121110022);

  struct Case {
    float t;
    bool ok;
    int code;
  };
  for (const Case& c : std::vector<Case>{{-0.25f, true, 8}, {1.25f, true, 4}, {0.2499f, true, 4}, {1.0f, true, 0},
                                         {-1.0f / 3.0f, true, 7}, {0.8333f, true, 9}, {0.125f, false, 0},
                                         {1.0f / 12.0f, false, 0}}) {
    int code = -1;
    EXPECT_EQ(TranslationKeyCode(c.t, code), c.ok) << c.t;
    EXPECT_EQ(code, c.code) << c.t;
  }
}

// Every entry of the installed catalogue that the reference knows has the reference's keys.
TEST_F(OperatorListNamesTest, CatalogueAgreesWithTheReferenceOperatorSets) {
  const auto reference = LoadReferenceOperators();
  const auto catalogue = LoadCatalogue(CnvFilePath);
  ASSERT_FALSE(catalogue.empty());
  // Settings whose origin the symbol parser places elsewhere than the reference (the catalogue
  // follows the parser, so that its symbols set up the operators it lists).
  const std::set<std::string> other_origin{"p n m 21", "c m m b", "a c m m", "b m a m", "c c c b",
                                           "a c a a", "b b a b", "i m m b", "i b m m", "i m a m"};
  int compared = 0;
  for (const auto& [symbol, ops] : reference) {
    const auto entry = catalogue.find(symbol);
    if (entry == catalogue.end() || other_origin.count(symbol)) continue;
    EXPECT_EQ(entry->second, ReferenceKeys(ops)) << symbol;
    ++compared;
  }
  EXPECT_GT(compared, 400);
}

// Operator lists of several groups, shuffled and shifted by a cell, are named by a symbol whose
// reference operator set is the same.
TEST_F(OperatorListNamesTest, OperatorListsAreNamed) {
  const auto reference = LoadReferenceOperators();
  std::mt19937 shuffle(7);
  for (const std::string symbol :
       {"p 1 21/c 1", "c 1 2/c 1", "p 21 21 21", "f d d d", "i 41/a", "p 61", "r -3", "p 43 3 2", "f m -3 m"}) {
    SCOPED_TRACE(symbol);
    ASSERT_TRUE(reference.count(symbol));
    std::vector<Op> ops = reference.at(symbol);
    std::shuffle(ops.begin(), ops.end(), shuffle);
    LoadOperators(ops, 2, 1);
    int found = 0;
    IdentifySpaceGroupSymbol(found);
    ASSERT_EQ(found, 1);
    const std::string named = SymmetryData.SpaceGroupSymbol;
    ASSERT_EQ(named.size(), 16u);
    EXPECT_TRUE(named[0] >= 'A' && named[0] <= 'Z') << named;
    const std::string lower = TrimmedText(std::string(1, static_cast<char>(named[0] - 'A' + 'a')) + named.substr(1));
    ASSERT_TRUE(reference.count(lower)) << named;
    EXPECT_EQ(ReferenceKeys(reference.at(lower)), ReferenceKeys(reference.at(symbol))) << named;
  }
}

// R groups on rhombohedral axes have entries of their own.
TEST_F(OperatorListNamesTest, RhombohedralAxesOperatorListsAreNamed) {
  for (const std::string symbol : {"r 3 2", "r -3 m"}) {
    ASSERT_EQ(test::SetUpGroupInCell(symbol, {7, 7, 7, 75, 75, 75}, std::string(KET_FILES_DIR) + "/Ket.spg"), 0);
    ASSERT_EQ(SymmetryData.RhombohedralAxes, 1);
    SymmetryData.SpaceGroupSymbol = std::string(16, ' ');
    int found = 0;
    IdentifySpaceGroupSymbol(found);
    EXPECT_EQ(found, 1);
    std::string expected = "R" + symbol.substr(1);
    expected.resize(16, ' ');
    EXPECT_EQ(SymmetryData.SpaceGroupSymbol, expected);
  }
}

TEST_F(OperatorListNamesTest, IdentityAloneIsNamedByItsLattice) {
  const Op identity{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
  LoadOperators({identity}, 1, 1);
  int found = 0;
  IdentifySpaceGroupSymbol(found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(SymmetryData.SpaceGroupSymbol, "P 1             ");
  // The identity and the body-centring translation.
  LoadOperators({identity, {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {12, 12, 12}}}, 1, 5);
  IdentifySpaceGroupSymbol(found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(SymmetryData.SpaceGroupSymbol, "I 1             ");
  // Without a catalogue the identity is still named; the missing file is reported.
  test::ListingCapture listing;
  OutputUnit = 6;
  CnvFilePath = (std::filesystem::temp_directory_path() / "ket_no_such_catalogue.cnv").string();
  LoadOperators({identity}, 1, 1);
  IdentifySpaceGroupSymbol(found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(SymmetryData.SpaceGroupSymbol, "P 1             ");
  EXPECT_EQ(listing.Text(), " Warning: operator catalogue " + CnvFilePath +
                                " not found; space groups are not named from their operators\n");
}

// A translation that is no sixth or quarter gives no symbol and a report, and the run goes on.
TEST_F(OperatorListNamesTest, TranslationOutsideTheCodesGivesNoMatch) {
  test::ListingCapture listing;
  OutputUnit = 6;
  LoadOperators({{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}}, {{-1, 0, 0, 0, -1, 0, 0, 0, 1}, {0, 0, 3}}}, 2, 1);
  SymmetryData.SpaceGroupSymbol = "p 2             ";
  int found = 1;
  IdentifySpaceGroupSymbol(found);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(SymmetryData.SpaceGroupSymbol, std::string(16, ' '));
  EXPECT_EQ(listing.Text(),
            " Operator   2 has the translation  -1.00000  -1.00000  -0.87500, not in sixths or quarters of the cell: "
            "no space-group symbol\n");
}

// Entries with too many keys are skipped with a message; an entry with one different key does
// not match and the search goes on to the next.
TEST_F(OperatorListNamesTest, CatalogueEntriesAreCheckedAndSkipped) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "ket_test_catalogue.cnv";
  {
    std::ofstream out(path);
    std::vector<std::int64_t> many(193, 211121112000);
    for (const auto& r : OperatorCatalogueRecords("x big", many, 0, 1)) out << r << '\n';
    for (const auto& r : OperatorCatalogueRecords("p near", {211121112000, 11121110002}, 3, 2)) out << r << '\n';
    for (const auto& r : OperatorCatalogueRecords("p 1 21 1", {211121112000, 11121110020}, 4, 2)) out << r << '\n';
  }
  CnvFilePath = path.string();
  OutputUnit = 6;
  int found = 0;
  {
    test::ListingCapture listing;
    LoadOperators({{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}}, {{-1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 12, 0}}}, 2, 1);
    IdentifySpaceGroupSymbol(found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(SymmetryData.SpaceGroupSymbol, "P 1 21 1        ");
    EXPECT_EQ(listing.Text(), " Operator catalogue entry x big has 193 keys, more than 192: skipped\n");
  }

  // A catalogue cut inside an entry ends the search with a report.
  {
    std::ofstream out(path);
    out << OperatorCatalogueRecords("p 1 21 1", {211121112000, 11121110020}, 4, 2)[0] << '\n';
  }
  test::ListingCapture cut;
  IdentifySpaceGroupSymbol(found);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(cut.Text(), " Operator catalogue " + path.string() + " ends inside the entry p 1 21 1\n");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace ket
