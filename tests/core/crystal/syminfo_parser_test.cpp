#include "core/crystal/syminfo_parser.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/crystal/space_group_print.hpp"
#include "core/crystal/space_group_settings.hpp"
#include "core/crystal/symop_text.hpp"
#include "tests/core/crystal/settings_reference.hpp"

namespace ket {
namespace {

constexpr int kUnit = 72;

// Opens a library file on kUnit for the test and closes it afterwards.
class LibraryFile {
 public:
  explicit LibraryFile(const std::string& path) {
    UnitOpenSpec how;
    how.status = "old";
    how.action = "read";
    ok_ = UnitOpen(kUnit, path, how) == 0;
  }
  ~LibraryFile() { UnitClose(kUnit); }
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

SPACEG_TYPE NextEntry(int& status) {
  SPACEG_TYPE g;
  InitSpaceGroup(g);
  ParseSyminfoEntry(kUnit, g, true, &status);
  return g;
}

std::vector<std::string> Texts(const SPACEG_TYPE& g) {
  std::vector<std::string> t;
  for (int k = 1; k <= g.numOperators; ++k) t.push_back(g.operatorTexts(k));
  return t;
}

TEST(ParseSyminfoEntry, ReadsEntriesOfTheSmallLibrary) {
  LibraryFile file(KET_TEST_DATA "/syminfo_entries.lib");
  ASSERT_TRUE(file.ok());
  int status = 99;

  SPACEG_TYPE p21 = NextEntry(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(p21.number, 4);
  EXPECT_EQ(p21.crystalSystem, 2);
  EXPECT_EQ(p21.hallSymbol, "P 2yb");
  EXPECT_EQ(p21.hmSymbol, "P 1 21 1");
  EXPECT_EQ(p21.altSymbol1, "");  // the old symbol equals the xHM one
  EXPECT_EQ(p21.numOperators, 2);
  EXPECT_EQ(Texts(p21), (std::vector<std::string>{"x, y, z", "-x, y+1/2, -z"}));
  EXPECT_EQ(p21.centroCode, 0);
  EXPECT_EQ(p21.latticeLetter, "P");
  EXPECT_EQ(p21.schoenflies, "C2^2");
  EXPECT_EQ(p21.pattersonSymbol, "P2/m");
  EXPECT_EQ(LaueClassNameOrUnknown(p21).substr(0, 3), "2/m");
  EXPECT_EQ(PointGroupTable(p21.pointGroupIndex), "2");
  // Only the "zero" line sets the asymmetric unit.
  EXPECT_EQ(p21.asuText, "0<=x<1; 0<=y<1/2; 0<=z<=1/2");
  EXPECT_FLOAT_EQ(p21.asuUpper(2), 0.5f);
  EXPECT_EQ(p21.asuUpperInclusive(2), 0);
  EXPECT_EQ(p21.asuUpperInclusive(3), 1);
  EXPECT_EQ(p21.cheshireText, "0<=x<=1/2; 0<=y<=0; 0<=z<=1/2");
  EXPECT_FLOAT_EQ(p21.cheshireUpper(1), 0.5f);
  EXPECT_TRUE(p21.polarY);
  EXPECT_FALSE(p21.polarX);

  SPACEG_TYPE c2c = NextEntry(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(c2c.numOperators, 8);
  EXPECT_EQ(Texts(c2c), (std::vector<std::string>{"x, y, z", "-x, y, -z+1/2", "-x, -y, -z", "x, -y, z+1/2",
                                                  "x+1/2, y+1/2, z", "-x+1/2, y+1/2, -z+1/2", "-x+1/2, -y+1/2, -z",
                                                  "x+1/2, -y+1/2, z+1/2"}));
  EXPECT_EQ(c2c.latticeLetter, "C");
  EXPECT_EQ(c2c.centroCode, 1);
  EXPECT_EQ(c2c.altSymbol1, "C 2/c");
  EXPECT_EQ(c2c.altSymbol2, "");
  EXPECT_EQ(c2c.pattersonSymbol, "C2/m");
  EXPECT_EQ(c2c.hallSymbol, "-C 2yc");
  EXPECT_EQ(c2c.settingCode, "Unknown");  // the parser leaves the table to the look-up

  EXPECT_EQ(NextEntry(status).centroCode, 2);  // inversion only off the origin
  EXPECT_EQ(NextEntry(status).centroCode, 1);  // both kinds, off-origin one first

  // Five centring vectors: read to the end of the entry and refused, the next entry unharmed.
  SPACEG_TYPE five = NextEntry(status);
  EXPECT_EQ(status, kSyminfoEntryTooLarge);
  EXPECT_EQ(five.numOperators, 0);
  SPACEG_TYPE p1 = NextEntry(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(p1.hmSymbol, "P 1");
  EXPECT_EQ(p1.numOperators, 1);

  // The file ends inside the last entry: nothing derived, the read's status returned.
  SPACEG_TYPE cut = NextEntry(status);
  EXPECT_EQ(status, iostat::kEndOfFile);
  EXPECT_EQ(cut.number, 3);
  EXPECT_EQ(cut.numPrimitive, 1);
  EXPECT_EQ(cut.numOperators, 0);
}

TEST(ParseSyminfoEntry, RefusesMoreOperatorsThanTheRecordHolds) {
  const std::string path = ::testing::TempDir() + "ket_syminfo_many.lib";
  {
    std::ofstream out(path);
    out << "begin_spacegroup\nnumber  1\nsymbol xHM  'P 1'\n";
    for (int k = 0; k <= kMaxSpaceGroupOperators; ++k) out << "symop x,y,z\n";
    out << "cenop x,y,z\nend_spacegroup\n";
    // 100 operators times 2 centring vectors also exceed the record.
    out << "begin_spacegroup\nnumber  1\n";
    for (int k = 0; k < 100; ++k) out << "symop x,y,z\n";
    out << "cenop x,y,z\ncenop x+1/2,y+1/2,z\nend_spacegroup\n";
  }
  LibraryFile file(path);
  ASSERT_TRUE(file.ok());
  int status = 0;
  SPACEG_TYPE g = NextEntry(status);
  EXPECT_EQ(status, kSyminfoEntryTooLarge);
  EXPECT_EQ(g.numPrimitive, kMaxSpaceGroupOperators);
  NextEntry(status);
  EXPECT_EQ(status, kSyminfoEntryTooLarge);
}

TEST(ParseSyminfoEntry, EveryLibraryEntryRoundTripsAndMatchesItsReferenceGroup) {
  const auto reference = test::ReferenceGroups();
  ASSERT_EQ(reference.size(), 530u);
  LibraryFile file(KET_FILES_DIR "/syminfo.lib");
  ASSERT_TRUE(file.ok());
  int entries = 0;
  int compared = 0;
  for (;;) {
    int status = 0;
    SPACEG_TYPE g = NextEntry(status);
    if (status == iostat::kEndOfFile) break;
    ASSERT_EQ(status, 0) << "entry " << entries + 1;
    ++entries;
    ASSERT_EQ(g.numOperators, g.numPrimitive * g.numCentring) << g.hmSymbol;
    ASSERT_NE(g.latticeLetter, "Z") << g.hmSymbol;
    for (int k = 1; k <= g.numOperators; ++k) {
      SymOp back;
      int errors = -1;
      SymOpFromText(g.operatorTexts(k), back, &errors);
      EXPECT_EQ(errors, 0) << g.hmSymbol << ": " << g.operatorTexts(k);
      for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(back.t(i), g.operators(k).t(i)) << g.hmSymbol << ": " << g.operatorTexts(k);
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(back.R(i, j), g.operators(k).R(i, j)) << g.hmSymbol;
      }
    }
    SpaceGroupSettingsRow row;
    bool found = false;
    LookupSettingsRow(g.hmSymbol, row, found);
    if (!found) continue;
    ++compared;
    const std::vector<std::string> codes = test::OperatorCodes(g);
    const auto it = reference.find(std::to_string(row.number) + " " + std::string(row.settingCode));
    ASSERT_NE(it, reference.end()) << g.hmSymbol;
    EXPECT_EQ(codes, it->second) << g.hmSymbol;
    EXPECT_EQ(g.number, row.number) << g.hmSymbol;
  }
  EXPECT_EQ(entries, 540);
  EXPECT_GE(compared, 500);
}

TEST(SchoenfliesTable, FollowsThePointGroupOrder) {
  const std::pair<int, const char*> cases[] = {{1, "C1^1"},    {2, "Ci^1"},   {3, "C2^1"},  {5, "C2^3"},
                                               {14, "C2h^5"},  {62, "D2h^16"}, {146, "C3^4"}, {167, "D3d^6"},
                                               {194, "D6h^4"}, {200, "Th^1"},  {230, "Oh^10"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(SchoenfliesTable(n), text) << n;
}

TEST(LatticeLetterFromCentring, NamesTheLattice) {
  struct Case {
    std::vector<std::array<float, 3>> vectors;
    const char* letter;
  };
  const float h = 0.5f, t1 = 1.0f / 3.0f, t2 = 2.0f / 3.0f;
  const Case cases[] = {
      {{{0, 0, 0}}, "P"},
      {{{h, h, 0}}, "P"},  // a single vector is the null one whatever it holds
      {{{0, 0, 0}, {0, h, h}, {h, 0, h}, {h, h, 0}}, "F"},
      {{{0, 0, 0}, {t2, t1, t1}, {t1, t2, t2}}, "R"},
      {{{0, 0, 0}, {h, h, h}}, "I"},
      {{{0, 0, 0}, {h, 0, h}}, "B"},
      {{{0, 0, 0}, {0, h, 0}}, "P"},
  };
  for (const Case& c : cases) {
    FixedArray<float, kMaxCentringVectors, 3> v;
    int n = 0;
    for (const auto& vec : c.vectors) {
      ++n;
      for (int k = 1; k <= 3; ++k) v(n, k) = vec[static_cast<std::size_t>(k - 1)];
    }
    EXPECT_EQ(LatticeLetterFromCentring(v, n), c.letter) << n;
  }
  EXPECT_EQ(LatticeLetterFromCentring(FixedArray<float, kMaxCentringVectors, 3>{}, 5), "Z");
}

TEST(ReduceOriginsByCentring, KeepsOneOfEachRelatedPair) {
  struct Case {
    std::vector<std::array<float, 3>> centring;
    std::vector<std::array<float, 3>> candidates;
    bool polarZ;
    std::vector<std::array<float, 3>> kept;
  };
  const float h = 0.5f;
  const Case cases[] = {
      // I centring relates the origin and the body centre.
      {{{0, 0, 0}, {h, h, h}}, {{0, 0, 0}, {h, h, h}}, false, {{0, 0, 0}}},
      // Along a polar z the centring vector's z is ignored.
      {{{0, 0, 0}, {h, h, h}}, {{0, 0, 0}, {h, h, 0}}, true, {{0, 0, 0}}},
      {{{0, 0, 0}, {h, h, h}}, {{0, 0, 0}, {h, h, 0}}, false, {{0, 0, 0}, {h, h, 0}}},
      // With F centring the candidate on the body diagonal stays instead of the earlier one.
      {{{0, 0, 0}, {0, h, h}, {h, 0, h}, {h, h, 0}}, {{0, 0, 0}, {h, 0, 0}, {h, h, h}}, false, {{0, 0, 0}, {h, h, h}}},
      // Primitive: every candidate stays.
      {{{0, 0, 0}}, {{0, 0, 0}, {h, 0, 0}}, false, {{0, 0, 0}, {h, 0, 0}}},
  };
  for (const Case& c : cases) {
    SPACEG_TYPE g;
    g.numCentring = static_cast<int>(c.centring.size());
    for (int l = 1; l <= g.numCentring; ++l) {
      for (int k = 1; k <= 3; ++k) g.centringVectors(l, k) = c.centring[static_cast<std::size_t>(l - 1)][static_cast<std::size_t>(k - 1)];
    }
    g.numOriginCandidates = static_cast<int>(c.candidates.size());
    for (int i = 1; i <= g.numOriginCandidates; ++i) {
      for (int k = 1; k <= 3; ++k) g.originCandidates(i, k) = c.candidates[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(k - 1)];
    }
    g.polarZ = c.polarZ;
    ReduceOriginsByCentring(g);
    std::vector<std::array<float, 3>> kept;
    for (int i = 1; i <= g.numOrigins; ++i) kept.push_back({g.origins(i, 1), g.origins(i, 2), g.origins(i, 3)});
    EXPECT_EQ(kept, c.kept) << g.numCentring << " " << g.numOriginCandidates;
  }
}

TEST(SyminfoQuotedValue, UnquotesAndLeftAdjusts) {
  EXPECT_EQ(SyminfoQuotedValue(" ' P 2yb'  "), "P 2yb");
  EXPECT_EQ(SyminfoQuotedValue("'-P 2ybc\""), "'-P 2ybc\"");
}

}  // namespace
}  // namespace ket
