#include "core/files/cif_reader.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "core/base/array_resize.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/printed_columns.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"
#include "core/crystal/cell_constraints.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/operator_lists.hpp"
#include "core/crystal/space_group_record.hpp"
#include "core/crystal/syminfo_lookup.hpp"
#include "core/crystal/symop_text.hpp"
#include "core/files/cif_scanner.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/displacement.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

namespace {

constexpr int kRecordChunk = 10;
// Each block costs a whole record, space group included, so that a file of nothing but "data_"
// lines could fill the memory: the reader stops there.
constexpr int kMaxBlocks = 1000;
constexpr float kUnknown = kCIFUnknownValue;
// B = 8 pi^2 U, as the single-precision product 8.0 x 9.869605.
constexpr float kEightPiSquaredFactor = 8.0f;
constexpr float kPiSquared = 9.869605f;
// Tolerance of the comparison of a cell with the shape its setting asks for.
constexpr float kSettingTolerance = 0.01f;

// The working values of one data block.
struct Block {
  Block(const CIFItemTable& t, ERROR_TYPE& s) : table(t), status(s) {}
  const CIFItemTable& table;
  ERROR_TYPE& status;
  AtomArray atoms;
  std::vector<int> rows;  // the loop row each atom came from
  std::vector<std::string> kinds;  // "Uiso", "Biso" or blank per atom
  FixedArray<float, 6> cell{-10.0f, -10.0f, -10.0f, -90.0f, -90.0f, -90.0f};
  int read_parameters = 0;
  SPACEG_TYPE group;
  bool group_found = false;
  bool fractional = true;
  int aniso_set = 0;  // 0 none, 1 U form, 2 B form
};

const CIF_ITEM_TYPE& Item(const Block& b, int position) { return b.table(position); }

bool HasRowText(const CIF_ITEM_TYPE& item, int row) { return item.found && row <= item.count; }
bool HasRowNumber(const CIF_ITEM_TYPE& item, int row) {
  return item.found && row <= item.count && item.numbers(row) != kUnknown;
}

std::string RowText(const CIF_ITEM_TYPE& item, int row) { return TrimmedText(item.texts(row)); }

// The atom sites, fractional or Cartesian, with label, element, isotropic displacement and
// occupancy. A row without x or y gives no atom; a row without z is dropped with a warning.
void ReadAtomSites(Block& b) {
  int cx = cif_item::kFractX;
  if (!(Item(b, cif_item::kFractX).found && Item(b, cif_item::kFractY).found && Item(b, cif_item::kFractZ).found)) {
    if (!(Item(b, cif_item::kCartnX).found && Item(b, cif_item::kCartnY).found && Item(b, cif_item::kCartnZ).found)) {
      return;
    }
    cx = cif_item::kCartnX;
    b.fractional = false;
  }
  const CIF_ITEM_TYPE& x = Item(b, cx);
  const CIF_ITEM_TYPE& y = Item(b, cx + 1);
  const CIF_ITEM_TYPE& z = Item(b, cx + 2);
  const int rows = std::min({x.count, y.count, z.count});
  const CIF_ITEM_TYPE& label = Item(b, cif_item::kLabel);
  const CIF_ITEM_TYPE& symbol = Item(b, cif_item::kTypeSymbol);
  const CIF_ITEM_TYPE& adp = Item(b, cif_item::kThermalDisplaceType).found ? Item(b, cif_item::kThermalDisplaceType)
                                                                          : Item(b, cif_item::kAdpType);
  const CIF_ITEM_TYPE& uiso = Item(b, cif_item::kUiso);
  const CIF_ITEM_TYPE& biso = Item(b, cif_item::kBiso);
  const CIF_ITEM_TYPE& occupancy = Item(b, cif_item::kOccupancy);
  std::vector<ATOM_TYPE> atoms;
  for (int row = 1; row <= rows; ++row) {
    if (x.numbers(row) == kUnknown || y.numbers(row) == kUnknown) continue;
    ATOM_TYPE atom;
    if (HasRowText(label, row)) atom.label = FitText(RowText(label, row), kAtomLabelLength);
    if (z.numbers(row) == kUnknown) {
      SetWarningStatus(b.status, "Atom site " + TrimmedText(atom.label) + " has no z coordinate: it is left out");
      continue;
    }
    atom.xyz[0] = x.numbers(row);
    atom.xyz[1] = y.numbers(row);
    atom.xyz[2] = z.numbers(row);
    if (b.fractional) {
      atom.sxyz[0] = x.sus(row);
      atom.sxyz[1] = y.sus(row);
      atom.sxyz[2] = z.sus(row);
    }
    if (HasRowText(symbol, row)) {
      const std::string s = RowText(symbol, row);
      const int index = s.size() > 4 ? 0 : ElementIndexBySymbol4(s);
      atom.spcode = index;
      atom.elem = index;
    }
    atom.biso = kUnknown;
    std::string kind;
    if (HasRowText(adp, row)) {
      const std::string declared = RowText(adp, row);
      if (EqualNoCase(declared, "Biso")) kind = "Biso";
      if (EqualNoCase(declared, "Uiso")) kind = "Uiso";
    }
    float value = kUnknown;
    if (uiso.found) {
      if (HasRowNumber(uiso, row)) {
        if (kind.empty()) kind = "Uiso";
        value = uiso.numbers(row);
      }
    } else if (HasRowNumber(biso, row)) {
      if (kind.empty()) kind = "Biso";
      value = biso.numbers(row);
    }
    if (value != kUnknown) atom.biso = kind == "Uiso" ? value * kEightPiSquaredFactor * kPiSquared : value;
    if (HasRowNumber(occupancy, row)) atom.occ = occupancy.numbers(row);
    atoms.push_back(atom);
    b.rows.push_back(row);
    b.kinds.push_back(kind);
  }
  ResizeAtomArray(b.atoms, static_cast<int>(atoms.size()), false);
  for (std::size_t i = 0; i < atoms.size(); ++i) b.atoms(static_cast<int>(i) + 1) = atoms[i];
}

// The six anisotropic values of every row whose label names an atom, as read (U or B form).
void ReadAnisoRows(Block& b) {
  auto complete = [&](const FixedArray<int, 7>& positions) {
    for (int k = 1; k <= 7; ++k) {
      if (positions(k) == 0 || !Item(b, positions(k)).found) return false;
    }
    return true;
  };
  const FixedArray<int, 7>* positions = nullptr;
  if (complete(AnisoItemPositions.u)) {
    positions = &AnisoItemPositions.u;
    b.aniso_set = 1;
  } else if (complete(AnisoItemPositions.b)) {
    positions = &AnisoItemPositions.b;
    b.aniso_set = 2;
  } else {
    return;
  }
  std::vector<std::string> labels;
  for (const ATOM_TYPE& atom : b.atoms) labels.push_back(atom.label);
  const CIF_ITEM_TYPE& names = Item(b, (*positions)(7));
  const CIF_ITEM_TYPE& first = Item(b, (*positions)(1));
  for (int row = 1; row <= first.count; ++row) {
    if (!HasRowText(names, row)) continue;
    const int n = FindTextIndexExcluding(RowText(names, row), labels);
    if (n == 0) continue;
    ATOM_TYPE& atom = b.atoms(n);
    for (int m = 1; m <= 6; ++m) {
      const CIF_ITEM_TYPE& column = Item(b, (*positions)(m));
      if (!HasRowNumber(column, row)) {
        for (int k = 0; k < m; ++k) atom.aniso[k] = 0.0f;
        break;
      }
      atom.aniso[m - 1] = column.numbers(row);
    }
  }
}

// Cell parameters, International Tables number, cell setting, symbols and operators.
void ReadCrystalData(Block& b, std::string& hm, std::string& hall, std::string& setting, int& number,
                     std::vector<SymOp>& operators) {
  for (int k = 0; k < 6; ++k) {
    const CIF_ITEM_TYPE& item = Item(b, cif_item::kCellA + k);
    if (item.found && item.numbers.allocated() && item.numbers.size() >= 1) b.cell(k + 1) = item.numbers(1);
  }
  auto first_text = [&](int position) {
    const CIF_ITEM_TYPE& item = Item(b, position);
    return item.found && item.texts.allocated() && item.texts.size() >= 1 ? TrimmedText(item.texts(1)) : std::string();
  };
  const CIF_ITEM_TYPE& tables_number = Item(b, cif_item::kTablesNumber);
  if (tables_number.found && tables_number.numbers.allocated()) number = static_cast<int>(tables_number.numbers(1));
  setting = first_text(cif_item::kCellSetting);
  hall = first_text(cif_item::kHallSymbol).substr(0, 40);
  hm = first_text(cif_item::kHMSymbol).substr(0, 40);
  const CIF_ITEM_TYPE& texts = Item(b, cif_item::kOperators);
  if (!texts.found) return;
  if (texts.count > kMaxSpaceGroupOperators) {
    SetErrorStatus(b.status, "More than " + std::to_string(kMaxSpaceGroupOperators) +
                                 " symmetry operators in a CIF block: the operators are not used",
                   kCIFTooManyOperators);
    return;
  }
  for (int i = 1; i <= texts.count; ++i) {
    SymOp op;
    int errors = 0;
    SymOpFromText(TrimmedText(texts.texts(i)), op, &errors);
    if (errors != 0) {
      operators.clear();
      return;
    }
    // An operator listed twice adds nothing to the group.
    bool repeated = false;
    for (const SymOp& earlier : operators) repeated = repeated || OperatorsEqual(earlier, op);
    if (!repeated) operators.push_back(op);
  }
}

void FindSpaceGroup(Block& b, const std::string& hm, const std::string& hall, const std::string& setting, int number,
                    const std::vector<SymOp>& operators) {
  InitSpaceGroup(b.group);
  b.group_found = false;
  if (hm.empty() && hall.empty() && operators.empty()) {
    SetWarningStatus(b.status, "Missing space group!", kCIFMissingSpaceGroup);
    return;
  }
  if (operators.empty()) {
    bool found = false;
    if (!hm.empty()) ReadSyminfo(b.group, std::nullopt, hm, std::nullopt, found);
    const bool hall_tried = !found && !hall.empty();
    if (hall_tried) ReadSyminfo(b.group, std::nullopt, hall, std::nullopt, found);
    b.group_found = found;
    if (!found) {
      InitSpaceGroup(b.group);
      SetWarningStatus(b.status, "Unknown space group name: " + (hall_tried ? hall : hm), kCIFUnknownSpaceGroup);
    }
    return;
  }
  bool found = false;
  ReadSyminfo(b.group, std::nullopt, std::nullopt, std::span<const SymOp>(operators), found);
  if (found) {
    b.group_found = true;
    const ERROR_TYPE check = CheckHallConsistency(b.group, hall, hm);
    if (check.error || check.warning) b.status = check;
    return;
  }
  SetSpaceGroupFromOperators(b.group, operators, hm, hall, number, setting);
  b.group_found = true;
  if (!hm.empty() && SpaceGroupNumber(hm) != 0) {
    SetWarningStatus(b.status, "Symbol " + hm + " and symmetry operators are inconsistent");
  } else if (!hall.empty() && SpaceGroupNumber(std::nullopt, hall) != 0) {
    SetWarningStatus(b.status, "Symbol " + hall + " and symmetry operators are inconsistent");
  } else {
    SetWarningStatus(b.status, "Unrecognized space group: symmetry operators from CIF file are used");
  }
}

void CompleteCell(Block& b) {
  for (int k = 1; k <= 6; ++k) {
    if (b.cell(k) > 0.0f) ++b.read_parameters;
  }
  const int p = b.read_parameters;
  if (p >= 1 && p <= 5 && b.group_found) {
    ApplyCellConstraints(b.group, b.cell);
    bool negative = false;
    for (int k = 1; k <= 6; ++k) negative = negative || b.cell(k) < 0.0f;
    // The group does not fix the missing parameters: any value for them would be made up. An
    // error found before this one stays the one reported.
    if (negative && !b.status.error) {
      SetErrorStatus(b.status, "Reading cell from CIF failed: parameters are missing that the space group does not fix",
                     kCIFCellProblem);
    }
  } else if (p == 0) {
    SetWarningStatus(b.status, "Missing cell parameters", kCIFCellProblem);
  }
  for (int k = 1; k <= 6; ++k) b.cell(k) = std::fabs(b.cell(k));
}

// A rhombohedral group given with a hexagonal cell, or the reverse: the group is taken in the
// setting that fits the cell, or the cell is made to fit the group.
void MatchSettingToCell(Block& b) {
  if (b.read_parameters == 0 || !b.group_found) return;
  const bool rhombohedral_shape = CellHasEqualAxesAndAngles(b.cell, kSettingTolerance);
  const bool hexagonal_shape = CellIsHexagonal(b.cell, kSettingTolerance);
  std::string symbol = b.group.hmSymbol;
  auto look_up_again = [&](std::string_view from, std::string_view to) {
    S_REP(symbol, from, to);
    SPACEG_TYPE other;
    bool found = false;
    ReadSyminfo(other, std::nullopt, symbol, std::nullopt, found);
    if (found) b.group = other;
  };
  if (symbol.find(":R") != std::string::npos && !rhombohedral_shape) {
    if (hexagonal_shape) {
      look_up_again(":R", ":H");
    } else {
      for (int k : {2, 3, 5, 6}) b.cell(k) = -1.0f;
      ApplyCellConstraints(b.group, b.cell);
    }
  } else if (symbol.find(":H") != std::string::npos && !hexagonal_shape) {
    if (!rhombohedral_shape) {
      for (int k : {2, 4, 5, 6}) b.cell(k) = -1.0f;
      ApplyCellConstraints(b.group, b.cell);
    } else {
      look_up_again(":H", ":R");
    }
  }
}

std::span<const float, 6> Parameters(const FixedArray<float, 6>& cell) { return std::span<const float, 6>(cell.data(), 6); }

// Cartesian coordinates (a along x) to fractional ones in cell, moved by whole translations so
// that their centroid lies in the unit cell.
void CartesianToFractional(AtomArray& atoms, std::span<const float, 6> cell) {
  TransformAtomCoordsAlt(atoms, FractMatrixAx(cell));
  float centroid[3] = {0.0f, 0.0f, 0.0f};
  for (const ATOM_TYPE& atom : atoms) {
    for (int k = 0; k < 3; ++k) centroid[k] += atom.xyz[k];
  }
  const float n = static_cast<float>(AtomCount(atoms));
  for (ATOM_TYPE& atom : atoms) {
    for (int k = 0; k < 3; ++k) atom.xyz[k] -= std::floor(centroid[k] / n);
  }
}

void ConvertCoordinates(Block& b, bool cell_given, std::span<const float, 6> current_cell) {
  const std::span<const float, 6> block_cell = Parameters(b.cell);
  if (!b.fractional) {
    CartesianToFractional(b.atoms, cell_given ? current_cell : block_cell);
    return;
  }
  if (!cell_given) return;
  bool same = true;
  for (int k = 0; k < 6; ++k) same = same && block_cell[static_cast<std::size_t>(k)] == current_cell[static_cast<std::size_t>(k)];
  if (same) return;
  // Through Cartesian coordinates, c along z in both cells.
  TransformAtomCoords(b.atoms, OrthMatrixCz(block_cell));
  TransformAtomCoords(b.atoms, FractMatrixCz(current_cell));
  for (ATOM_TYPE& atom : b.atoms) atom.sxyz[0] = atom.sxyz[1] = atom.sxyz[2] = 0.0f;
}

// Anisotropic values to beta; an atom without isotropic value gets B_eq.
// beta_ij = 2 pi^2 a*_i a*_j U_ij, and for the B form beta_ij = a*_i a*_j B_ij / 4.
void ConvertAniso(Block& b) {
  if (b.aniso_set == 0) return;
  const std::span<const float, 6> cell = Parameters(b.cell);
  const Matrix33 gstar = ReciprocalMetricTensor(cell);
  const std::array<float, 6> reciprocal = ReciprocalCell(cell);
  const std::span<const float, 3> lengths(reciprocal.data(), 3);
  const Matrix33 g = MetricTensor(cell);
  for (ATOM_TYPE& atom : b.atoms) {
    if (!(atom.aniso[0] > 0.0f)) continue;
    std::array<float, 6> u;
    for (int k = 0; k < 6; ++k) u[static_cast<std::size_t>(k)] = b.aniso_set == 1 ? atom.aniso[k] : BtoU(atom.aniso[k]);
    const AnisoParameters beta = UijToBeta(u, gstar, lengths);
    for (int k = 0; k < 6; ++k) atom.aniso[k] = beta[static_cast<std::size_t>(k)];
    if (atom.biso == kUnknown) atom.biso = BetaToBeq(beta, g);
  }
}

void ReadBlock(Block& b, bool cell_given, std::span<const float, 6> current_cell, bool dummy) {
  ReadAtomSites(b);
  ReadAnisoRows(b);
  std::string hm, hall, setting;
  int number = 0;
  std::vector<SymOp> operators;
  ReadCrystalData(b, hm, hall, setting, number, operators);
  FindSpaceGroup(b, hm, hall, setting, number, operators);
  CompleteCell(b);
  if (AtomCount(b.atoms) == 0) {
    const std::string text = "Problems reading a CIF file: no structure found!";
    if (b.read_parameters < 6 && !b.group_found) {
      SetErrorStatus(b.status, text, kCIFNoStructure);
    } else {
      SetWarningStatus(b.status, text, kCIFNoStructure);
    }
    return;
  }
  MatchSettingToCell(b);
  ConvertCoordinates(b, cell_given, current_cell);
  const CIF_ITEM_TYPE& calc = Item(b, cif_item::kCalcFlag);
  std::vector<bool> handled(static_cast<std::size_t>(AtomCount(b.atoms)), false);
  if (dummy && calc.found) {
    for (int i = 1; i <= AtomCount(b.atoms); ++i) {
      const int row = b.rows[static_cast<std::size_t>(i - 1)];
      if (!HasRowText(calc, row) || !EqualNoCase(RowText(calc, row), "dum")) continue;
      WriteListDirected(6, {std::string_view("Atomo dummy i, NZ(i)="), i, static_cast<int>(b.atoms(i).spcode)});
      b.atoms(i).spcode = 0;
      handled[static_cast<std::size_t>(i - 1)] = true;
    }
  }
  for (int i = 1; i <= AtomCount(b.atoms); ++i) {
    ATOM_TYPE& atom = b.atoms(i);
    if (handled[static_cast<std::size_t>(i - 1)] || atom.elem != 0) continue;
    const int index = ElementIndexFromLabel(TrimmedText(atom.label));
    atom.spcode = index;
    atom.elem = index;
  }
  ConvertAniso(b);
  for (ATOM_TYPE& atom : b.atoms) {
    if (atom.biso == kUnknown) SetDefaultBiso(atom, ElementZByIndex(atom.elem));
  }
}

}  // namespace

