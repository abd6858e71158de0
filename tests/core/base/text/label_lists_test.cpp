#include "core/base/text/label_lists.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace ket {
namespace {

TEST(LabelListsTest, LabelWithIndexPadsToNamePlusTwelve) {
  EXPECT_EQ(LabelWithIndex("C", 12), "C(12)        ");
  EXPECT_EQ(LabelWithIndex("C   ", -5), "C(-5)        ");
  EXPECT_EQ(LabelWithIndex("CA12", 2147483647), "CA12(2147483647)");
  EXPECT_EQ(LabelWithIndex("", 3), "(3)         ");
}

TEST(LabelListsTest, ListsOfSelectedLabels) {
  const std::vector<std::string> labels = {"C1  ", "C2  ", "N1  ", "C3", "C4"};
  std::string result = "old";
  LabelList(result, std::vector<int>{1, 3}, labels, true);
  EXPECT_EQ(result, "C1(1),N1(3)");
  LabelList(result, std::vector<int>{1, 3}, labels);
  EXPECT_EQ(result, "C1,N1");
  LabelList(result, std::vector<int>{}, labels);
  EXPECT_EQ(result, " ");

  // C1,C2 is 5 long and 5 + 2 reaches the limit 6: the list stops before C3.
  const std::vector<int> four = {1, 2, 4, 5};
  LabelList(result, four, labels, std::nullopt, 6);
  EXPECT_EQ(result, "C1,C2 ...");
  LabelList(result, four, labels, false, 2);  // the first entry is always taken whole
  EXPECT_EQ(result, "C1 ...");
  LabelListUnlimited(result, four, labels);
  EXPECT_EQ(result, "C1,C2,C3,C4");
  LabelList(result, std::vector<int>{2, 9}, labels);  // a position beyond the labels
  EXPECT_EQ(result, "C2,");
}

TEST(LabelListsTest, ShortenedListEndsAfterItsLastCommaWithinTheWidth) {
  struct Case {
    const char* list;
    std::size_t width;
    const char* shown;
  };
  for (const Case& c : {Case{"C1,C2,C3", 8, "C1,C2,C3"}, Case{"C1,C2,C3", 7, "C1,C2,..."},
                        Case{"C1,C2,C3", 6, "C1,C2,..."}, Case{"C1,C2,C3", 5, "C1,..."},
                        Case{"LONGLABEL,C2", 5, "..."}, Case{"", 0, ""}}) {
    EXPECT_EQ(ShortenedLabelList(c.list, c.width), c.shown) << c.list << " in " << c.width;
  }
}

TEST(LabelListsTest, SplitLabelIntoLettersNumberAndSuffix) {
  struct Case {
    const char* label;
    const char* letters;
    int number;
    int status;
    char suffix;
  };
  const Case cases[] = {
      {"C12", "C", 12, 0, ' '},   {"C12A", "C", 12, 0, 'A'}, {"H1'", "H", 1, 0, ' '},
      {"Fe3  ", "Fe", 3, 0, ' '}, {"CL3", "CL", 3, 0, ' '},  {"CA12A", "CA", 12, 0, 'A'},
      {"C'12", "C'", 12, 0, ' '}, {"C12AB", "C12AB", 0, 1, ' '}, {"12", "12", 0, 1, ' '},
      {"CA", "CA", 0, 1, ' '},    {"   ", "", 0, 1, ' '},     {"C99999999999", "C99999999999", 0, 1, ' '},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string letters = "x";
    int number = -1;
    int status = -1;
    char suffix = 'x';
    SplitLabelLettersDigits(c.label, &letters, number, status, &suffix);
    EXPECT_EQ(letters, c.letters);
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(suffix, c.suffix);
  }
  int number = 0;
  int status = 0;
  SplitLabelLettersDigits("O3", nullptr, number, status);
  EXPECT_EQ(number, 3);
}

}  // namespace
}  // namespace ket
