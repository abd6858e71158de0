// The bonds of a structure model: the one bond search behind the structure-file import, the
// comparison of two models, the trial previews and the viewer's edits. It works on an
// orthogonalised copy of the atoms, so the caller's coordinates stay as they are (unless the
// fragments are regrouped), and leaves the pair test and the narrow-angle pruning to
// FindBondsByDistance. Only the atoms of the array are paired: bonds to symmetry images are the
// business of the packed display model.
#pragma once

#include <optional>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

// Narrower than the pair search's own default: a structure file's bonds are pruned only where an
// angle is clearly impossible.
constexpr float kSearchBondsAngleLimit = 38.0f;

// bonds (absent: the result is dropped) receives the bonded pairs (i, j, distance, 0.3, 0) of
// atoms, whose coordinates are fractional in cell unless cartesian (Angstrom). Without atom_list
// bonds is replaced, also by an empty list; with it only the pairs that involve the listed atoms
// (list_mode 1, the default) or that the group numbers allow (any other mode: one group per atom)
// are searched and appended to bonds. The tolerances (Angstrom, default 0) widen or narrow every
// tabulated window; angle_check prunes bonds that make angles below angle_limit degrees.
// regroup (fractional coordinates, a space group set) moves the fragments of atoms together by
// symmetry and searches the moved model again over all pairs, then moves the whole model by a
// lattice vector when its centroid lies outside the cell: only then do the caller's atoms change.
// print_level >= 1 writes the search and its bonds to the listing.
void SearchBonds(AtomArray& atoms, BondList* bonds, const CELL_TYPE& cell,
                 std::optional<bool> angle_check = std::nullopt, std::optional<float> min_tolerance = std::nullopt,
                 std::optional<float> max_tolerance = std::nullopt, std::optional<float> angle_limit = std::nullopt,
                 std::optional<bool> regroup = std::nullopt, std::optional<int> print_level = std::nullopt,
                 std::optional<bool> cartesian = std::nullopt, const Array<int>* atom_list = nullptr,
                 std::optional<int> list_mode = std::nullopt);

}  // namespace ket
