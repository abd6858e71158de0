#include "core/model/atoms/atom_name_lists.hpp"

#include <string>
#include <vector>

#include "core/base/array_resize.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"

namespace ket {
namespace {

// The atoms named in text, in the order named. Reads at most one word per atom.
std::vector<int> NamedAtoms(std::string_view text, const AtomArray& atoms, float* number, float number_default,
                            ERROR_TYPE& error) {
  error = ERROR_TYPE{};
  std::string line(text);
  BlankUnprintable(line);
  line = TrimmedBothEnds(line);
  if (number) *number = number_default;
  std::vector<int> named;
  if (line.empty()) return named;

  // One word per atom, and one more for the number: a text that names every atom and ends in a
  // number would otherwise lose the number.
  const int n = static_cast<int>(atoms.size());
  std::vector<std::string> words(static_cast<std::size_t>(n + (number ? 1 : 0)));
  int count = 0;
  SplitWords(line, words, count);
  for (std::string& word : words) word = word.substr(0, kAtomNameWordLength);
  if (number && count > 0) {
    float value = 0.0f;
    bool ok = false;
    ParseRealNumber(words[static_cast<std::size_t>(count - 1)], value, ok);
    if (ok) {
      *number = value;
      --count;
    }
  }

  std::vector<std::string> labels(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) labels[static_cast<std::size_t>(i - 1)] = atoms(i).label;
  std::vector<bool> seen(static_cast<std::size_t>(n) + 1, false);
  for (int k = 0; k < count; ++k) {
    const std::string& word = words[static_cast<std::size_t>(k)];
    int i = FindTextInList(word, labels);
    if (i > 0 && seen[static_cast<std::size_t>(i)]) {
      SetErrorStatus(error, "Duplicate atom: " + word);
      break;
    }
    if (i > 0) {
      seen[static_cast<std::size_t>(i)] = true;
      named.push_back(i);
    } else if (error.error) {
      AppendErrorMessage(error, ", " + word);
    } else {
      SetErrorStatus(error, "Undefined atom(s) " + word);
    }
  }
  return named;
}

}  // namespace

void CheckAtomNames(std::string_view text, const AtomArray& atoms, Array<int>& flags, float* number,
                    float number_default, ERROR_TYPE& error) {
  for (int i : NamedAtoms(text, atoms, number, number_default, error)) flags(i) = -1;
}

void CollectAtomNames(std::string_view text, const AtomArray& atoms, Array<int>& list, int& count, float* number,
                      float number_default, ERROR_TYPE& error) {
  count = 0;
  std::vector<int> named = NamedAtoms(text, atoms, number, number_default, error);
  if (static_cast<long>(named.size()) > list.size()) ResizeArray4(list, static_cast<int>(named.size()));
  for (int i : named) list(++count) = i;
}

}  // namespace ket
