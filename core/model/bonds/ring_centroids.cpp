#include "core/model/bonds/ring_centroids.hpp"

#include <string>
#include <vector>

#include "core/base/array_resize.hpp"
#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/label_lists.hpp"
#include "core/base/text/printed_columns.hpp"
#include "core/base/text/text.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/bonds/rings.hpp"

namespace ket {

namespace {

const std::string kWideRule = " " + std::string(70, '-');
const std::string kNarrowRule = " " + std::string(50, '-');

std::vector<std::string> LabelsOf(const AtomArray& atoms) {
  std::vector<std::string> labels;
  for (const ATOM_TYPE& atom : atoms) labels.push_back(atom.label);
  return labels;
}

std::vector<std::string> MemberLabels(const CentroidRecord& record, const AtomArray& atoms) {
  std::vector<std::string> labels;
  for (int k = 1; k <= record.count; ++k) labels.push_back(atoms(record.members(k)).label);
  return labels;
}

// The ring lines: number, atoms from column 10, mean torsion in columns 60-69 (over the atom
// list when that is longer).
void WriteRingTable(const AtomArray& atoms, const RingList& rings, int count, int unit) {
  UnitWriteLine(unit, kWideRule);
  UnitWriteLine(unit, "            List of ring systems");
  UnitWriteLine(unit, kWideRule);
  UnitWriteLine(unit, "    n            Atoms                                   Planarity");
  UnitWriteLine(unit, kWideRule);
  const std::vector<std::string> labels = LabelsOf(atoms);
  for (int m = 1; m <= count; ++m) {
    const IndexList& ring = rings(m);
    std::string list;
    LabelList(list, std::span<const int>(ring.atoms.data(), static_cast<std::size_t>(ring.count)), labels);
    WriteFormatted(unit, "(i5,t10,a,t60,f10.2)", {m, list, RingMeanTorsion(atoms, ring)});
  }
  for (int k = 0; k < 3; ++k) UnitWriteLine(unit, "");
}

}  // namespace

void ResizeCentroidList(CentroidList& list, int n) { ResizeCentroidListKeep(list, n, true); }

void ResizeCentroidListKeep(CentroidList& list, int n, bool keep) {
  detail::ResizeWithRule(list, n, keep, true, CentroidRecord{});
}

void SetCentroid(CentroidRecord& record, const AtomArray& atoms, std::span<const int> indices) {
  AtomArray listed;
  record.count = static_cast<int>(indices.size());
  record.members.deallocate();
  if (record.count > 0) {
    listed.allocate(record.count);
    record.members.allocate(record.count);
    for (int k = 1; k <= record.count; ++k) {
      record.members(k) = indices[static_cast<std::size_t>(k - 1)];
      listed(k) = atoms(record.members(k));
    }
  }
  record.centre = PointCentroid(listed);
}

int CentroidCount(const CentroidList& list) { return list.allocated() ? static_cast<int>(list.size()) : 0; }

void WriteCentroidAtoms(const CentroidRecord& record, const AtomArray& atoms, int unit) {
  const std::vector<std::string> labels = MemberLabels(record, atoms);
  WriteTextList(labels, record.count, unit);
}

void WriteCentroidList(const CentroidList& list, const AtomArray& atoms, int unit) {
  if (CentroidCount(list) < 1) return;
  UnitWriteLine(unit, kNarrowRule);
  UnitWriteLine(unit, "            List of centroids");
  UnitWriteLine(unit, kNarrowRule);
  UnitWriteLine(unit, "    n            Atoms");
  UnitWriteLine(unit, kNarrowRule);
  for (int m = 1; m <= CentroidCount(list); ++m) {
    const std::vector<std::string> labels = MemberLabels(list(m), atoms);
    WriteTextList(labels, list(m).count, unit, EditI(m, 5) + std::string(4, ' '));
  }
}

void WriteCentroidsFile(const AtomArray& atoms, const BondList& bonds, CentroidList& centroids, int& n) {
  ResizeCentroidList(centroids, 0);
  n = 0;
  if (AtomCount(atoms) == 0 || BondCount(bonds) == 0) return;
  RingList rings;
  int count = 0;
  FindRings(atoms, bonds, rings, count);
  if (count == 0) return;

  FILE_HANDLE file;
  FileOpen(file, kCentroidsFileName, "w");
  const bool written = FileOk(file) && FileUnit(file) != 0;
  if (written) {
    WriteRingTable(atoms, rings, count, FileUnit(file));
  } else {
    WriteListingLine(" Cannot open " + std::string(kCentroidsFileName) + ": " + TrimmedText(FileMessage(file)));
  }

  ResizeCentroidList(centroids, count);
  for (int r = 1; r <= count; ++r) {
    if (!RingIsPlanar(atoms, rings(r))) continue;
    ++n;
    SetCentroid(centroids(n), atoms,
                std::span<const int>(rings(r).atoms.data(), static_cast<std::size_t>(rings(r).count)));
  }
  ResizeCentroidList(centroids, n);
  if (written) {
    WriteCentroidList(centroids, atoms, FileUnit(file));
    FileClose(file);
  }
}

}  // namespace ket
