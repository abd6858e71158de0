#include "core/model/contacts/contacts_uncalled.hpp"

#include "core/model/bond_deletion.hpp"
#include "core/model/contacts/contact_variants.hpp"
#include "core/model/contacts/hbond_rules.hpp"
#include "core/model/contacts/hydrogen_groups.hpp"
#include "core/model/contacts/intramolecular_hbonds.hpp"
#include "core/model/molecules/bond_sides.hpp"

namespace ket {

int HBondRole(int za, int zb) {
  SetHBondElementFlags();
  if (IsAcceptorElement(za) && IsDonorElement(zb)) return 1;
  if (IsDonorElement(za) && IsAcceptorElement(zb)) return 2;
  return 0;
}

void InHBondWindow(Position a, Position b, int za, int zb, bool& inside, float& distance) {
  distance = CartDistance(a, b);
  inside = InHBondDistanceWindow(za, zb, distance);
}

int FirstHangingContactOf(int atom, const BondList& contacts) {
  for (int k = 1; k <= BondCount(contacts); ++k) {
    if (contacts(k).atom2 == atom && contacts(k).order == kAddedPartnerFlag) return k;
  }
  return 0;
}

void FilterContactsByBondSeparation(const AtomArray& atoms, const BondList& bonds, BondList& contacts, int limit) {
  if (BondCount(contacts) == 0) return;
  NeighbourLists neighbours, sides;
  BuildNeighbourLists(AtomCount(atoms), bonds, neighbours);
  int count = 0;
  BuildBondSideLists(atoms, neighbours, bonds, count, sides);
  for (int k = 1; k <= BondCount(contacts); ++k) {
    if (limit >= BondSeparation(contacts(k).atom1, contacts(k).atom2, neighbours, count, sides)) contacts(k).atom1 = 0;
  }
  PurgeBonds(contacts);
}

int BondOrderSum(const BondList& bonds) {
  int sum = 0;
  for (int k = 1; k <= BondCount(bonds); ++k) sum += BondOrderValue(bonds(k).order);
  return sum;
}

}  // namespace ket
