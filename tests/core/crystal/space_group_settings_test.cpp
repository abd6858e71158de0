#include "core/crystal/space_group_settings.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ket {
namespace {

TEST(SpaceGroupSettingsTable, TellingRows) {
  struct Row {
    int number;
    const char* code;
    const char* extended;
    const char* hm;
    const char* hall;
  };
  const Row telling[] = {
      {1, "", "P1", "P 1", " P 1"},
      {2, "", "P-1", "P -1", "-P 1"},
      {3, "b", "P2:b = P121", "P 2", " P 2y"},
      {3, "c", "P2:c = P112", "P 1 1 2", " P 2"},
      {5, "b1", "C2:b1 = C121", "C 2", " C 2y"},
      {14, "b1", "P21/c:b1 = P121/c1", "P 21/c", "-P 2ybc"},
      {48, "1", "Pnnn:1", "P n n n", " P 2 2 -1n"},
      {48, "2", "Pnnn:2", "P n n n", "-P 2ab 2bc"},
      {62, "", "Pnma", "P n m a", "-P 2ac 2n"},
      {62, "cab", "Pbnm", "P b n m", "-P 2c 2ab"},
      {68, "1cab", "Abaa:1", "A b a a", " A 2 2 -1ac"},
      {146, "h", "R3:h", "R 3", " R 3"},
      {146, "r", "R3:r", "R 3", " P 3*"},
      {178, "", "P6122", "P 61 2 2", " P 61 2 (0 0 -1)"},
      {227, "1", "Fd-3m:1", "F d -3 m", " F 4d 2 3 -1d"},
      {227, "2", "Fd-3m:2", "F d -3 m", "-F 4vw 2vw 3"},
      {230, "", "Ia-3d", "I a -3 d", "-I 4bd 2c 3"},
  };
  const auto table = SpaceGroupSettingsTable();
  ASSERT_EQ(table.size(), 530u);
  for (const Row& t : telling) {
    const auto it = std::find_if(table.begin(), table.end(), [&](const SpaceGroupSettingsRow& r) {
      return r.number == t.number && r.settingCode == t.code;
    });
    ASSERT_NE(it, table.end()) << t.number << " " << t.code;
    EXPECT_EQ(it->extendedSymbol, t.extended);
    EXPECT_EQ(it->hmSymbol, t.hm);
    EXPECT_EQ(it->hallSymbol, t.hall);
  }
  EXPECT_TRUE(std::is_sorted(table.begin(), table.end(),
                             [](const auto& a, const auto& b) { return a.number < b.number; }));
}

TEST(LookupSettingsRow, FindsByKey) {
  struct Case {
    const char* symbol;
    bool found;
    int number;
    const char* code;
    const char* hall;
  };
  const Case cases[] = {
      {"P 1 2 1", true, 3, "b", "P 2y"},     {"p121", true, 3, "b", "P 2y"},
      {"P 1 21 1", true, 4, "b", "P 2yb"},  {"Pnma", true, 62, "", "-P 2ac 2n"},
      {"Pbnm", true, 62, "cab", "-P 2c 2ab"}, {"R 3 :H", true, 146, "h", "R 3"},
      {"Fd-3m:1", true, 227, "1", "F 4d 2 3 -1d"}, {"P2", false, 0, "", ""},
      {"   ", false, 0, "", ""},
  };
  for (const Case& c : cases) {
    SpaceGroupSettingsRow row;
    bool found = !c.found;
    LookupSettingsRow(c.symbol, row, found);
    EXPECT_EQ(found, c.found) << c.symbol;
    EXPECT_EQ(row.number, c.number) << c.symbol;
    EXPECT_EQ(row.settingCode, c.code) << c.symbol;
    EXPECT_EQ(row.hallSymbol, c.hall) << c.symbol;
  }
}

TEST(SpaceGroupSettingsTable, KeysAreUniqueIgnoringCase) {
  std::set<std::string> keys;
  for (const auto& r : SpaceGroupSettingsTable()) {
    std::string_view e = r.extendedSymbol;
    const auto eq = e.find("= ");
    std::string key(eq == std::string_view::npos ? e : e.substr(eq + 2));
    for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(keys.insert(key).second) << key;
  }
}

// A small generator of groups from Hall symbols, used only to check the table against the
// reference groups; translations in twelfths.
struct IntOp {
  std::array<int, 9> r;  // row-major
  std::array<int, 3> t;  // twelfths, 0..11
  bool operator<(const IntOp& o) const { return r != o.r ? r < o.r : t < o.t; }
  bool operator==(const IntOp& o) const { return r == o.r && t == o.t; }
};

int Mod12(int v) { return ((v % 12) + 12) % 12; }

IntOp Multiply(const IntOp& a, const IntOp& b) {
  IntOp c{};
  for (int i = 0; i < 3; ++i) {
    int t = a.t[i];
    for (int j = 0; j < 3; ++j) {
      int s = 0;
      for (int k = 0; k < 3; ++k) s += a.r[3 * i + k] * b.r[3 * k + j];
      c.r[3 * i + j] = s;
      t += a.r[3 * i + j] * b.t[j];
    }
    c.t[i] = Mod12(t);
  }
  return c;
}

std::array<int, 9> Rotation(int n, char axis, char prior) {
  using R = std::array<int, 9>;
  const R identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (n == 1) return identity;
  switch (axis) {
    case 'x':
      return n == 2 ? R{1, 0, 0, 0, -1, 0, 0, 0, -1}
             : n == 3 ? R{1, 0, 0, 0, 0, -1, 0, 1, -1}
             : n == 4 ? R{1, 0, 0, 0, 0, -1, 0, 1, 0}
                      : R{1, 0, 0, 0, 1, -1, 0, 1, 0};
    case 'y':
      return n == 2 ? R{-1, 0, 0, 0, 1, 0, 0, 0, -1}
             : n == 3 ? R{-1, 0, 1, 0, 1, 0, -1, 0, 0}
             : n == 4 ? R{0, 0, 1, 0, 1, 0, -1, 0, 0}
                      : R{0, 0, 1, 0, 1, 0, -1, 0, 1};
    case 'z':
      return n == 2 ? R{-1, 0, 0, 0, -1, 0, 0, 0, 1}
             : n == 3 ? R{0, -1, 0, 1, -1, 0, 0, 0, 1}
             : n == 4 ? R{0, -1, 0, 1, 0, 0, 0, 0, 1}
                      : R{1, -1, 0, 1, 0, 0, 0, 0, 1};
    case '\'':
      return prior == 'x' ? R{-1, 0, 0, 0, 0, -1, 0, -1, 0}
             : prior == 'y' ? R{0, 0, -1, 0, -1, 0, -1, 0, 0}
                            : R{0, -1, 0, -1, 0, 0, 0, 0, -1};
    case '"':
      return prior == 'x' ? R{-1, 0, 0, 0, 0, 1, 0, 1, 0}
             : prior == 'y' ? R{0, 0, 1, 0, -1, 0, 1, 0, 0}
                            : R{0, 1, 0, 1, 0, 0, 0, 0, -1};
    default:  // '*'
      return R{0, 0, 1, 1, 0, 0, 0, 1, 0};
  }
}

std::set<IntOp> GroupFromHall(const std::string& hall) {
  std::istringstream in(hall);
  std::string word;
  std::vector<IntOp> gens;
  in >> word;
  const bool centric = word[0] == '-';
  const char lattice = word[centric ? 1 : 0];
  const IntOp identity{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
  if (centric) gens.push_back(IntOp{{-1, 0, 0, 0, -1, 0, 0, 0, -1}, {0, 0, 0}});
  std::vector<std::array<int, 3>> centring;
  switch (lattice) {
    case 'A': centring = {{0, 6, 6}}; break;
    case 'B': centring = {{6, 0, 6}}; break;
    case 'C': centring = {{6, 6, 0}}; break;
    case 'I': centring = {{6, 6, 6}}; break;
    case 'R': centring = {{8, 4, 4}, {4, 8, 8}}; break;
    case 'F': centring = {{0, 6, 6}, {6, 0, 6}, {6, 6, 0}}; break;
    default: break;
  }
  for (const auto& c : centring) gens.push_back(IntOp{identity.r, c});
  std::array<int, 3> shift{0, 0, 0};
  int index = 0;
  int priorN = 0;
  char priorAxis = 'z';
  while (in >> word) {
    if (word[0] == '(') {
      std::string y, z;
      in >> y >> z;
      shift = {std::stoi(word.substr(1)), std::stoi(y), std::stoi(z.substr(0, z.size() - 1))};
      break;
    }
    std::size_t p = 0;
    const bool improper = word[p] == '-';
    if (improper) ++p;
    const int n = word[p++] - '0';
    char axis = 0;
    int screw = 0;
    std::array<int, 3> t{0, 0, 0};
    for (; p < word.size(); ++p) {
      const char ch = word[p];
      switch (ch) {
        case 'x': case 'y': case 'z': case '\'': case '"': case '*': axis = ch; break;
        case 'a': t[0] += 6; break;
        case 'b': t[1] += 6; break;
        case 'c': t[2] += 6; break;
        case 'n': t = {t[0] + 6, t[1] + 6, t[2] + 6}; break;
        case 'u': t[0] += 3; break;
        case 'v': t[1] += 3; break;
        case 'w': t[2] += 3; break;
        case 'd': t = {t[0] + 3, t[1] + 3, t[2] + 3}; break;
        default: screw = ch - '0'; break;
      }
    }
    if (axis == 0) {
      if (index == 0) axis = 'z';
      else if (index == 1 && n == 2) axis = (priorN == 2 || priorN == 4) ? 'x' : '\'';
      else if (index == 2 && n == 3) axis = '*';
    }
    const char prior = priorAxis;
    if (axis == 'x' || axis == 'y' || axis == 'z') {
      if (screw != 0) t[axis - 'x'] += 12 * screw / n;
      priorAxis = axis;
    }
    IntOp g{Rotation(n, axis, prior), {Mod12(t[0]), Mod12(t[1]), Mod12(t[2])}};
    if (improper)
      for (int& v : g.r) v = -v;
    gens.push_back(g);
    priorN = n;
    ++index;
  }
  std::set<IntOp> group{identity};
  bool grew = true;
  while (grew) {
    grew = false;
    const std::vector<IntOp> current(group.begin(), group.end());
    for (const IntOp& a : current)
      for (const IntOp& b : gens) grew |= group.insert(Multiply(a, b)).second;
  }
  // A change of origin by the shift V: t' = t + V - R V.
  std::set<IntOp> shifted;
  for (IntOp op : group) {
    for (int i = 0; i < 3; ++i) {
      int rv = 0;
      for (int j = 0; j < 3; ++j) rv += op.r[3 * i + j] * shift[j];
      op.t[i] = Mod12(op.t[i] + shift[i] - rv);
    }
    shifted.insert(op);
  }
  return shifted;
}

std::string Encode(const IntOp& op) {
  int code = 0;
  int power = 1;
  for (int k = 0; k < 9; ++k, power *= 3) code += (op.r[k] + 1) * power;
  std::string s = std::to_string(code) + ":";
  for (int v : op.t) s += "0123456789ab"[v];
  return s;
}

// Every row's Hall symbol generates the group that the reference library gives for the
// published Hall symbol of that setting.
TEST(SpaceGroupSettingsTable, HallSymbolsGenerateReferenceGroups) {
  std::ifstream in(std::string(KET_TEST_DATA) + "/space_group_settings_groups.txt");
  ASSERT_TRUE(in);
  const auto table = SpaceGroupSettingsTable();
  std::string line;
  std::size_t k = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    ASSERT_LT(k, table.size());
    std::istringstream fields(line);
    int number = 0;
    std::string code;
    fields >> number >> code;
    const SpaceGroupSettingsRow& row = table[k++];
    EXPECT_EQ(row.number, number);
    EXPECT_EQ(row.settingCode, code == "-" ? "" : code);
    std::vector<std::string> expected;
    for (std::string op; fields >> op;) expected.push_back(op);
    std::vector<std::string> got;
    for (const IntOp& op : GroupFromHall(std::string(row.hallSymbol))) got.push_back(Encode(op));
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected) << row.number << " " << row.settingCode << " '" << row.hallSymbol << "'";
  }
  EXPECT_EQ(k, table.size());
}

}  // namespace
}  // namespace ket
