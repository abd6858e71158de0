// The installation's extinction-group table against an independent enumeration of the space-group
// settings and their absences (gemmi, tests/data/make_ket_egr_reference.py), and against the
// program's own space-group set-up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/crystal/space_group_setup.hpp"
#include "core/base/text/text.hpp"
#include "core/data/space_group_search/extinction_groups.hpp"
#include "core/base/services/run_values.hpp"
#include "tests/core/base/io/io_units_test_files.hpp"

namespace ket::test {
namespace {

struct Reference {
  int kind;
  long long laue;
  int absent;
  long long checksum;
};

struct Group {
  int number = 0;
  std::vector<std::string> laue_lines;
  // Space-group lines with the Laue line they stand under; reverse-setting sections excluded.
  std::vector<std::pair<std::string, std::string>> members;
  int reverse_members = 0;
};

std::string Trimmed(const std::string& s) {
  const auto e = s.find_last_not_of(" \r");
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

std::vector<Group> ReadTable(const std::string& path) {
  std::ifstream in(path);
  std::vector<Group> groups;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream header(line);
    Group g;
    int count = 0;
    header >> g.number >> count;
    bool reverse = false;
    std::string laue;
    for (int i = 0; i < count && std::getline(in, line); ++i) {
      line = Trimmed(line);
      if (line.starts_with("Laue")) {
        g.laue_lines.push_back(line);
        laue = line;
        reverse = line.find("reverse") != std::string::npos;
      } else if (reverse) {
        ++g.reverse_members;
      } else {
        g.members.emplace_back(line, laue);
      }
    }
    groups.push_back(g);
    if (g.number == kExtinctionGroupCount) break;
  }
  return groups;
}

std::map<std::pair<std::string, int>, Reference> ReadReference() {
  std::ifstream in(std::string(KET_TEST_DATA) + "/ket_egr_reference.txt");
  std::map<std::pair<std::string, int>, Reference> ref;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::istringstream s(line);
    std::string item;
    while (std::getline(s, item, ';')) f.push_back(item);
    if (f.size() != 5) continue;
    ref[{f[0], std::stoi(f[1])}] = {std::stoi(f[1]), std::stoll(f[2]), std::stoi(f[3]), std::stoll(f[4])};
  }
  return ref;
}

// The hash of the reference script (splitmix64 finaliser, top 24 bits).
std::uint64_t Mix(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return z >> 40;
}

// Absences over the box |h|,|k|,|l| <= 8 from the full operator list of the current group:
// h is extinct when some operator keeps it (h R = h) and h.t is not an integer.
std::pair<int, long long> OwnAbsences() {
  int count = 0;
  long long sum = 0;
  const int m = SymmetryData.FullOperatorCount;
  for (int h = -8; h <= 8; ++h) {
    for (int k = -8; k <= 8; ++k) {
      for (int l = -8; l <= 8; ++l) {
        if (h == 0 && k == 0 && l == 0) continue;
        bool absent = false;
        for (int op = 1; op <= m && !absent; ++op) {
          const int idx[3] = {h, k, l};
          bool kept = true;
          for (int j = 1; j <= 3; ++j) {
            int v = 0;
            for (int i = 1; i <= 3; ++i) v += idx[i - 1] * SymmetryData.Rotation(op, i, j);
            kept = kept && v == idx[j - 1];
          }
          if (!kept) continue;
          double phase = 0.0;
          for (int i = 1; i <= 3; ++i) phase += idx[i - 1] * static_cast<double>(SymmetryData.Translation(op, i));
          // The centring vectors are held to four decimals (0.6666), hence the tolerance.
          absent = std::fabs(phase - std::round(phase)) > 0.01;
        }
        if (absent) {
          ++count;
          const long long code = (h + 9) * 361LL + (k + 9) * 19LL + (l + 9) + 1;
          sum += static_cast<long long>(Mix(static_cast<std::uint64_t>(code)));
        }
      }
    }
  }
  return {count, sum};
}

class KetEgrTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    SpgFilePath = std::string(KET_FILES_DIR) + "/Ket.spg";
    FillExtinctionGroupIndex();
    groups_ = ReadTable(std::string(KET_FILES_DIR) + "/Ket.egr");
    reference_ = ReadReference();
  }
  std::vector<Group> groups_;
  std::map<std::pair<std::string, int>, Reference> reference_;
};

