// Readers of outside input fed hostile and randomly mutated texts: each must return with a
// status (or end the run through the fatal stop), never crash, overrun an array or hang. The
// inputs derive from real lines with a fixed seed, so a failure is reproducible.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/crystal/cell_content.hpp"
#include "core/crystal/element_list.hpp"
#include "core/crystal/element_table.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/syminfo_lookup.hpp"
#include "core/crystal/symop_text.hpp"
#include "core/data/reflections/data_job.hpp"
#include "core/data/reflections/mtz_file.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/run_values.hpp"
#include "tests/core/data/reflections/data_job_test_support.hpp"
#include "tests/core/data/reflections/mtz_test_support.hpp"
#include "tests/core/listing_capture.hpp"
#include "tests/core/run/parser_fixture.hpp"

namespace ket {
namespace {

using Clock = std::chrono::steady_clock;

// Characters that upset parsers: separators, signs, quotes, control and high bytes.
const std::string kNasty = std::string("0123456789.,;:/-+*()'\"eEdDxyzXYZpP \t_{}[]#!?@$%^&|\\~`") + '\0' +
                           "\n\r\x7f\x80\xff";

class Mutator {
 public:
  explicit Mutator(unsigned seed) : rng_(seed) {}
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  char Nasty() { return kNasty[Below(static_cast<int>(kNasty.size()))]; }

  // One to four edits of s: replace, insert, delete, duplicate a piece, cut, or a long run.
  std::string Mutate(std::string s) {
    const int edits = 1 + Below(4);
    for (int e = 0; e < edits; ++e) {
      const int n = static_cast<int>(s.size());
      const int at = n == 0 ? 0 : Below(n + 1);
      switch (Below(8)) {
        case 0:
          if (n > 0) s[Below(n)] = Nasty();
          break;
        case 1:
          s.insert(s.begin() + at, Nasty());
          break;
        case 2:
          if (n > 0) s.erase(Below(n), 1 + Below(3));
          break;
        case 3:
          if (n > 0) {
            const int from = Below(n);
            s.insert(at, s.substr(from, 1 + Below(8)));
          }
          break;
        case 4:
          s.resize(at);
          break;
        case 5:
          s.insert(at, std::string(1 + Below(300), Nasty()));
          break;
        case 6:
          s.insert(at, std::to_string(static_cast<long long>(rng_()) * (Below(2) ? 1 : -1)));
          break;
        default:
          if (n > 0) s[Below(n)] = static_cast<char>(Below(256));
          break;
      }
    }
    return s;
  }
  // A mutated seed or, now and then, plain noise.
  std::string Next(const std::vector<std::string>& seeds) {
    if (Below(10) == 0) {
      std::string s(Below(120), ' ');
      for (char& c : s) c = Nasty();
      return s;
    }
    return Mutate(seeds[Below(static_cast<int>(seeds.size()))]);
  }

