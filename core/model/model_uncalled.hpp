// Operations of the structure model that the core offers but does not call yet, in one place:
// each says what it is for. A routine moves to its subject's module when a caller arrives.
#pragma once

#include <optional>
#include <span>

#include "core/base/arrays.hpp"
#include "core/base/error_status.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/crystal/space_group_record.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// Bond-search entries that no caller uses yet. Each is kept because the model's bond operations
// offer it as part of their set; the line above each says what it is for.

// Bonds between the atoms at a given distance (a search for a known contact, such as a metal-metal
// distance, regardless of the bond-length table). Positions are fractional, distances measured
// through CurrentMetricTensor. With both elements given only pairs of those atomic numbers (either
// way round) qualify; with one, pairs of two atoms of that element; with neither, every pair.
// bonds becomes (i, j, d, 0.03, 0) for each pair i < j, in order of i then j, with |d - target| <=
// tolerance; none leaves bonds unallocated.
void BondsAtTargetDistance(const AtomArray& atoms, float target, BondList& bonds,
                           std::optional<float> tolerance = std::nullopt,
                           std::optional<int> first_element = std::nullopt,
                           std::optional<int> second_element = std::nullopt);

// Crystal-data operations that the model code offers but that no part of the program calls yet:
// the two flag setters and the free-format reading and writing of a cell. They are kept so that
// the crystal-data interface is whole for the importers and tools that will need it.
// The free-format forms are those of a list-directed transfer: values separated by blanks or
// commas over as many records as needed, texts between apostrophes (an apostrophe inside doubled),
// logicals T or F.

// Marks the cell as given when all six values of CurrentCell are positive; always true.
// Kept for importers that take a cell from a model file as the data set's own.
bool MarkCellGiven();
// Marks the space group as given when the current symbol is not blank.
// Kept for importers that take the space group from a model file as the data set's own.
void MarkSpaceGroupGiven();

// Reads six reals free-format (blanks or commas between them, over as many records as needed)
// from the unit into cell; on success they become CurrentCell. A read error or the end of the
// file sets err ("Error on reading cell parameters") and leaves CurrentCell as it was.
// Kept as the counterpart of WriteCellValues for saving and restoring a cell by hand.
void ReadCellValues(int unit, FixedArray<float, 6>& cell, ERROR_TYPE& err);
// Writes the six values as one list-directed record.
// Kept as the counterpart of ReadCellValues.
void WriteCellValues(int unit, std::span<const float, 6> cell);

// Reads one space-group record free-format, every component in the order of SPACEG_TYPE, and
// makes it the current space group as SetModelSpaceGroup does. A read error or the end of the file
// sets err ("Error on reading space group") and changes nothing.
// Kept as the counterpart of WriteSpaceGroupRecord for saving and restoring a group by hand.
void ReadSpaceGroupRecord(int unit, ERROR_TYPE& err);
// Writes the record as one free-format record.
// Kept as the counterpart of ReadSpaceGroupRecord.
void WriteSpaceGroupRecord(int unit, const SPACEG_TYPE& record);

// Moves between a model and the working atom list that complete working_atoms.hpp but that no
// code calls yet.

// Every column of a (6, m) array from record order to working order. The counterpart of
// AnisoArrayToRecordOrder, for writers of whole parameter tables into the working list.
Array<float, 2> AnisoArrayToWorkingOrder(const Array<float, 2>& a);

// With working atoms present: the annealing model's atoms become the working atoms
// (StoreAtomsInModel) and its bonds are rebuilt from the working bond list with their lengths.
// For an annealing started from the working model rather than from an import.
void StoreAtomsInDirectSpaceModel();

}  // namespace ket
