// Atom, species and fragment labels: "C(12)" forms with an index, comma-separated lists of a
// selection of labels for reports and dialogs, and the split of a label such as C12A into its
// letters, its number and a one-letter suffix.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ket {

// The trimmed name, "(", n, ")", blank-padded to the trimmed length of name + 12 characters.
// n of -10^9 and below does not fit that width; its decimal form is cut there.
std::string LabelWithIndex(std::string_view name, int n);
// The labels at the selected positions (counted from 1), trimmed and joined by ",", each with
// its position in brackets when with_index is true. With limit, the list ends in " ..." at the
// first entry whose length added to the list so far reaches the limit (the first entry is always
// taken). An empty selection gives one blank. A position outside the label array gives an empty
// entry.
void LabelList(std::string& result, std::span<const int> selection, std::span<const std::string> labels,
               std::optional<bool> with_index = std::nullopt, std::optional<int> limit = std::nullopt);
void LabelListUnlimited(std::string& result, std::span<const int> selection, std::span<const std::string> labels,
                        std::optional<bool> with_index = std::nullopt);
// A label list fitted to a listing field of width characters: a longer list ends after its last
// comma within the first width characters and is followed by "..." (only "..." when there is no
// comma there); a list of width characters or fewer is returned whole.
std::string ShortenedLabelList(std::string_view list, std::size_t width);
// Splits a label into the part in front of its digit run, the number the digits make, and a
// letter after them: C12A gives C, 12, A. status 1 (number 0, letters the trimmed label) when
// there are no digits, nothing in front of them, or more than one character after them.
void SplitLabelLettersDigits(std::string_view label, std::string* letters, int& number, int& status,
                             char* suffix = nullptr);

}  // namespace ket
