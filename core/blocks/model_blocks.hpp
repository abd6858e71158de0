// Three blocks of model building and model display:
//   Connectivity  one bond list per stored model of KanuModel, written and read by the archive;
//   BuildStuff    work arrays of the peak interpretation (fragments, links, connectivity tables);
//   TestModel     a second model read for comparison and display, with its match to the
//                 working atoms.
#pragma once

#include <string>

#include "core/base/arrays.hpp"

namespace ket {

// --- Connectivity ---

struct ModelBondRecord {
  // (4, BondCapacity): column k is bond k (first atom, second atom, code, 0) as reals.
  Array<float, 2> ModelBonds;
};
extern Array<int> ModelBondCount;               // ModelCapacity: bonds stored per model
extern Array<ModelBondRecord> ModelBondLists;   // ModelCapacity records

// Mode 0 allocates the count and the records when absent; 1 allocates the bond array of model
// CurrentModel (anew when it holds fewer than BondCapacity bonds) and clears its first
// ModelBondCount columns; 99 releases everything; any other mode releases the bond array of
// CurrentModel. Mode 1 before mode 0 stops with "Connectivity Allocation-sequence Error".
void AllocConnectivity(int mode);
// The counts and every model's bond list released.
void ResetConnectivity();

// Stores a bond list (entry 1 the count n, bond k in entries 3k - 1 to 3k + 1) as the bonds of
// model CurrentModel: the count as given, bonds 1..n as reals in columns 1..n (as many as the list
// holds), the bond array allocated or enlarged when it cannot take them.
void StoreModelBonds(const Array<int>& bond_list);

// --- BuildStuff ---

// Counts the peak interpretation sets before it allocates.
extern int PeakCapacity;        // raised to 500 by the allocation when 500 or less
extern int PeakLinkCapacity;
extern int PeakNeighbourLimit;  // 12, or 20 for electron data

// P = PeakCapacity, Q = PeakLinkCapacity, L = 2 PeakNeighbourLimit + 2, T = species of the cell
// content, R = WorkingAtomCount.
extern Array<int> FragmentPeakCount;      // P
extern Array<int> FragmentSearchState;    // P
extern Array<int> PeakFragmentCode;       // P: 10000 + fragment
extern Array<int> IsolatedPeakList;       // P
extern Array<int> JoinFragmentMark;       // P
extern Array<int> JoinFragmentSize;       // P
extern Array<int> JoinPeakMarked;         // P
extern Array<int> JoinMarkedFragments;    // P
extern Array<int> SmallFragmentList;      // P
extern Array<int, 2> PeakHeightGroups;    // (3, P)
extern Array<int> PeakSpecies;            // P
extern Array<int> PeakAccepted;           // P
extern Array<float, 2> FragmentCoordSum;  // (3, P)
extern Array<float, 2> PeakSite;          // (8, P)
extern Array<float, 2> JoinPeakSite;      // (5, P)
extern Array<float, 2> SpeciesBondTable;  // (9, T)
extern Array<int> LinkIndex;              // Q
extern Array<int> LinkPeak;               // Q
extern Array<int> LinkNeighbour;          // Q
extern Array<int> LinkCode;               // Q
extern Array<float> LinkDistance;         // Q
extern Array<float, 2> LinkVector;        // (Q, 3)
extern Array<int> LinkSymmetry;           // Q: operator x 1000 + (5 + t1) 100 + (5 + t2) 10 + (5 + t3)
extern Array<int, 2> PeakLinkTable;       // (Q, L)
extern Array<int, 2> PeakAngleStart;      // (Q, L)
extern Array<int, 2> PeakBondTable;       // (Q, L)
extern Array<int, 2> PeakConnectivity;    // (Q, L)
extern Array<int> PeakLabelCode;          // R
extern Array<int> NeighbourHeightSum;     // R

// Mode 1 allocates (keeping the arrays and their contents when they are large enough for the
// counts); any other mode releases through FreeBuildStuff. "BuildStuff Allocation Error" stops.
void AllocBuildStuff(int mode);
void FreeBuildStuff();
// Every array released and the capacities back to their start.
void ResetBuildStuff();

// --- TestModel ---

// n: 1.5 AtomCapacity (truncated), 2500 without an atom list, at least 500 (set by every call).
extern int TestModelCapacity;
extern Array<std::string> TestAtomLabel;   // n
extern Array<float, 2> TestAtomSite;       // (5, n): x, y, z, occupancy, B
extern Array<float, 2> TestAtomXyz;        // (3, n)
extern Array<int> TestAtomSpecies;         // n
extern Array<int> TestAtomClass;           // n: 3 "CA", 2 "C", "N" or "CB", 1 otherwise
extern Array<int, 2> TestBonds;            // (2, 1.5 n)
extern Array<int, 2> TestScreenXy;         // (2, n)
extern Array<int> TestMatchIndex;          // per working atom: matched test atom, 0 none
extern Array<float, 2> TestAlignedSite;    // (4, n)
extern Array<float> TestMatchDistance;     // n
extern Array<float> TestNearestDistance;   // n

// Mode 1 allocates the arrays that are absent and clears the match; any other mode releases them
// when TestAlignedSite exists.
void AllocTestModel(int mode);
// Every array released and the capacity back to its start.
void ResetTestModel();

}  // namespace ket