 private:
  std::mt19937 rng_;
};

// Runs f once per input; the fatal stop counts as a clear error. Fails when one call takes long.
void Sweep(const std::vector<std::string>& inputs, const std::function<void(const std::string&)>& f,
           double limit_seconds = 10.0) {
  for (const std::string& input : inputs) {
    const auto start = Clock::now();
    try {
      f(input);
    } catch (const RunStopped&) {
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_LT(seconds, limit_seconds) << "slow on input: " << input;
  }
}

std::vector<std::string> Inputs(const std::vector<std::string>& table, const std::vector<std::string>& seeds,
                                int random_count, unsigned seed) {
  std::vector<std::string> inputs = table;
  inputs.insert(inputs.end(), seeds.begin(), seeds.end());
  Mutator m(seed);
  for (int i = 0; i < random_count; ++i) inputs.push_back(m.Next(seeds));
  return inputs;
}

std::vector<std::string> FileLines(const std::string& path, std::size_t most = 1000000) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() < most && std::getline(in, line)) lines.push_back(line);
  return lines;
}

const std::string kExamples = std::string(KET_SOURCE_DIR) + "/examples/";

// --- Fortran formats ---

TEST(Robustness, FormatTextsReadAndWrite) {
  const std::vector<std::string> table = {
      "", "(", ")", "((((", "))))", "()", "(,)", "(/)", "(:)", "(//////)", "('unterminated", "(\"x)", "(a",
      "(999999999i5)", "(2147483647(i1))", "(4294967297i3)", "(i999999999)", "(i2147483647)", "(f5.99999)",
      "(f2147483647.2147483647)", "(e10.3e999999)", "(e10.3e2147483647)", "(1000000x)", "(2147483647x)",
      "(t2000000000)", "(t0)", "(tl5)", "(tl2147483647)", "(tr2147483647)", "(-5i3)", "(0i3)", "(i0.5)",
      "(i5.999)", "(p)", "(99999999999p,f8.3)", "(-2147483648p,e10.3)", "(2147483647p,es10.3)", "(a0)",
      "(a2147483647)", "(l0)", "(f0.0)", "(e0.0)", "(g0.0)", "(d1.0)", "(es3.9)", "(g2.9e9)",
      "(1x,(i5,(f8.3,(a))))", "(2(/))", "(x)", "((/))", "(i5,:)", "(q)", "(i)", "(f)", "(e)", "(3)",
      "(3(", "(1x,a,i5,3f8.3", std::string(5000, '('), std::string(5000, ')'), "(" + std::string(3000, 'x') + ")",
      "(" + std::string(400, '9') + "i1)", std::string(3000, '(') + "i3" + std::string(3000, ')'),
  };
  const std::vector<std::string> seeds = {
      "(1x,a,i5,3f8.3)", "(3i4,2f8.2)", "(a,2x,e12.4e3)", "(2(i3,:,'x'),/,g10.3)", "(t5,tl2,tr3,bn,bz,sp,ss,2p,f6.2)",
      "(es10.3,d12.4,l2)", "(i5.3,i0,a4,l1)", "(1x,'text',2(1x,f7.2))", "(3i4,2f8.2,i4)", "(a6,f10.5)",
  };
  const std::vector<FormatValue> values = {7, 2.5f, 3.25, std::string_view("abc"), true, 123456789L, -0.0f, 1e30};
  const std::string records = "  12  -3   4 1234.56  12.345   7\n T abc 1e5 -0.5\n";
  Sweep(Inputs(table, seeds, 1500, 11), [&](const std::string& format) {
    std::vector<std::string> out;
    const int iostat = FormatRecords(format, values, out);
    EXPECT_TRUE(iostat == 0 || iostat == iostat::kBadFormat) << format;
    IsValidFormat(format);
    int i = 0;
    long l = 0;
    float f = 0.0f;
    double d = 0.0;
    bool b = false;
    std::string a;
    const int read = ReadFormatted(format, records, {&i, &f, &d, &a, &b, &l, &i, &f});
    EXPECT_TRUE(read == 0 || read == -1 || read == iostat::kBadFormat || read == iostat::kBadValue) << format;
  });
}

TEST(Robustness, RecordsReadByFormat) {
  const std::vector<std::string> table = {"", std::string(100000, '9'), "+", "-", ".", "e", "1e", "1e+", "1.2.3",
                                          "99999999999999999999", "1e99999", "-1e-99999", "nan", "inf", "\t\t",
                                          std::string("1\0002", 3)};
  const std::vector<std::string> seeds = FileLines(kExamples + "cuoac/cuoac.hkl", 40);
  Sweep(Inputs(table, seeds, 3000, 12), [&](const std::string& record) {
    int h = 0, k = 0, l = 0, n = 0;
    float f = 0.0f, s = 0.0f;
    double d = 0.0;
    bool b = false;
    std::string a;
    ReadFormatted("(3i4,2f8.2,i4)", record, {&h, &k, &l, &f, &s, &n});
    ReadFormatted("(e12.4,d10.2,g8.3,l3,a)", record, {&f, &d, &s, &b, &a});
    ReadFormatted("(bz,2p,f6.0,t2,tl1,i3,/,i2)", record, {&f, &h, &k});
  });
}

// --- Numbers ---

TEST(Robustness, NumberReaders) {
  const std::vector<std::string> table = {
      "", " ", "-", "+", ".", "e", "E", "1e", "1e+", "1e-", "--1", "+-1", "1..2", "1e1e1", "1E99999", "-1E-99999",
      "99999999999999999999999999999", std::string(1000, '9'), std::string(1000, '.'), std::string(1000, '-'),
      std::string(100, '1') + " " + std::string(100, '2'), "1,", "1;", ",", ";", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 "
      "17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44", "2E0.5", "2D0.5",
      "1e.", "e5", "d5", "2147483648", "-2147483649", "4294967296", std::string("1\0002", 3), "\x80\xff", "1/2",
      "nan", "inf", "0x10"};
  std::vector<std::string> seeds = {"1 -2.5 3E2 4e-1", "-12.5", ".5", "3", "1.2E3", "-4.5e-2", "2D-3", "7 8 9",
                                    " cell 13.119483 8.526043 13.803187 90 116.9028 90"};
  for (const std::string& line : FileLines(kExamples + "sucrose/sucrose.hkl", 20)) seeds.push_back(line);
  Sweep(Inputs(table, seeds, 5000, 13), [&](const std::string& text) {
    std::array<float, kReadNumbersCount> reals{};
    std::array<int, kReadNumbersCount> ints{};
    int count = 0;
    ClearNumberReadError();
    GETNUM(text, reals, ints, count);
    EXPECT_GE(count, 0);
    EXPECT_LE(count, kReadNumbersCount);
    std::array<float, 3> few_reals{};
    std::array<int, 3> few_ints{};
    GETNUM(text, few_reals, few_ints, count);
    EXPECT_LE(count, 3);
    ClearNumberReadError();
    for (int request : {0, 2}) {
      std::string copy = text;
      ReadNumbersFromText(copy, reals, ints, count, request);
      EXPECT_LE(count, kReadNumbersCount);
      copy = text;
      request = 0;
      ReadNumbersFromText(copy, few_reals, few_ints, count, request);
      EXPECT_LE(count, 3);
      copy = text;
      request = 0;
      ReadNumbersFromTextLenient(copy, few_reals, few_ints, count, request);
    }
    ClearNumberReadError();
    float value = 0.0f;
    bool ok = false;
    ParseRealNumber(text, value, ok);
    int status = 0;
    std::string copy = text;
    TextToReal(copy, status);
    copy = text;
    TextToReal(copy);
    copy = text;
    TextToRealE(copy, status);
    copy = text;
    TextToRealE(copy);
    WordToReal(text);
    int stop = 0, last = 0, iv = 0;
    ParseRealAndInteger(text, value, status, &stop);
    ParseSignedInteger(text, iv, status, last);
    for (int pos : {0, 1, 3, static_cast<int>(text.size()), static_cast<int>(text.size()) + 2}) {
      int p = pos;
      ParseRealAfter(text, p, value, status);
    }
    ParseRealAfterName(text, "e", value, status);
    const std::vector<std::string> fields = {text, text.substr(0, text.size() / 2), "1.5"};
    std::array<float, 2> field_values{};
    ParseRealFields(fields, 3, "RRR", field_values, status);
  });
}

// --- Symmetry operators and space-group symbols ---

TEST(Robustness, SymmetryOperatorTexts) {
  const std::vector<std::string> table = {
      "", ",", ",,", ",,,", "x", "x,y", "x,y,z,", "x,y,z+1/0", "x,y,z+1/", "x,y,z+/2", "1/2", "/", "//", "-", "+-",
      "x+y+z+x+y+z+x+y+z,y,z", "x,y,z*" + std::string(200, '*'), "99999999999x,y,z", "x/2,y,z", "x,y,z+1/2147483648",
      "x,y,z+2147483647/2147483647", "x,y,z+9999999999/3", std::string(3000, 'x'), std::string(3000, ','),
      "x,y,z," + std::string(1000, 'x') + ",y,z", std::string("x,y\0,z", 6), "X,Y,Z", "x y z", "1/2+x,1/2-y,z+0.25",
      "-x,-y,-z*x,y,z*-x,y,-z*x,-y,z*1/2+x,1/2+y,z"};
  const std::vector<std::string> seeds = {"x,y,z", "-x,-y,z", "1/2-x,-y,1/2+z", "-y,x-y,z+1/3", "x,y,z*-x,-y,z",
                                          "-x+1/2, -y, z+1/2", "y,x,-z", "x-y,-y,-z+2/3", "1/4+x,3/4-z,y"};
  Sweep(Inputs(table, seeds, 4000, 14), [&](const std::string& text) {
    std::vector<AugmentedMatrix> m(4);
    int slot = 1, errors = 0;
    ParseSymOpText(text, 1, slot, m, errors);
    EXPECT_GE(errors, 0);
    EXPECT_LE(slot, 4);
    const int n = static_cast<int>(text.size());
    for (int start : {0, 2, n, n + 1, n + 5}) {
      slot = 1;
      ParseSymOpText(text, start, slot, m, errors);
    }
    slot = 4;
    ParseSymOpText(text, 1, slot, m, errors);
    slot = 5;
    ParseSymOpText(text, 1, slot, m, errors);
    SymOp op;
    int status = 0;
    SymOpFromText(text, op, &status);
    SymOpFromTextNoStatus(text, op);
    std::string out;
    symtr3(op, out, 12);
  });
}

class SpaceGroupRobustness : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = SymmetryData;
    SpgFilePath = std::string(KET_FILES_DIR) + "/Ket.spg";
    SetSyminfoFileName(std::string(KET_FILES_DIR) + "/syminfo.lib");
  }
  SYMMETRY_DATA_TYPE saved_;
};