TEST_F(KetEgrTest, GroupsPartitionTheSettingsByTheirAbsences) {
  ASSERT_EQ(groups_.size(), 217u);
  ASSERT_GT(reference_.size(), 450u);
  std::map<std::pair<std::string, int>, int> placed;
  // (kind, checksum of absences) -> Laue codes of the groups having it
  std::map<std::pair<int, long long>, std::vector<std::set<long long>>> by_signature;
  std::map<std::pair<int, long long>, std::vector<int>> numbers_by_signature;
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    const Group& g = groups_[i];
    SCOPED_TRACE("group " + std::to_string(g.number));
    EXPECT_EQ(g.number, static_cast<int>(i) + 1);
    int kind = 0, lattice = 0, symbol = 0;
    ExtinctionGroupOfNumber(g.number, kind, lattice, symbol);
    ASSERT_FALSE(g.members.empty() && g.reverse_members == 0);
    ASSERT_FALSE(g.laue_lines.empty());
    EXPECT_TRUE(g.laue_lines.front().starts_with("Laue class "));
    std::set<long long> checksums;
    std::set<long long> laue_codes;
    for (const auto& [symbol_text, laue] : g.members) {
      const auto it = reference_.find({symbol_text, kind});
      ASSERT_NE(it, reference_.end()) << symbol_text << " kind " << kind;
      ++placed[{symbol_text, kind}];
      checksums.insert(it->second.checksum);
      laue_codes.insert(it->second.laue);
      // The lattice letter of the group is the lattice of its members.
      EXPECT_EQ(symbol_text[0], kind == 8 ? 'R' : " PABCIFR"[lattice]) << symbol_text;
    }
    if (g.members.empty()) continue;  // a reverse-setting group: its lines are the obverse symbols
    EXPECT_EQ(checksums.size(), 1u) << "members of one extinction group differ in their absences";
    by_signature[{kind, *checksums.begin()}].push_back(laue_codes);
    numbers_by_signature[{kind, *checksums.begin()}].push_back(g.number);
  }
  for (const auto& [key, value] : reference_) {
    EXPECT_EQ(placed[key], 1) << key.first << " kind " << key.second;
  }
  // Groups of one kind with the same absences are told apart by their Laue classes.
  for (const auto& [signature, laue_sets] : by_signature) {
    for (std::size_t a = 0; a < laue_sets.size(); ++a) {
      for (std::size_t b = a + 1; b < laue_sets.size(); ++b) {
        for (long long code : laue_sets[a]) {
          EXPECT_EQ(laue_sets[b].count(code), 0u) << "groups " << numbers_by_signature[signature][a] << " and "
                                                  << numbers_by_signature[signature][b];
        }
      }
    }
  }
}

TEST_F(KetEgrTest, EverySymbolSetsUpWithTheReferenceAbsences) {
  for (const Group& g : groups_) {
    int kind = 0, lattice = 0, symbol = 0;
    ExtinctionGroupOfNumber(g.number, kind, lattice, symbol);
    for (const auto& [symbol_text, laue] : g.members) {
      SCOPED_TRACE(symbol_text);
      std::string text = symbol_text;
      ToLowerCase(text);
      text.resize(kSpaceGroupSymbolLength, ' ');
      SymmetryData.SpaceGroupSymbol = text;
      SymmetryData.RhombohedralAxes = kind == 8 ? 1 : 0;
      int status = 0;
      SetupSpaceGroup(status);
      ASSERT_EQ(status, 0);
      const auto [count, checksum] = OwnAbsences();
      const Reference& r = reference_.at({symbol_text, kind});
      EXPECT_EQ(count, r.absent);
      EXPECT_EQ(checksum, r.checksum);
    }
  }
}

}  // namespace
}  // namespace ket::test
