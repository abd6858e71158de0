#include "core/crystal/element_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/base/io/io_units.hpp"

namespace ket {
namespace {

namespace fs = std::filesystem;

// Nine lines of one element block with simple values derived from z.
std::string Block(const std::string& symbol, int z, const std::string& name = "Name") {
  std::ostringstream b;
  b << symbol << " " << z << " " << 2 * z << ".5 1.25 1.75\n"
    << "xa 1 2 3 4 5 6\n"
    << "xb 7 8 " << z << "\n"
    << "mo 0.1 0.2 0.3\n"
    << "cu 0.4 0.5 0.6\n"
    << "ea 0 0 0 0 0 0\n"
    << "eb 0 0 0\n"
    << "nb -0.374\n"
    << "name " << name << "\n";
  return b.str();
}

constexpr const char* kHeader = "01.12 test table\n9\n# a comment\n#another\n";

class ElementTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ket_elements_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    CloseAllUnits();
    UnitClose(0);
    fs::remove_all(dir_);
  }
  std::string Write(const std::string& name, const std::string& content) const {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  // Reads the file with the error stream sent to a file, and returns what was written there.
  std::string ReadCapturingErrors(const std::string& path) const {
    const std::string err = (dir_ / "stderr.txt").string();
    EXPECT_EQ(UnitOpen(0, err, {}), iostat::kOk);
    ReadElementTable(path);
    UnitClose(0);
    std::ifstream in(err);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir_;
};

TEST_F(ElementTableTest, ReadsBlocksIntoRecordsWithPseudoElementQ) {
  const std::string path =
      Write("t.xen", std::string(kHeader) + Block("h", 1, "Hydrogen") + Block("fe", 26, "Iron") +
                         Block("fe3+", 26, "Iron three plus and a long tail") + Block("o2-", 8));
  EXPECT_EQ(ReadCapturingErrors(path), "");
  ASSERT_EQ(ElementCount, 4);
  EXPECT_EQ(ElementTable.lbound(), 0);
  EXPECT_EQ(ElementTable.ubound(), 4);
  EXPECT_EQ(ElementTable(0).Symbol, "Q");
  EXPECT_EQ(ElementTable(0).AtomicNumber, 0);
  const ElementRecord& fe = ElementTable(2);
  EXPECT_EQ(fe.Symbol, "Fe");
  EXPECT_EQ(fe.ElementName, "Iron");
  EXPECT_EQ(fe.AtomicNumber, 26);
  EXPECT_FLOAT_EQ(fe.AtomicWeight, 52.5f);
  EXPECT_FLOAT_EQ(fe.CovalentRadius, 1.25f);
  EXPECT_FLOAT_EQ(fe.VdwRadius, 1.75f);
  // Line 2 interleaves a and b; line 3 holds a4 b4 c.
  EXPECT_FLOAT_EQ(fe.XrayA(1), 1.0f);
  EXPECT_FLOAT_EQ(fe.XrayB(1), 2.0f);
  EXPECT_FLOAT_EQ(fe.XrayA(3), 5.0f);
  EXPECT_FLOAT_EQ(fe.XrayB(3), 6.0f);
  EXPECT_FLOAT_EQ(fe.XrayA(4), 7.0f);
  EXPECT_FLOAT_EQ(fe.XrayB(4), 8.0f);
  EXPECT_FLOAT_EQ(fe.XrayC, 26.0f);
  EXPECT_FLOAT_EQ(fe.AnomalousMo(3), 0.3f);
  EXPECT_FLOAT_EQ(fe.AnomalousCu(1), 0.4f);
  EXPECT_FLOAT_EQ(fe.NeutronLength, -0.374f);
  EXPECT_EQ(fe.TableIndex, 2);
  EXPECT_EQ(ElementTable(3).ElementName, "Iron three plus and");
  EXPECT_EQ(ElementTable(3).Charge, 3);
  EXPECT_EQ(ElementTable(4).Charge, -2);

  EXPECT_EQ(ElementIndexBySymbol("FE"), 2);
  EXPECT_EQ(ElementIndexBySymbol("fe"), 2);
  EXPECT_EQ(ElementIndexBySymbol("Fe  "), 2);
  EXPECT_EQ(ElementIndexBySymbol("Q"), 0);
  EXPECT_EQ(ElementIndexByZ[26], 2);
  EXPECT_EQ(ElementIndexByZ[6], 0);
  EXPECT_EQ(ElementIndexByZAndCharge(26, 3), 3);
  EXPECT_EQ(ElementIndexByZAndCharge(26, 2), 3);   // distance 1 against 2
  EXPECT_EQ(ElementIndexByZAndCharge(26, -1), 2);  // distance 1 against 4
  EXPECT_EQ(ElementIndexByZAndCharge(6, 2), 0);
  EXPECT_EQ(ElementSymbolByIndex(0), "");
  EXPECT_EQ(ElementSymbolByIndex(5), "");
  EXPECT_EQ(ElementSymbolByIndex(1), "H");
  EXPECT_EQ(ElementZByIndex(3), 26);
  EXPECT_EQ(ElementZByIndex(0), 0);
  EXPECT_FLOAT_EQ(VdwRadiusByZ(26), 1.75f);
  EXPECT_FLOAT_EQ(VdwRadiusByZ(6), 0.0f);

  EXPECT_EQ(GetElementRecord(3).Symbol, "Fe3+");
  EXPECT_EQ(GetElementRecord(std::nullopt, "o2-").AtomicNumber, 8);
  EXPECT_EQ(GetElementRecord(std::nullopt, std::nullopt, 26).Symbol, "Fe");
  EXPECT_EQ(GetElementRecord(0).AtomicNumber, 0);
  EXPECT_EQ(GetElementRecord(-1).AtomicNumber, 0);
  EXPECT_EQ(GetElementRecord(std::nullopt, std::nullopt, 0).AtomicNumber, 0);
}

TEST_F(ElementTableTest, IonChargeRules) {
  const std::string path = Write("t.xen", std::string(kHeader) + Block("fe", 26) + Block("cl", 17));
  ReadElementTable(path);
  const std::map<std::string, int> charges = {
      {"Fe3+", 3}, {"O2-", -2}, {"Fe+3", 3}, {"O-", 0}, {"Cl10-", 0}, {"Fe", 0},
      {"3Fe", 0},  {"FeCl", 0}, {"Fe3a", 0}, {"Fe 2 +", 2}, {"Na*", 0}};
  for (const auto& [symbol, charge] : charges) EXPECT_EQ(IonChargeOfSymbol(symbol), charge) << symbol;

  int q = 99;
  int z = 99;
  SplitIonSymbol("Fe2+", q, &z);
  EXPECT_EQ(q, 2);
  EXPECT_EQ(z, 26);
  SplitIonSymbol("Xx2+", q, &z);
  EXPECT_EQ(z, 0);
  SplitIonSymbol("2+", q, &z);
  EXPECT_EQ(q, 0);
  EXPECT_EQ(z, 0);
}

TEST_F(ElementTableTest, SymbolOfFourAndLabelLookups) {
  const std::string path = Write("t.xen", std::string(kHeader) + Block("c", 6) + Block("n", 7) + Block("cl", 17) +
                                              Block("ca", 20) + Block("fe", 26) + Block("fe2+", 26));
  ReadElementTable(path);
  ASSERT_EQ(ElementCount, 6);
  EXPECT_EQ(ElementIndexBySymbol4("Fe3+"), 6);  // nearest charge: Fe2+
  EXPECT_EQ(ElementIndexBySymbol4("FE"), 5);
  EXPECT_EQ(ElementIndexBySymbol4("Fe10+"), 0);
  EXPECT_EQ(ElementIndexBySymbol4("X2+"), 0);
  EXPECT_EQ(ElementIndexBySymbol4("Fe-"), 5);  // charge 0

  const std::map<std::string, int> labels = {{"Fe12", 5}, {"C12", 1}, {"CL3", 3}, {"CA1", 4}, {"N1A", 2},
                                             {"FE1", 5},  {"  C1", 1}, {"    ", 0}, {"", 0},   {"X1", 0}};
  for (const auto& [label, index] : labels) EXPECT_EQ(ElementIndexFromLabel(label), index) << label;

  std::vector<std::string> symbols = {"ca", "Xx", "N"};
  std::vector<int> result(3);
  ElementIndicesBySymbols(symbols, result);
  EXPECT_EQ(result, (std::vector<int>{4, 0, 2}));
  ElementZsBySymbols(symbols, result);
  EXPECT_EQ(result, (std::vector<int>{20, 0, 7}));
  ElementRecord copy = ElementTable(6);
  EXPECT_EQ(TableZOfRecord(copy), 26);
}

TEST_F(ElementTableTest, HeaderAndCommentsOnlyGiveJustQ) {
  ReadElementTable(Write("t.xen", kHeader));
  EXPECT_EQ(ElementCount, 0);
  ASSERT_TRUE(ElementTable.allocated());
  EXPECT_EQ(ElementTable.ubound(), 0);
  EXPECT_EQ(ElementTable(0).Symbol, "Q");
}

TEST_F(ElementTableTest, ReadErrorsNameTheLineAndLeaveNothingVisible) {
  struct Case {
    std::string content;
    int line;
  };
  std::string fourth_on_line_3 = Block("c", 6);
  fourth_on_line_3.replace(fourth_on_line_3.find("xb 7 8 6"), 8, "xb 7 8 6 9");
  std::string bad_word = Block("c", 6);
  bad_word.replace(bad_word.find("mo 0.1"), 6, "mo 0.x");
  const std::vector<Case> cases = {
      {std::string(kHeader) + Block("h", 1) + fourth_on_line_3, 4 + 9 + 3},
      {std::string(kHeader) + bad_word, 4 + 4},
      {std::string(kHeader) + Block("h", 1) + "\n", 4 + 9 + 1},       // blank line after the last block
      {std::string(kHeader) + Block("xx", 112), 5},                     // atomic number beyond the index
      {"01.12 only one header line\n", 2},
  };
  for (const Case& c : cases) {
    ReleaseElementTable();
    const std::string path = Write("bad.xen", c.content);
    const std::string errors = ReadCapturingErrors(path);
    EXPECT_EQ(errors, " Error on reading line " + std::to_string(c.line) + " in configuration file " + path + "\n")
        << c.content;
    EXPECT_EQ(ElementCount, 0);
    EXPECT_EQ(ElementIndexByZ[1], 0);
    EXPECT_EQ(ElementIndexByZ[6], 0);
    EXPECT_EQ(ElementIndexBySymbol("H"), 0);
  }
}

TEST_F(ElementTableTest, EndOfFileInsideABlockKeepsTheElement) {
  std::string cut = Block("n", 7);
  cut = cut.substr(0, cut.find("cu "));
  ReadElementTable(Write("t.xen", std::string(kHeader) + Block("c", 6) + cut));
  ASSERT_EQ(ElementCount, 2);
  EXPECT_EQ(ElementTable(2).Symbol, "N");
  EXPECT_FLOAT_EQ(ElementTable(2).AnomalousMo(1), 0.1f);
}

TEST_F(ElementTableTest, MissingFileReportsPathAndMessageAndKeepsTable) {
  ReadElementTable(Write("t.xen", std::string(kHeader) + Block("c", 6)));
  ASSERT_EQ(ElementCount, 1);
  const std::string missing = (dir_ / "missing.xen").string();
  const std::string errors = ReadCapturingErrors(missing + "   ");
  EXPECT_EQ(errors.rfind("Cannot open: " + missing + "\nMessage: ", 0), 0u) << errors;
  EXPECT_GT(errors.size(), ("Cannot open: " + missing + "\nMessage: \n").size());
  EXPECT_EQ(ElementCount, 1);
  EXPECT_EQ(ElementIndexByZ[6], 1);
}

TEST_F(ElementTableTest, TableGrowsPastItsFirstCapacity) {
  std::string content = kHeader;
  for (int k = 1; k <= 235; ++k) content += Block("c", 6, "Carbon " + std::to_string(k));
  ReadElementTable(Write("t.xen", content));
  ASSERT_EQ(ElementCount, 235);
  EXPECT_EQ(ElementTable.ubound(), 235);
  EXPECT_EQ(ElementTable(235).ElementName, "Carbon 235");
  EXPECT_EQ(ElementTable(221).TableIndex, 221);
  EXPECT_EQ(ElementIndexByZ[6], 1);
}

// The installed Ket.xen also serves the species reader, which is stricter: release on line 1,
// 9 on line 2, lower-case symbols of at most 4 characters, plain decimals (no exponent, no
// leading "+"), lines of at most 200 characters.
TEST_F(ElementTableTest, InstalledFileSuitsTheSpeciesReader) {
  std::ifstream in(std::string(KET_FILES_DIR) + "/Ket.xen");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 5), "01.12");
  EXPECT_EQ(lines[1], "9");
  std::size_t first = 2;
  while (first < lines.size() && lines[first].rfind('#', 0) == 0) ++first;
  ASSERT_EQ((lines.size() - first) % 9, 0u);
  auto plain_decimal = [](const std::string& w) {
    std::size_t i = w[0] == '-' ? 1 : 0;
    const std::size_t digits = w.find_first_not_of("0123456789", i);
    if (digits == i) return false;
    if (digits == std::string::npos) return true;
    return w[digits] == '.' && digits + 1 < w.size() &&
           w.find_first_not_of("0123456789", digits + 1) == std::string::npos;
  };
  std::vector<std::string> symbols, labels;
  for (std::size_t k = first; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    EXPECT_LE(line.size(), 200u) << k + 1;
    std::istringstream words(line);
    std::string word;
    words >> word;
    if ((k - first) % 9 == 0) {
      EXPECT_LE(word.size(), 4u) << line;
      EXPECT_EQ(word.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << line;
      symbols.push_back(word);
    } else {
      labels.push_back(word.substr(0, 4));
    }
    if ((k - first) % 9 == 8) continue;  // the name
    for (std::string w; words >> w;) EXPECT_TRUE(plain_decimal(w)) << "line " << k + 1 << ": " << w;
  }
  // The species reader compares the first four characters of a line with the symbols.
  for (const std::string& label : labels) {
    EXPECT_EQ(std::find(symbols.begin(), symbols.end(), label), symbols.end()) << label;
  }
}

// The installed Ket.xen: neutral elements in Z order first, and every element and ion gives the
// X-ray scattering factor of an independent table (tests/data/xray_reference.txt) within 1e-3
// electrons for s2 in [0, 2].
TEST_F(ElementTableTest, InstalledFileAgreesWithIndependentScatteringFactors) {
  EXPECT_EQ(ReadCapturingErrors(std::string(KET_FILES_DIR) + "/Ket.xen"), "");
  ASSERT_GE(ElementCount, 98);
  for (int z = 1; z <= 98; ++z) {
    EXPECT_EQ(ElementTable(z).AtomicNumber, z);
    EXPECT_EQ(ElementIndexByZ[z], z);
    EXPECT_EQ(ElementTable(z).Charge, 0);
    EXPECT_GT(ElementTable(z).AtomicWeight, 0.0f);
    EXPECT_GT(ElementTable(z).CovalentRadius, 0.0f);
    EXPECT_FALSE(ElementTable(z).ElementName.empty());
  }
  EXPECT_EQ(ElementTable(ElementIndexBySymbol("Fe3+")).Charge, 3);
  EXPECT_EQ(ElementTable(ElementIndexBySymbol("O2-")).Charge, -2);

  std::map<std::string, std::vector<double>> reference;
  std::ifstream in(std::string(KET_TEST_DATA) + "/xray_reference.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string label;
    words >> label;
    std::vector<double> f;
    for (double v; words >> v;) f.push_back(v);
    ASSERT_EQ(f.size(), 21u) << label;
    reference[label] = f;
  }
  // O2- is in no second table at hand; its neighbours O and O1- are checked.
  const std::vector<std::string> unreferenced = {"O2-"};
  for (int k = 1; k <= ElementCount; ++k) {
    const ElementRecord& r = ElementTable(k);
    auto it = reference.find(r.Symbol);
    if (it == reference.end()) {
      EXPECT_NE(std::find(unreferenced.begin(), unreferenced.end(), r.Symbol), unreferenced.end())
          << r.Symbol << " has no reference";
      continue;
    }
    for (int step = 0; step <= 20; ++step) {
      const double s2 = step / 10.0;
      double f = r.XrayC;
      for (int i = 1; i <= 4; ++i) f += r.XrayA(i) * std::exp(-r.XrayB(i) * s2);
      EXPECT_NEAR(f, it->second[static_cast<std::size_t>(step)], 1e-3) << r.Symbol << " s2 " << s2;
    }
  }
}

}  // namespace
}  // namespace ket
