// Fragments of a structure model: the isolated atoms and the bonded groups (molecules) of its atom
// array, each with its rigid-body degrees of freedom for direct-space work. A fragment vector is
// a growable array of records indexed from 1; unallocated counts as empty. A record owns its two
// arrays, so copies are deep.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/geometry.hpp"

namespace ket {

struct FRAGMENT_TYPE {
  Vec3 centre = {0.0f, 0.0f, 0.0f};  // fractional centre of the members
  Vec3 orient = {0.0f, 0.0f, 0.0f};  // orientation values
  Array<int, 1> members;             // atom numbers in the model's atom array, ascending
  int natoms = 0;                    // size of members and of atoms
  // Degrees of freedom of x, y, z and of the three rotations: refined when above 0. The annealing
  // replaces the 1 that marks a free value by the number of the parameter that carries it.
  std::array<int, 3> refpos = {0, 0, 0};
  std::array<int, 3> refrot = {0, 0, 0};
  AtomArray atoms;                   // copies of the member atoms, in member order, as last taken
  Vec3 poslo = {0.0f, 0.0f, 0.0f};   // bounds of the fractional centre
  Vec3 poshi = {0.0f, 0.0f, 0.0f};
  float rotlo = 0.0f;                // bounds of the rotation
  float rothi = 0.0f;
};

using FragmentVector = Array<FRAGMENT_TYPE, 1>;

// Makes the vector hold max(n, 0) records. n = 0 releases it. keep true (also when absent): the
// first min(n, old) records survive and a vector of the same size is left alone; keep false: n
// default records. New records are default (zeros, arrays unallocated).
void ResizeFragmentVector(FragmentVector& fragments, int n, std::optional<bool> keep = std::nullopt);
// ResizeFragmentVector with keep always true.
void ResizeFragmentVectorKeep(FragmentVector& fragments, int n);
// Records in the vector, 0 when it is not allocated.
int FragmentCount(const FragmentVector& fragments);

// target becomes a deep copy of source (arrays with their bounds; unallocated stays unallocated).
void CopyFragment(const FRAGMENT_TYPE& source, FRAGMENT_TYPE& target);
void SwapFragments(FRAGMENT_TYPE& a, FRAGMENT_TYPE& b);

// Position of the first record whose members hold atom n, 0 when none.
int FindFragmentOfAtom(const FragmentVector& fragments, int n);
// natoms of that record, 0 when none.
int FragmentSizeOfAtom(const FragmentVector& fragments, int n);

// Appends the fragments of the model after the records the vector holds: first every atom
// without a bond, in atom order, then the bonded groups in the order in which a bond's first
// atom first reaches them in the bond list. nfrag is the number appended. New records have
// their members ascending, copies of the member atoms, the centroid of their fractional
// positions as centre, every position free, the rotations free for more than one atom, and the
// bounds 0..1. Bonds naming atoms outside the array are ignored.
void GroupAtomsIntoFragments(const AtomArray& atoms, const BondList& bonds, int& nfrag, FragmentVector& fragments);

// The title block of the fragment and torsion listings: an empty line, a rule of 80 "-", the
// title, an empty line, the column heading and the rule again.
void WriteDofListTitle(int unit, std::string_view title, std::string_view heading);

}  // namespace ket
