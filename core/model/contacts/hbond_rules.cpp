#include "core/model/contacts/hbond_rules.hpp"

#include <cmath>

#include "core/base/run_state_reset.hpp"
#include "core/crystal/element_table.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/contacts/bonded_hydrogens.hpp"
#include "core/model/geometry.hpp"

namespace ket {

HBOND_SETTINGS_TYPE HBondSettings;
Array<int> DonorFlagByZ;
Array<int> AcceptorFlagByZ;

namespace {

// Pairs closer than this are one point, never a bond or a contact.
constexpr float kSamePositionDistance = 0.001f;
// A pair whose distance lies this close to a nominal bond length of the pair is bonded.
constexpr float kBondedTolerance = 0.3f;

bool FlagOf(const Array<int>& flags, int z) {
  if (!flags.allocated() || z < 0 || z > kHBondFlagMaxZ) return false;
  return flags(z) == 1;
}

int HydrogenCount(const IndexList& entry) { return entry.count; }

const StartValue kStartValues[] = {HBondSettings};

}  // namespace

void SetHBondElementFlags() {
  for (Array<int>* flags : {&DonorFlagByZ, &AcceptorFlagByZ}) {
    if (!flags->allocated()) flags->allocate(Bounds{0, kHBondFlagMaxZ});
    for (int z = 0; z <= kHBondFlagMaxZ; ++z) (*flags)(z) = 0;
  }
  for (const HBondElementSwitch& e : HBondSettings.DonorElements) {
    if (e.On == 1 && e.Z >= 0 && e.Z <= kHBondFlagMaxZ) DonorFlagByZ(e.Z) = 1;
  }
  for (const HBondElementSwitch& e : HBondSettings.AcceptorElements) {
    if (e.On == 1 && e.Z >= 0 && e.Z <= kHBondFlagMaxZ) AcceptorFlagByZ(e.Z) = 1;
  }
}

bool IsDonorElement(int z) { return FlagOf(DonorFlagByZ, z); }
bool IsAcceptorElement(int z) { return FlagOf(AcceptorFlagByZ, z); }

bool AtBondingDistance(int za, int zb, float d) {
  for (int order = 1; order <= 3; ++order) {
    const float nominal = NominalBondLength(order, za, zb);
    if (nominal <= 0.0f) break;
    if (std::fabs(nominal - d) <= kBondedTolerance) return true;
  }
  return false;
}

bool InHBondDistanceWindow(int za, int zb, float d) {
  const float s = VdwRadiusByZ(za) + VdwRadiusByZ(zb);
  return s + HBondSettings.LowerOffset < d && d < s + HBondSettings.UpperOffset && d >= kSamePositionDistance;
}

bool IsHBondCandidate(int za, int zb, int hydrogens_a, int hydrogens_b) {
  const bool roles =
      (IsAcceptorElement(za) && IsDonorElement(zb)) || (IsDonorElement(za) && IsAcceptorElement(zb));
  if (!roles) return false;
  if (HBondSettings.RequireHydrogen != 1) return true;
  return (IsDonorElement(za) && hydrogens_a > 0) || (IsDonorElement(zb) && hydrogens_b > 0);
}

void IsHBondPair(int a, int b, const ATOM_TYPE& cart_a, const ATOM_TYPE& cart_b, int za, int zb, const IndexList& h_a,
                 const IndexList& h_b, BOND_TYPE& out) {
  out = BOND_TYPE{};
  if (!IsHBondCandidate(za, zb, HydrogenCount(h_a), HydrogenCount(h_b))) return;
  const float d = CartDistance(cart_a.xyz, cart_b.xyz);
  if (!InHBondDistanceWindow(za, zb, d) || AtBondingDistance(za, zb, d)) return;
  out.atom1 = a;
  out.atom2 = b;
  out.distance = d;
}

void IsShortContactPair(int a, int b, const ATOM_TYPE& cart_a, const ATOM_TYPE& cart_b, int za, int zb, BOND_TYPE& out) {
  out = BOND_TYPE{};
  const float d = CartDistance(cart_a.xyz, cart_b.xyz);
  const float s = VdwRadiusByZ(za) + VdwRadiusByZ(zb);
  if (!(d < s && d > kSamePositionDistance) || AtBondingDistance(za, zb, d)) return;
  out.atom1 = a;
  out.atom2 = b;
  out.distance = d;
}

void HydrogenEntriesForSearch(const AtomArray& atoms, int n, const BondList& bonds, NeighbourLists& entries) {
  if (HBondSettings.RequireHydrogen == 1) {
    HydrogensOfAtoms(entries, atoms, n, bonds);
    return;
  }
  ResizeNeighbourLists(entries, n, false);
  for (int i = 1; i <= n; ++i) entries(i).count = 1;
}

void FindImageHBondsAndContacts(const AtomArray& image, const AtomArray& model, const NeighbourLists& image_h,
                                const NeighbourLists& model_h, BondList* hbonds, bool find_hbonds, BondList* contacts,
                                bool find_contacts) {
  const int ni = AtomCount(image);
  const int nm = AtomCount(model);
  if (ni == 0 || nm == 0) return;
  find_hbonds = find_hbonds && hbonds != nullptr;
  find_contacts = find_contacts && contacts != nullptr;
  if (!find_hbonds && !find_contacts) return;
  std::vector<int> zi(static_cast<std::size_t>(ni) + 1), zm(static_cast<std::size_t>(nm) + 1);
  for (int a = 1; a <= ni; ++a) zi[static_cast<std::size_t>(a)] = AtomicNumberOfAtom(image(a));
  for (int b = 1; b <= nm; ++b) zm[static_cast<std::size_t>(b)] = AtomicNumberOfAtom(model(b));
  SetHBondElementFlags();
  int nh = 0;
  int nc = 0;
  if (find_hbonds) ResizeBondArray(*hbonds, ni * nm, false);
  if (find_contacts) ResizeBondArray(*contacts, ni * nm, false);
  BOND_TYPE found;
  for (int a = 1; a <= ni; ++a) {
    const int za = zi[static_cast<std::size_t>(a)];
    if (!find_contacts && !IsDonorElement(za) && !IsAcceptorElement(za)) continue;
    for (int b = 1; b <= nm; ++b) {
      const int zb = zm[static_cast<std::size_t>(b)];
      if (find_hbonds) {
        IsHBondPair(a, b, image(a), model(b), za, zb, image_h(a), model_h(b), found);
        if (found.atom1 != 0) {
          (*hbonds)(++nh) = found;
          continue;
        }
      }
      if (find_contacts) {
        IsShortContactPair(a, b, image(a), model(b), za, zb, found);
        if (found.atom1 != 0) (*contacts)(++nc) = found;
      }
    }
  }
  if (find_hbonds) ResizeBondArray(*hbonds, nh);
  if (find_contacts) ResizeBondArray(*contacts, nc);
}

void ResetHBondSettings() {
  RestoreStartValues(kStartValues);
  DonorFlagByZ.deallocate();
  AcceptorFlagByZ.deallocate();
}

}  // namespace ket
