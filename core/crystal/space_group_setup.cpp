#include "core/crystal/space_group_setup.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/base/run_state_reset.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/crystal/hm_symbol.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/crystal/space_group_database.hpp"
#include "core/crystal/spg_list.hpp"
#include "core/base/text/text.hpp"

namespace ket {

namespace {

// Centring vector n of lattice type t; the R vectors to four decimals.
FixedArray<float, 7, 3, 4> MakeCentringTable() {
  FixedArray<float, 7, 3, 4> a;
  auto put = [&a](int t, int n, float x, float y, float z) {
    a(t, 1, n) = x;
    a(t, 2, n) = y;
    a(t, 3, n) = z;
  };
  put(2, 2, 0.0f, 0.5f, 0.5f);
  put(3, 2, 0.5f, 0.0f, 0.5f);
  put(4, 2, 0.5f, 0.5f, 0.0f);
  put(5, 2, 0.5f, 0.5f, 0.5f);
  put(6, 2, 0.0f, 0.5f, 0.5f);
  put(6, 3, 0.5f, 0.0f, 0.5f);
  put(6, 4, 0.5f, 0.5f, 0.0f);
  put(7, 2, 0.6666f, 0.3333f, 0.3333f);
  put(7, 3, 0.3333f, 0.6666f, 0.6666f);
  return a;
}

// Operators from the symbol (or on rhombohedral axes), then the lattice type, its multiplicity
// and the rhombohedral-axes test. Works on sym only; status -1 when the symbol is not usable.
void BuildGroupFromSymbol(SYMMETRY_DATA_TYPE& sym, int shiftGiven, const FixedArray<int, 3>& shift,
                          int& status) {
  if (sym.RhombohedralAxes == 0) {
    ParseHermannMauguinSymbol(sym, shiftGiven, shift, status);
  } else {
    BuildRhombohedralAxesOperators(sym);
  }
  if (status < 0) return;

  std::string lower = FitText(sym.SpaceGroupSymbol, kSpaceGroupSymbolLength);
  ToLowerCase(lower);
  int type = 0;
  for (int t = 1; t <= 7; ++t) {
    if (LatticeLetters[t - 1] == lower[0]) type = t;
  }
  if (type == 0) {
    ReportUnreadableSymbol(lower);
    status = -1;
    return;
  }
  sym.LatticeType = type;

  // Only operators on rhombohedral axes move z into the x' row.
  bool rhombohedral = false;
  for (int k = 1; k <= sym.OperatorCount; ++k) {
    if (std::abs(sym.CompactRotation(1, 1, k)) == 3 || std::abs(sym.CompactRotation(2, 1, k)) == 3) {
      rhombohedral = true;
    }
  }
  bool firstSlotZ = false;
  for (int k = 1; k <= sym.OperatorCount; ++k) firstSlotZ = firstSlotZ || std::abs(sym.CompactRotation(1, 1, k)) == 3;
  switch (type) {
    case 1: sym.LatticeMultiplicity = 1.0f; break;
    case 6: sym.LatticeMultiplicity = 4.0f; break;
    case 7: sym.LatticeMultiplicity = firstSlotZ ? 1.0f : 3.0f; break;
    default: sym.LatticeMultiplicity = 2.0f; break;
  }
  if (rhombohedral && sym.LatticeType == 7) sym.LatticeType = 1;
}

// Operator counts and symmetry factors from N, the centre and the lattice multiplicity.
void FinishGroup(SYMMETRY_DATA_TYPE& sym) {
  const int n = sym.OperatorCount;
  sym.SymmetryFactor = sym.LatticeMultiplicity * static_cast<float>(1 + sym.Centrosymmetric);
  sym.FullOperatorCount = static_cast<int>(sym.SymmetryFactor * static_cast<float>(n));
  sym.FullOperatorCountReal = static_cast<float>(sym.FullOperatorCount);
  sym.PointOperatorCount = n * (1 + sym.Centrosymmetric);
}

}  // namespace

SYMMETRY_DATA_TYPE::SYMMETRY_DATA_TYPE() : CentringTable(CentringTableValues()) {}

const FixedArray<float, 7, 3, 4>& CentringTableValues() {
  static const FixedArray<float, 7, 3, 4> table = MakeCentringTable();
  return table;
}

SYMMETRY_DATA_TYPE SymmetryData;

const std::array<char, 7> LatticeLetters{'p', 'a', 'b', 'c', 'i', 'f', 'r'};
FixedArray<int, 7> LatticePointTable{1, 2, 2, 2, 2, 4, 3};
const FixedArray<float, 3, 7> CentringVectorList{
    0.0f, 0.0f,      0.0f,      0.0f, 0.5f,      0.5f,      0.5f, 0.0f, 0.5f, 0.5f, 0.5f,
    0.0f, 0.5f,      0.5f,      0.5f, 0.333333f, 0.666667f, 0.666667f,
    0.666667f, 0.333333f, 0.333333f};

void SetupSpaceGroup(int& status) {
  status = 0;
  SYMMETRY_DATA_TYPE sym = SymmetryData;

  std::string original = FitText(sym.SpaceGroupSymbol, kSpaceGroupSymbolLength);
  ToLowerCase(original);
  std::string parsing = SymbolForParsing(original);

  // Numbers and synonyms become the data base's own symbol; a malformed symbol is refused here.
  FindSpaceGroupInSpgFile(parsing, status);
  sym.SpaceGroupSymbol = FitText(parsing, kSpaceGroupSymbolLength);
  sym.SpaceGroupNumber = SpgNumber;
  sym.DataBaseTypeNumber = SpgTypeCode;
  CellMetric.MetricState = kMetricStale;
  if (status < 0) {
    ReportUnreadableSymbol(parsing);
    return;
  }

  const FixedArray<int, 3> noShift;
  BuildGroupFromSymbol(sym, 0, noShift, status);
  if (status < 0) return;

  // Nothing below can fail: the new group replaces the current one.
  sym.SpaceGroupSymbol = original;
  FinishGroup(sym);
  SymmetryData = sym;

  SetCellMetric();
  SymmetryData.CentreFactor = static_cast<float>(1 + SymmetryData.Centrosymmetric);
  SymmetryData.AcentricFactor = static_cast<float>(1 - SymmetryData.Centrosymmetric);

  int valueCount = 0;
  int typeNumber = 0;
  const int number = LookupSpaceGroupDataBase(SymmetryData.SpaceGroupSymbol, DataBaseValues, valueCount, typeNumber);
  SymmetryData.SpaceGroupNumber = number;
  SymmetryData.DataBaseTypeNumber = typeNumber;
  SetAsymmetricUnitBoxes(number, DataBaseValues, SymmetryData.FamilyCode);

  SetCentringVectors();
  for (int n = 1; n <= 4; ++n) {
    for (int i = 1; i <= 3; ++i) {
      SymmetryData.LatticeCentringVectors(i, n) = SymmetryData.CentringTable(SymmetryData.LatticeType, i, n);
    }
  }
  ExpandSpaceGroupOperators();
  LoadedDataStatus(2) = 1;
}

void LookupSpaceGroupSymbol(int shiftGiven, const FixedArray<int, 3>& shift, int& status) {
  SYMMETRY_DATA_TYPE sym = SymmetryData;
  BuildGroupFromSymbol(sym, shiftGiven, shift, status);
  if (status < 0) return;
  SymmetryData = sym;
  CellMetric.MetricState = kMetricStale;
}

void BuildOperatorTables(SYMMETRY_DATA_TYPE& sym) {
  for (int k = 1; k <= sym.OperatorCount; ++k) {
    for (int i = 1; i <= 3; ++i) {
      sym.CompactRotation(1, i, k) = 0;
      sym.CompactRotation(2, i, k) = 0;
      int slot = 1;
      for (int j = 1; j <= 3; ++j) {
        if (sym.Rotation(k, i, j) == 0) continue;
        sym.CompactRotation(slot, i, k) = sym.Rotation(k, i, j) * j;
        slot = 2;
      }
      sym.TranslationByOperator(i, k) = sym.Translation(k, i);
    }
  }
}

void BuildOperatorTables() { BuildOperatorTables(SymmetryData); }

void SetCentringVectors(SYMMETRY_DATA_TYPE& sym) {
  auto entry = [&sym](int slot, int vector) {
    for (int i = 1; i <= 3; ++i) sym.CentringList(i, slot) = CentringVectorList(i, vector);
  };
  entry(1, 1);
  switch (sym.LatticeType) {
    case 2:
    case 3:
    case 4:
    case 5:
      entry(2, sym.LatticeType);
      sym.CentringListCount = 2;
      break;
    case 6:
      for (int s = 2; s <= 4; ++s) entry(s, s);
      sym.CentringListCount = 4;
      break;
    case 7:
      entry(2, 6);
      entry(3, 7);
      sym.CentringListCount = 3;
      break;
    default:
      sym.CentringListCount = 1;
      break;
  }
  for (int k = 1; k <= sym.OperatorCount && k <= kMaxBasicOperators; ++k) {
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) sym.RotationMatrices(i, j, k) = 0.0f;
      for (int s = 1; s <= 2; ++s) {
        const int c = sym.CompactRotation(s, i, k);
        if (c != 0) sym.RotationMatrices(i, std::abs(c), k) = c > 0 ? 1.0f : -1.0f;
      }
    }
  }
  sym.FullOperatorCount = (1 + sym.Centrosymmetric) * sym.CentringListCount * sym.OperatorCount;
}

