// The rings of a model as a report: the file "centroids.out" lists every ring with its mean
// torsion and then the atoms of every flat ring, and the centroids of the flat rings come back
// as a list of records.
#pragma once

#include <array>
#include <span>
#include <string>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// One flat ring: its centroid, in the frame of the atoms it was computed from, and its atoms.
struct CentroidRecord {
  std::array<float, 3> centre = {0.0f, 0.0f, 0.0f};
  Array<int, 1> members;  // 1-based atom indices in ring order
  int count = 0;
};

// Growable, lower bound 1; copies are deep.
using CentroidList = Array<CentroidRecord, 1>;

// Name of the report file, written in the current directory.
inline constexpr const char* kCentroidsFileName = "centroids.out";

// Finds the rings of the model (atoms Cartesian), writes the report and returns the centroids of
// the flat rings (n of them). A model without atoms, bonds or rings gives no centroid and no
// file. A report that cannot be opened is reported in the listing; the centroids are returned
// all the same.
void WriteCentroidsFile(const AtomArray& atoms, const BondList& bonds, CentroidList& centroids, int& n);
// n = 0 frees the list; an unallocated list gets n default records; a list of n records is left
// alone; otherwise the first min(n, old) records are kept and the rest are default.
void ResizeCentroidList(CentroidList& list, int n);
// As ResizeCentroidList when keep is true; with keep false the list is always made anew with n
// default records.
void ResizeCentroidListKeep(CentroidList& list, int n, bool keep = true);
// The centroid of the listed atoms (1-based), their count and a fresh copy of the indices.
void SetCentroid(CentroidRecord& record, const AtomArray& atoms, std::span<const int> indices);
// Records in the list, 0 when it is not allocated.
int CentroidCount(const CentroidList& list);
// One record on unit: the labels of the record's atoms, separated by commas.
void WriteCentroidAtoms(const CentroidRecord& record, const AtomArray& atoms, int unit);
// The "List of centroids" block of the report on unit; nothing for an empty list.
void WriteCentroidList(const CentroidList& list, const AtomArray& atoms, int unit);

}  // namespace ket
