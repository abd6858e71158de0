// What counts as a hydrogen bond and what as a short contact between two atoms, with the settings
// the viewer's hydrogen-bond options change. A pair of a donor element and an acceptor element is
// a hydrogen bond when its distance lies in a window around the sum of the two van der Waals
// radii and is not a bonding distance of the pair; any pair closer than that sum and not at a
// bonding distance is a short contact. Every search rebuilds the element flags from the settings
// before it applies the rules, so a change of the settings takes effect at the next search.
#pragma once

#include <array>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/neighbour_lists.hpp"

namespace ket {

// An element of the donor or acceptor table: its atomic number and whether it takes part.
struct HBondElementSwitch {
  int Z = 0;
  int On = 0;  // 1 = the element takes the role

  friend bool operator==(const HBondElementSwitch&, const HBondElementSwitch&) = default;
};

struct HBOND_SETTINGS_TYPE {
  float LowerOffset = -5.0f;   // added to the radius sum: lower bound of the window (A)
  float UpperOffset = 0.0f;    // added to the radius sum: upper bound of the window (A)
  int RequireHydrogen = 0;     // 1: a donor atom of the pair must carry a bonded hydrogen
  int Intermolecular = 1;      // 1: hydrogen bonds are sought between symmetry images
  int Intramolecular = 1;      // 1: hydrogen bonds are sought inside the model
  int MinBondSeparation = 3;   // intramolecular pairs count only when more bonds apart (0..10)
  int ViewerRequest = 1;       // set by the viewer when it asks for hydrogen bonds
  std::array<HBondElementSwitch, 7> AcceptorElements = {
      {{7, 1}, {8, 1}, {16, 1}, {9, 0}, {17, 1}, {35, 1}, {53, 1}}};
  std::array<HBondElementSwitch, 4> DonorElements = {{{7, 1}, {8, 1}, {16, 1}, {6, 0}}};

  friend bool operator==(const HBOND_SETTINGS_TYPE&, const HBOND_SETTINGS_TYPE&) = default;
};

extern HBOND_SETTINGS_TYPE HBondSettings;

// Highest atomic number of the element flags (indexed 0..kHBondFlagMaxZ).
constexpr int kHBondFlagMaxZ = 111;
// 1 for the atomic numbers of switched-on donor (acceptor) elements, 0 otherwise.
extern Array<int> DonorFlagByZ;
extern Array<int> AcceptorFlagByZ;

// Clears both flag arrays and sets the entries of the switched-on elements of the settings.
void SetHBondElementFlags();
// The flag of atomic number z, 0 outside 0..kHBondFlagMaxZ.
bool IsDonorElement(int z);
bool IsAcceptorElement(int z);

// True when some bond order (1, 2, 3, stopping at the first without a tabulated length) of the
// element pair has its nominal length within 0.3 A of d: the two atoms are taken as bonded.
bool AtBondingDistance(int za, int zb, float d);
// The hydrogen-bond window s + LowerOffset < d < s + UpperOffset with d >= 0.001, s the sum of the
// van der Waals radii of the two elements.
bool InHBondDistanceWindow(int za, int zb, float d);
// Roles by element: the pair has a donor and an acceptor, and, when RequireHydrogen is 1, an atom
// of a donor element with at least one hydrogen (counts of the hydrogen entries).
bool IsHBondCandidate(int za, int zb, int hydrogens_a, int hydrogens_b);

// The record (a, b, d, 0.3, 0) when the two Cartesian atoms form a hydrogen bond by the rules;
// otherwise out is (0, 0, 0.0, 0.3, 0). The hydrogen entries give the counts RequireHydrogen reads.
void IsHBondPair(int a, int b, const ATOM_TYPE& cart_a, const ATOM_TYPE& cart_b, int za, int zb, const IndexList& h_a,
                 const IndexList& h_b, BOND_TYPE& out);
// The record (a, b, d, 0.3, 0) when the two Cartesian atoms are in short contact: 0.001 < d < s
// and not at a bonding distance; otherwise out is (0, 0, 0.0, 0.3, 0).
void IsShortContactPair(int a, int b, const ATOM_TYPE& cart_a, const ATOM_TYPE& cart_b, int za, int zb, BOND_TYPE& out);

// The hydrogen entries of a search: counts of bonded hydrogens (HydrogensOfAtoms) when
// RequireHydrogen is 1, otherwise n entries of count 1, so that no pair is excluded.
void HydrogenEntriesForSearch(const AtomArray& atoms, int n, const BondList& bonds, NeighbourLists& entries);

// Pairs of an image (first atom) against a model, both Cartesian, with their hydrogen entries.
// Each requested list is replaced by its records (image atom, model atom, d, 0.3, 0), cut to their
// number; a list not requested is left as it was, and so are both when either array is empty.
// A pair recorded as a hydrogen bond is not also a short contact. With hydrogen bonds alone,
// image atoms that are neither donors nor acceptors are passed over.
void FindImageHBondsAndContacts(const AtomArray& image, const AtomArray& model, const NeighbourLists& image_h,
                                const NeighbourLists& model_h, BondList* hbonds, bool find_hbonds, BondList* contacts,
                                bool find_contacts);

// The settings and the element flags back to their start.
void ResetHBondSettings();

}  // namespace ket
