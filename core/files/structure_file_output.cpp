#include "core/files/structure_file_output.hpp"

#include <string>

#include "core/base/text/text.hpp"

namespace ket {

bool OpenStructureOutput(std::string_view name, FILE_HANDLE& handle, ERROR_TYPE& error) {
  FileOpen(handle, name, "w");
  if (FileOk(handle)) return true;
  SetErrorStatus(error, "Cannot open: " + TrimmedText(name));
  return false;
}

}  // namespace ket
