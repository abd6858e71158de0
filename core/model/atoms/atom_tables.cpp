#include "core/model/atoms/atom_tables.hpp"

#include <string>

#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"

namespace ket {

namespace {

constexpr int kListingUnit = 6;
constexpr int kTitleWidth = 80;

void WriteTitleBlock(int unit, std::optional<std::string_view> title) {
  UnitWriteLine(unit, "");
  if (title) UnitWriteLine(unit, TrimmedText(CentreText(*title, kTitleWidth)));
}

int AtomTotal(const AtomArray& atoms) { return atoms.allocated() ? static_cast<int>(atoms.size()) : 0; }

}  // namespace

void PrintPeakTable(const AtomArray& atoms, std::optional<bool> heightMode, std::optional<std::string_view> title,
                    std::optional<bool> occMode, std::optional<int> unit) {
  const int out = unit.value_or(kListingUnit);
  const bool heights = heightMode.value_or(false);
  const bool occupancies = !heights && occMode.value_or(false);
  WriteTitleBlock(out, title);
  if (heights) {
    UnitWriteLine(out, "                  Height         X           Y         Z             B       Site");
  } else if (occupancies) {
    UnitWriteLine(out, "                     X           Y           Z           B       Site     Occ");
  } else {
    UnitWriteLine(out, "                     X           Y           Z           B       Site");
  }
  // The peak height in general notation with two significant digits (1523.4 as 0.15E+04).
  for (int i = 1; i <= AtomTotal(atoms); ++i) {
    const ATOM_TYPE& a = atoms(i);
    const std::string_view label(a.label);
    if (heights) {
      WriteFormatted(out, "(1x,i3,')',2x,a5,2x,g10.2,3(2x,f10.4),2x,f10.3,2x,f8.3)",
                     {i, label, a.zcode, a.xyz[0], a.xyz[1], a.xyz[2], a.biso, a.sitefac});
    } else if (occupancies) {
      WriteFormatted(out, "(1x,i3,')',2x,a5,3(2x,f10.4),2x,f10.3,2(2x,f8.3))",
                     {i, label, a.xyz[0], a.xyz[1], a.xyz[2], a.biso, a.sitefac, a.occ});
    } else {
      WriteFormatted(out, "(1x,i3,')',2x,a5,3(2x,f10.4),2x,f10.3,2x,f8.3)",
                     {i, label, a.xyz[0], a.xyz[1], a.xyz[2], a.biso, a.sitefac});
    }
  }
  UnitWriteLine(out, "");
}

}  // namespace ket