const std::vector<std::string> kSymbolTable = {
    "", " ", "p", "p ", "1", "0", "-1", "231", "999999999999", "-2147483648", "p 1 1 1 1 1 1", "p -", "p /", "p 2/",
    "p /m", "p 21/", "p 6/mmm/", "p 4 4 4", "x 3", "q 2 2 2", "p 2222222222222222", "p 9", "p -9", "p 65 2 2",
    "f m -3 m", "r -3 c", "p 1 21/c 1", "i 41/a m d", "p 63/m m c", "c 1 2/c 1", "p 21/c", "p -6 2 c", "a b a 2",
    std::string(16, '/'), std::string(16, '-'), std::string(16, '2'), std::string(200, 'p'), "p\t2\t2\t2",
    std::string("p\0002", 3), "\x80\xff", "p 3 1 2 : h", "r 3 :r", "p 4/n :1", "p 4/n :2", "h 3", "p 1 2 1 (1)",
    "_P_2_1/c_", "{origin@-1}", "(origin", "P21/c S", "P21/c Z", "Pnma {origin@-1 ...}", "((((", "))))", "{{{{"};
const std::vector<std::string> kSymbolSeeds = {"p 21/c", "p 21 21 21", "c 1 2/c 1", "f m -3 m", "r -3 m",
                                               "p 63/m m c", "i 41/a", "p -4 21 c", "P 1 21/c 1", "P21/c",
                                               "R 3 :H", "P 4/n :2", "Fd-3m", "p n m 21"};

