#include "core/files/frac_files_uncalled.hpp"

#include "core/base/io/file_util.hpp"
#include "core/base/text/text.hpp"
#include "core/files/frac_files.hpp"

namespace ket {

void ReadFracFile(std::string_view name, AtomArray& atoms, bool& bGiven, bool& occupancyGiven, ERROR_TYPE& error) {
  FILE_HANDLE handle;
  FileOpen(handle, name);
  if (!FileOk(handle)) {
    error = ERROR_TYPE{};
    SetErrorStatus(error, "Cannot open: " + TrimmedText(name) + "\n Message: " + TrimmedText(FileMessage(handle)));
    return;
  }
  ReadFracFile(FileUnit(handle), atoms, bGiven, occupancyGiven, error);
  FileClose(handle);
}

}  // namespace ket
