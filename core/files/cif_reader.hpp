// Crystal structures from a CIF: every data block becomes one structure record with its cell,
// space group, atom sites and displacement parameters, and one status record that tells what went
// wrong in that block.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/base/error_status.hpp"
#include "core/model/structure_records.hpp"

namespace ket {

// Status codes of a block.
constexpr int kCIFMissingSpaceGroup = 1001;
constexpr int kCIFUnknownSpaceGroup = 1002;
constexpr int kCIFCellProblem = 1003;
constexpr int kCIFNoStructure = 1004;
constexpr int kCIFTooManyOperators = 1005;
constexpr int kCIFTooManyBlocks = 1006;

using ErrorStatusVector = Array<ERROR_TYPE, 1>;

// Reads the open unit to its end, or to its 1000th data block, whose status then tells that the
// rest was not read. phases gets exactly block_count records in file order (a file without any
// data block gives one record with a blank name); statuses holds at least
// block_count entries, the first block_count of which belong to the blocks. The atoms come back
// in fractional coordinates with their element-table index in both spcode and elem, B in A^2,
// the anisotropic parameters as beta values and the standard uncertainties of the coordinates
// in sxyz. With cell_given the coordinates are expressed in current_cell. A strict option
// beginning with "s" turns the warnings about space group, cell and missing atoms into errors;
// with dummy, atoms whose calc flag is "dum" lose their element.
void ReadCIFStructures(int unit, CrystalPhaseVector& phases, int& block_count, bool cell_given,
                       std::span<const float, 6> current_cell, ErrorStatusVector& statuses,
                       std::optional<std::string_view> strict = std::nullopt, std::optional<bool> dummy = std::nullopt);

}  // namespace ket
