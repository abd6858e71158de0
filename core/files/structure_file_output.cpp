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

bool OpenStructureOutput(std::optional<std::string_view> name, int& unit, FILE_HANDLE& handle, ERROR_TYPE& error) {
  if (!name) return true;
  if (!OpenStructureOutput(*name, handle, error)) return false;
  unit = FileUnit(handle);
  return true;
}

}  // namespace ket
