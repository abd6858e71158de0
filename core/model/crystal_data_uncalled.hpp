// Crystal-data operations that the model code offers but that no part of the program calls yet:
// the two flag setters and the free-format reading and writing of a cell. They are kept so that
// the crystal-data interface is whole for the importers and tools that will need it.
// The free-format forms are those of a list-directed transfer: values separated by blanks or
// commas over as many records as needed, texts between apostrophes (an apostrophe inside doubled),
// logicals T or F.
#pragma once

#include <span>

#include "core/base/arrays.hpp"
#include "core/base/error_status.hpp"
#include "core/crystal/space_group_record.hpp"

namespace ket {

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

}  // namespace ket
