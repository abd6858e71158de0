// Element lists: which elements a cell content, model or data set holds and how many atoms of
// each. A list is an array of whole copies of element-table records (positions from 1) with
// CellCount filled in; an unallocated list counts as empty. Also the small per-element tables
// of valence, electronegativity and atomic volume.
#pragma once

#include <optional>
#include <span>

#include "core/base/arrays.hpp"
#include "core/crystal/element_table.hpp"
#include "core/base/error_status.hpp"

namespace ket {

using ElementList = Array<ElementRecord>;

// Size of one record in the binary form of a list.
constexpr int kElementRecordBytes = 168;
// Largest record count accepted from a file: far above any real cell content, small enough that
// a corrupt count cannot ask for an absurd allocation.
constexpr int kMaxElementListRecords = 10000;

// Gives the array the bounds lower..u keeping its leading records; u = 0 releases it.
void SetElementArraySize(Array<ElementRecord>& array, int u, int lower = 1);
// As SetElementArraySize; with keep false the records are not carried over.
void GrowElementList(ElementList& list, int u, bool keep = true, int lower = 1);
// Number of records, 0 when not allocated.
int AllocatedExtent(const ElementList& list);
// Position of the first record of atomic number z, 0 when none.
int FindElementInList(const ElementList& list, int z);
// Appends the table's element z unless the list holds it; CellCount = count (times multiplier).
void AddElementToList(ElementList& list, int z, std::optional<int> count = std::nullopt,
                      std::optional<int> multiplier = std::nullopt, bool* added = nullptr);
void CopyElementList(ElementList& destination, const ElementList& source);
// Appends the source records whose table index the destination lacks.
void AppendElementList(ElementList& destination, const ElementList& source);
// One record per table index that occurs in indices, CellCount = its occurrences.
void ElementListFromIndices(ElementList& list, std::span<const int> indices);
// The distinct indices 1..ElementCount that occur (ascending) and how often.
void ElementIndexHistogram(std::span<const int> indices, int& found, std::span<int> counts = {},
                           std::span<int> found_indices = {});
// Mode 0 by atomic number, 1 by |neutron length|, 2 by electron power; order < 0 descending.
void SortElementList(ElementList& list, int mode, std::optional<int> order = std::nullopt,
                     Array<int>* permutation = nullptr);
bool ElementListsEqual(const ElementList& a, const ElementList& b);
bool ElementRecordsEqual(const ElementRecord& a, const ElementRecord& b);

// Binary form on an unformatted sequential unit: a record holding the count n, then (n >= 1) a
// record of n 168-byte element records.
void WriteElementList(int unit, const ElementList& list);
void ReadElementList(int unit, ElementList& list, ERROR_TYPE& error);
// The 168 bytes of one record, little-endian, texts blank-padded.
void PackElementRecord(const ElementRecord& record, unsigned char* bytes);
ElementRecord UnpackElementRecord(const unsigned char* bytes);

float Sigma3OverSigma2(const ElementList& list, int neutron);
float FormulaWeight(std::span<const int> indices, std::span<const float> counts);
float ContentVolume(const ElementList& list, std::span<const float> weights);
int CountIntValue(int value, std::span<const int> values);

int DefaultValence(const ElementRecord& record);
int MaximumValence(int z);
float Electronegativity(int z);
float AtomicVolume(int z);  // Angstrom^3

}  // namespace ket
