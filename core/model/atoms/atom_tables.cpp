#include "core/model/atoms/atom_tables.hpp"

#include <array>
#include <string>

#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/printed_columns.hpp"
#include "core/base/text/text.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/displacement.hpp"

namespace ket {

namespace {

constexpr int kListingUnit = 6;
constexpr int kTitleWidth = 80;

void WriteTitleBlock(int unit, std::optional<std::string_view> title) {
  UnitWriteLine(unit, "");
  if (title) UnitWriteLine(unit, TrimmedText(CentreText(*title, kTitleWidth)));
}

int AtomTotal(const AtomArray& atoms) { return atoms.allocated() ? static_cast<int>(atoms.size()) : 0; }

namespace column_kind {
constexpr int kInteger = 1;
constexpr int kText = 3;
constexpr int kReal2 = 22;
constexpr int kReal3 = 23;
constexpr int kReal5 = 25;
}  // namespace column_kind

constexpr std::string_view kIdentityOperator = "x, y, z";

// The text of the operator that produced atom i, the identity when the image list or the space
// group is absent or does not describe the atom.
std::string OperatorTextOf(int i, const ImageList* images, const SPACEG_TYPE* group) {
  if (!images || !group || !images->allocated() || i > images->size()) return std::string(kIdentityOperator);
  const int op = (*images)(i).op;
  if (op < 1 || op > kMaxSpaceGroupOperators) return std::string(kIdentityOperator);
  return group->operatorTexts(op);
}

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

void PrintAtomTable(const AtomArray& atoms, std::span<const int> columns, std::optional<std::string_view> title,
                    std::optional<int> unit, std::optional<int> bFlag, const ImageList* images,
                    const SPACEG_TYPE* spaceGroup) {
  using namespace column_kind;
  constexpr std::size_t kN = kAtomTableColumns;
  const int out = unit.value_or(kListingUnit);
  const bool print_b = bFlag.value_or(1) == 1;
  std::array<bool, kN> mask;
  for (std::size_t j = 0; j < kN; ++j) mask[j] = columns.empty() || (j < columns.size() && columns[j] != 0);
  const std::array<int, kN> kinds = {kInteger, kText, kText, kReal2, kReal5, kReal5, kReal5, kReal3, kReal3, kText};

  WriteTitleBlock(out, title);
  const std::array<std::string, kN> headers = {"Number", "Label", "Type", "Intensity", "Xfrac",
                                               "Yfrac",  "Zfrac", print_b ? "B" : "U", "s.o.f.", "Symm.Op."};
  std::array<int, kN> text_kinds;
  text_kinds.fill(kText);
  FormatColumns(mask, text_kinds, {}, {}, headers, out);

  for (int i = 1; i <= AtomTotal(atoms); ++i) {
    const ATOM_TYPE& a = atoms(i);
    const std::string op = OperatorTextOf(i, images, spaceGroup);
    const std::array<int, kN> ints = {i};
    const std::array<float, kN> reals = {0.0f,     0.0f,     0.0f,     a.zcode,
                                         a.xyz[0], a.xyz[1], a.xyz[2], print_b ? a.biso : BtoU(a.biso),
                                         a.sitefac * a.occ};
    const std::array<std::string, kN> texts = {"", a.label, AtomElementSymbol(a), "", "", "", "", "", "", op};
    FormatColumns(mask, kinds, ints, reals, texts, out);
    UnitWriteLine(0, "SYM=" + TrimmedText(op));
  }
}

}  // namespace ket