TEST_F(SpaceGroupRobustness, HermannMauguinParser) {
  const FixedArray<int, 3> no_shift;
  FixedArray<int, 3> shift;
  shift(1) = 97;
  shift(2) = -5;
  shift(3) = 1000000;
  Sweep(Inputs(kSymbolTable, kSymbolSeeds, 600, 15), [&](const std::string& symbol) {
    for (const bool padded : {false, true}) {
      std::string s = symbol;
      if (padded) s.resize(kSpaceGroupSymbolLength, ' ');
      for (const int rhombohedral : {0, 1}) {
        SymmetryData = saved_;
        SymmetryData.SpaceGroupSymbol = s;
        SymmetryData.RhombohedralAxes = rhombohedral;
        int status = 0;
        LookupSpaceGroupSymbol(0, no_shift, status);
        SymmetryData.SpaceGroupSymbol = s;
        LookupSpaceGroupSymbol(1, shift, status);
        if (rhombohedral == 0 && !padded) {
          SymmetryData = saved_;
          SymmetryData.SpaceGroupSymbol = s;
          SetupSpaceGroup(status);
        }
      }
    }
  });
}

TEST_F(SpaceGroupRobustness, SyminfoSymbols) {
  std::vector<std::string> inputs = Inputs(kSymbolTable, kSymbolSeeds, 4000, 16);
  Sweep(inputs, [&](const std::string& symbol) {
    std::string s = symbol;
    NormaliseSpaceGroupSymbol(s);
  });
  // A look-up reads the whole library; the table and a few dozen mutations.
  inputs.resize(kSymbolTable.size() + kSymbolSeeds.size() + 30);
  Sweep(inputs, [&](const std::string& symbol) {
    GetSpaceGroup(symbol);
    SpaceGroupNumber(symbol, symbol);
  });
}

