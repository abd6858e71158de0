// The bond-length table: for every pair of elements and the bond orders 1 to 3, the interval of
// distances within which two atoms count as bonded with that order; its centre is the nominal
// length. Filled from the built-in list at start-up (after the element table) and refilled by the
// viewer; the bond-settings dialog edits it through a list of BondRangeEntry records.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/base/arrays.hpp"

namespace ket {

// One entry of the built-in list; an entry made without an order is a single bond.
struct bond_tab_type {
  std::int32_t z1 = 0;
  std::int32_t z2 = 0;
  float dmin = 0.0f;
  float dmax = 0.0f;
  std::int32_t order = 1;
};

constexpr int kBondTableOrders = 3;
constexpr int kBondTableElements = 111;
constexpr int kBuiltInBondCount = 672;
// Size of the working list the built-in entries are filled into.
constexpr int kBondListCapacity = 1000;

// BondLengthTable: (order, Z1, Z2), order fastest, 3 x 111 x 111, allocated together. A cell whose
// minimum and maximum are both 0 has no bond of that order; the tabulated orders of a pair run
// unbroken from 1; the table is symmetric in Z1 and Z2.
extern Array<float, 3> BondMinDistance;
extern Array<float, 3> BondMaxDistance;

// Allocates the table when needed and sets it from the built-in list, discarding edits.
void FillBondLengthTable();
// Both tables released: no bond lengths until FillBondLengthTable.
void ResetBondLengthTable();
void FreeBondLengthTable();
// Centre of the interval, 0 for an empty cell. No argument checks: order 1..3, Z 1..111.
float NominalBondLength(int order, int z1, int z2);
// Every non-empty cell as one line on standard output, in the form of the built-in list.
void DumpBondLengthTable();
// Per element, the partners without a single-bond interval, on standard output.
void PrintBondDistances();

// One editable interval, shared word for word with the window layer's bond-settings dialog.
struct BondRangeEntry {
  std::int32_t z1 = 0;  // the heavier element, or the same
  std::int32_t z2 = 0;
  float dmin = 0.0f;
  float dmax = 0.0f;
  std::int32_t type = 0;   // order as shown to the user
  std::int32_t order = 0;  // order plane of the table the entry writes
};
static_assert(sizeof(BondRangeEntry) == 24);

// Nominal length of the pair and order; undefined = 1 when none is tabulated (length left as it
// was for order <= 0).
void BondLengthForOrder(int z1, int z2, int order, float& length, int& undefined);
// The order whose interval holds distance and whose nominal length is closest (the lower order
// on ties); order 0, length 0 when none fits. deviation, when asked for, is |nominal - distance|.
void BondOrderFromDistance(int z1, int z2, float distance, int& order, float& length, float* deviation = nullptr);
// "single", "double" or "triple" (ten characters) for a carbon-carbon pair, else ten blanks.
std::string BondOrderName(int index, int z1, int z2);
// The intervals of every pair of the elements present in zlist (values 1..103), heaviest first;
// order 1 of every pair is listed even when empty. The list is reallocated (unallocated when no
// element is present).
void ListBondRanges(std::span<const int> zlist, Array<BondRangeEntry>& list, int& count);
// Writes the intervals of the entries into the table, in list order, both halves.
void SetBondDistanceMatrix(const Array<BondRangeEntry>& list);

}  // namespace ket
