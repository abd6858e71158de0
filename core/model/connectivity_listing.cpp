#include "core/model/connectivity_listing.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/label_lists.hpp"
#include "core/base/text/printed_columns.hpp"
#include "core/base/text/text.hpp"

namespace ket {

namespace {

constexpr int kIntegerCell = 1;
constexpr int kTextCell = 3;
constexpr int kRealCell = 20;      // + decimals
constexpr std::size_t kMaxColumns = 6;
constexpr std::size_t kJoinedLimit = 1000;  // characters of the joined neighbour names

const std::string kRule = "  " + std::string(50, '-');

// "C12(5)": the label and the atom number.
std::string AtomName(std::span<const std::string> labels, int atom) {
  return TrimmedText(LabelWithIndex(labels[static_cast<std::size_t>(atom - 1)], atom));
}

// The label cut or blank-padded to the 10 characters of a table cell.
std::string CellLabel(std::span<const std::string> labels, int atom) {
  return FitText(labels[static_cast<std::size_t>(atom - 1)], 10);
}

void WriteTitle(int unit, std::string_view title, std::string_view heading) {
  UnitWriteLine(unit, "");
  UnitWriteLine(unit, kRule);
  UnitWriteLine(unit, std::string(title));
  UnitWriteLine(unit, "");
  UnitWriteLine(unit, std::string(heading));
  UnitWriteLine(unit, kRule);
}

// The per-column state of one column table.
class ColumnTable {
 public:
  ColumnTable(std::span<const std::string> titles, std::optional<std::span<const int>> flags, int unit)
      : titles_(titles.begin(), titles.end()), unit_(unit) {
    const std::size_t c = titles.size();
    for (std::size_t k = 0; k < c; ++k) mask_[k] = !flags || (k < flags->size() && (*flags)[k] != 0);
    kinds_.assign(c, kTextCell);
    ints_.assign(c, 0);
    reals_.assign(c, 0.0f);
    texts_.assign(c, std::string(10, ' '));
  }
  void WriteHeading() {
    std::fill(kinds_.begin(), kinds_.end(), kTextCell);
    WriteCells(titles_);
  }
  // Row r: its number, the atoms' labels and the value with the given decimals.
  void WriteRow(int r, std::span<const std::string> labels, std::initializer_list<int> atoms, float value,
                int decimals) {
    std::size_t k = 0;
    kinds_[k] = kIntegerCell;
    ints_[k++] = r;
    for (const int a : atoms) {
      kinds_[k] = kTextCell;
      texts_[k++] = CellLabel(labels, a);
    }
    kinds_[k] = kRealCell + decimals;
    reals_[k] = value;
    WriteCells(texts_);
  }

 private:
  void WriteCells(const std::vector<std::string>& texts) {
    FormatColumns(std::span<const bool>(mask_.data(), titles_.size()), kinds_, ints_, reals_, texts, unit_);
  }

  std::vector<std::string> titles_;
  int unit_;
  std::array<bool, kMaxColumns> mask_{};
  std::vector<int> kinds_;
  std::vector<int> ints_;
  std::vector<float> reals_;
  std::vector<std::string> texts_;
};

}  // namespace

void PrintConnectivity(std::span<const std::string> labels, const Array<int>* iconn, const NeighbourLists* neighbours,
                       const AngleList* angles, const BondList* bonds, const TorsionList* torsions,
                       std::optional<int> unit, std::optional<std::span<const int>> column_flags) {
  const int out = unit.value_or(6);
  if (iconn) {
    WriteTitle(out, std::string(25, ' ') + "ICONN table", "  bond                    ICONN(3)");
    const Array<int>& p = *iconn;
    for (int k = 1; k <= p(1); ++k) {
      const std::string first = AtomName(labels, p(3 * k - 1));
      const std::string second = AtomName(labels, p(3 * k));
      WriteFormatted(out, "(4x,a,'-',a,t40,i0)", {first, second, p(3 * k + 1)});
    }
  }
  if (neighbours) {
    WriteTitle(out, std::string(15, ' ') + "Table of connectivity", "  atom          bonds           with atom(s)");
    const int n = neighbours->allocated() ? static_cast<int>(neighbours->size()) : 0;
    for (int i = 1; i <= n; ++i) {
      const NEIGHBOUR_TYPE& entry = (*neighbours)(i);
      std::string joined;
      for (int k = 1; k <= entry.count; ++k) {
        if (k > 1) joined += ',';
        joined += AtomName(labels, entry.atoms(k));
      }
      if (joined.size() > kJoinedLimit) joined.resize(kJoinedLimit);
      WriteFormatted(out, "(4x,a,t22,i0,10x,a)", {AtomName(labels, i), entry.count, joined});
    }
  }
  if (bonds && BondCount(*bonds) >= 1) {
    static const std::string kTitles[] = {"Number", "Atom 1", "Atom 2", "Distance"};
    ColumnTable table(kTitles, column_flags, out);
    table.WriteHeading();
    for (int r = 1; r <= BondCount(*bonds); ++r) {
      const BOND_TYPE& b = (*bonds)(r);
      table.WriteRow(r, labels, {b.atom1, b.atom2}, b.distance, 3);
    }
  }
  if (angles) {
    static const std::string kTitles[] = {"Number", "Atom 1", "Atom 2", "Atom 3", "Angle"};
    ColumnTable table(kTitles, column_flags, out);
    table.WriteHeading();
    for (int r = 1; r <= AngleCount(*angles); ++r) {
      const ANGLE_TYPE& a = (*angles)(r);
      table.WriteRow(r, labels, {a.atom1, a.centre, a.atom3}, a.angle, 2);
    }
  }
  if (torsions) {
    static const std::string kTitles[] = {"Number", "Atom 1", "Atom 2", "Atom 3", "Atom 4", "Angle"};
    ColumnTable table(kTitles, column_flags, out);
    table.WriteHeading();
    for (int r = 1; r <= TorsionCount(*torsions); ++r) {
      const TORSION_TYPE& t = (*torsions)(r);
      table.WriteRow(r, labels, {t.atom1, t.atom2, t.atom3, t.atom4}, t.angle, 2);
    }
  }
}

}  // namespace ket
