// Fragments as the rigid bodies of direct-space work: fragment records made from a model's
// connectivity, and a random starting model drawn from the fragments' degrees of freedom.
//
// The optimiser's values act on a fragment this way: three fractional shifts added to every
// member; three orientation numbers p1, p2, p3 in [0, 1] turned into a rotation about the
// members' Cartesian centroid by UniformRotationMatrix (p3 clamped to [0, 1], p1 and p2 used as
// passed); and for a torsion one angle in radians that turns the moved atoms about the line from
// its first axis atom towards the second, as RotateAboutAxis does. Moves work in Cartesian space
// through SharedMatrixB and SharedMatrixA, which the caller sets for the model's cell.
#pragma once

#include <functional>
#include <span>

#include "core/base/numerics/random_stats.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/molecules/fragments.hpp"
#include "core/model/molecules/torsion_rotations.hpp"
#include "core/model/neighbour_lists.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

// Appends one record for the given members (in the given order): copies of their atoms, the mean
// of their fractional positions as centre, all three translations free, the three orientation
// values free when there is more than one member, centre bounds 0..1 and rotation bounds 0..1.
// An empty member list leaves the vector as it is.
void AppendFragment(FragmentVector& fragments, const AtomArray& atoms, std::span<const int> members);

// Appends one record per connected group of atoms, as GroupAtomsIntoFragments orders them, and
// returns their number in count. lists are the neighbour lists of the same bonds; when bonds is
// absent the pairs are read from the lists.
void BuildFragmentsFromBonds(const AtomArray& atoms, const BondList* bonds, const NeighbourLists& lists, int& count,
                             FragmentVector& fragments);

// A uniform number in [lo, hi): RandomInRange, or a scripted stand-in in tests.
using RangeDraw = std::function<float(float lo, float hi)>;

// A random starting model: every fragment with a free translation gets a random centre within
// its bounds, every fragment with a free orientation a random orientation, and every refined
// torsion a random angle in [-pi, pi). Only the atoms change; fragments and torsions are read.
// Absent fragments are the connected groups of the bonds (all free); absent torsions are the
// rotatable bonds. Draws, in order: per fragment three for the centre (x, y, z) when a
// translation is free, then three for the orientation when one is free; then one per refined
// torsion. Once a fragment has been translated every fragment is brought back into the cell.
void RandomizeFragmentModel(AtomArray& atoms, const BondList& bonds, const CELL_TYPE& cell,
                            const FragmentVector* fragments = nullptr, const RotationVector* torsions = nullptr,
                            const RangeDraw& draw = RandomInRange);

}  // namespace ket