void SetCentringVectors() { SetCentringVectors(SymmetryData); }

void SetCentringVectorEntry(int slot, int vector) {
  if (slot < 1 || slot > 4 || vector < 1 || vector > 7) return;
  for (int i = 1; i <= 3; ++i) SymmetryData.CentringList(i, slot) = CentringVectorList(i, vector);
  SymmetryData.CentringListCount = slot;
}

void ExpandCentrosymmetricOperators(SYMMETRY_DATA_TYPE& sym) {
  if (sym.Centrosymmetric != 1) return;
  const int n = std::min(sym.OperatorCount, kMaxOperators / 2);
  for (int k = 1; k <= n; ++k) {
    for (int i = 1; i <= 3; ++i) {
      sym.Translation(n + k, i) = -sym.Translation(k, i);
      for (int j = 1; j <= 3; ++j) sym.Rotation(n + k, i, j) = -sym.Rotation(k, i, j);
    }
  }
}

void ExpandCentrosymmetricOperators() { ExpandCentrosymmetricOperators(SymmetryData); }

void ExpandSpaceGroupOperators(SYMMETRY_DATA_TYPE& sym) {
  ExpandCentrosymmetricOperators(sym);
  const int n = sym.OperatorCount;
  const int count = sym.Centrosymmetric == 1 ? 2 * n : n;
  for (int c = 2; c <= sym.LatticePointCount; ++c) {
    for (int k = 1; k <= count; ++k) {
      const int e = (c - 1) * count + k;
      if (e > kMaxOperators) return;
      for (int i = 1; i <= 3; ++i) {
        float t = sym.Translation(k, i) + sym.CentringTable(sym.LatticeType, i, c);
        if (std::fabs(t - 1.0f) < 0.001f) t = 0.0f;
        sym.Translation(e, i) = t;
        for (int j = 1; j <= 3; ++j) sym.Rotation(e, i, j) = sym.Rotation(k, i, j);
      }
    }
  }
  BuildOperatorTexts(sym);
}

