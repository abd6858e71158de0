// Entries of the fractional-coordinate files that no code of the program calls.
#pragma once

#include <string_view>

#include "core/base/error_status.hpp"
#include "core/blocks/atom_basic.hpp"

namespace ket {

// ReadFracFile on a file given by name, for callers that hold no open unit: the file is opened,
// read and closed. A file that cannot be opened gives "Cannot open: <name>" followed by a line
// feed, " Message: " and the system's reason.
void ReadFracFile(std::string_view name, AtomArray& atoms, bool& bGiven, bool& occupancyGiven, ERROR_TYPE& error);

}  // namespace ket
