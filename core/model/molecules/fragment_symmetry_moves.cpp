#include "core/model/molecules/fragment_symmetry_moves.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <vector>

#include "core/model/bond_deletion.hpp"
#include "core/model/bond_list_ops.hpp"
#include "core/model/bond_search.hpp"
#include "core/model/bonds/search_bonds.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/molecules/fragment_assembly.hpp"
#include "core/model/molecules/fragment_dof.hpp"
#include "core/model/molecules/fragment_moves.hpp"
#include "core/model/molecules/fragments.hpp"

namespace ket {

namespace {

// Replaces the bonds of the listed atoms by those a list-mode search of them finds in
// CurrentCell. Removing them first keeps the bonds among the listed atoms from being listed twice.
void ResearchBondsOf(AtomArray& atoms, BondList& bonds, std::span<const int> list) {
  SubsetBonds(bonds, list, false);
  Array<int> atomList(static_cast<int>(list.size()));
  for (std::size_t k = 0; k < list.size(); ++k) atomList(static_cast<int>(k) + 1) = list[k];
  SearchBonds(atoms, &bonds, BuildCell(std::span<const float, 6>(CurrentCell.data(), 6)), std::nullopt, std::nullopt,
              std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, &atomList);
}

bool HoldsAny(const FRAGMENT_TYPE& fragment, std::span<const int> atoms) {
  for (int k = 1; k <= fragment.natoms; ++k) {
    if (std::find(atoms.begin(), atoms.end(), fragment.members(k)) != atoms.end()) return true;
  }
  return false;
}

std::span<const int> MembersOf(const FRAGMENT_TYPE& fragment) {
  return {fragment.members.data(), static_cast<std::size_t>(fragment.natoms)};
}

}  // namespace

void AssembleFragmentsBySymmetry(AtomArray& atoms, BondList& bonds, const CELL_TYPE& cell,
                                 std::optional<bool> angle_check, std::optional<float> min_tolerance,
                                 std::optional<float> max_tolerance, std::optional<float> angle_limit) {
  int count = 0;
  FragmentVector fragments;
  GroupAtomsIntoFragments(atoms, bonds, count, fragments);
  if (count >= 2) {
    AssembleFragments(fragments, atoms);
    AtomArray cartesian;
    CopyAtomsTransformed(atoms, cartesian, cell.CellGetOrthMatrix());
    BondList moved;
    FindBondsByDistance(cartesian, moved, angle_check.value_or(false), min_tolerance.value_or(0.0f),
                        max_tolerance.value_or(0.0f), angle_limit.value_or(kSearchBondsAngleLimit), 0);
    bonds = moved;
  }
  MoveModelIntoCell(atoms);
}

void MoveFragmentsNearAtom(AtomArray& atoms, BondList& bonds, std::span<const int> selected, int target, int& status) {
  status = 1;
  if (AtomCount(atoms) == 0) return;
  // Fragments of selected atoms only: their bonds to unselected atoms are cut for the grouping.
  BondList work;
  CopyBonds(work, bonds);
  CutBondsLeavingSet(atoms, work, selected);
  int count = 0;
  FragmentVector fragments;
  GroupAtomsIntoFragments(atoms, work, count, fragments);
  const std::array<int, 1> targetAtom = {target};
  std::vector<int> marked;
  for (int f = 1; f <= FragmentCount(fragments); ++f) {
    if (HoldsAny(fragments(f), selected) && !HoldsAny(fragments(f), targetAtom)) marked.push_back(f);
  }
  AppendFragment(fragments, atoms, targetAtom);
  const FRAGMENT_TYPE& targetFragment = fragments(FragmentCount(fragments));
  const AtomArray targetAtoms = AtomsAt(atoms, targetFragment.members);

  CopyBonds(work, bonds);
  bool moved = false;
  for (int f : marked) {
    const FRAGMENT_TYPE& fragment = fragments(f);
    float score = 0.0f;
    int op = 1;
    Vec3 shift = {0.0f, 0.0f, 0.0f};
    FindBondedFragmentImage(targetFragment, fragment, targetAtoms, AtomsAt(atoms, fragment.members), score, op, shift,
                            true);
    // No image scored, or the fragment is already the nearest image: it stays with its bonds.
    if (score == FLT_MAX) continue;
    if (op == 1 && shift[0] == 0.0f && shift[1] == 0.0f && shift[2] == 0.0f) continue;
    AtomArray image = AtomsAt(atoms, fragment.members);
    ApplySymOpToList(op, image);
    ShiftAtoms(image, shift);
    PutAtomsAt(atoms, fragment.members, image);
    ResearchBondsOf(atoms, work, MembersOf(fragment));
    moved = true;
  }
  if (!moved) return;
  bonds = work;
  status = 0;
}

void TransformAtomsBySymOp(AtomArray& atoms, AffineOperator op, const LatticeShift& lattice, std::optional<int> count,
                           std::span<const int> selected, BondList& bonds) {
  std::array<float, 12> a;
  std::copy(op.begin(), op.end(), a.begin());
  for (std::size_t i = 0; i < 3; ++i) a[9 + i] += static_cast<float>(lattice[i]);
  if (!count) {
    AffineTransformAtoms(atoms, a);
    return;
  }
  const std::size_t n = static_cast<std::size_t>(std::clamp(*count, 0, static_cast<int>(selected.size())));
  const std::span<const int> moved = selected.first(n);
  for (int i : moved) AffineTransformPoint(atoms(i).xyz, a);
  ResearchBondsOf(atoms, bonds, moved);
}

}  // namespace ket