void ExpandSpaceGroupOperators() { ExpandSpaceGroupOperators(SymmetryData); }

void BuildOperatorTexts(SYMMETRY_DATA_TYPE& sym) {
  static constexpr char kLetters[] = {'x', 'y', 'z'};
  for (auto& text : sym.OperatorText) text.clear();
  const int m = std::min(sym.FullOperatorCount, kMaxOperators);
  for (int k = 1; k <= m; ++k) {
    std::string& text = sym.OperatorText(k);
    for (int i = 1; i <= 3; ++i) {
      bool written = false;
      float t = sym.Translation(k, i);
      if (t < 0.0f) t += 1.0f;
      t = std::fmod(t, 1.0f);
      if (t > 0.001f) {
        switch (std::lround(100.0f * t)) {
          case 17: text += "1/6"; written = true; break;
          case 25: text += "1/4"; written = true; break;
          case 33: text += "1/3"; written = true; break;
          case 50: text += "1/2"; written = true; break;
          case 67: text += "2/3"; written = true; break;
          case 75: text += "3/4"; written = true; break;
          case 83: text += "5/6"; written = true; break;
          default: break;  // not one of the crystallographic fractions: left out of the text
        }
      }
      for (int j = 1; j <= 3; ++j) {
        const int r = sym.Rotation(k, i, j);
        if (r == 0) continue;
        if (r < 0) {
          text += '-';
        } else if (written) {
          text += '+';
        }
        text += kLetters[j - 1];
        written = true;
      }
      if (i < 3) text += ',';
    }
  }
  sym.OperatorTextCount = m;
}

void BuildOperatorTexts() { BuildOperatorTexts(SymmetryData); }

void DetectRhombohedralAxes(std::string_view symbol, const FixedArray<float, 6>& cell, int& flag) {
  if (symbol.empty() || (symbol[0] != 'r' && symbol[0] != 'R')) return;
  if (std::fabs(cell(2) - cell(3)) < 0.1f && std::fabs(cell(5) - cell(6)) < 0.1f) flag = 1;
}

namespace {
const StartValue kStartValues[] = {SymmetryData, LatticePointTable};
}  // namespace

void ResetSymmetryData() { RestoreStartValues(kStartValues); }

}  // namespace ket
