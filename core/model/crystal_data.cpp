#include "core/model/crystal_data.hpp"

#include <cmath>
#include <string>

#include "core/base/io/io_units.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/crystal/cell_constraints.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/crystal/permissible_origins.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/spg_list.hpp"
#include "core/crystal/syminfo_lookup.hpp"
#include "core/model/operator_text_tables.hpp"

namespace ket {

FixedArray<float, 6> CurrentCell;
Matrix33 CurrentMetricTensor;
SPACEG_TYPE CurrentSpaceGroup;
FixedArray<float, 6> DefaultCell;
std::string& SpaceGroupSymbol = SymmetryData.SpaceGroupSymbol;
FixedArray<float, 3>& OriginGridSteps = AllowedOrigins.OriginSearchDivisions;

namespace {

const StartValue kStartValues[] = {CurrentCell, CurrentMetricTensor, CurrentSpaceGroup, DefaultCell};

void CurrentCellChanged() { CurrentMetricTensor = MetricTensor(std::span<const float, 6>(CurrentCell.data(), 6)); }

std::string SymbolWithCapital() {
  std::string text = FitText(SpaceGroupSymbol, kSpaceGroupSymbolLength);
  UpperCaseChar(text[0]);
  return text;
}

int LatticeTypeOfLetter(const std::string& letter, int previous) {
  static constexpr char kLetters[] = {'P', 'A', 'B', 'C', 'I', 'F', 'R'};
  if (letter.size() != 1) return previous;
  for (int t = 1; t <= 7; ++t)
    if (letter[0] == kLetters[t - 1]) return t;
  return previous;
}

// Family codes: 1 triclinic ... 4 tetragonal, 5 hexagonal axes, 6 cubic, 7 rhombohedral axes.
// A trigonal group is on rhombohedral axes when its symbol says so (":R") or the cell has equal
// edges and equal angles.
int FamilyCodeOfSystem(const SPACEG_TYPE& record, int previous) {
  switch (record.crystalSystem) {
    case 1:
    case 2:
    case 3:
    case 4:
      return record.crystalSystem;
    case 5:
      return record.hmSymbol.find(":R") != std::string::npos || CellHasEqualAxesAndAngles(CurrentCell, 0.01f) ? 7 : 5;
    case 6:
      return 5;
    case 7:
      return 6;
    default:
      return previous;
  }
}

// The record's rotations are reals; a value off an integer means a broken record, which is named
// on the error unit and rounded all the same.
int RotationEntry(float value, int k) {
  const int n = Nint(value);
  if (std::fabs(value - static_cast<float>(n)) > 1e-3f) {
    UnitWriteLine(0, " Space-group record: rotation entry not integral in operator " + std::to_string(k));
  }
  return n;
}

void CopyOperators(const SPACEG_TYPE& record, SYMMETRY_DATA_TYPE& sym) {
  const int m = std::min(record.numOperators, kMaxOperators);
  for (int k = 1; k <= m; ++k) {
    const SymOp& op = record.operators(k);
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) sym.Rotation(k, i, j) = RotationEntry(op.R(i, j), k);
    for (int i = 1; i <= 3; ++i) sym.Translation(k, i) = op.t(i);
    sym.OperatorText(k) = TrimmedText(FitText(record.operatorTexts(k), kOperatorTextLength));
  }
  for (int k = m + 1; k <= kMaxOperators; ++k) sym.OperatorText(k).clear();
  sym.OperatorTextCount = m;
}

// The record's origins, a polar axis marked 256 when it is the only one and 128 otherwise, and the
// search steps they give.
void SetOriginsFromRecord(const SPACEG_TYPE& record) {
  ALLOWED_ORIGINS_TYPE& o = AllowedOrigins;
  const bool polar[3] = {record.polarX, record.polarY, record.polarZ};
  const int polarCount = (polar[0] ? 1 : 0) + (polar[1] ? 1 : 0) + (polar[2] ? 1 : 0);
  const float mark = polarCount == 1 ? kPolarOrigin : kFloatingOrigin;
  FixedArray<float, kMaxAllowedOrigins>* axes[3] = {&o.AllowedOriginX, &o.AllowedOriginY, &o.AllowedOriginZ};
  o.AllowedOriginsComputed = 1;
  o.AllowedOriginCount = std::min(record.numOrigins, kMaxOrigins);
  for (int c = 0; c < 3; ++c) {
    axes[c]->fill(0.0f);
    for (int e = 1; e <= o.AllowedOriginCount; ++e) (*axes[c])(e) = polar[c] ? mark : record.origins(e, c + 1);
    OriginGridSteps(c + 1) = SearchDivisionsOfAxis(*axes[c], o.AllowedOriginCount);
  }
}

}  // namespace

std::span<const float, 6> CurrentCellParameters() { return std::span<const float, 6>(CurrentCell.data(), 6); }

bool HasValidCell() {
  for (float v : CurrentCell)
    if (!(v > 0.0f)) return false;
  return true;
}

bool HasValidCellFlagged() { return HasValidCell() && LoadedDataStatus(data_flag::kCell) == 1; }

bool HasSpaceGroup() {
  std::string text = SymbolWithCapital();
  BlankUnprintable(text);
  return TextLengthTrimmed(text) > 0;
}

bool HasSpaceGroupFlagged() { return HasSpaceGroup() && LoadedDataStatus(data_flag::kSpaceGroup) == 1; }

std::string CurrentSpaceGroupText() { return SymbolWithCapital(); }

