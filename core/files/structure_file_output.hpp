// What every structure-file writer does first: open the named file for writing, and report a file
// that cannot be opened instead of writing nothing silently.
#pragma once

#include <optional>
#include <string_view>

#include "core/base/error_status.hpp"
#include "core/base/io/file_util.hpp"

namespace ket {

// Opens the named file for writing (created or emptied) on a free unit of handle. false, with the
// error "Cannot open: <name>", when it cannot be opened; nothing is then written.
bool OpenStructureOutput(std::string_view name, FILE_HANDLE& handle, ERROR_TYPE& error);
// The same for a writer that takes a file name or an open unit: with a name, the file is opened
// and unit becomes its unit; without one, the caller's unit stays and the result is true.
bool OpenStructureOutput(std::optional<std::string_view> name, int& unit, FILE_HANDLE& handle, ERROR_TYPE& error);

}  // namespace ket
