// Keyword tables of the sub-directive readers. Each sub-directive line of a job begins with a
// keyword; the job's table says which keywords it knows and which small function reads the rest
// of each line. Like the dispatcher's job table, a table is an array of entries with one operation
// each, built once by the reader.
#pragma once

#include <iterator>
#include <string_view>

namespace ket {

// The min_length of a keyword that is taken only as the whole word.
constexpr int kWholeWord = 0;

// One keyword: its letters in lower case; how many of them a word must give, counted from the
// first (the word's letters after those are not looked at; at most the keyword's length), or
// kWholeWord; and the handler of the line, which gets the reader's state.
template <class State>
struct SubDirectiveKeyword {
  std::string_view keyword;
  int min_length = kWholeWord;
  void (*handle)(State&) = nullptr;
};

// Whether a word selects the keyword, in any case of its ASCII letters.
bool SubDirectiveWordMatches(std::string_view keyword, int min_length, std::string_view word);

// The first entry of the table that the word selects, nullptr when none does. Entries are tried
// in table order: a keyword that begins with the letters of a shorter one goes before it.
template <class Table>
auto MatchSubDirective(const Table& table, std::string_view word) -> decltype(&*std::begin(table)) {
  for (const auto& entry : table)
    if (SubDirectiveWordMatches(entry.keyword, entry.min_length, word)) return &entry;
  return nullptr;
}

}  // namespace ket