void SetDefaultCell() {
  DefaultCell = {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};
  CurrentCell = DefaultCell;
  CurrentCellChanged();
}

void SetCurrentCell(std::span<const float, 6> cell) {
  for (int i = 1; i <= 6; ++i) CurrentCell(i) = cell[static_cast<std::size_t>(i - 1)];
  CurrentCellChanged();
}

void SetModelSpaceGroup(const SPACEG_TYPE& record) {
  CurrentSpaceGroup = record;
  SYMMETRY_DATA_TYPE& sym = SymmetryData;

  if (TextLengthTrimmed(record.hmSymbol) > 0) {
    sym.SpaceGroupSymbol = FitText(record.hmSymbol, kSpaceGroupSymbolLength);
  } else if (TextLengthTrimmed(record.altSymbol1) > 0) {
    sym.SpaceGroupSymbol = FitText(record.altSymbol1, kSpaceGroupSymbolLength);
  }

  // The builders read the independent operators (N, without inversion and centring); the record's
  // multiplicity is the full count M = (1 + centric) x centring x N.
  sym.FullOperatorCount = record.numOperators;
  sym.FullOperatorCountReal = static_cast<float>(record.numOperators);
  sym.LatticePointCount = record.numCentring;
  sym.LatticeMultiplicity = static_cast<float>(record.numCentring);
  sym.Centrosymmetric = record.centroCode == 1 ? 1 : 0;
  sym.OperatorCount = sym.Centrosymmetric == 1 ? record.numPrimitive / 2 : record.numPrimitive;
  sym.LatticeType = LatticeTypeOfLetter(record.latticeLetter, sym.LatticeType);
  sym.FamilyCode = FamilyCodeOfSystem(record, sym.FamilyCode);
  sym.SpaceGroupNumber = record.number;

  CopyOperators(record, sym);
  if (sym.OperatorCount <= kMaxBasicOperators) {
    BuildOperatorTables();
    SetCentringVectors();
    sym.FullOperatorCount = record.numOperators;
  }
  sym.PointOperatorCount = sym.OperatorCount * (1 + sym.Centrosymmetric);
  sym.SymmetryFactor = sym.LatticeMultiplicity * static_cast<float>(1 + sym.Centrosymmetric);
  sym.CentreFactor = static_cast<float>(1 + sym.Centrosymmetric);
  sym.AcentricFactor = static_cast<float>(1 - sym.Centrosymmetric);

  const bool polar[3] = {record.polarX, record.polarY, record.polarZ};
  for (int c = 1; c <= 3; ++c)
    if (polar[c - 1]) sym.PolarFlags(c) = 1;
  sym.PolarCode = 100 * sym.PolarFlags(1) + 10 * sym.PolarFlags(2) + sym.PolarFlags(3);

  // The metric of the new group; it also sets the polar axes from the operators and a generic
  // origin list, which the record's own origins then replace.
  const FixedArray<float, 6> cell = CurrentCell;
  DetectRhombohedralAxes(sym.SpaceGroupSymbol, cell, sym.RhombohedralAxes);
  CellMetric.MetricState = kMetricStale;
  SetCellMetric();
  SetOriginsFromRecord(record);
}

void SetSpaceGroupBySymbol(std::string_view symbol, int* status) {
  int result = 0;
  if (TextLengthTrimmed(symbol) == 0) {
    if (status) *status = 0;
    return;
  }
  std::string text = FitText(symbol, kSpaceGroupSymbolLength);
  FindSpaceGroupInSpgFileN(text, result, kSpaceGroupSymbolLength);
  if (result == 0 && SpgNumber == 0) result = -1;
  if (result != 0) {
    if (status) *status = result;
    return;
  }

  SymmetryData.SpaceGroupSymbol = FitText(text, kSpaceGroupSymbolLength);
  const FixedArray<int, 3> noShift;
  LookupSpaceGroupSymbol(0, noShift, result);

  // The parser leaves the independent operators; the full list follows from them, the inversion
  // and the centring, so that the count and the operators agree.
  SYMMETRY_DATA_TYPE& sym = SymmetryData;
  sym.FullOperatorCountReal =
      static_cast<float>(sym.Centrosymmetric + 1) * static_cast<float>(sym.OperatorCount) * sym.LatticeMultiplicity;
  sym.FullOperatorCount = static_cast<int>(sym.FullOperatorCountReal);
  SetCellMetric();
  ExpandSpaceGroupOperators();

  CurrentSpaceGroup = GetSpaceGroup(TrimmedText(text));
  if (status) *status = result;
}

void SetLatticeAndCentring(int centro, int lattice, int nindep) {
  SYMMETRY_DATA_TYPE& sym = SymmetryData;
  sym.OperatorCount = nindep;
  sym.LatticeType = lattice;
  sym.Centrosymmetric = centro;
  switch (lattice) {
    case 1: sym.LatticePointCount = 1; break;
    case 2:
    case 3:
    case 4:
    case 5: sym.LatticePointCount = 2; break;
    case 6: sym.LatticePointCount = 4; break;
    case 7: sym.LatticePointCount = 3; break;
    default: sym.LatticePointCount = 0; break;
  }
  sym.LatticeMultiplicity = static_cast<float>(sym.LatticePointCount);
  int status = 0;
  FillSymOpTablesFromText(status);
  CellMetric.MetricState = kMetricStale;
  SetCellMetric();
}

void ResetCrystalData() { RestoreStartValues(kStartValues); }

}  // namespace ket
