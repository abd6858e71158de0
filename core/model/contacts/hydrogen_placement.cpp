#include "core/model/contacts/hydrogen_placement.hpp"

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "core/base/numerics/index_sort.hpp"
#include "core/crystal/element_list.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_images.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/atoms/atom_removal.hpp"
#include "core/model/atoms/species_codes.hpp"
#include "core/model/bond_deletion.hpp"
#include "core/model/bond_list_ops.hpp"
#include "core/model/bonds/bond_orders.hpp"
#include "core/model/contacts/contact_search.hpp"
#include "core/model/contacts/hydrogen_groups.hpp"
#include "core/model/contacts/hydrogen_labels.hpp"
#include "core/model/contacts/hydrogen_positions.hpp"
#include "core/model/contacts/nearest_acceptor.hpp"
#include "core/model/geometry.hpp"
#include "core/model/model_species.hpp"
#include "core/model/molecules/bond_sides.hpp"
#include "core/model/neighbour_lists.hpp"

namespace ket {

namespace {

constexpr int kCarbon = 6;
constexpr int kHydrogen = 1;
// Most hydrogens one atom takes (a methyl group).
constexpr int kMostHydrogensPerAtom = 3;
// Riding B: a methyl hydrogen 1.5 times its carbon's, every other 1.2 times its parent's.
constexpr float kMethylBFactor = 1.5f;
constexpr float kRidingBFactor = 1.2f;
// A centroid of neighbours closer than this (Angstrom) to their atom gives it no outward direction.
constexpr float kBalancedCentroidDistance = 0.01f;
// Element code (atomic number x 10000) of hydrogen.
constexpr float kHydrogenZCode = 10000.0f;
// Bond angle at a terminal =CH2 carbon.
constexpr float kTrigonalAngle = 120.0f;

// Distance index of each group in the X-H tables.
int DistanceIndexOfGroup(int group) {
  switch (group) {
    case kHydrogenGroupMethyl:
      return 6;
    case kHydrogenGroupMethylene:
      return 5;
    case kHydrogenGroupMethine:
      return 4;
    case kHydrogenGroupAcetylenic:
      return 1;
    case kHydrogenGroupAromatic:
      return 2;
    case kHydrogenGroupTerminalMethylene:
      return 3;
    case kHydrogenGroupHydroxyl:
      return 7;
    case kHydrogenGroupTerminalBH:
      return 8;
    default:
      return 0;
  }
}

Vec3 At(const ATOM_TYPE& atom) { return {atom.xyz[0], atom.xyz[1], atom.xyz[2]}; }

// The neighbours of a in its list, other than skip, in list order.
std::vector<int> OtherNeighbours(const NeighbourLists& lists, int a, int skip) {
  std::vector<int> others;
  for (int k = 1; k <= lists(a).count; ++k) {
    if (lists(a).atoms(k) != skip) others.push_back(lists(a).atoms(k));
  }
  return others;
}

// The model's own neighbour and bond side lists, built at the first hydroxyl of a call.
struct HydroxylLists {
  bool built = false;
  NeighbourLists neighbours;
  NeighbourLists sides;
  int sideCount = 0;
};

// Where the one hydrogen of a hydroxyl O on carbon C goes. Without an acceptor it is trans to C's
// one other substituent, or between two of them; with an acceptor A it takes A's torsion about the
// C-O bond, so that it points at A.
Vec3 HydroxylHydrogen(int o, int c, const AtomArray& cart, const NeighbourLists& grown, const Vec3* acceptor,
                      float d) {
  const std::vector<int> others = OtherNeighbours(grown, c, o);
  Vec3 reference = ReferencePoint;
  float torsion = 180.0f;
  if (acceptor != nullptr) {
    if (others.empty()) {
      reference = *acceptor;
      torsion = 0.0f;
    } else {
      reference = At(cart(others.back()));
      torsion = -TorsionAngle(*acceptor, At(cart(o)), At(cart(c)), reference);
    }
  } else if (!others.empty()) {
    reference = At(cart(others[0]));
    if (others.size() >= 2) {
      const float t = TorsionAngle(reference, At(cart(c)), At(cart(o)), At(cart(others[1])));
      torsion = StaggeredTorsion(t);
    }
  }
  return FromInternal(d, kTetrahedralAngle, torsion, At(cart(o)), At(cart(c)), reference);
}

// The hydrogen positions of atom p of the given group, in the Cartesian grown model; empty when
// the group is not placeable on p.
std::vector<Vec3> GroupHydrogens(int p, int group, const AtomArray& cart, const NeighbourLists& grown,
                                 const CELL_TYPE& cell, float d, const AtomArray& model, const BondList& modelBonds,
                                 HydroxylLists& hydroxyl) {
  std::vector<Vec3> h;
  if (HydrogenPlacer* place = PlacersOfGroup(group).cartesian) {
    AtomArray placed;
    BondList placedBonds;
    int status = 0;
    place(placed, placedBonds, p, cart, grown, d, cell, true, status);
    if (status == 0) {
      for (int j = 1; j <= AtomCount(placed); ++j) h.push_back(At(placed(j)));
    }
    return h;
  }
  const Vec3 at = At(cart(p));
  switch (group) {
    case kHydrogenGroupTerminalMethylene: {
      if (grown(p).count != 1) break;
      const int a = grown(p).atoms(1);
      const std::vector<int> others = OtherNeighbours(grown, a, p);
      const Vec3 reference = others.empty() ? ReferencePoint : At(cart(others[0]));
      h.push_back(FromInternal(d, kTrigonalAngle, 0.0f, at, At(cart(a)), reference));
      h.push_back(FromInternal(d, kTrigonalAngle, 180.0f, at, At(cart(a)), h[0]));
      break;
    }
    case kHydrogenGroupHydroxyl: {
      if (grown(p).count != 1) break;
      if (!hydroxyl.built) {
        BuildNeighbourLists(AtomCount(model), modelBonds, hydroxyl.neighbours);
        BuildBondSideLists(model, hydroxyl.neighbours, modelBonds, hydroxyl.sideCount, hydroxyl.sides);
        hydroxyl.built = true;
      }
      BOND_TYPE found;
      ATOM_TYPE acceptor;
      NearestAcceptorImage(model, p, found, acceptor, hydroxyl.neighbours, hydroxyl.sides, hydroxyl.sideCount);
      const Vec3 acceptorAt = At(acceptor);
      h.push_back(HydroxylHydrogen(p, grown(p).atoms(1), cart, grown, found.atom1 >= 1 ? &acceptorAt : nullptr, d));
      break;
    }
    case kHydrogenGroupTerminalBH: {
      const int count = grown(p).count;
      if (count != 4 && count != 5) break;
      Vec3 g{};
      for (int k = 1; k <= count; ++k) {
        for (int c = 0; c < 3; ++c) g[c] += cart(grown(p).atoms(k)).xyz[c];
      }
      for (float& x : g) x /= static_cast<float>(count);
      // Neighbours balanced about the boron leave no direction to put the hydrogen in.
      if (CartDistance(g, at) < kBalancedCentroidDistance) break;
      h.push_back(BeyondAlongLine(at, g, d));
      break;
    }
    default:
      break;
  }
  return h;
}

// Element code of a hydrogen on parent: the parent's code per unit of its atomic number (one
// hydrogen's code for a consistent parent); a peak, without atomic number, gives hydrogen's own.
float HydrogenZCode(const ATOM_TYPE& parent) {
  const int z = AtomicNumberOfAtom(parent);
  return z > 0 ? parent.zcode / static_cast<float>(z) : kHydrogenZCode;
}

// Hydrogen becomes a species of the model when it is not one yet; every placed hydrogen gets its
// species code.
void GiveHydrogenSpecies(AtomArray& placed, int count) {
  if (!CellContentHasAtomicNumber(kHydrogen)) {
    ElementList species;
    BuildSpeciesElementRecords(species);
    AddElementToList(species, kHydrogen, count, SymmetryData.FullOperatorCount);
    LoadModelSpecies(species);
  }
  std::array<int, 1> code = {0};
  const std::array<int, 1> z = {kHydrogen};
  SpeciesCodesOfAtomicNumbers(code, z);
  for (int j = 1; j <= count; ++j) placed(j).spcode = code[0];
}

}  // namespace

void PlaceHydrogens(AtomArray& atoms, BondList& bonds, const CELL_TYPE& cell, const Array<int>* selection,
                    std::optional<int> forcedType, int& status) {
  status = 0;
  const int n = AtomCount(atoms);
  if (n == 0 || !AnyAtomWithAtomicNumber(atoms, kCarbon)) return;
  InitHydrogenLabelTables(atoms, HydrogenLabelUsed, HydrogenLabelLetter);
  std::vector<int> selected;
  if (selection != nullptr) {
    for (long k = 1; k <= selection->size(); ++k) selected.push_back((*selection)(k));
  } else {
    for (int i = 1; i <= n; ++i) selected.push_back(i);
  }

  // The model grown by its linked images, so that an atom's neighbours across symmetry count.
  AtomArray grown;
  BondList grownBonds;
  ImageList origins;
  SearchContacts(atoms, grown, bonds, grownBonds, origins, cell, std::nullopt, nullptr, std::nullopt, nullptr, false,
                 ContactSearchMode{kContactSearchWholeModel, 0});
  for (int i = 1; i <= n; ++i) atoms(i) = grown(i);
  AtomArray cart;
  CopyAtomsTransformed(grown, cart, cell.CellGetOrthMatrix());
  std::vector<int> groups;
  if (forcedType) {
    groups.assign(selected.size(), *forcedType);
  } else {
    AssignBondOrders(grown, grownBonds);
    for (const int p : selected) groups.push_back(HydrogenGroupType(grown, grownBonds, p));
  }
  NeighbourLists neighbours;
  BuildNeighbourLists(AtomCount(grown), grownBonds, neighbours);

  const int capacity = kMostHydrogensPerAtom * static_cast<int>(selected.size());
  AtomArray placed(capacity);
  BondList placedBonds(capacity);
  // finalPosition(i): where atom i (model atoms, then placed hydrogens) stands in the final list.
  std::vector<int> finalPosition(static_cast<std::size_t>(n + capacity) + 1, 0);
  for (int i = 1; i <= n; ++i) finalPosition[static_cast<std::size_t>(i)] = i;
  int nH = 0;
  HydroxylLists hydroxyl;

  for (std::size_t s = 0; s < selected.size(); ++s) {
    const int p = selected[s];
    const int group = groups[s];
    const int index = DistanceIndexOfGroup(group);
    const float d = index > 0 ? HydrogenDistance(atoms(p), index) : 0.0f;
    const std::vector<Vec3> h =
        index > 0 ? GroupHydrogens(p, group, cart, neighbours, cell, d, atoms, bonds, hydroxyl) : std::vector<Vec3>{};
    if (h.empty()) {
      ++status;
      continue;
    }
    const int k = static_cast<int>(h.size());
    const int parentPosition = finalPosition[static_cast<std::size_t>(p)];
    for (int i = 1; i <= n + nH; ++i) {
      int& position = finalPosition[static_cast<std::size_t>(i)];
      if (position > parentPosition) position += k;
    }
    const float bFactor = group == kHydrogenGroupMethyl ? kMethylBFactor : kRidingBFactor;
    const bool letterMode = group == kHydrogenGroupTerminalMethylene;
    for (int j = 1; j <= k; ++j) {
      ATOM_TYPE& hydrogen = placed(nH + j);
      for (int c = 0; c < 3; ++c) hydrogen.xyz[c] = h[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(c)];
      hydrogen.biso = bFactor * atoms(p).biso;
      hydrogen.zcode = HydrogenZCode(atoms(p));
      placedBonds(nH + j) = BOND_TYPE{p, n + nH + j, d, 0.3f, 0};
      int number = LabelNumber(atoms(p));
      LabelNewHydrogen(hydrogen, number, HydrogenLabelUsed, HydrogenLabelLetter, letterMode);
      finalPosition[static_cast<std::size_t>(n + nH + j)] = parentPosition + j;
    }
    nH += k;
  }
  if (nH == 0) return;

  ResizeAtomArray(placed, nH);
  ResizeBondArray(placedBonds, nH);
  GiveHydrogenSpecies(placed, nH);
  TransformAtomCoordsAlt(placed, cell.CellGetFractMatrix());
  int total = 0;
  AppendAtoms(atoms, placed, total);
  // order(k): the atom that goes to position k; then every atom and bond moves to its place.
  std::vector<int> order(static_cast<std::size_t>(total));
  indexx_int(std::span<const int>(finalPosition).subspan(1, static_cast<std::size_t>(total)), order);
  const AtomArray unordered = atoms;
  Array<int> newIndex(total);
  for (int k = 1; k <= total; ++k) {
    const int from = order[static_cast<std::size_t>(k - 1)];
    atoms(k) = unordered(from);
    newIndex(from) = k;
  }
  AppendBonds(bonds, placedBonds, 0);
  RenumberBondAtoms(bonds, newIndex);
}

}  // namespace ket