// --- Chemical formulae ---

TEST(Robustness, ChemicalFormulae) {
  ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen");
  const std::vector<std::string> table = {
      "", " ", "C", "c", "C0", "C-1", "C1e40", "C99999999999999999", "C 1e-45", "(", ")", "(C", "C)", "((((C))))",
      "(C2H4)999999999", "(C2H4)-3", "C2(H2O)0", "Xx", "Zz9", "C.", "C..5", "C 6 H 12 O 6 " + std::string(2000, 'C'),
      std::string(3000, '('), std::string(3000, ')'), std::string(3000, '9'), "C\tH", std::string("C\0H", 3),
      "\x80\xff", "C6H12O6,", "H 2 O 1 H 2 O 1"};
  std::vector<std::string> seeds = {"C6H12O6", "H2 O", "Cu 8 C 32 H 64 O 40", "C 32 H 64 O 40 Cu 8", "cont c 32 h 64",
                                    "Cs Sn Cl3", "(C2H4)3 N", "Fe2(SO4)3", "C12 H22 O11"};
  for (const char* name : {"sucrose/sucrose.ket", "cssncl3/cssncl3.ket", "alga/alga.ket", "phos/phos.ket"})
    for (const std::string& line : FileLines(kExamples + std::string(name)))
      if (line.find("cont") != std::string::npos) seeds.push_back(line.substr(line.find("cont") + 8));
  Sweep(Inputs(table, seeds, 4000, 17), [&](const std::string& text) {
    int status = 0;
    ElementList list;
    std::string formula;
    ParseChemicalFormula(text, status, &list, &formula, 20);
    EXPECT_GE(status, 0);
    std::string same = text;
    ParseChemicalFormula(same, status, nullptr, &same, 9);
  });
  ReleaseElementTable();
}

// --- Directive files ---

class DirectiveRobustness : public test::ParserTest {};

