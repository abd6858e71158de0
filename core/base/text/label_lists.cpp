#include "core/base/text/label_lists.hpp"

#include "core/base/text/number_parse.hpp"
#include "core/base/text/text.hpp"

namespace ket {

namespace {

std::string Entry(int k, std::span<const std::string> labels, bool with_index) {
  if (k < 1 || k > static_cast<int>(labels.size())) return {};
  const std::string& label = labels[static_cast<std::size_t>(k - 1)];
  return TrimmedText(with_index ? LabelWithIndex(label, k) : label);
}

}  // namespace

std::string LabelWithIndex(std::string_view name, int n) {
  const int used = TextLengthTrimmed(name);
  const std::size_t width = static_cast<std::size_t>(std::max(used + 12, 0));
  std::string result = TrimmedText(name) + "(" + std::to_string(n) + ")";
  result.resize(width, ' ');
  return result;
}

void LabelList(std::string& result, std::span<const int> selection, std::span<const std::string> labels,
               std::optional<bool> with_index, std::optional<int> limit) {
  result = " ";
  if (selection.empty()) return;
  const bool indexed = with_index.value_or(false);
  result = Entry(selection[0], labels, indexed);
  for (std::size_t j = 1; j < selection.size(); ++j) {
    const std::string entry = Entry(selection[j], labels, indexed);
    if (limit && static_cast<int>(result.size() + entry.size()) >= *limit) {
      result += " ...";
      return;
    }
    result += "," + entry;
  }
}

void LabelListUnlimited(std::string& result, std::span<const int> selection, std::span<const std::string> labels,
                        std::optional<bool> with_index) {
  LabelList(result, selection, labels, with_index);
}

std::string ShortenedLabelList(std::string_view list, std::size_t width) {
  if (list.size() <= width) return std::string(list);
  const std::size_t comma = list.substr(0, width).rfind(',');
  const std::size_t kept = comma == std::string_view::npos ? 0 : comma + 1;
  return std::string(list.substr(0, kept)) + "...";
}

void SplitLabelLettersDigits(std::string_view label, std::string* letters, int& number, int& status, char* suffix) {
  number = 0;
  status = 0;
  if (suffix) *suffix = ' ';
  const int t = TextLengthTrimmed(label);
  // Positions counted from 1: the digit run is p + 1 ... m.
  auto at = [&](int i) { return label[static_cast<std::size_t>(i - 1)]; };
  int m = 0;
  int p = 0;
  for (int i = t; i >= 1; --i) {
    if (IsDigit(at(i))) {
      if (m == 0) m = i;
    } else if (m != 0) {
      p = i;
      break;
    }
  }
  if (t == 0 || m == 0 || p == 0 || m < t - 1) {
    status = 1;
  } else {
    int last = 0;
    ParseSignedInteger(label.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(m - p)), number, status,
                       last);
  }
  if (status != 0) number = 0;
  if (letters) *letters = status == 0 ? std::string(label.substr(0, static_cast<std::size_t>(p))) : TrimmedText(label);
  if (suffix && status == 0 && m == t - 1 && IsLetter(at(t))) *suffix = at(t);
}

}  // namespace ket
