#include "core/files/fragment_building_uncalled.hpp"

#include <array>
#include <vector>

#include "core/base/numerics/random_stats.hpp"
#include "core/crystal/element_list.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_labels.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/atoms/atom_removal.hpp"
#include "core/model/atoms/ideal_groups.hpp"
#include "core/model/atoms/random_models.hpp"
#include "core/model/bond_list_ops.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/model_species.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

namespace {

// Atoms a fragment of this kind brings, with and without an existing centre atom.
int FragmentAtomCount(int kind, bool centreAtom, int isolated) {
  switch (kind) {
    case fragment_kind::kTetrahedron:
    case fragment_kind::kSquarePlane:
      return centreAtom ? 4 : 5;
    case fragment_kind::kOctahedron:
      return centreAtom ? 6 : 7;
    default:
      return isolated;
  }
}

// The species number of a species argument: a negated atomic number names an element that joins
// the cell content with count atoms in the cell, unless it is there already.
int SpeciesNumberOf(int species, ElementList& list, int count, bool& added) {
  if (species > 0) return species;
  bool isNew = false;
  AddElementToList(list, -species, count, std::nullopt, &isNew);
  added = added || isNew;
  return FindElementInList(list, -species);
}

Vec3 RandomPosition() {
  Vec3 p{};
  for (float& x : p) x = RandomUniform();
  return p;
}

std::array<float, 6> CurrentCellValues() {
  std::array<float, 6> cell{};
  for (int i = 1; i <= 6; ++i) cell[static_cast<std::size_t>(i - 1)] = CurrentCell(i);
  return cell;
}

}  // namespace

void BuildFragmentInModel(AtomArray& atoms, BondList& bonds, int kind, int centre, int first, int second, int mode,
                          float distance) {
  const int n = static_cast<int>(atoms.size());
  const bool polyhedron = kind != fragment_kind::kIsolatedAtoms;
  const bool centreAtom = polyhedron && centre >= 1 && centre <= n;
  const int isolated = polyhedron ? 0 : second;

  ElementList species;
  if (SpeciesCount > 0) BuildSpeciesElementRecords(species);
  const int operators = std::max(SymmetryData.FullOperatorCount, 1);
  bool added = false;
  const int firstSpecies =
      SpeciesNumberOf(first, species, operators * FragmentAtomCount(kind, centreAtom, isolated), added);
  const int secondSpecies = polyhedron ? SpeciesNumberOf(second, species, operators, added) : 0;
  if (added) LoadModelSpecies(species);

  const std::array<float, 6> cell = CurrentCellValues();
  int firstNew = n + 1;
  if (!polyhedron) {
    if (isolated < 1) return;
    if (mode == kFragmentReplace) {
      ResizeAtomArray(atoms, isolated, false);
      bonds.deallocate();
      firstNew = 1;
    } else {
      ResizeAtomArray(atoms, n + isolated);
    }
    for (long i = firstNew; i <= atoms.size(); ++i) {
      const Vec3 p = RandomPosition();
      for (std::size_t j = 0; j < 3; ++j) atoms(i).xyz[j] = p[j];
      atoms(i).spcode = kSpeciesCodeStep * firstSpecies;
    }
  } else {
    Vec3 position{};
    if (centreAtom) {
      for (std::size_t j = 0; j < 3; ++j) position[j] = atoms(centre).xyz[j];
    } else {
      position = RandomPosition();
    }
    const Matrix33 fract = FractMatrixCz(cell);
    AtomArray group;
    const std::optional<int> centreIndex = centreAtom ? std::optional<int>(centre - n) : std::nullopt;
    const bool newCentre = !centreAtom;
    if (kind == fragment_kind::kTetrahedron) {
      BuildTetrahedron(group, distance, nullptr, nullptr, &fract, &position, centreIndex, newCentre);
    } else if (kind == fragment_kind::kOctahedron) {
      BuildOctahedron(group, distance, nullptr, &fract, &position, centreIndex, newCentre);
    } else {
      BuildSquarePlane(group, distance, nullptr, &fract, &position, centreIndex, newCentre);
    }
    for (long i = 1; i <= group.size(); ++i) {
      group(i).spcode = kSpeciesCodeStep * (i == 1 && newCentre ? firstSpecies : secondSpecies);
    }
    // The hub of the new bonds: the existing centre, or the fragment's own first atom.
    std::vector<int> hub;
    std::vector<int> spokes;
    if (mode == kFragmentReplace) {
      AssignAtomArray(atoms, group);
      bonds.deallocate();
      firstNew = 1;
      for (int i = 2; i <= static_cast<int>(atoms.size()); ++i) spokes.push_back(i);
    } else {
      if (centreAtom) {
        SharedMatrixB = OrthMatrixCz(cell);
        SharedMatrixA = FractMatrixCz(cell);
        const std::array<float, 3> turn = {RandomUniform(), RandomUniform(), RandomUniform()};
        RotatePointsAboutCentroid(group, turn);
      }
      int count = 0;
      AppendAtoms(atoms, group, count);
      for (int i = centreAtom ? n + 1 : n + 2; i <= count; ++i) spokes.push_back(i);
    }
    hub.assign(spokes.size(), centreAtom && mode == kFragmentAdd ? centre : firstNew);
    AppendBondDistances(bonds, atoms, hub, spokes);
  }

  // The new atoms completed as an import completes them.
  AtomArray fresh;
  ResizeAtomArray(fresh, static_cast<int>(atoms.size()) - firstNew + 1, false);
  for (long i = firstNew; i <= atoms.size(); ++i) fresh(i - firstNew + 1) = atoms(i);
  ApplySiteSymmetry(fresh, false);
  for (ATOM_TYPE& a : fresh) {
    a.occ = 1.0f;
    SetDefaultBiso(a);
    SetAtomZCode(a);
  }
  for (long i = firstNew; i <= atoms.size(); ++i) atoms(i) = fresh(i - firstNew + 1);
  std::vector<int> renamed;
  for (int i = firstNew; i <= static_cast<int>(atoms.size()); ++i) renamed.push_back(i);
  RelabelAtoms(atoms, std::span<const int>(renamed));
}

}  // namespace ket