TEST_F(DirectiveRobustness, MutatedDirectiveFiles) {
  std::vector<std::vector<std::string>> files;
  for (const char* name : {"cuoac/cuoac.ket", "sucrose/sucrose.ket", "sh2185/sh2185.ket", "rnase/rnase.ket",
                                  "alga/alga.ket", "phos/phos.ket", "malbac/malbac.ket", "cssncl3/cssncl3.ket"})
    files.push_back(FileLines(kExamples + std::string(name)));
  std::vector<std::vector<std::string>> inputs = {
      {},
      {""},
      {"%"},
      {"%%%%"},
      {"%end"},
      {"%data"},
      {"%data", "%data", "%data"},
      {"%structure"},
      {"%job"},
      {"%structure " + std::string(5000, 'x')},
      {"%data", std::string(10000, 'c')},
      {"%data", " cell " + std::string(300, '9')},
      {"%" + std::string(3000, 'd')},
      {std::string("%da\0ta", 6)},
      {"\x80\xff%data"},
  };
  std::vector<std::string> many(3000, "%data");
  inputs.push_back(many);
  std::vector<std::string> lines(3000, " cell 1 2 3 90 90 90");
  lines.insert(lines.begin(), "%data");
  inputs.push_back(lines);
  Mutator m(18);
  for (int i = 0; i < 400; ++i) {
    std::vector<std::string> file = files[m.Below(static_cast<int>(files.size()))];
    const int edits = 1 + m.Below(4);
    for (int e = 0; e < edits && !file.empty(); ++e) {
      const int at = m.Below(static_cast<int>(file.size()));
      switch (m.Below(4)) {
        case 0:
          file.erase(file.begin() + at);
          break;
        case 1:
          file.insert(file.begin() + at, file[m.Below(static_cast<int>(file.size()))]);
          break;
        default:
          file[at] = m.Mutate(file[at]);
          break;
      }
    }
    inputs.push_back(file);
  }
  int serial = 0;
  for (const std::vector<std::string>& file : inputs) {
    const auto start = Clock::now();
    try {
      int status = 99;
      ParseDirectiveFile(File("run" + std::to_string(++serial) + ".ket", file), status);
    } catch (const RunStopped&) {
    }
    CloseAllUnits();
    ASSERT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 2.0)
        << "slow on file " << serial << ": " << ::testing::PrintToString(file);
  }
}

// --- Reflection files through the data job ---

class ReflectionRobustness : public test::DataJobFixture {
 protected:
  ReflectionRobustness() : DataJobFixture("robust.bin") {}
};

TEST_F(ReflectionRobustness, MutatedReflectionLines) {
  const std::vector<std::string> seeds = FileLines(kExamples + "cuoac/cuoac.hkl", 60);
  ASSERT_FALSE(seeds.empty());
  const std::vector<std::vector<std::string>> table = {
      {},
      {""},
      {std::string(100000, '9')},
      {"   0   0   0     0.0     0.0"},
      {"9999999999999999 0 0 1 1"},
      {"-999-999-999 1e38 1e38"},
      {"   1   1   1     nan     inf"},
      {"   1   1   1 -1e38 -1e-38"},
      {std::string("   1\0   1   1  100.0    1.0", 28)},
      std::vector<std::string>(5, "   1   2   3   -5.0     0.0"),
  };
  // The unmutated lines first: the job must reach the reader and take them.
  std::vector<std::vector<std::string>> inputs = {seeds};
  inputs.insert(inputs.end(), table.begin(), table.end());
  Mutator m(19);
  for (int i = 0; i < 40; ++i) {
    std::vector<std::string> lines = seeds;
    const int edits = 1 + m.Below(12);
    for (int e = 0; e < edits; ++e) {
      const int at = m.Below(static_cast<int>(lines.size()));
      lines[at] = m.Mutate(lines[at]);
    }
    if (m.Below(4) == 0) lines.resize(m.Below(static_cast<int>(lines.size())));
    inputs.push_back(lines);
  }
  const std::vector<std::string> formats = {"(3i4,2f8.2)", "(3i4,2f8.2,i4)", "((", "(3i4,2f8.2,/,/)", "(i99999)",
                                            "(a)"};
  const std::string path = (dir_ / "robust.hkl").string();
  int serial = 0;
  for (const std::vector<std::string>& lines : inputs) {
    {
      std::ofstream out(path, std::ios::binary);
      for (const std::string& line : lines) out << line << '\n';
    }
    const std::string format = formats[serial++ % formats.size()];
    Queue({"cell 13.119483 8.526043 13.803187 90 116.9028 90", "spac c 1 2/c 1", "cont c 32 h 64 o 40 cu 8",
           "format " + format, "fosq", "refl " + path});
    test::ListingCapture listing;
    const auto start = Clock::now();
    try {
      int status = 0;
      ReadDataJob(status);
    } catch (const RunStopped&) {
    }
    CloseAllUnits();
    if (serial == 1) {
      EXPECT_GT(nrefl, 0) << listing.Text();
    }
    ASSERT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 5.0)
        << "slow on file " << serial << " with format " << format;
  }
}

