// Operations on model lists, fragments and torsions that the core offers but does not call yet, in one place:
// each says what it is for. A routine moves to its subject's module when a caller arrives.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/blocks/atom_basic.hpp"
#include "core/model/molecules/fragments.hpp"
#include "core/model/molecules/model_lists.hpp"
#include "core/model/molecules/torsion_rotations.hpp"
#include "core/model/neighbour_lists.hpp"

namespace ket {

// Entries for fragment moves that no caller uses yet; the line above each says what it is for.

// For a caller that moves one fragment at a time: WrapFragmentsIntoCell for that record alone.
void WrapFragmentIntoCell(FRAGMENT_TYPE& fragment, AtomArray* atoms = nullptr);

// Fragment and torsion entries that no caller uses yet; the line above each says what it is for.

// For rotations named without their moved atoms (a directive giving only the axis): every record
// with nmov 0 gets the atoms of the smaller side of its axis, that of the second axis atom on
// ties, in walk order. No ring or linearity test is made; other records stay.
void CompleteRotationSides(const NeighbourLists& lists, RotationVector& rotations, int natoms);

// A check that two ways of setting up the rotations of one model agree: a warning when the sizes
// differ, else a warning and the listing line of every rotation of a that no rotation of b
// matches (b's axis atoms among a's and b's moved atoms among a's). unit: standard output when
// absent.
void CompareRotationSets(const RotationVector& a, const RotationVector& b, std::span<const std::string> labels,
                         std::optional<int> unit = std::nullopt);

// Model-list operations that the model lists offer but that nothing in the program calls yet.
// They complete the list toolkit for the annealing and stored-results code, which may take them up.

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
