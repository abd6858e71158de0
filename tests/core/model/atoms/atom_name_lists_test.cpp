#include "core/model/atoms/atom_name_lists.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/text/text.hpp"

namespace ket {
namespace {

AtomArray Atoms(const std::vector<std::string>& labels) {
  AtomArray atoms(static_cast<int>(labels.size()));
  for (int i = 1; i <= static_cast<int>(labels.size()); ++i) atoms(i).label = FitText(labels[i - 1], 16);
  return atoms;
}

std::vector<int> Listed(const Array<int>& list, int count) {
  std::vector<int> out;
  for (int k = 1; k <= count; ++k) out.push_back(list(k));
  return out;
}

struct NamesCase {
  const char* text;
  bool ask_number;
  std::vector<int> named;
  std::string message;  // empty: no error
  float number;
};

TEST(CollectAtomNames, NamesNumberAndErrors) {
  const AtomArray atoms = Atoms({"C1", "C2", "O1", "H1A"});
  const std::vector<NamesCase> cases = {
      {"C1 C2 30.5", true, {1, 2}, "", 30.5f},
      {"C1 C2 30.5", false, {1, 2}, "Undefined atom(s) 30.5", 0.0f},
      {"c1 h1a O1", true, {1, 4, 3}, "", -1.0f},  // any letter case; a name is not a number
      {"C1 X9 Y7", false, {1}, "Undefined atom(s) X9, Y7", 0.0f},
      {"C1 C2 C1 O1", false, {1, 2}, "Duplicate atom: C1", 0.0f},  // reading stops at the repeat
      {"X9 C1 C1", false, {1}, "Duplicate atom: C1", 0.0f},         // the repeat replaces the message
      {"  \t ", true, {}, "", -1.0f},
      {"O1\x01H1A 2", true, {3, 4}, "", 2.0f},  // unprintable characters separate words
  };
  for (const NamesCase& c : cases) {
    SCOPED_TRACE(c.text);
    Array<int> list(1);
    int count = -5;
    float number = 99.0f;
    ERROR_TYPE error;
    error.code = 7;
    CollectAtomNames(c.text, atoms, list, count, c.ask_number ? &number : nullptr, -1.0f, error);
    EXPECT_EQ(Listed(list, count), c.named);
    EXPECT_EQ(error.error, !c.message.empty());
    EXPECT_EQ(TrimmedText(error.message), c.message);
    EXPECT_EQ(error.code, 0);
    if (c.ask_number) {
      EXPECT_EQ(number, c.number);
    }
  }
}

TEST(CollectAtomNames, ReadsOneWordPerAtomAndTheNumber) {
  const AtomArray atoms = Atoms({"C1", "C2"});
  Array<int> list(2);
  int count = 0;
  ERROR_TYPE error;
  CollectAtomNames("C2 C1 X1 X2", atoms, list, count, nullptr, 0.0f, error);
  EXPECT_EQ(Listed(list, count), (std::vector<int>{2, 1}));
  EXPECT_FALSE(error.error);
  // Every atom named and a number after them: the number is read, not dropped.
  float number = 0.0f;
  CollectAtomNames("C2 C1 12.5", atoms, list, count, &number, -1.0f, error);
  EXPECT_EQ(Listed(list, count), (std::vector<int>{2, 1}));
  EXPECT_EQ(number, 12.5f);
  EXPECT_FALSE(error.error);
}

TEST(CheckAtomNames, FlagsNamedAtomsEvenOnError) {
  const AtomArray atoms = Atoms({"C1", "C2", "O1"});
  Array<int> flags(3);
  flags(1) = 4;
  flags(2) = 5;
  flags(3) = 6;
  float number = 0.0f;
  ERROR_TYPE error;
  CheckAtomNames("O1 Q7 1.5", atoms, flags, &number, 3.0f, error);
  EXPECT_EQ(flags(1), 4);
  EXPECT_EQ(flags(2), 5);
  EXPECT_EQ(flags(3), -1);
  EXPECT_EQ(number, 1.5f);
  EXPECT_TRUE(error.error);
  EXPECT_EQ(TrimmedText(error.message), "Undefined atom(s) Q7");

  CheckAtomNames("", atoms, flags, &number, 3.0f, error);
  EXPECT_EQ(number, 3.0f);
  EXPECT_FALSE(error.error);
  EXPECT_EQ(flags(2), 5);
}

}  // namespace
}  // namespace ket
