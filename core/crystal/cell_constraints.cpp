#include "core/crystal/cell_constraints.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/printed_columns.hpp"
#include "core/base/text/text.hpp"

namespace ket {

const FixedArray<std::string_view, 7> CrystalSystemTable{"Triclinic   ", "Monoclinic  ", "Orthorhombic", "Tetragonal  ",
                                                         "Trigonal    ", "Hexagonal   ", "Cubic       "};

namespace {

enum UniqueAxis { kNoAxis, kAxisA, kAxisB, kAxisC };

// The monoclinic unique axis from the diagonal of the two-fold operator.
UniqueAxis MonoclinicAxis(const SymOp& op) {
  if (op.R(1, 1) == op.R(2, 2)) return kAxisC;
  if (op.R(1, 1) == op.R(3, 3)) return kAxisB;
  if (op.R(2, 2) == op.R(3, 3)) return kAxisA;
  return kNoAxis;
}

void SetAngles(CellConstants& cell, float alpha, float beta, float gamma) {
  cell(4) = alpha;
  cell(5) = beta;
  cell(6) = gamma;
}

void SetHexagonal(CellConstants& cell) {
  if (cell(1) > 0.0f) cell(2) = cell(1);
  else cell(1) = cell(2);
  SetAngles(cell, 90.0f, 90.0f, 120.0f);
}

// A sum of deviations over the constants that are given (positive); it passes only when at least
// one term was added and the sum is below 0.01.
struct GivenTerms {
  const CellConstants& cell;
  float sum = 0.0f;
  bool added = false;
  void Difference(int p, int q) {
    if (cell(p) > 0.0f && cell(q) > 0.0f) Add(std::fabs(cell(p) - cell(q)));
  }
  void Deviation(int p, float value) {
    if (cell(p) > 0.0f) Add(std::fabs(cell(p) - value));
  }
  void Add(float term) {
    sum += term;
    added = true;
  }
  bool Pass() const { return added && sum < 0.01f; }
};

// A trigonal cell may be on hexagonal or rhombohedral axes: the given (positive) values decide.
void ApplyTrigonal(CellConstants& cell) {
  int given = 0;
  for (int i = 1; i <= 6; ++i) given += cell(i) > 0.0f ? 1 : 0;
  if (given < 2) return;
  bool hexagonal = cell(3) > 0.0f && (cell(1) > 0.0f || cell(2) > 0.0f);
  if (hexagonal && given > 2) {
    GivenTerms terms{cell};
    terms.Difference(1, 2);
    terms.Deviation(4, 90.0f);
    terms.Deviation(5, 90.0f);
    terms.Deviation(6, 120.0f);
    hexagonal = terms.Pass();
  }
  if (hexagonal) {
    SetHexagonal(cell);
    return;
  }
  bool rhombohedral = (cell(1) > 0.0f || cell(2) > 0.0f || cell(3) > 0.0f) &&
                      (cell(4) > 0.0f || cell(5) > 0.0f || cell(6) > 0.0f);
  if (rhombohedral && given > 2) {
    GivenTerms terms{cell};
    for (const auto& [p, q] : {std::pair{1, 2}, {1, 3}, {2, 3}, {4, 5}, {4, 6}, {5, 6}}) terms.Difference(p, q);
    rhombohedral = terms.Pass();
  }
  if (rhombohedral) {
    cell(2) = cell(1);
    cell(3) = cell(1);
    cell(5) = cell(4);
    cell(6) = cell(4);
  }
}

void ApplyMonoclinic(UniqueAxis axis, CellConstants& cell) {
  switch (axis) {
    case kAxisC: cell(4) = 90.0f; cell(5) = 90.0f; break;
    case kAxisB: cell(4) = 90.0f; cell(6) = 90.0f; break;
    case kAxisA: cell(5) = 90.0f; cell(6) = 90.0f; break;
    case kNoAxis: break;
  }
}

}  // namespace

void ApplyCellConstraintsBySystem(int crystalSystem, CellConstants& cell, std::span<const SymOp> operators) {
  switch (crystalSystem) {
    case 2:
      if (operators.size() >= 2) {
        ApplyMonoclinic(MonoclinicAxis(operators[1]), cell);
      } else if (cell(4) > 0.0f) {
        ApplyMonoclinic(kAxisC, cell);
      } else if (cell(5) > 0.0f) {
        ApplyMonoclinic(kAxisB, cell);
      } else if (cell(6) > 0.0f) {
        ApplyMonoclinic(kAxisA, cell);
      }
      break;
    case 3:
      SetAngles(cell, 90.0f, 90.0f, 90.0f);
      break;
    case 4:
      cell(2) = cell(1);
      SetAngles(cell, 90.0f, 90.0f, 90.0f);
      break;
    case 5:
      ApplyTrigonal(cell);
      break;
    case 6:
      SetHexagonal(cell);
      break;
    case 7:
      cell(2) = cell(1);
      cell(3) = cell(1);
      SetAngles(cell, 90.0f, 90.0f, 90.0f);
      break;
    default:
      break;
  }
}

void ApplyCellConstraints(const SPACEG_TYPE& group, CellConstants& cell) {
  ApplyCellConstraintsBySystem(group.crystalSystem, cell, std::span<const SymOp>(group.operators.data(), 2));
}

bool CellHasEqualAxesAndAngles(const CellConstants& cell, float tolerance) {
  return std::fabs(cell(1) - cell(3)) + std::fabs(cell(2) - cell(3)) + std::fabs(cell(4) - cell(6)) +
             std::fabs(cell(5) - cell(6)) <
         tolerance;
}

bool CellIsHexagonal(const CellConstants& cell, float tolerance) {
  return std::fabs(cell(1) - cell(2)) + std::fabs(cell(4) - 90.0f) + std::fabs(cell(5) - 90.0f) +
             std::fabs(cell(6) - 120.0f) <
         tolerance;
}

void CellConstraintCodes(const SPACEG_TYPE& group, const CellConstants& cell, FixedArray<int, 6>& codes, int& status) {
  status = 0;
  auto set = [&codes](std::initializer_list<int> values) {
    int i = 1;
    for (int v : values) codes(i++) = v;
  };
  switch (group.crystalSystem) {
    case 1: set({0, 0, 0, 0, 0, 0}); break;
    case 2:
      codes(1) = 0;
      codes(2) = 0;
      codes(3) = 0;
      if (group.defined) {
        switch (MonoclinicAxis(group.operators(2))) {
          case kAxisC: codes(4) = -90; codes(5) = -90; codes(6) = 0; break;
          case kAxisB: codes(4) = -90; codes(5) = 0; codes(6) = -90; break;
          case kAxisA: codes(4) = 0; codes(5) = -90; codes(6) = -90; break;
          case kNoAxis: break;
        }
      } else {
        for (int i = 4; i <= 6; ++i) codes(i) = std::fabs(cell(i) - 90.0f) <= 0.01f ? -90 : 0;
      }
      break;
    case 3: set({0, 0, 0, -90, -90, -90}); break;
    case 4: set({0, -1, 0, -90, -90, -90}); break;
    case 5:
      if (CellIsHexagonal(cell, 0.01f)) {
        set({0, -1, 0, -90, -90, -120});
      } else if (CellHasEqualAxesAndAngles(cell, 0.01f)) {
        set({0, -1, -1, 0, -1, -1});
      } else {
        set({0, 0, 0, 0, 0, 0});
        status = 1;
      }
      break;
    case 6: set({0, -1, 0, -90, -90, -120}); break;
    case 7: set({0, -1, -1, -90, -90, -90}); break;
    default: break;
  }
}

void WriteLattSymmCards(const SPACEG_TYPE& group, int unit) {
  static const std::string_view kLetters = "PIRFABC";
  const std::size_t at = group.latticeLetter.size() == 1 ? kLetters.find(group.latticeLetter[0]) : std::string_view::npos;
  const int n = at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
  int m = group.numPrimitive;
  int latt = -n;
  if (group.centroCode == 1) {
    latt = n;
    m = group.numPrimitive / 2;
  }
  UnitWriteLine(unit, "LATT " + EditI(latt, 0));
  for (int k = 2; k <= m; ++k) {
    const std::string& text = group.operatorTexts(k);
    UnitWriteLine(unit, "SYMM " + UpperCaseCopy(text.substr(0, static_cast<std::size_t>(TextLengthTrimmed(text)))));
  }
}

void WriteCifSymmetry(const SPACEG_TYPE& group, int unit) {
  if (group.number > 0) UnitWriteLine(unit, "_symmetry_Int_Tables_number         " + EditI(group.number, 0));
  if (group.crystalSystem > 0 && group.crystalSystem <= 7) {
    UnitWriteLine(unit, "_symmetry_cell_setting              " +
                            LowerCaseCopy(CrystalSystemTable(group.crystalSystem)));
  } else {
    UnitWriteLine(unit, "_symmetry_cell_setting              ?");
  }
  auto symbolLine = [unit](std::string_view label, const std::string& symbol) {
    if (TextLengthTrimmed(symbol) == 0 || EqualNoCase(symbol, "unknown")) {
      UnitWriteLine(unit, std::string(label) + "?");
    } else {
      UnitWriteLine(unit, std::string(label) + QuoteText(symbol));
    }
  };
  symbolLine("_symmetry_space_group_name_H-M      ", group.hmSymbol);
  symbolLine("_symmetry_space_group_name_hall     ", group.hallSymbol);
  if (group.numOperators > 0) {
    UnitWriteLine(unit, "");
    UnitWriteLine(unit, "loop_");
    UnitWriteLine(unit, "    _symmetry_equiv_pos_site_id");
    UnitWriteLine(unit, "    _symmetry_equiv_pos_as_xyz");
    for (int k = 1; k <= group.numOperators; ++k) {
      UnitWriteLine(unit, EditI(k, 5) + "   " + QuoteText(group.operatorTexts(k)));
    }
  }
}

}  // namespace ket
