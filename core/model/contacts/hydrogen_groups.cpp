#include "core/model/contacts/hydrogen_groups.hpp"

#include "core/base/run_state_reset.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/bonds/bond_orders.hpp"

namespace ket {

const XHDistanceTable PlacementXHDistances = {0.969f, 0.98f, 0.98f, 0.93f, 0.93f, 0.93f, 0.82f,
                                              0.865f, 0.898f, 1.20f, 1.10f, 0.98f, 0.88f};
XHDistanceTable NormalisedXHDistances = {1.10f, 1.10f, 1.10f, 1.08f, 1.08f, 1.08f, 0.95f,
                                         1.01f, 1.01f, 1.31f, 1.10f, 1.10f, 1.01f};

namespace {

const StartValue kStartValues[] = {NormalisedXHDistances};

constexpr int kCarbon = 6;
constexpr int kNitrogen = 7;
constexpr int kOxygen = 8;

int AtomicNumberAt(const AtomArray& atoms, int i) { return AtomicNumberOfAtom(atoms(i)); }

int PartnerOf(const BOND_TYPE& bond, int atom) { return bond.atom1 == atom ? bond.atom2 : bond.atom1; }

int CarbonGroup(int b, int v, bool allAlternatingSingle, bool anyAromatic) {
  switch (b) {
    case 1:
      if (v == 1) return kHydrogenGroupMethyl;
      if (v == 2) return kHydrogenGroupTerminalMethylene;
      if (v == 3) return kHydrogenGroupAcetylenic;
      return kHydrogenGroupNone;
    case 2:
      if (v == 2) return allAlternatingSingle ? kHydrogenGroupAromatic : kHydrogenGroupMethylene;
      if (v == 3) return kHydrogenGroupAromatic;
      return kHydrogenGroupNone;
    case 3:
      return v == 3 && !anyAromatic ? kHydrogenGroupMethine : kHydrogenGroupNone;
    default:
      return kHydrogenGroupNone;
  }
}

// A carbonyl carbon next to the nitrogen: a carbon with two or three neighbours, one of them an
// oxygen joined to it by a double bond.
bool HasCarbonylNeighbour(const AtomArray& atoms, const BondList& bonds, int atom) {
  IndexArray partners;
  int count = 0;
  BondedAtomsOf(bonds, atom, partners, count);
  for (int k = 1; k <= count; ++k) {
    const int c = partners(k);
    if (AtomicNumberAt(atoms, c) != kCarbon) continue;
    IndexArray around;
    int n = 0;
    BondedAtomsOf(bonds, c, around, n);
    if (n != 2 && n != 3) continue;
    for (int m = 1; m <= n; ++m) {
      const int o = around(m);
      if (AtomicNumberAt(atoms, o) != kOxygen) continue;
      const int bond = FindBond(bonds, c, o);
      if (bond > 0 && bonds(bond).order == kBondDouble) return true;
    }
  }
  return false;
}

}  // namespace

void ResetHydrogenDistances() { RestoreStartValues(kStartValues); }

int BondOrderValue(int kind) {
  switch (kind) {
    case 1:
    case 2:
    case 3:
      return kind;
    case 4:
      return 1;
    case 5:
      return 2;
    default:
      return 0;
  }
}

int HydrogenGroupType(const AtomArray& atoms, const BondList& bonds, int atom) {
  IndexArray own;
  int b = 0;
  CollectBondsOfAtom(bonds, atom, own, b);
  int v = 0;
  int kindSum = 0;
  bool allAlternatingSingle = b > 0;
  bool anyAromatic = false;
  for (int k = 1; k <= b; ++k) {
    const int kind = bonds(own(k)).order;
    v += BondOrderValue(kind);
    kindSum += kind;
    if (kind != kBondAlternatingSingle) allAlternatingSingle = false;
    if (kind >= kBondAlternatingSingle) anyAromatic = true;
  }
  switch (AtomicNumberAt(atoms, atom)) {
    case kCarbon:
      return b >= 1 ? CarbonGroup(b, v, allAlternatingSingle, anyAromatic) : kHydrogenGroupNone;
    case kOxygen:
      if (b == 1 && kindSum == 1 && AtomicNumberAt(atoms, PartnerOf(bonds(own(1)), atom)) == kCarbon) {
        return kHydrogenGroupHydroxyl;
      }
      return kHydrogenGroupNone;
    case kNitrogen:
      if (b < 1) return kHydrogenGroupNone;
      if (b == 2 && allAlternatingSingle) return kHydrogenGroupAromatic;
      if (!((v == 1 && b == 1) || (v == 2 && b == 2))) return kHydrogenGroupNone;
      if (!HasCarbonylNeighbour(atoms, bonds, atom)) return kHydrogenGroupNone;
      return b == 1 ? kHydrogenGroupTerminalMethylene : kHydrogenGroupAromatic;
    default:
      return kHydrogenGroupNone;
  }
}

int XHDistanceEntry(int z, int k) {
  switch (z) {
    case 5:
      return 11;
    case kCarbon:
      return k >= 1 && k <= 6 ? k : 12;
    case kNitrogen:
      if (k == 2 || k == 3 || k == 6) return 9;
      return k == 1 ? 8 : 13;
    case kOxygen:
      return 7;
    case 16:
      return 10;
    default:
      return 12;
  }
}

float HydrogenDistance(const ATOM_TYPE& atom, std::optional<int> index, std::optional<bool> placement) {
  const int entry = XHDistanceEntry(AtomicNumberOfAtom(atom), index.value_or(1));
  return placement.value_or(true) ? PlacementXHDistances(entry) : NormalisedXHDistances(entry);
}

}  // namespace ket
