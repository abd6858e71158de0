#include "core/base/text/sub_directive_keywords.hpp"

#include <cstddef>

#include "core/base/text/text.hpp"

namespace ket {

bool SubDirectiveWordMatches(std::string_view keyword, int min_length, std::string_view word) {
  const bool whole = min_length == kWholeWord;
  const std::size_t n = whole ? keyword.size() : static_cast<std::size_t>(min_length);
  if (n > keyword.size() || word.size() < n || (whole && word.size() != n)) return false;
  return LowerCaseCopy(word.substr(0, n)) == keyword.substr(0, n);
}

}  // namespace ket
