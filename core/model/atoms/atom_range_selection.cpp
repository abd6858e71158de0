#include "core/model/atoms/atom_range_selection.hpp"

#include <cstdlib>
#include <vector>

#include "core/base/run_state_reset.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "core/crystal/species_tables.hpp"

namespace ket {

ATOM_RANGE_INSTRUCTION_TYPE AtomRangeInstruction;

namespace {

const StartValue kStartValues[] = {AtomRangeInstruction};

constexpr std::size_t kInstructionLength = 80;
constexpr std::size_t kNameLength = 16;

// One word of the instruction and the position (from 1) just after it.
struct Word {
  std::string text;
  int end = 0;
};

std::vector<Word> WordsFrom(const std::string& text, int position) {
  const std::string line = text.substr(0, std::min(text.size(), kInstructionLength));
  std::vector<Word> words;
  std::size_t i = static_cast<std::size_t>(std::max(position, 1) - 1);
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    words.push_back(Word{line.substr(i, j - i), static_cast<int>(j) + 1});
    i = j;
  }
  return words;
}

// The species of the working tables whose symbol is the word, 0 when none.
int SpeciesNamed(const std::string& word) {
  for (int s = 1; s <= std::min(SpeciesCount, kSpeciesTableSize); ++s) {
    if (LowerCaseCopy(TrimmedText(SpeciesSymbols(s))) == word) return s;
  }
  return 0;
}

int AtomSpecies(int i) { return std::abs(AtomSpeciesCode(i)) / 10000; }

// The atoms one item names, marked; status as ParseAtomRangeKeywords. next is the first word
// after the item.
int MarkItem(std::vector<Word>& words, std::size_t first, std::size_t& next, std::vector<bool>& marks) {
  const int n = WorkingAtomCount;
  const int start = FindAtomByName(words[first].text);
  next = first + 1;
  if (start == kSpeciesWordCode) {
    const int s = SpeciesNamed(words[first].text);
    bool any = false;
    for (int i = 1; i <= n; ++i) {
      if (AtomSpecies(i) == s) marks[static_cast<std::size_t>(i)] = any = true;
    }
    return any ? 0 : 2;
  }
  if (start < 1 || start > n) return 1;
  int end = start;
  if (next < words.size() && FindAtomByName(words[next].text) == kRangeWordCode) {
    end = n;
    next = first + 2;
    if (next < words.size()) {
      std::string& last = words[next].text;
      const int code = FindAtomByName(last);
      ++next;
      if (code < 1) return 1;
      end = 0;
      if (last.starts_with("firs") || last.starts_with("last")) {
        end = code;
      } else {
        for (int i = start; i <= n && end == 0; ++i) {
          if (LowerCaseCopy(TrimmedText(AtomLabelText(i))) == last) end = i;
        }
      }
      if (end < start) return 1;
    }
  }
  for (int i = start; i <= end; ++i) marks[static_cast<std::size_t>(i)] = true;
  return 0;
}

}  // namespace

int FindAtomByName(std::string& name) {
  int length = 0;
  TidyText(name, length);
  ToLowerCase(name);
  const std::string word = TrimmedText(name.substr(0, std::min(name.size(), kNameLength)));
  if (word.starts_with("firs")) return kFirstAtomCode;
  if (word.starts_with("last")) return WorkingAtomCount;
  if (word.starts_with("unti")) return kRangeWordCode;
  if (SpeciesNamed(word) > 0) return kSpeciesWordCode;
  for (int i = 1; i <= WorkingAtomCount; ++i) {
    if (LowerCaseCopy(TrimmedText(AtomLabelText(i))) == word) return i;
  }
  return 0;
}

void ParseAtomRangeKeywords(int mode, int& status) {
  status = 0;
  const int n = WorkingAtomCount;
  std::vector<Word> words = WordsFrom(AtomRangeInstruction.Text, AtomRangeInstruction.Position);
  std::vector<bool> marks(static_cast<std::size_t>(std::max(n, 0)) + 1, words.empty());
  std::size_t next = 0;
  while (next < words.size()) {
    status = MarkItem(words, next, next, marks);
    if (status != 0) return;
    if (mode == 1) break;
  }
  if (next > 0) AtomRangeInstruction.Position = words[next - 1].end;
  for (int i = 1; i <= n; ++i) {
    if (marks[static_cast<std::size_t>(i)]) AtomSelection(i) = 1;
  }
}

void ResetAtomRangeInstruction() { RestoreStartValues(kStartValues); }

}  // namespace ket
