#include "core/base/text/words.hpp"

#include <algorithm>

#include "core/base/io/io_units.hpp"
#include "core/base/text/text.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

namespace {

void StoreWord(std::span<std::string> words, int& count, std::string_view word) {
  if (count < static_cast<int>(words.size())) words[static_cast<std::size_t>(count++)] = std::string(word);
}

void BlankAll(std::span<std::string> words) {
  for (std::string& w : words) w.clear();
}

// The three lines by which S_REP reports a misuse: one blank, the heading, the detail.
void ReportReplaceMisuse(std::string_view heading, std::string_view detail) {
  UnitWriteLine(6, " ");
  UnitWriteLine(6, heading);
  UnitWriteLine(6, detail);
}

}  // namespace

void SplitFirstWord(std::string& text, int* rest_length, std::string* word, int* word_length) {
  if (rest_length) *rest_length = 0;
  if (word_length) *word_length = 0;
  if (word) word->clear();
  LeftJustifyText(text);
  if (LastNonBlank(text) == 0) return;
  std::size_t n = text.size();
  std::size_t blank = text.find(' ');
  std::size_t length = blank == std::string::npos ? n : blank;
  if (word) *word = text.substr(0, length);
  if (word_length) *word_length = static_cast<int>(length);
  text.erase(0, length);
  text.resize(n, ' ');
  LeftJustifyText(text);
  if (rest_length) *rest_length = LastNonBlank(text);
}

void SplitWords(std::string_view text, std::span<std::string> words, int& count) {
  BlankAll(words);
  count = 0;
  std::string rest(text.substr(0, static_cast<std::size_t>(LastNonBlank(text))));
  while (count < static_cast<int>(words.size())) {
    std::string word;
    int length = 0;
    SplitFirstWord(rest, nullptr, &word, &length);
    if (length == 0) break;
    StoreWord(words, count, word);
  }
}

void TakeFirstWord(std::string& text, int& rest_length, std::string& word, int& word_length) {
  std::size_t blank = text.find(' ');
  std::size_t length = std::min(blank == std::string::npos ? text.size() : blank,
                                static_cast<std::size_t>(kTakeFirstWordLimit));
  word = text.substr(0, length);
  word_length = static_cast<int>(length);
  text.replace(0, length, length, ' ');
  TidyText(text, rest_length);
}

void ExtractQuotedStrings(std::string_view text, std::span<std::string> strings, int& count) {
  BlankAll(strings);
  count = 0;
  std::size_t used = static_cast<std::size_t>(LastNonBlank(text));
  std::size_t open = std::string_view::npos;
  for (std::size_t i = 0; i < used; ++i) {
    if (text[i] != '\'') continue;
    if (open == std::string_view::npos) {
      open = i;
      continue;
    }
    if (i > open + 1) StoreWord(strings, count, text.substr(open + 1, i - open - 1));
    open = std::string_view::npos;
    if (count == static_cast<int>(strings.size())) return;
  }
}

void SplitWordsQuoted(std::string_view text, std::span<std::string> words, int& count) {
  BlankAll(words);
  count = 0;
  int used = LastNonBlank(text);
  int start = 0;  // position (from 1) where the current word began, 0 between words
  bool quoted = false;
  auto part = [&](int first, int last) {
    return text.substr(static_cast<std::size_t>(first - 1),
                       static_cast<std::size_t>(std::max(last - first + 1, 0)));
  };
  for (int i = 1; i <= used; ++i) {
    char c = text[static_cast<std::size_t>(i - 1)];
    if (c == '\'' && start == 0) {
      start = i;
      quoted = true;
    } else if (quoted) {
      if (c == '\'') {
        std::string_view word = part(start + 1, i - 1);
        StoreWord(words, count, word.empty() ? std::string_view(" ") : word);
        start = 0;
        quoted = false;
      }
    } else if (IsWhiteSpace(c)) {
      if (start > 0) StoreWord(words, count, part(start, i - 1));
      start = 0;
    } else if (start == 0) {
      start = i;
    }
  }
  if (start > 0) StoreWord(words, count, quoted ? part(start + 1, used) : part(start, used));
}

void StepBackToBreak(std::string_view text, int& position) {
  auto at = [&](int k) {
    return k >= 1 && k <= static_cast<int>(text.size()) ? text[static_cast<std::size_t>(k - 1)] : ' ';
  };
  int q = position;
  if (q < 1) {
    position = 0;
    return;
  }
  if (at(q) == ' ') {
    position = q - 1;
    return;
  }
  for (;;) {
    if (at(q) == PathSeparatorChar) {
      position = q - 1;
      return;
    }
    if (q == 1) {
      position = 0;
      return;
    }
    --q;
    if (at(q) == ' ') {
      position = q - 1;
      return;
    }
  }
}

