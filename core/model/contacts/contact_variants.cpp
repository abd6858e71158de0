#include "core/model/contacts/contact_variants.hpp"

#include <vector>

#include "core/base/numerics/rounding.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/atoms/image_expansion.hpp"
#include "core/model/contacts/hbond_rules.hpp"
#include "core/model/crystal_data.hpp"

namespace ket {

namespace {

// Room per grown atom for new records of one list, and for added images per list.
constexpr int kRecordsPerAtom = 4;

struct VariantRun {
  bool contacts_variant = false;  // short contacts tested too
  bool hbond_switch = false;
  bool keep_grown = false;
  const std::span<const int>* index_list = nullptr;  // nullptr: every grown atom is a partner
};

bool Switch(int value) { return (value & 1) != 0; }

// Prepares a result list: all-atoms searches start empty, searches with a list keep their records
// and add room behind them. counter receives the records kept.
void PrepareList(BondList& list, bool keep_records, int room, int& counter, int& capacity) {
  counter = keep_records ? BondCount(list) : 0;
  capacity = counter + room;
  ResizeBondArray(list, capacity, keep_records);
}

void RunVariant(const AtomArray& model, AtomArray& grown, const BondList& model_bonds, BondList& grown_bonds,
                ImageList& origins, BondList* contacts, BondList& hbonds, const VariantRun& run) {
  const bool all_atoms = run.index_list == nullptr;
  if (!run.keep_grown) InitImageModel(model, model_bonds, grown, grown_bonds, origins);
  const int n = AtomCount(grown);
  SharedMatrixB = OrthMatrixCz(CurrentCellParameters());
  AtomArray cart;
  CopyAtomsTransformed(grown, cart, SharedMatrixB);
  std::vector<int> z(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) z[static_cast<std::size_t>(i)] = AtomicNumberOfAtom(grown(i));
  SetHBondElementFlags();
  auto active = [&](int zz) { return IsDonorElement(zz) || IsAcceptorElement(zz); };

  const int room = kRecordsPerAtom * n;
  int nh = 0, cap_h = 0, nc = 0, cap_c = 0;
  if (run.hbond_switch) PrepareList(hbonds, !all_atoms, room, nh, cap_h);
  if (run.contacts_variant) PrepareList(*contacts, !all_atoms, room, nc, cap_c);
  NeighbourLists hydrogens;
  if (run.hbond_switch) HydrogenEntriesForSearch(grown, n, grown_bonds, hydrogens);
  const int grown_capacity = n + room + (run.contacts_variant && run.hbond_switch ? room : 0);
  const bool end_on_full_grown = run.contacts_variant;

  BOND_TYPE found;
  bool full = false;
  // Tests one pair, hydrogen bond first; appends a hit with the flag. Returns whether it was a hit.
  auto test_pair = [&](int a, int b, const ATOM_TYPE& ca, const ATOM_TYPE& cb, int za, int zb, const IndexList* ha,
                       const IndexList* hb, int flag) {
    if (run.hbond_switch) {
      IsHBondPair(a, b, ca, cb, za, zb, *ha, *hb, found);
      if (found.atom1 != 0) {
        if (nh >= cap_h) {
          full = true;
          return false;
        }
        found.order = flag;
        hbonds(++nh) = found;
        return true;
      }
    }
    if (!run.contacts_variant) return false;
    IsShortContactPair(a, b, ca, cb, za, zb, found);
    if (found.atom1 == 0) return false;
    if (nc >= cap_c) {
      full = true;
      return false;
    }
    found.order = flag;
    (*contacts)(++nc) = found;
    return true;
  };

  if (run.keep_grown && all_atoms) {
    for (int b1 = 1; b1 <= n && !full; ++b1) {
      const int z1 = z[static_cast<std::size_t>(b1)];
      if (!run.contacts_variant && !active(z1)) continue;
      for (int b2 = b1 + 1; b2 <= n && !full; ++b2) {
        if (origins(b1).symcode == origins(b2).symcode) continue;
        const IndexList* h1 = run.hbond_switch ? &hydrogens(b1) : nullptr;
        const IndexList* h2 = run.hbond_switch ? &hydrogens(b2) : nullptr;
        test_pair(b1, b2, cart(b1), cart(b2), z1, z[static_cast<std::size_t>(b2)], h1, h2, 0);
      }
    }
  }

  const ImageList start_origins = origins;
  std::vector<bool> partner(static_cast<std::size_t>(n) + 1, all_atoms);
  if (!all_atoms) {
    for (int j : *run.index_list) {
      if (j >= 1 && j <= n) partner[static_cast<std::size_t>(j)] = true;
    }
  }
  int count = n;
  if (!full) {
    ResizeAtomArray(grown, grown_capacity);
    ResizePointArrayKeep(origins, grown_capacity);
  }
  for (int i = 1; i <= AtomCount(model) && i <= n && !full; ++i) {
    const int zi = z[static_cast<std::size_t>(i)];
    if (!run.contacts_variant && !active(zi)) continue;
    for (int s = 1; s <= SymmetryData.FullOperatorCount && !full; ++s) {
      const Vec3 image = SymOpImageOfPoint(s, model(i).xyz);
      for (int j = 1; j <= n && !full; ++j) {
        const int zj = z[static_cast<std::size_t>(j)];
        if (!partner[static_cast<std::size_t>(j)] || (!run.contacts_variant && !active(zj))) continue;
        LatticeShift t0;
        for (std::size_t a = 0; a < 3; ++a) t0[a] = Nint(grown(j).xyz[a] - image[a]);
        for (int d1 = -1; d1 <= 1 && !full; ++d1) {
          for (int d2 = -1; d2 <= 1 && !full; ++d2) {
            for (int d3 = -1; d3 <= 1 && !full; ++d3) {
              const LatticeShift t = {t0[0] + d1, t0[1] + d2, t0[2] + d3};
              const std::optional<int> code = PackSymOpCode(s, t);
              if (!code || HasImage(ImageTriplet{i, s, *code}, start_origins)) continue;
              ATOM_TYPE candidate = model(i);
              for (std::size_t a = 0; a < 3; ++a) candidate.xyz[a] = image[a] + static_cast<float>(t[a]);
              ATOM_TYPE cart_candidate;
              CopyAtomRecord(cart_candidate, candidate);
              const IndexList* hj = run.hbond_switch ? &hydrogens(j) : nullptr;
              const IndexList* hi = run.hbond_switch ? &hydrogens(i) : nullptr;
              if (!test_pair(j, count + 1, cart(j), cart_candidate, zj, zi, hj, hi, kAddedPartnerFlag)) continue;
              grown(++count) = candidate;
              origins(count) = ImageTriplet{i, s, *code};
              if (end_on_full_grown && count == grown_capacity) full = true;
            }
          }
        }
      }
    }
  }

  if (run.hbond_switch || all_atoms) ResizeBondArray(hbonds, nh);
  ResizeAtomArray(grown, count);
  ResizePointArrayKeep(origins, count);
  if (run.contacts_variant) ResizeBondArray(*contacts, nc);
}

}  // namespace

void SearchContactsSubset(const AtomArray& model, AtomArray& grown, const BondList& model_bonds, BondList& grown_bonds,
                          ImageList& origins, BondList& contacts, BondList& hbonds, int hbond_switch, int keep_grown,
                          const std::span<const int>* index_list) {
  RunVariant(model, grown, model_bonds, grown_bonds, origins, &contacts, hbonds,
             VariantRun{true, Switch(hbond_switch), Switch(keep_grown), index_list});
}

void SearchContactsFromList(const AtomArray& model, AtomArray& grown, const BondList& model_bonds,
                            BondList& grown_bonds, ImageList& origins, BondList& contacts, BondList& hbonds,
                            int hbond_switch, int keep_grown) {
  SearchContactsSubset(model, grown, model_bonds, grown_bonds, origins, contacts, hbonds, hbond_switch, keep_grown);
}

void SearchHBondsSubset(const AtomArray& model, AtomArray& grown, const BondList& model_bonds, BondList& grown_bonds,
                        ImageList& origins, BondList& hbonds, int keep_grown, const std::span<const int>* index_list) {
  RunVariant(model, grown, model_bonds, grown_bonds, origins, nullptr, hbonds,
             VariantRun{false, true, Switch(keep_grown), index_list});
}

void SearchHBondsFromList(const AtomArray& model, AtomArray& grown, const BondList& model_bonds, BondList& grown_bonds,
                          ImageList& origins, BondList& hbonds, int keep_grown) {
  SearchHBondsSubset(model, grown, model_bonds, grown_bonds, origins, hbonds, keep_grown);
}

void ClearBondedHangingFlags(BondList& list, const BondList& bonds) {
  for (int k = 1; k <= BondCount(list); ++k) {
    if (list(k).order == kAddedPartnerFlag && AtomHasBond(bonds, list(k).atom2)) list(k).order = 0;
  }
}

}  // namespace ket
