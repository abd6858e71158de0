#include "core/crystal/hm_symbol.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/services/bridge.hpp"

namespace ket {
namespace {

struct Parsed {
  SYMMETRY_DATA_TYPE sym;
  int status = 0;
};

Parsed Parse(const std::string& symbol) {
  Parsed p;
  p.sym.SpaceGroupSymbol = symbol;
  const FixedArray<int, 3> noShift;
  MessageText.clear();
  ParseHermannMauguinSymbol(p.sym, 0, noShift, p.status);
  if (p.status == 0) {
    p.sym.FullOperatorCount = p.sym.OperatorCount * (1 + p.sym.Centrosymmetric);
    BuildOperatorTexts(p.sym);
  }
  return p;
}

std::vector<std::string> Texts(const SYMMETRY_DATA_TYPE& sym) {
  std::vector<std::string> t;
  for (int k = 1; k <= sym.OperatorTextCount; ++k) t.push_back(sym.OperatorText(k));
  return t;
}

TEST(HermannMauguinParser, GoldenOperatorLists) {
  struct Case {
    const char* symbol;
    std::vector<std::string> ops;
  };
  const Case cases[] = {
      {"p 21/c", {"x,y,z", "-x,1/2+y,1/2-z", "-x,-y,-z", "x,1/2-y,1/2+z"}},
      {"p 1 21/c 1", {"x,y,z", "-x,1/2+y,1/2-z", "-x,-y,-z", "x,1/2-y,1/2+z"}},
      {"p 21 21 21", {"x,y,z", "1/2-x,-y,1/2+z", "1/2+x,1/2-y,-z", "-x,1/2+y,1/2-z"}},
      {"p n m a",
       {"x,y,z", "1/2-x,-y,1/2+z", "1/2+x,1/2-y,1/2-z", "-x,1/2+y,-z", "-x,-y,-z", "1/2+x,y,1/2-z",
        "1/2-x,1/2+y,1/2+z", "x,1/2-y,z"}},
      {"c 2/c", {"x,y,z", "-x,y,1/2-z", "-x,-y,-z", "x,-y,1/2+z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    const Parsed p = Parse(c.symbol);
    ASSERT_EQ(p.status, 0);
    EXPECT_EQ(Texts(p.sym), c.ops);
  }
}

TEST(HermannMauguinParser, ScrewsGlidesAndCentredOrigins) {
  struct Case {
    const char* symbol;
    int op;
    const char* text;
  };
  const Case cases[] = {
      {"p 41 21 2", 8, "1/2-y,1/2+x,1/4+z"}, {"p 41 21 2", 6, "y,x,-z"},
      {"p 43 21 2", 8, "1/2-y,1/2+x,3/4+z"}, {"p 43 3 2", 13, "1/4-y,1/4-x,1/4-z"},
      {"f 41 3 2", 13, "1/4-y,1/4-x,1/4-z"}, {"i -4 3 d", 13, "1/4+y,1/4+x,1/4+z"},
      {"f d d d", 2, "1/4-x,1/4-y,z"},       {"f d -3 m", 2, "1/4-x,1/4-y,z"},
      {"i 41/a m d", 2, "-x,1/2-y,z"},       {"p 4/n b m", 2, "1/2-x,1/2-y,z"},
      {"p 42/n m c", 2, "1/2-x,1/2-y,z"},    {"i a -3 d", 2, "-x,1/2-y,z"},
      {"p 61 2 2", 5, "x-y,x,1/6+z"},        {"p 65 2 2", 5, "x-y,x,5/6+z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    const Parsed p = Parse(c.symbol);
    ASSERT_EQ(p.status, 0);
    EXPECT_EQ(p.sym.OperatorText(c.op), c.text);
  }
}

TEST(HermannMauguinParser, FamiliesSeminvariantsAndOrigins) {
  struct Case {
    const char* symbol;
    int n, centric, family, trigonal, generators;
    const char* seminvariant;
    std::vector<int> origins;  // translation 1, 2, 3 (1/192)
  };
  const Case cases[] = {
      {"p 1", 1, 0, 1, 0, 1, " 0 0 0          ", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {"p -1", 1, 1, 1, 0, 1, " g g g          ", {96, 0, 0, 0, 96, 0, 0, 0, 96}},
      {"p 1 2 1", 2, 0, 2, 0, 1, " g 0 g          ", {96, 0, 0, 0, 1, 0, 0, 0, 96}},
      {"f 2 2 2", 4, 0, 3, 0, 2, " g g gh+k+l=4n  ", {48, 48, 48, 96, 0, 0, 0, 96, 0}},
      {"i -4", 4, 0, 4, 0, 1, " h k g2h+2k+g=4n", {96, 96, 0, 0, 96, 48, 0, 0, 96}},
      {"p 3", 3, 0, 5, 1, 1, " h k 02h+k=3n   ", {128, 64, 0, 0, 0, 1, 0, 0, 0}},
      {"r -3", 3, 1, 5, 1, 1, " h k g2h+4k+g=6n", {64, 128, 32, 0, 0, 0, 0, 0, 0}},
      {"p -3 1 m", 6, 1, 5, 1, 2, " h k g          ", {0, 0, 96, 0, 0, 0, 0, 0, 0}},
      {"p m -3", 12, 1, 6, 0, 2, " h k lh+k+l=2n  ", {96, 96, 96, 0, 0, 0, 0, 0, 0}},
      {"f m -3 m", 24, 1, 6, 0, 3, " g g g          ", {96, 0, 0, 0, 96, 0, 0, 0, 96}},
      {"f -4 3 m", 24, 0, 6, 0, 2, " g g gh+k+l=4n  ", {48, 48, 48, 96, 0, 0, 0, 96, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    const Parsed p = Parse(c.symbol);
    ASSERT_EQ(p.status, 0);
    EXPECT_EQ(p.sym.OperatorCount, c.n);
    EXPECT_EQ(p.sym.Centrosymmetric, c.centric);
    EXPECT_EQ(p.sym.FamilyCode, c.family);
    EXPECT_EQ(p.sym.TrigonalFlag, c.trigonal);
    EXPECT_EQ(p.sym.GeneratorCount, c.generators);
    EXPECT_EQ(p.sym.SeminvariantText, c.seminvariant);
    std::vector<int> origins;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) origins.push_back(p.sym.OriginTranslations(j, i));
    EXPECT_EQ(origins, c.origins);
    EXPECT_EQ(p.sym.MapOriginTranslations, p.sym.OriginTranslations);
    EXPECT_EQ(p.sym.OriginTranslationCount, 3);
  }
}

TEST(HermannMauguinParser, RefusesSymbolsItCannotRead) {
  struct Case {
    const char* symbol;
    const char* message;
  };
  const Case cases[] = {
      {"p 5", "Problems handling space group symbol:\nP 5\nPlease check it !!!"},
      {"p 4 4 4", "Problems handling space group symbol:\nP 4 4 4\nPlease check it !!!"},
      {"z 21/c", "Problems handling space group symbol:\nZ 21/c\nPlease check it !!!"},
      {"p a m m", "Problematic Space Group Symbol: P a m m !!!"},
      {"p 2 2 2a", "Problematic Space Group Symbol: P 2 2 2a !!!"},
      {"p 2/1", "Problematic Space Group Symbol: P 2/1 !!!"},
      {"p 2 2 3", "Problems handling space group symbol:\nP 2 2 3\nPlease check it !!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    const Parsed p = Parse(c.symbol);
    EXPECT_EQ(p.status, -1);
    EXPECT_EQ(MessageText, c.message);
  }
  // Without its blanks the symbol is read as another one, or refused.
  const Parsed p = Parse("p21/c");
  EXPECT_TRUE(p.status == -1 || p.sym.OperatorCount != 2 || p.sym.Centrosymmetric != 1);
  // Groups beyond three and characters beyond four are not stored anywhere.
  EXPECT_NO_THROW(Parse("p 21212 2 2 2 2 2"));
  EXPECT_NO_THROW(Parse("p -6-6-6-6 m/m/"));
}

TEST(HermannMauguinParser, RhombohedralAxes) {
  SYMMETRY_DATA_TYPE sym;
  sym.SpaceGroupSymbol = "r 3";
  BuildRhombohedralAxesOperators(sym);
  EXPECT_EQ(sym.OperatorCount, 3);
  EXPECT_EQ(sym.Centrosymmetric, 0);
  EXPECT_EQ(sym.FamilyCode, 7);
  EXPECT_EQ(sym.TrigonalFlag, 1);
  EXPECT_EQ(sym.FullOperatorCount, 3);
  EXPECT_EQ(Texts(sym), (std::vector<std::string>{"x,y,z", "z,x,y", "y,z,x"}));
  EXPECT_EQ(sym.OriginTranslations(1, 3), 1);
  EXPECT_EQ(sym.SeminvariantText, " h k lh+k+l= 0  ");

  sym.SpaceGroupSymbol = "R -3 c";
  BuildRhombohedralAxesOperators(sym);
  EXPECT_EQ(sym.OperatorCount, 6);
  EXPECT_EQ(sym.FullOperatorCount, 12);
  EXPECT_EQ(sym.OperatorText(4), "1/2-y,1/2-x,1/2-z");
  EXPECT_EQ(sym.OperatorText(10), "1/2+y,1/2+x,1/2+z");  // inverted, translation copied
  EXPECT_EQ(sym.OriginTranslations(1, 1), 96);
  EXPECT_EQ(sym.SeminvariantText, " h k lh+k+l=2n  ");

  sym.SpaceGroupSymbol = "r 3 2";
  BuildRhombohedralAxesOperators(sym);
  EXPECT_EQ(sym.OperatorText(5), "-x,-z,-y");
  EXPECT_EQ(sym.OriginTranslations(1, 2), 96);

  sym.SpaceGroupSymbol = "r 3 m";
  BuildRhombohedralAxesOperators(sym);
  EXPECT_EQ(sym.OperatorText(6), "z,y,x");
  EXPECT_EQ(sym.OriginTranslations(1, 2), 1);

  sym.SpaceGroupSymbol = "r -3";
  BuildRhombohedralAxesOperators(sym);
  EXPECT_EQ(sym.OperatorCount, 3);
  EXPECT_EQ(sym.OperatorText(6), "-y,-z,-x");
}

}  // namespace
}  // namespace ket
