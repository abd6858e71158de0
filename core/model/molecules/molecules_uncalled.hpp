// Model-list operations that the model lists offer but that nothing in the program calls yet.
// They complete the list toolkit for the annealing and stored-results code, which may take them up.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/model/molecules/model_lists.hpp"

namespace ket {

// Kept for callers that size a list without the keep rule: nothing when n < 0 or n is the
// current size; otherwise the list is freed and, for n >= 1, made of n default entries.
void AllocateModelList(ModelList& list, int n);
// Kept for callers that add one model at a time: the list grows by one entry holding the atoms,
// bonds and first min(size, 10) scores given; its images stay unallocated.
void AppendModel(ModelList& list, const AtomArray* atoms = nullptr, std::span<const float> scores = {},
                 const BondList* bonds = nullptr);
// Kept for summaries of a trial list: the mean of scores(key) over the entries, and their number.
// The list must not be empty.
float MeanModelScore(const ModelList& list, int key, int& count);
// Kept as a look at a list while debugging: one line per entry on standard output, the first
// ncols scores (10 when not given) each in a 13-character column, with four decimals, or
// truncated to an integer for the columns listed in intcols; the title, when given, leads every
// line. A line that cannot be written ends the table with "PROGRAM ERROR on writing output file".
void PrintModelScores(const ModelList& list, std::optional<int> ncols = std::nullopt,
                      std::span<const int> intcols = {}, std::optional<std::string_view> title = std::nullopt);

}  // namespace ket
