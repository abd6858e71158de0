#include "core/base/text/text.hpp"

#include <algorithm>
#include <cmath>

#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"

namespace ket {

namespace {

bool IsControl(char c) { return static_cast<unsigned char>(c) < 32; }

// Position (from 1) of the first non-blank character, 0 for an all-blank text.
int FirstNonBlank(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  return i == std::string_view::npos ? 0 : static_cast<int>(i) + 1;
}

std::string_view UsedPart(std::string_view text) {
  return text.substr(0, static_cast<std::size_t>(LastNonBlank(text)));
}

// Blank-pads or cuts text to size n.
void FitToSize(std::string& text, std::size_t n) { text.resize(n, ' '); }

char Upper(char c) { return IsLowerCaseLetter(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char Lower(char c) { return IsUpperCaseLetter(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// Order of two texts as if the shorter were padded with blanks, by unsigned byte codes.
int ComparePadded(std::string_view a, std::string_view b) {
  std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto ca = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
    auto cb = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

}  // namespace

int LastNonBlank(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return static_cast<int>(n);
}

std::string TrimmedText(std::string_view text) {
  return std::string(text.substr(0, static_cast<std::size_t>(TextLengthTrimmed(text))));
}

std::string TrimmedBothEnds(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return TrimmedText(text.substr(first));
}

std::string FitText(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

int TextLengthTrimmed(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
  return static_cast<int>(n);
}

// --- Cleaning and justification ---

void TidyText(std::string& text, int& length) {
  for (char& c : text)
    if (IsControl(c)) c = ' ';
  int f = FirstNonBlank(text);
  if (f == 0) {
    length = -1;
    return;
  }
  int l = LastNonBlank(text);
  length = l - f + 1;
  if (f > 1) {
    std::size_t n = text.size();
    text.erase(0, static_cast<std::size_t>(f - 1));
    FitToSize(text, n);
  }
}

void SqueezeText(std::string& text, int& length) {
  int tidy = 0;
  TidyText(text, tidy);
  std::size_t n = text.size();
  std::size_t m = static_cast<std::size_t>(TextLengthTrimmed(text));
  std::string squeezed;
  for (std::size_t i = 0; i < m; ++i)
    if (text[i] != ' ') squeezed += text[i];
  length = static_cast<int>(squeezed.size());
  squeezed.append(text, m, std::string::npos);
  FitToSize(squeezed, n);
  text = std::move(squeezed);
}

void CollapseDoubleBlanks(std::string& text) {
  std::size_t n = text.size();
  std::size_t m = static_cast<std::size_t>(TextLengthTrimmed(text));
  std::string collapsed;
  for (std::size_t i = 0; i < m; ++i)
    if (!(text[i] == ' ' && !collapsed.empty() && collapsed.back() == ' ')) collapsed += text[i];
  collapsed.append(text, m, std::string::npos);
  FitToSize(collapsed, n);
  text = std::move(collapsed);
}

void CompactBlanks(std::string& text) {
  std::size_t n = text.size();
  std::string compact;
  char previous = ' ';
  for (char c : text) {
    if (c == '\t') c = ' ';
    if (!(c == ' ' && previous == ' ')) compact += c;
    previous = c;
  }
  FitToSize(compact, n);
  text = std::move(compact);
}

void LeftJustifyText(std::string& text) {
  int f = FirstNonBlank(text);
  if (f <= 1) return;
  std::size_t n = text.size();
  text.erase(0, static_cast<std::size_t>(f - 1));
  FitToSize(text, n);
}

void BlankUnprintable(std::string& text) {
  for (char& c : text) {
    auto code = static_cast<unsigned char>(c);
    if (code < 32 || code > 126) c = ' ';
  }
}

void BlankCarriageReturns(std::string& text) { ReplaceCharacter(text, '\r', ' '); }

void BlankTrailingCarriageReturn(std::string& text) {
  int l = TextLengthTrimmed(text);
  if (l > 0 && text[static_cast<std::size_t>(l - 1)] == '\r') text[static_cast<std::size_t>(l - 1)] = ' ';
}

void BlankCharacter(std::string& text, char c) {
  int l = LastNonBlank(text);
  for (int i = 0; i < l; ++i)
    if (text[static_cast<std::size_t>(i)] == c) text[static_cast<std::size_t>(i)] = ' ';
}

void ReplaceCharacter(std::string& text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
}

std::string RemoveBlanksCopy(std::string_view text) {
  std::string copy;
  for (char c : UsedPart(text))
    if (c != ' ' && c != '\t') copy += c;
  return copy;
}

// --- Case ---

void ToUpperCase(std::string& text) {
  for (char& c : text) c = Upper(c);
}

void ToLowerCase(std::string& text) {
  for (char& c : text) c = Lower(c);
}

void ToUpperCase(std::string& text, int n) {
  std::size_t m = std::min(text.size(), static_cast<std::size_t>(std::max(n, 0)));
  for (std::size_t i = 0; i < m; ++i) text[i] = Upper(text[i]);
}

void ToLowerCase(std::string& text, int n) {
  std::size_t m = std::min(text.size(), static_cast<std::size_t>(std::max(n, 0)));
  for (std::size_t i = 0; i < m; ++i) text[i] = Lower(text[i]);
}

std::string UpperCaseCopy(std::string_view text) {
  std::string copy(text);
  ToUpperCase(copy);
  return copy;
}

std::string LowerCaseCopy(std::string_view text) {
  std::string copy(text);
  ToLowerCase(copy);
  return copy;
}

void UpperCaseChar(char& c) { c = Upper(c); }

char UpperCaseOf(char c) { return Upper(c); }

std::string CapitaliseFirstLetter(std::string_view text) {
  std::string copy(text);
  std::size_t i = copy.find_first_not_of(" \t");
  if (i != std::string::npos) copy[i] = Upper(copy[i]);
  return copy;
}

// --- Character classes ---

bool IsLetter(char c) { return IsUpperCaseLetter(c) || IsLowerCaseLetter(c); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsDigitChar(char c) {
  return std::string_view("0123456789.-+").substr(0, 10).find(c) != std::string_view::npos;
}
bool IsUpperCaseLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLowerCaseLetter(char c) { return c >= 'a' && c <= 'z'; }
bool IsWhiteSpace(char c) { return c == ' ' || (c >= 9 && c <= 13); }

bool AllLetters(std::string_view text) { return std::all_of(text.begin(), text.end(), IsLetter); }

bool AllLettersOrDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return IsLetter(c) || IsDigit(c); });
}

void DigitValue(char c, int& value) {
  if (IsDigit(c))
    value = c - '0';
  else if (c == ' ')
    value = 0;
  else
    value = -1;
}

// --- Comparison and look-up ---

bool EqualCharNoCase(char a, char b) { return Upper(a) == Upper(b); }

bool EqualNoCase(std::string_view a, std::string_view b) {
  std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i)
    if (!EqualCharNoCase(a[i], b[i])) return false;
  std::string_view rest = a.size() > b.size() ? a.substr(common) : b.substr(common);
  return rest.find_first_not_of(' ') == std::string_view::npos;
}

bool EqualNoCaseNoBlanks(std::string_view a, std::string_view b) {
  std::string sa, sb;
  for (char c : UsedPart(a))
    if (c != ' ') sa += Upper(c);
  for (char c : UsedPart(b))
    if (c != ' ') sb += Upper(c);
  return sa == sb;
}

int FindTextInList(std::string_view text, std::span<const std::string> list) {
  std::string wanted = UpperCaseCopy(UsedPart(text));
  for (std::size_t k = 0; k < list.size(); ++k) {
    std::string_view element = UsedPart(list[k]);
    if (element.size() == wanted.size() && UpperCaseCopy(element) == wanted) return static_cast<int>(k) + 1;
  }
  return 0;
}

int BinarySearchText(std::string_view text, int n, std::span<const std::string> list) {
  int lo = 1;
  int hi = std::min(n, static_cast<int>(list.size()));
  while (hi >= lo) {
    int mid = (lo + hi) / 2;
    int order = ComparePadded(text, list[static_cast<std::size_t>(mid - 1)]);
    if (order == 0) return mid;
    if (order < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return 0;
}

void IndexSortTexts(int n, std::span<const std::string> texts, std::span<int> index) {
  constexpr std::size_t kPivotLength = 255;
  n = std::min({n, static_cast<int>(texts.size()), static_cast<int>(index.size())});
  for (int j = 1; j <= n; ++j) index[static_cast<std::size_t>(j - 1)] = j;
  if (n < 2) return;
  // 1-based views of the index and of the text an index entry points to.
  auto idx = [&](int k) -> int& { return index[static_cast<std::size_t>(k - 1)]; };
  auto txt = [&](int k) -> std::string_view { return texts[static_cast<std::size_t>(k - 1)]; };
  int l = n / 2 + 1;
  int ir = n;
  for (;;) {
    int pivot_index;
    if (l > 1) {
      --l;
      pivot_index = idx(l);
    } else {
      pivot_index = idx(ir);
      idx(ir) = idx(1);
      if (--ir == 1) {
        idx(1) = pivot_index;
        return;
      }
    }
    std::string_view pivot = txt(pivot_index).substr(0, kPivotLength);
    int i = l;
    int j = l + l;
    while (j <= ir) {
      if (j < ir && ComparePadded(txt(idx(j)), txt(idx(j + 1))) < 0) ++j;
      if (ComparePadded(pivot, txt(idx(j))) < 0) {
        idx(i) = idx(j);
        i = j;
        j += j;
      } else {
        j = ir + 1;
      }
    }
    idx(i) = pivot_index;
  }
}

// --- Layout ---

std::string CentreText(std::string_view text, int width) {
  if (width <= 0) return {};
  std::string justified(text);
  LeftJustifyText(justified);
  justified.resize(static_cast<std::size_t>(LastNonBlank(justified)));
  int length = static_cast<int>(justified.size());
  if (length >= width) return justified.substr(0, static_cast<std::size_t>(width));
  // Both halves rounded half away from zero: ABCD in 9 starts after 5 - 2 = 3 blanks.
  int offset = static_cast<int>(std::lround(width / 2.0f) - std::lround(length / 2.0f));
  std::string centred(static_cast<std::size_t>(width), ' ');
  centred.replace(static_cast<std::size_t>(offset), justified.size(), justified);
  return centred;
}

std::string CentreInPlace(std::string_view text) {
  std::string copy(text);
  LeftJustifyText(copy);
  int n = static_cast<int>(copy.size());
  int length = LastNonBlank(copy);
  if (length == 0 || length >= n - 1) return copy;
  int p = (n - length) / 2;
  std::string centred(copy.size(), ' ');
  centred.replace(static_cast<std::size_t>(p), static_cast<std::size_t>(length), copy, 0,
                  static_cast<std::size_t>(length));
  return centred;
}

void CentreTextAndWrite(int mode, int width, std::string& field, std::string_view text) {
  width = std::max(width, 0);
  int m = std::min(width, TextLengthTrimmed(text));
  int offset = (width - m) / 2;
  field.assign(std::max(field.size(), static_cast<std::size_t>(width)), ' ');
  field.replace(static_cast<std::size_t>(offset), static_cast<std::size_t>(m),
                text.substr(0, static_cast<std::size_t>(m)));
  if (mode == 1) {
    std::string line = "  *";
    line.append(field, 0, static_cast<std::size_t>(width));
    line += '*';
    UnitWriteLine(OutputUnit, line);
  }
}

std::string JoinTexts(std::span<const std::string> texts, std::string_view separator) {
  if (texts.empty()) return {};
  std::string joined(texts[0]);
  for (std::size_t i = 1; i < texts.size(); ++i) {
    joined.resize(static_cast<std::size_t>(LastNonBlank(joined)));
    joined.append(separator);
    joined.append(UsedPart(texts[i]));
  }
  return joined;
}

std::string ConcatenateTexts(std::span<const std::string> texts, int element_length) {
  std::string joined;
  std::size_t length = static_cast<std::size_t>(std::max(element_length, 0));
  for (const std::string& t : texts) {
    std::string element = t;
    FitToSize(element, length);
    joined += element;
  }
  return joined;
}

std::string FormatDuration(int seconds) {
  int s = seconds;
  std::string text;
  if (s < 60) {
    text = EditI(s, 2) + " sec";
  } else if (s < 600) {
    text = EditI(s / 60, 2) + "min  " + EditI(s % 60, 2) + "sec";
  } else if (s < 3600) {
    text = EditI(s / 60, 2) + "min";
  } else if (s < 86400) {
    text = EditI(s / 3600, 2) + "h  " + EditI((s % 3600) / 60, 2) + "min";
  } else {
    text = EditI(s / 86400, 3) + "  day";
  }
  FitToSize(text, 15);
  return text;
}

// --- NUL-terminated strings ---

std::string ToCString(std::string_view text, int n) {
  std::string c(text.size() + 1, ' ');
  int length = LastNonBlank(text);
  int kept = length < n ? length : std::max(n - 1, 0);
  c.replace(0, static_cast<std::size_t>(kept), text.substr(0, static_cast<std::size_t>(kept)));
  c[static_cast<std::size_t>(kept)] = '\0';
  return c;
}

std::string NulTerminatedCopy(std::string_view text) {
  std::string copy(text);
  std::size_t length = static_cast<std::size_t>(LastNonBlank(text));
  if (length < copy.size()) copy[length] = '\0';
  return copy;
}

std::string CopyUntilNul(std::string_view text) {
  std::string copy(text.substr(0, text.find('\0')));
  FitToSize(copy, text.size());
  return copy;
}

}  // namespace ket
