// Distances and angles between the untransformed atoms of the working list within a distance
// range ("dist" and "angl" of the geometry job), or along the model's bonds when no atom is
// selected. While the results table is open they go to it as one set each instead of the listing.
#pragma once

namespace ket {

// The distances between the selected atoms (CentreSelection 1) within lower..upper (0 gives 0.2
// and 1.7), two to a line; without a selection the length of every bond of the model.
void ListDistancesWithinLimits(float& lower, float& upper);
// For every selected atom its neighbours within lower..upper (0 gives 0.3 and 1.7) and the angles
// between them; without a selection every bonded atom is a centre and its bonded atoms its
// neighbours, the range then that of the model's bond lengths.
void ListAnglesAroundAtoms(float& lower, float& upper);

}  // namespace ket
