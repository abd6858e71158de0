// Crystal-data operations that the model code offers but that no part of the program calls yet:
// the two flag setters and the free-format reading and writing of a cell. They are kept so that
// the crystal-data interface is whole for the importers and tools that will need it.
#pragma once

#include <span>

#include "core/base/arrays.hpp"
#include "core/base/error_status.hpp"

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

}  // namespace ket
