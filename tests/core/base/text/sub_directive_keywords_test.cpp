#include "core/base/text/sub_directive_keywords.hpp"

#include <gtest/gtest.h>

#include <array>

namespace ket {
namespace {

struct Seen {
  int code = 0;
};

TEST(SubDirectiveKeywordsTest, FirstEntryInOrderTheWholeWordAndAnyCase) {
  const std::array<SubDirectiveKeyword<Seen>, 3> table = {{
      {"formula", 5, [](Seen& s) { s.code = 1; }},
      {"format", 4, [](Seen& s) { s.code = 2; }},
      {"mtz", kWholeWord, [](Seen& s) { s.code = 3; }},
  }};
  const auto code = [&](std::string_view word) {
    Seen seen;
    if (const auto* entry = MatchSubDirective(table, word)) entry->handle(seen);
    return seen.code;
  };
  EXPECT_EQ(code("FORMU"), 1);
  EXPECT_EQ(code("formxyz"), 2);
  EXPECT_EQ(code("for"), 0);
  EXPECT_EQ(code("Mtz"), 3);
  EXPECT_EQ(code("mtzx"), 0);
  EXPECT_EQ(code(""), 0);
}

}  // namespace
}  // namespace ket
