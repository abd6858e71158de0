#include "core/files/structure_file_types.hpp"

#include <array>
#include <string>
#include <utility>

#include "core/base/text/text.hpp"

namespace ket {

namespace {

// Tested in this order; the first match wins.
constexpr std::array<std::pair<std::string_view, int>, 18> kExtensionCodes{{
    {"FRA", kFileTypeFRA},     {"FRAC", kFileTypeFRA},    {"XYZ", kFileTypeXYZ},     {"RES", kFileTypeSHELX},
    {"INS", kFileTypeSHELX},   {"PDB", kFileTypePDB},     {"ENT", kFileTypePDB},     {"CIF", kFileTypeCIF},
    {"ZMT", kFileTypeZMatrix}, {"FH", kFileTypeZMatrix},  {"FHZ", kFileTypeZMatrix}, {"MOP", kFileTypeMOPAC},
    {"MOL", kFileTypeMDL},     {"MOL2", kFileTypeMol2},   {"ML2", kFileTypeMol2},    {"POV", kFileTypePOV},
    {"LOG", kFileTypeLOG},     {"OUT", kFileTypeOUT},
}};

}  // namespace

int FileTypeFromExtension(std::string_view name) {
  const std::string used = TrimmedText(name);
  const std::size_t dot = used.rfind('.');
  if (dot == std::string::npos || dot + 1 >= used.size()) return kFileTypeUnknown;
  std::string extension = UpperCaseCopy(CopyUntilNul(used.substr(dot + 1)));
  extension = TrimmedText(extension);
  for (const auto& [text, code] : kExtensionCodes) {
    if (extension == text) return code;
  }
  return kFileTypeUnknown;
}

}  // namespace ket
