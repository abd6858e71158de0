// Assembly of a model's fragments by symmetry, and the placing of one model's fragments onto
// another's. A fragment is moved as a whole by the symmetry image (operator k of the current space
// group followed by a lattice translation) that brings it nearest to the reference atoms.
// Distances are measured through CurrentMetricTensor on fractional positions; a space group must
// be set (operator 1 the identity).
#pragma once

#include <optional>

#include "core/blocks/atom_basic.hpp"
#include "core/model/geometry.hpp"
#include "core/model/molecules/fragments.hpp"

namespace ket {

// One symmetry image of a fragment as seen from one reference atom.
struct ImageKey {
  int op = 0;
  int t1 = 0;
  int t2 = 0;
  int t3 = 0;
  friend bool operator==(const ImageKey&, const ImageKey&) = default;
};

// The set's members become the fragment's followed by the set's earlier ones, and so do its atom
// copies; natoms is their sum. The set's other fields stay.
void AddFragmentToSet(const FRAGMENT_TYPE& fragment, FRAGMENT_TYPE& set);

// Scores the images of the candidate against the set. set_atoms and candidate_atoms are the
// current model atoms of the two member lists. Nearest-image distances are taken per reference
// atom; with bonded, a pair in a bond-length window of its two elements (species codes of the
// working tables) is preferred over a plain contact and lowers the score by 0.2 A per bonded
// pair. When both sides have at least 10 atoms the score is the mean distance of the largest
// group of reference atoms that see the candidate through the same image (values above the
// group mean or 4 A left out); otherwise it is the smallest distance. Smaller is better. When no
// image scores, score stays at the largest real, op at 1 and shift at (1, 1, 1).
void FindBondedFragmentImage(const FRAGMENT_TYPE& set, const FRAGMENT_TYPE& candidate, const AtomArray& set_atoms,
                             const AtomArray& candidate_atoms, float& score, int& op, Vec3& shift,
                             std::optional<bool> bonded = std::nullopt);
// The same scoring with plain distances only.
void FindNearestFragmentImage(const FRAGMENT_TYPE& reference, const FRAGMENT_TYPE& candidate,
                              const AtomArray& reference_atoms, const AtomArray& candidate_atoms, float& score,
                              int& op, Vec3& shift);

// Moves the model's atoms so that the fragments sit together: from a reference fragment (the
// first fixed one, a fragment being fixed when none of its refpos is above 0; else the largest),
// the fragment with the best image against those placed is moved and placed, until all are.
// Fragments are taken largest first; of equal sizes the one the index sort puts last comes
// first. Fixed fragments never move. The records come back in their order and are not changed.
void AssembleFragments(FragmentVector& fragments, AtomArray& atoms, std::optional<bool> bonded = std::nullopt);

// Moves every fragment of the second model by the image that brings it nearest to some fragment
// of the first model (plain distances; the earlier first-model fragment wins ties). A fragment
// that no image scores stays. Only second_atoms changes.
void MoveFragmentsOntoModel(const FragmentVector& first, const FragmentVector& second, const AtomArray& first_atoms,
                            AtomArray& second_atoms);

}  // namespace ket
