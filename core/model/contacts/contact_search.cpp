#include "core/model/contacts/contact_search.hpp"

#include <algorithm>
#include <vector>

#include "core/base/numerics/rounding.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_removal.hpp"
#include "core/model/atoms/distance_search.hpp"
#include "core/model/atoms/image_expansion.hpp"
#include "core/model/atoms/species_codes.hpp"
#include "core/model/bond_deletion.hpp"
#include "core/model/bond_list_ops.hpp"
#include "core/model/contacts/hbond_rules.hpp"
#include "core/model/geometry.hpp"
#include "core/model/molecules/fragment_bonds.hpp"
#include "core/model/molecules/fragments.hpp"

namespace ket {

namespace {

// Images farther than this beyond the two radii cannot reach the reference region.
constexpr float kReachBeyondRadii = 4.0f;
// Squared distance (A^2) below which an image atom stands where an atom of its source already is.
constexpr float kCoincidenceSquared = 0.36f;

// Atoms from..to of an array, in order.
AtomArray AtomRange(const AtomArray& atoms, int from, int to) {
  AtomArray part;
  ResizeAtomArray(part, to - from + 1);
  for (int i = from; i <= to; ++i) part(i - from + 1) = atoms(i);
  return part;
}

// Raises the first atom of every record by offset.
void ShiftFirstAtoms(BondList& list, int offset) {
  for (int k = 1; k <= BondCount(list); ++k) list(k).atom1 += offset;
}

// Renumbers the first atom of every record through map (old position -> new, 0 dropped) and drops
// the records whose first atom is gone.
void RenumberFirstAtoms(BondList& list, const Array<int>& map, int offset) {
  for (int k = 1; k <= BondCount(list); ++k) {
    const int a = map(list(k).atom1);
    list(k).atom1 = a == 0 ? 0 : a + offset;
  }
  PurgeBonds(list);
}

bool AnyOriginWithCode(const ImageList& origins, int code) {
  for (const ImageTriplet& o : origins) {
    if (o.symcode == code) return true;
  }
  return false;
}

struct FragmentShape {
  bool extended = false;
  float radius = 0.0f;
  BondList bonds;  // internal bonds by member position
  NeighbourLists hydrogens;  // hydrogen entries of the members
};

}  // namespace

void MarkCoincidentImageAtoms(const AtomArray& image, const ImageList& image_origins, const AtomArray& grown,
                              const ImageList& grown_origins, const Matrix33& metric, Array<int>& keep, int& count) {
  const int n = AtomCount(image);
  keep.deallocate();
  if (n > 0) keep.allocate(n);
  count = 0;
  for (int i = 1; i <= n; ++i) {
    keep(i) = i;
    for (int j = 1; j <= AtomCount(grown); ++j) {
      if (grown_origins(j).src != image_origins(i).src) continue;
      const float d = FracDistance(image(i).xyz, grown(j).xyz, metric);
      if (d * d < kCoincidenceSquared) {
        keep(i) = 0;
        ++count;
        break;
      }
    }
  }
}

void SearchContacts(const AtomArray& model, AtomArray& grown, const BondList& model_bonds, BondList& grown_bonds,
                    ImageList& origins, const CELL_TYPE& cell, std::optional<bool> find_hbonds, BondList* hbonds,
                    std::optional<bool> find_contacts, BondList* contacts, bool keep_grown, ContactSearchMode mode,
                    std::optional<bool> reset_lists) {
  if (AtomCount(model) == 0) {
    ResizeAtomArray(grown, 0);
    return;
  }
  const bool want_hbonds = find_hbonds.value_or(false) && hbonds != nullptr;
  const bool want_contacts = find_contacts.value_or(false) && contacts != nullptr;
  const Matrix33 metric = cell.CellGetMetricTensor();
  if (reset_lists.value_or(true)) {
    if (want_hbonds) ResizeBondArray(*hbonds, 0);
    if (want_contacts) ResizeBondArray(*contacts, 0);
  }
  int nfrag = 0;
  FragmentVector fragments;
  GroupAtomsIntoFragments(model, model_bonds, nfrag, fragments);
  if (!keep_grown) InitImageModel(model, model_bonds, grown, grown_bonds, origins);
  const bool around_atom = mode.mode == kContactSearchAroundAtom;
  const int start_count = AtomCount(grown);
  if (around_atom && (mode.atom < 1 || mode.atom > start_count)) return;

  const Matrix33 orth = cell.CellGetOrthMatrix();
  AtomArray cart;
  CopyAtomsTransformed(grown, cart, orth);
  Vec3 centre{};
  float reach = 0.0f;
  Vec3 reference{};
  if (around_atom) {
    for (std::size_t a = 0; a < 3; ++a) {
      centre[a] = cart(mode.atom).xyz[a];
      reference[a] = grown(mode.atom).xyz[a];
    }
  } else {
    AtomCentreAndRadius(cart, reach, &centre);
    reference = PointCentroid(grown);
  }
  NeighbourLists grown_h;
  HydrogenEntriesForSearch(grown, start_count, grown_bonds, grown_h);

  std::vector<FragmentShape> shapes(static_cast<std::size_t>(nfrag) + 1);
  for (int f = 1; f <= nfrag; ++f) {
    const FRAGMENT_TYPE& frag = fragments(f);
    FragmentShape& shape = shapes[static_cast<std::size_t>(f)];
    shape.extended = ModelCompositionClass(frag.atoms) == composition_class::kInorganic;
    AtomArray members;
    CopyAtomsTransformed(frag.atoms, members, orth);
    AtomCentreAndRadius(members, shape.radius);
    FragmentInternalBonds(frag, model_bonds, shape.bonds);
    ResizeNeighbourLists(shape.hydrogens, frag.natoms, false);
    for (int m = 1; m <= frag.natoms; ++m) shape.hydrogens(m) = grown_h(frag.members(m));
  }

  const ImageList start_origins = origins;
  AtomArray reference_atom;
  if (around_atom) reference_atom = AtomRange(cart, mode.atom, mode.atom);
  std::vector<int> blocks = {start_count};

  for (int f = 1; f <= nfrag; ++f) {
    const FRAGMENT_TYPE& frag = fragments(f);
    const FragmentShape& shape = shapes[static_cast<std::size_t>(f)];
    for (int k = 1; k <= SymmetryData.FullOperatorCount; ++k) {
      AtomArray moved = frag.atoms;
      ApplySymOpToList(k, moved);
      const Vec3 c = PointCentroid(moved);
      LatticeShift t0;
      for (std::size_t a = 0; a < 3; ++a) t0[a] = Nint(reference[a] - c[a]);
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dz = -1; dz <= 1; ++dz) {
            const LatticeShift t = {t0[0] + dx, t0[1] + dy, t0[2] + dz};
            const std::optional<int> code = PackSymOpCode(k, t);
            if (!code || *code == kIdentitySymCode) continue;
            if (!around_atom && AnyOriginWithCode(start_origins, *code)) continue;
            AtomArray image = moved;
            const Vec3 shift = {static_cast<float>(t[0]), static_cast<float>(t[1]), static_cast<float>(t[2])};
            ShiftAtoms(image, shift);
            AtomArray cart_image;
            CopyAtomsTransformed(image, cart_image, orth);
            if (CartDistance(PointCentroid(cart_image), centre) > shape.radius + reach + kReachBeyondRadii) continue;

            BondList links;
            if (around_atom) {
              BondsBetweenAtomLists(cart_image, reference_atom, links);
              if (BondCount(links) == 0) continue;
              for (int b = 1; b <= BondCount(links); ++b) links(b).atom2 = mode.atom;
            } else {
              BondsBetweenAtomLists(cart_image, cart, links);
            }
            BondList local_h, local_c;
            FindImageHBondsAndContacts(cart_image, cart, shape.hydrogens, grown_h, &local_h, want_hbonds, &local_c,
                                       want_contacts);
            if (BondCount(links) == 0 && BondCount(local_h) == 0 && BondCount(local_c) == 0) continue;

            ImageList image_origins;
            ResizePointArrayKeep(image_origins, frag.natoms);
            for (int m = 1; m <= frag.natoms; ++m) image_origins(m) = ImageTriplet{frag.members(m), k, *code};
            BondList image_bonds = shape.bonds;
            if (shape.extended && BondCount(links) > 0) {
              std::vector<int> linked;
              for (int b = 1; b <= BondCount(links); ++b) {
                const int a = links(b).atom1;
                if (std::find(linked.begin(), linked.end(), a) == linked.end()) linked.push_back(a);
              }
              std::sort(linked.begin(), linked.end());
              // Links again from every linked image atom to every atom of the grown model.
              const AtomArray linked_cart = [&] {
                AtomArray part;
                ResizeAtomArray(part, static_cast<int>(linked.size()));
                for (std::size_t u = 0; u < linked.size(); ++u) part(static_cast<long>(u) + 1) = cart_image(linked[u]);
                return part;
              }();
              BondsBetweenAtomLists(linked_cart, cart, links);
              for (int b = 1; b <= BondCount(links); ++b) links(b).atom1 = linked[static_cast<std::size_t>(links(b).atom1 - 1)];
              Array<int> map;
              DeleteAtoms(image, &image_bonds, linked, &map, true);
              RenumberFirstAtoms(links, map, 0);
              RenumberFirstAtoms(local_h, map, 0);
              RenumberFirstAtoms(local_c, map, 0);
              ImageList kept_origins;
              ResizePointArrayKeep(kept_origins, AtomCount(image));
              for (int m = 1; m <= frag.natoms; ++m) {
                if (map(m) != 0) kept_origins(map(m)) = image_origins(m);
              }
              image_origins = kept_origins;
            }

            Array<int> keep;
            int coincident = 0;
            MarkCoincidentImageAtoms(image, image_origins, grown, origins, metric, keep, coincident);
            if (coincident == AtomCount(image)) continue;
            if (!shape.extended) image_bonds = shape.bonds;
            const int offset = AtomCount(grown);
            if (coincident == 0) {
              ShiftFirstAtoms(links, offset);
              ShiftFirstAtoms(local_h, offset);
              ShiftFirstAtoms(local_c, offset);
              if (want_hbonds) AppendBonds(*hbonds, local_h);
              if (want_contacts) AppendBonds(*contacts, local_c);
            } else {
              Array<int> map;
              ExtractAtomSubset(image, std::span<const int>(keep.data(), static_cast<std::size_t>(keep.size())), 0,
                                &image_bonds, &map);
              RenumberFirstAtoms(links, map, offset);
              if (BondCount(links) == 0) continue;
              ImageList kept_origins;
              ResizePointArrayKeep(kept_origins, AtomCount(image));
              for (int m = 1; m <= ImageCount(image_origins); ++m) {
                if (map(m) != 0) kept_origins(map(m)) = image_origins(m);
              }
              image_origins = kept_origins;
            }
            int new_count = 0;
            AppendAtoms(grown, image, new_count, &grown_bonds, &image_bonds);
            AppendBonds(grown_bonds, links);
            ResizePointArrayKeep(origins, new_count);
            for (int m = 1; m <= ImageCount(image_origins); ++m) origins(offset + m) = image_origins(m);
            blocks.push_back(new_count);
          }
        }
      }
    }
  }

  // Bonds between the appended images that come near each other.
  if (blocks.size() > 2) {
    AtomArray all;
    CopyAtomsTransformed(grown, all, orth);
    const std::size_t images = blocks.size() - 1;
    for (std::size_t a = 1; a <= images; ++a) {
      const AtomArray part_a = AtomRange(all, blocks[a - 1] + 1, blocks[a]);
      const Vec3 ca = PointCentroid(part_a);
      const int fa = FindFragmentOfAtom(fragments, origins(blocks[a - 1] + 1).src);
      for (std::size_t b = a + 1; b <= images; ++b) {
        const AtomArray part_b = AtomRange(all, blocks[b - 1] + 1, blocks[b]);
        const int fb = FindFragmentOfAtom(fragments, origins(blocks[b - 1] + 1).src);
        const float ra = fa >= 1 ? shapes[static_cast<std::size_t>(fa)].radius : 0.0f;
        const float rb = fb >= 1 ? shapes[static_cast<std::size_t>(fb)].radius : 0.0f;
        if (CartDistance(ca, PointCentroid(part_b)) > ra + rb + kReachBeyondRadii) continue;
        BondList between;
        BondsBetweenAtomLists(part_a, part_b, between);
        for (int k = 1; k <= BondCount(between); ++k) {
          between(k).atom1 += blocks[a - 1];
          between(k).atom2 += blocks[b - 1];
        }
        AppendBonds(grown_bonds, between);
      }
    }
  }
}

}  // namespace ket
