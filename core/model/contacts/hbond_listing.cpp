#include "core/model/contacts/hbond_listing.hpp"

#include <vector>

#include "core/model/bond_list_ops.hpp"
#include "core/model/contacts/contact_variants.hpp"
#include "core/model/contacts/hbond_rules.hpp"
#include "core/model/contacts/intramolecular_hbonds.hpp"
#include "core/model/crystal_data.hpp"

namespace ket {

namespace {

// The picked atom, then every atom a search added after the first m.
std::vector<int> PickedAndAdded(int picked, int m, int n) {
  std::vector<int> list = {picked};
  for (int i = m + 1; i <= n; ++i) list.push_back(i);
  return list;
}

// The model's intramolecular hydrogen bonds on every copy of the model in the grown model.
void AppendIntramolecularHBonds(const AtomArray& model, const BondList& model_bonds, const AtomArray& grown,
                                const ImageList& origins, BondList& hbonds, bool skip_listed) {
  BondList pairs, copies;
  FindIntramolecularHBonds(model, model_bonds, pairs);
  ExpandBondImages(grown, origins, pairs, copies);
  AppendBonds(hbonds, copies, std::nullopt, skip_listed);
}

}  // namespace

void ListHBondsOnly(const AtomArray& model, const BondList& model_bonds, BondList& hbonds, AtomArray& grown,
                    BondList& grown_bonds, ImageList& origins, bool keep_grown, ContactSearchMode mode) {
  const CELL_TYPE cell = BuildCell(CurrentCellParameters());
  bool image_search = false;
  if (HBondSettings.Intermolecular == 1) {
    if (mode.mode == kContactSearchAroundAtom) {
      const int m = AtomCount(grown);
      SearchContacts(model, grown, model_bonds, grown_bonds, origins, cell, true, &hbonds, std::nullopt, nullptr, true,
                     mode, false);
      const int n = AtomCount(grown);
      if (n > m) {
        const std::vector<int> list = PickedAndAdded(mode.atom, m, n);
        const std::span<const int> index(list);
        SearchHBondsSubset(model, grown, model_bonds, grown_bonds, origins, hbonds, 1, &index);
      }
      ClearBondedHangingFlags(hbonds, grown_bonds);
      image_search = true;
    } else if (mode.mode == kContactSearchWholeModel) {
      SearchContacts(model, grown, model_bonds, grown_bonds, origins, cell, true, &hbonds, std::nullopt, nullptr,
                     keep_grown, mode);
      SearchHBondsFromList(model, grown, model_bonds, grown_bonds, origins, hbonds, 1);
      image_search = true;
    } else {
      SearchHBondsFromList(model, grown, model_bonds, grown_bonds, origins, hbonds, keep_grown ? 1 : 0);
    }
  } else {
    InitImageModel(model, model_bonds, grown, grown_bonds, origins);
    ResizeBondArray(hbonds, 0);
  }
  if (HBondSettings.Intramolecular == 1) {
    AppendIntramolecularHBonds(model, model_bonds, grown, origins, hbonds, image_search);
  }
}

void FindShortContacts(const AtomArray& model, const BondList& model_bonds, BondList& hbonds, BondList& contacts,
                       AtomArray& grown, BondList& grown_bonds, ImageList& origins, bool keep_grown,
                       ContactSearchMode mode, bool find_hbonds) {
  const CELL_TYPE cell = BuildCell(CurrentCellParameters());
  const int hbond_switch = find_hbonds ? 1 : 0;
  if (mode.mode == kContactSearchAroundAtom) {
    const int m = AtomCount(grown);
    SearchContacts(model, grown, model_bonds, grown_bonds, origins, cell, find_hbonds, &hbonds, true, &contacts, true,
                   mode, false);
    const int n = AtomCount(grown);
    if (n > m) {
      const std::vector<int> list = PickedAndAdded(mode.atom, m, n);
      const std::span<const int> index(list);
      SearchContactsSubset(model, grown, model_bonds, grown_bonds, origins, contacts, hbonds, hbond_switch, 1, &index);
    }
    if (find_hbonds) ClearBondedHangingFlags(hbonds, grown_bonds);
    ClearBondedHangingFlags(contacts, grown_bonds);
  } else if (mode.mode == kContactSearchWholeModel) {
    SearchContacts(model, grown, model_bonds, grown_bonds, origins, cell, find_hbonds, &hbonds, true, &contacts,
                   keep_grown, mode);
    SearchContactsFromList(model, grown, model_bonds, grown_bonds, origins, contacts, hbonds, hbond_switch, 1);
  } else {
    SearchContactsFromList(model, grown, model_bonds, grown_bonds, origins, contacts, hbonds, hbond_switch,
                           keep_grown ? 1 : 0);
  }
}

void ListHBondsAndContacts(const AtomArray& model, const BondList& model_bonds, BondList& hbonds, BondList& contacts,
                           AtomArray& grown, BondList& grown_bonds, ImageList& origins, bool keep_grown,
                           ContactSearchMode mode, bool find_hbonds, bool find_contacts) {
  if (find_hbonds && find_contacts) {
    FindShortContacts(model, model_bonds, hbonds, contacts, grown, grown_bonds, origins, keep_grown, mode, true);
    if (HBondSettings.Intramolecular == 1) {
      AppendIntramolecularHBonds(model, model_bonds, grown, origins, hbonds, false);
    }
  } else if (find_hbonds) {
    ListHBondsOnly(model, model_bonds, hbonds, grown, grown_bonds, origins, keep_grown, mode);
  } else if (find_contacts) {
    FindShortContacts(model, model_bonds, hbonds, contacts, grown, grown_bonds, origins, keep_grown, mode, false);
  }
}

}  // namespace ket
