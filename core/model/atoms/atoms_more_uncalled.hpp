// Random starting models that the atom operations offer but that nothing in the program calls
// yet: a direct-space search that starts from scattered atoms, pairs or bent triples would take
// them up.
#pragma once

#include <optional>
#include <span>

#include "core/blocks/atom_basic.hpp"
#include "core/crystal/element_list.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

// Kept for random models of bent triples: atoms 1..3 become default atoms at (0, 0, 0), (d, 0, 0)
// and (d cos angle, d sin angle, 0) (angle in degrees), each then moved to M p + origin; bonds 1
// and 2 become (1, 2, d) and (1, 3, d). Arrays shorter than three atoms or two bonds are extended.
void MakeTriatomicUnit(AtomArray& atoms, float d, float angle, const Matrix33& m, std::span<const float, 3> origin,
                       BondList& bonds);

// Kept for random starting models: a model of units of unitSize atoms (1 single atoms, 2 bonded
// pairs d apart, 3 bent triples with two bonds of d at angle degrees) at uniformly random
// fractional positions in [0, 1) and random orientations, drawn from the run's generator. The
// atom count is count, or the non-hydrogen atoms of the cell content per symmetry operator; atoms
// that do not fill a unit come as a single atom or a pair. With minDistance, single atoms are
// drawn again (up to 20 times each) while another atom or image lies within minDistance.
// Species come from the cell content in descending species order (hydrogens only when
// IncludeHydrogens is not 0), then labels by species. SharedMatrixB and SharedMatrixA are left set
// to the current cell's matrices. A unit size below 1 builds nothing.
void BuildRandomModel(int unitSize, AtomArray& atoms, BondList& bonds, float d, float angle,
                      std::optional<int> count = std::nullopt, std::optional<float> minDistance = std::nullopt);

// Kept for models that take their species from a list of element records: from the last record
// to the first (hydrogens only when includeHydrogens is not 0), the next nint(cell count /
// divisor) atoms get spcode 10000 s and elem the record's table index; atoms left over take those
// of the last atom given a species. Then the atoms are labelled by species.
void AssignSpeciesByContent(AtomArray& atoms, const ElementList& species, int divisor, int includeHydrogens);

}  // namespace ket
