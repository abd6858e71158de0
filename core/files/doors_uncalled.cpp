#include "core/files/doors_uncalled.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/label_lists.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_print.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/files/model_structure_factors.hpp"
#include "core/files/structure_file_types.hpp"
#include "core/files/structure_import.hpp"
#include "core/model/angle_lists.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/atoms/torsion_list.hpp"
#include "core/model/bonds/bond_orders.hpp"
#include "core/model/connectivity_listing.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

ReflectionRecordList SummaryReflections;

void ResetModelSummaryState() { SummaryReflections.deallocate(); }

void ImportStructureByExtension(std::string_view name, AtomArray& atoms, BondList& bonds, int& status) {
  const int type = FileTypeFromExtension(name);
  if (type == kFileTypeUnknown) {
    status = 1;
    return;
  }
  ImportStructureFile(name, type, atoms, bonds, false, status);
}

ModelSummaryRecord ComputeModelSummary(const AtomArray& atoms, int full) {
  ModelSummaryRecord summary;
  summary.speciesCount = std::min(SpeciesCount, kSpeciesTableSize);
  for (int k = 1; k <= summary.speciesCount; ++k) {
    summary.atomicNumbers(k) = SpeciesAtomicNumber(k);
    summary.speciesCounts(k) = SpeciesCellCount(k);
  }
  for (int i = 1; i <= 6; ++i) summary.cell(i) = CurrentCell(i);
  summary.symbol = CurrentSpaceGroupText();
  summary.centrosymmetric = SymmetryData.Centrosymmetric != 0 ? 1 : 0;
  summary.operatorCount = CurrentSpaceGroup.numOperators;
  if (full != 1) return summary;

  std::array<float, 6> cell{};
  for (int i = 1; i <= 6; ++i) cell[static_cast<std::size_t>(i - 1)] = CurrentCell(i);
  summary.volume = CellVolume(cell);
  if (atoms.size() > 0) {
    summary.volumePerAtom = VolumePerAtom(atoms, SymmetryData.FullOperatorCount, summary.volume);
  } else {
    int heavy = 0;
    for (int k = 1; k <= summary.speciesCount; ++k) {
      if (summary.atomicNumbers(k) > 1) heavy += summary.speciesCounts(k);
    }
    summary.volumePerAtom = heavy > 0 ? summary.volume / static_cast<float>(heavy) : 0.0f;
  }
  if (atoms.size() > 0 && nrefl > 0) {
    if (!SummaryReflections.allocated()) ReflectionsToRecords(SummaryReflections);
    ModelStructureFactors(SummaryReflections, atoms);
    // R = 100 sum |Fo - k Fc| / sum Fo with the scale k = sum Fo / sum Fc.
    float sumObs = 0.0f;
    float sumCalc = 0.0f;
    for (const ReflectionRecord& r : SummaryReflections) {
      sumObs += r.fObs;
      sumCalc += r.fCalc;
    }
    if (sumObs > 0.0f && sumCalc > 0.0f) {
      const float k = sumObs / sumCalc;
      float sumDiff = 0.0f;
      for (const ReflectionRecord& r : SummaryReflections) sumDiff += std::fabs(r.fObs - k * r.fCalc);
      summary.rFactor = 100.0f * sumDiff / sumObs;
    }
  }
  return summary;
}