void ReadCIFStructures(int unit, CrystalPhaseVector& phases, int& block_count, bool cell_given,
                       std::span<const float, 6> current_cell, ErrorStatusVector& statuses,
                       std::optional<std::string_view> strict, std::optional<bool> dummy) {
  ResizeLargeRecordVector(phases, 0);
  statuses.deallocate();
  CIFItemTable table;
  BuildCIFItemTable(table);
  ResizeLargeRecordVector(phases, kRecordChunk);
  detail::ResizeWithRule(statuses, kRecordChunk, true, true, ERROR_TYPE{});
  block_count = 0;
  int line_count = 0;
  const bool strict_mode = strict.has_value() && !strict->empty() && (strict->front() == 's' || strict->front() == 'S');
  for (;;) {
    int more_blocks = 0;
    std::string name;
    ERROR_TYPE status;
    ScanCIFDataBlocks(table, unit, more_blocks, line_count, &name, status);
    ++block_count;
    Block block(table, status);
    ReadBlock(block, cell_given, current_cell, dummy.value_or(false));
    const CELL_TYPE cell = BuildCell(Parameters(block.cell));
    CRYSTAL_PHASE_TYPE& phase = phases(block_count);
    const AtomArray* atoms = AtomCount(block.atoms) > 0 ? &block.atoms : nullptr;
    SetCrystalPhase(phase, atoms, nullptr, name, &block.group, &cell);
    if (strict_mode && status.warning && status.code >= kCIFMissingSpaceGroup && status.code <= kCIFNoStructure) {
      PromoteWarningToError(status);
    }
    if (more_blocks != 0 && block_count == kMaxBlocks) {
      SetErrorStatus(status, "More than " + std::to_string(kMaxBlocks) + " data blocks in the CIF: the rest is not read",
                     kCIFTooManyBlocks);
      more_blocks = 0;
    }
    statuses(block_count) = status;
    if (more_blocks == 0) break;
    if (block_count == CrystalPhaseCount(phases)) {
      ResizeLargeRecordVector(phases, block_count + kRecordChunk);
      detail::ResizeWithRule(statuses, block_count + kRecordChunk, true, true, ERROR_TYPE{});
    }
  }
  ResizeLargeRecordVector(phases, block_count);
}

}  // namespace ket