void S_REP(std::string& text, std::string_view sub1, std::string_view replacement, int* count) {
  if (count) *count = 0;
  const std::size_t n = text.size();
  if (n == 0) {
    ReportReplaceMisuse("S_REP - Serious error!", "  Null string not allowed!");
    return;
  }
  std::string_view search = sub1.substr(0, static_cast<std::size_t>(LastNonBlank(sub1)));
  if (search.empty()) {
    ReportReplaceMisuse("S_REP - Serious error!", "  Null SUB1 not allowed!");
    return;
  }
  std::string_view insert = replacement.substr(0, static_cast<std::size_t>(LastNonBlank(replacement)));
  if (insert == search) {
    ReportReplaceMisuse("S_REP - Warning!", "  Replacement = original!");
    return;
  }
  const std::size_t l1 = search.size();
  const std::size_t l2 = insert.size();
  int k = 0;
  std::size_t s = 0;  // where the search resumes, from 0
  while (s < n) {
    std::size_t p = text.find(search, s);
    if (p == std::string::npos) break;
    ++k;
    if (l2 > l1 && p + l2 > n) {
      ReportReplaceMisuse("S_REP - Warning!", "  Some replaceable elements remain!");
      k = -k;
      break;
    }
    // Replace in place; a longer replacement pushes the tail right, losing what passes the end.
    text.replace(p, l1, insert);
    text.resize(n, ' ');
    s = p + l2;
  }
  if (count) *count = k;
}

void RemoveSubstring(std::string& text, std::string_view substring, int* count) {
  int k = 0;
  const std::size_t c = static_cast<std::size_t>(LastNonBlank(substring));
  if (c > 0) {
    const std::size_t n = text.size();
    std::size_t m = static_cast<std::size_t>(LastNonBlank(text));
    std::size_t f = 0;
    // The search covers positions f..m only, with the substring at its full size.
    while (m > f && substring.size() <= m - f) {
      std::size_t p = std::string_view(text).substr(f, m - f).find(substring);
      if (p == std::string_view::npos) break;
      p += f;
      text.erase(p, c);
      text.resize(n, ' ');
      ++k;
      f = p;
      m -= c;
    }
  }
  if (count) *count = k;
}

void InsertBlanks(std::string& text, int i, int j) {
  const int n = static_cast<int>(text.size());
  if (j < i || i > n) return;
  int a = std::max(i, 1);
  int b = std::min(j, n);
  if (b < a) return;
  int gap = b - a + 1;
  text.insert(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(gap), ' ');
  text.resize(static_cast<std::size_t>(n));
}

void InsertText(std::string& text, int position, std::string_view insertion) {
  const int n = static_cast<int>(text.size());
  int length = LastNonBlank(insertion);
  int b = std::min(position + length - 1, n);
  if (position < 1 || b < position || n < position) return;
  InsertBlanks(text, position, b);
  text.replace(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(b - position + 1),
               insertion.substr(0, static_cast<std::size_t>(b - position + 1)));
}

void DeleteCharacters(std::string& text, int i, std::optional<int> j) {
  const int n = static_cast<int>(text.size());
  int b = j ? std::min(n, *j) : n;
  int a = std::max(i, 1);
  if (b < a) return;
  text.erase(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1));
  text.resize(static_cast<std::size_t>(n), ' ');
}

void RemoveParenthesised(std::string& text) {
  const std::size_t n = text.size();
  for (;;) {
    std::size_t used = static_cast<std::size_t>(LastNonBlank(text));
    if (used == 0) return;
    std::size_t open = text.find('(');
    if (open == std::string::npos || open + 1 >= used) return;
    std::size_t close = text.find(')', open + 1);
    if (close == std::string::npos) return;
    text.erase(open, close - open + 1);
    text.resize(used - (close - open + 1));
    text.resize(n, ' ');
  }
}

void AppendAfterBlank(std::string& text, std::string_view addition) {
  const std::size_t n = text.size();
  text.resize(static_cast<std::size_t>(LastNonBlank(text)));
  text += ' ';
  text.append(addition);
  if (text.size() < n) text.resize(n, ' ');
}

void AppendWithLineEnd(std::string& text, std::string_view addition) {
  const std::size_t n = text.size();
  text.resize(static_cast<std::size_t>(LastNonBlank(text)));
  text.append(addition);
  text += "\r\n";
  if (text.size() < n) text.resize(n, ' ');
}

}  // namespace ket