void WriteModelSummary(const ModelSummaryRecord& summary, int unit) {
  UnitWriteLine(unit, "Name                : " + TrimmedText(StructureBaseName));
  UnitWriteLine(unit, "Cell Lengths        : a " + EditF(CurrentCell(1), 0, 5) + " b " + EditF(CurrentCell(2), 0, 5) +
                          " c " + EditF(CurrentCell(3), 0, 5));
  UnitWriteLine(unit, "Cell Angles         : alpha " + EditF(CurrentCell(4), 0, 5) + " beta " +
                          EditF(CurrentCell(5), 0, 5) + " gamma " + EditF(CurrentCell(6), 0, 5));
  UnitWriteLine(unit, "Space Group         : " + TrimmedText(summary.symbol) +
                          (summary.centrosymmetric == 1 ? " (centrosymmetric)" : " (noncentrosymmetric)"));
  PrintSymmetryOperators(CurrentSpaceGroup, 2, unit);
  UnitWriteLine(unit, "Cell Volume         : " + EditF(summary.volume, 0, 3));
  std::string content = "Cell Content        : ";
  for (int k = 1; k <= summary.speciesCount; ++k) {
    content += TrimmedText(SpeciesSymbols(k)) + " " + EditI(summary.speciesCounts(k), 0) + " ";
  }
  UnitWriteLine(unit, content);
  UnitWriteLine(unit, "Volume per atom     : " + EditF(summary.volumePerAtom, 0, 3));
  UnitWriteLine(unit, "R-Factor            : " + EditF(summary.rFactor, 0, 2));
}

void PrintModelSummary(std::string_view name, int mode, std::span<const int>, const AtomArray& atoms,
                       const BondList& bonds, const BondList* extraBonds) {
  FILE_HANDLE file;
  FileOpen(file, TrimmedText(name), "w");
  if (!FileOk(file)) return;
  const int unit = FileUnit(file);
  std::vector<std::string> labels;
  for (const ATOM_TYPE& a : atoms) labels.push_back(TrimmedText(a.label));
  switch (mode) {
    case summary_mode::kSummary:
      WriteModelSummary(ComputeModelSummary(atoms, 1), unit);
      break;
    case summary_mode::kEquivalentPositions:
      UnitWriteLine(unit, " The symmetry-equivalent positions of atoms cannot be listed in this build");
      break;
    case summary_mode::kBonds:
      if (bonds.size() > 0) PrintConnectivity(labels, nullptr, nullptr, nullptr, &bonds, nullptr, unit);
      break;
    case summary_mode::kAngles: {
      AngleList angles;
      BuildBondAngleList(bonds, atoms, angles);
      PrintConnectivity(labels, nullptr, nullptr, &angles, nullptr, nullptr, unit);
      break;
    }
    case summary_mode::kTorsions: {
      TorsionList torsions;
      BuildTorsionList(bonds, atoms, torsions);
      PrintConnectivity(labels, nullptr, nullptr, nullptr, nullptr, &torsions, unit);
      break;
    }
    case summary_mode::kExtraBonds:
      if (extraBonds && extraBonds->size() > 0)
        PrintConnectivity(labels, nullptr, nullptr, nullptr, extraBonds, nullptr, unit);
      break;
    default:
      break;
  }
  FileClose(file);
}

void CheckBondOrderAssignment(const AtomArray& atoms, const BondList& bonds) {
  BondList assigned = bonds;
  AssignBondOrders(atoms, assigned);
  FILE_HANDLE file;
  FileOpen(file, "result_bond.txt", "w");
  if (!FileOk(file)) return;
  const int unit = FileUnit(file);
  bool differs = false;
  for (long k = 1; k <= bonds.size(); ++k) {
    if (assigned(k).order == bonds(k).order) continue;
    differs = true;
    const int i = bonds(k).atom1;
    const int j = bonds(k).atom2;
    const std::string line = "legame sbagliato: " + LabelWithIndex(TrimmedText(atoms(i).label), i) + "-" +
                             LabelWithIndex(TrimmedText(atoms(j).label), j) + " ord=" + EditI(assigned(k).order, 0) +
                             " -> ordine corretto=" + EditI(bonds(k).order, 0);
    UnitWriteLine(unit, line);
    UnitWriteLine(0, line);
  }
  if (!differs) {
    UnitWriteLine(unit, "No errors in the bond order!");
    UnitWriteLine(0, "No errors in the bond order!");
  }
  FileClose(file);
}

}  // namespace ket