// --- MTZ files ---

TEST(Robustness, TruncatedAndMutatedMtzFiles) {
  test::MtzState state;
  test::ScratchDirectory dir;
  test::ListingCapture listing;
  std::ifstream in(test::kMtz5e5z, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(bytes.size(), 1000u);
  const std::size_t header = bytes.find("VERS MTZ:");
  ASSERT_NE(header, std::string::npos);
  std::vector<std::string> files;
  for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{4}, std::size_t{11},
                        std::size_t{12}, std::size_t{80}, header, header + 80, bytes.size() - 1})
    files.push_back(bytes.substr(0, n));
  // Cut inside the history records after END: the library read on without end.
  files.push_back(bytes.substr(0, bytes.find("MTZHIST") + 14));
  // A column type longer than its field: the library overran it.
  std::string long_type = bytes;
  long_type.replace(long_type.find("COLUMN H") + 38, 9, "134217728");
  files.push_back(long_type);
  Mutator m(20);
  for (int i = 0; i < 120; ++i) files.push_back(bytes.substr(0, m.Below(static_cast<int>(bytes.size()))));
  for (int i = 0; i < 240; ++i) {
    std::string b = bytes;
    const int edits = 1 + m.Below(6);
    for (int e = 0; e < edits; ++e) {
      // Most edits go into the header records and the first words, where the layout is read.
      std::size_t at;
      switch (m.Below(3)) {
        case 0:
          at = m.Below(16);
          break;
        case 1:
          // The data records before the headers.
          at = 80 + m.Below(static_cast<int>(header - 80));
          break;
        default:
          // The NCOL record, whose counts the reader checks against the file's size.
          at = b.find("NCOL") + 8 + m.Below(20);
          break;
      }
      if (at >= b.size()) continue;
      if (m.Below(3) == 0 && at >= header) {
        // A header record's number made hostile.
        const std::string n = std::to_string(static_cast<long long>(m.Below(2) ? -1 : 1) * (1LL << m.Below(40)));
        b.replace(at, std::min(n.size(), b.size() - at), n);
      } else {
        b[at] = static_cast<char>(m.Below(256));
      }
    }
    files.push_back(b);
  }
  const std::string path = dir.File("robust.mtz");
  int serial = 0;
  for (const std::string& content : files) {
    ++serial;
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << content; }
    const auto start = Clock::now();
    try {
      CheckMtzFile(path);
      for (int c = 1; c <= kMtzColumnSlots; ++c) MtzColumnLabels(c).clear();
      const char* labels[] = {"H", "K", "L", "FP", "SIGFP"};
      for (int c = 0; c < 5; ++c) MtzColumnLabels(c + 1) = labels[c];
      MtzLabelsPreset = 1;
      MtzFileColumns.FileName = path;
      CellRecord cell;
      int cell_known = serial % 2, symmetry_known = serial % 2, status = 0;
      OpenMTZInput(1, cell, cell_known, symmetry_known, status);
      if (status == 0) OpenMTZInput(2, cell, cell_known, symmetry_known, status);
      if (status == 0) {
        int missing = 0, h = 0, k = 0, l = 0;
        bool end = false;
        for (int r = 0; r < 100000 && !end; ++r) ReadMTZReflection(missing, h, k, l, end);
        EXPECT_TRUE(end) << "file " << serial;
      }
      int a = 1, b = 1;
      OpenMTZInput(3, cell, a, b, status);
    } catch (const RunStopped&) {
    }
    ResetMtzFiles();
    ASSERT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 2.0) << "slow on file " << serial;
  }
}

}  // namespace
}  // namespace ket
