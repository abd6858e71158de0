#include "core/files/files_uncalled.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/numerics/random_stats.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/label_lists.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/element_list.hpp"
#include "core/crystal/space_group_print.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/files/frac_files.hpp"
#include "core/files/model_structure_factors.hpp"
#include "core/files/structure_file_types.hpp"
#include "core/files/structure_import.hpp"
#include "core/model/angle_lists.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_labels.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/atoms/atom_removal.hpp"
#include "core/model/atoms/atoms_uncalled.hpp"
#include "core/model/atoms/ideal_groups.hpp"
#include "core/model/atoms/random_models.hpp"
#include "core/model/atoms/torsion_list.hpp"
#include "core/model/bond_list_ops.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/bonds/bond_orders.hpp"
#include "core/model/connectivity_listing.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/model_species.hpp"
#include "core/model/unit_cell.hpp"
#include "core/model/working_atoms.hpp"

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
      for (const std::string& text : SymEquivalentPositionsText(atoms)) UnitWriteLine(unit, text);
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

namespace {

// Atoms a fragment of this kind brings, with and without an existing centre atom.
int FragmentAtomCount(int kind, bool centreAtom, int isolated) {
  switch (kind) {
    case fragment_kind::kTetrahedron:
    case fragment_kind::kSquarePlane:
      return centreAtom ? 4 : 5;
    case fragment_kind::kOctahedron:
      return centreAtom ? 6 : 7;
    default:
      return isolated;
  }
}

// The species number of a species argument: a negated atomic number names an element that joins
// the cell content with count atoms in the cell, unless it is there already.
int SpeciesNumberOf(int species, ElementList& list, int count, bool& added) {
  if (species > 0) return species;
  bool isNew = false;
  AddElementToList(list, -species, count, std::nullopt, &isNew);
  added = added || isNew;
  return FindElementInList(list, -species);
}

Vec3 RandomPosition() {
  Vec3 p{};
  for (float& x : p) x = RandomUniform();
  return p;
}

std::array<float, 6> CurrentCellValues() {
  std::array<float, 6> cell{};
  for (int i = 1; i <= 6; ++i) cell[static_cast<std::size_t>(i - 1)] = CurrentCell(i);
  return cell;
}

}  // namespace

void BuildFragmentInModel(AtomArray& atoms, BondList& bonds, int kind, int centre, int first, int second, int mode,
                          float distance) {
  const int n = static_cast<int>(atoms.size());
  const bool polyhedron = kind != fragment_kind::kIsolatedAtoms;
  const bool centreAtom = polyhedron && centre >= 1 && centre <= n;
  const int isolated = polyhedron ? 0 : second;

  ElementList species;
  if (SpeciesCount > 0) BuildSpeciesElementRecords(species);
  const int operators = std::max(SymmetryData.FullOperatorCount, 1);
  bool added = false;
  const int firstSpecies =
      SpeciesNumberOf(first, species, operators * FragmentAtomCount(kind, centreAtom, isolated), added);
  const int secondSpecies = polyhedron ? SpeciesNumberOf(second, species, operators, added) : 0;
  if (added) LoadModelSpecies(species);

  const std::array<float, 6> cell = CurrentCellValues();
  int firstNew = n + 1;
  if (!polyhedron) {
    if (isolated < 1) return;
    if (mode == kFragmentReplace) {
      ResizeAtomArray(atoms, isolated, false);
      bonds.deallocate();
      firstNew = 1;
    } else {
      ResizeAtomArray(atoms, n + isolated);
    }
    for (long i = firstNew; i <= atoms.size(); ++i) {
      const Vec3 p = RandomPosition();
      for (std::size_t j = 0; j < 3; ++j) atoms(i).xyz[j] = p[j];
      atoms(i).spcode = kSpeciesCodeStep * firstSpecies;
    }
  } else {
    Vec3 position{};
    if (centreAtom) {
      for (std::size_t j = 0; j < 3; ++j) position[j] = atoms(centre).xyz[j];
    } else {
      position = RandomPosition();
    }
    const Matrix33 fract = FractMatrixCz(cell);
    AtomArray group;
    const std::optional<int> centreIndex = centreAtom ? std::optional<int>(centre - n) : std::nullopt;
    const bool newCentre = !centreAtom;
    if (kind == fragment_kind::kTetrahedron) {
      BuildTetrahedron(group, distance, nullptr, nullptr, &fract, &position, centreIndex, newCentre);
    } else if (kind == fragment_kind::kOctahedron) {
      BuildOctahedron(group, distance, nullptr, &fract, &position, centreIndex, newCentre);
    } else {
      BuildSquarePlane(group, distance, nullptr, &fract, &position, centreIndex, newCentre);
    }
    for (long i = 1; i <= group.size(); ++i) {
      group(i).spcode = kSpeciesCodeStep * (i == 1 && newCentre ? firstSpecies : secondSpecies);
    }
    // The hub of the new bonds: the existing centre, or the fragment's own first atom.
    std::vector<int> hub;
    std::vector<int> spokes;
    if (mode == kFragmentReplace) {
      AssignAtomArray(atoms, group);
      bonds.deallocate();
      firstNew = 1;
      for (int i = 2; i <= static_cast<int>(atoms.size()); ++i) spokes.push_back(i);
    } else {
      if (centreAtom) {
        SharedMatrixB = OrthMatrixCz(cell);
        SharedMatrixA = FractMatrixCz(cell);
        const std::array<float, 3> turn = {RandomUniform(), RandomUniform(), RandomUniform()};
        RotatePointsAboutCentroid(group, turn);
      }
      int count = 0;
      AppendAtoms(atoms, group, count);
      for (int i = centreAtom ? n + 1 : n + 2; i <= count; ++i) spokes.push_back(i);
    }
    hub.assign(spokes.size(), centreAtom && mode == kFragmentAdd ? centre : firstNew);
    AppendBondDistances(bonds, atoms, hub, spokes);
  }

  // The new atoms completed as an import completes them.
  AtomArray fresh;
  ResizeAtomArray(fresh, static_cast<int>(atoms.size()) - firstNew + 1, false);
  for (long i = firstNew; i <= atoms.size(); ++i) fresh(i - firstNew + 1) = atoms(i);
  ApplySiteSymmetry(fresh, false);
  for (ATOM_TYPE& a : fresh) {
    a.occ = 1.0f;
    SetDefaultBiso(a);
    SetAtomZCode(a);
  }
  for (long i = firstNew; i <= atoms.size(); ++i) atoms(i) = fresh(i - firstNew + 1);
  std::vector<int> renamed;
  for (int i = firstNew; i <= static_cast<int>(atoms.size()); ++i) renamed.push_back(i);
  RelabelAtoms(atoms, std::span<const int>(renamed));
}

void StructureFactorsIsotropic(ReflectionRecordList& records, const AtomArray& atoms) {
  SumStructureFactors(records, atoms, StructureFactorSum::Isotropic);
}

void WorkingListStructureFactors(ReflectionRecordList& records, const AtomArray* atoms) {
  ReflectionsToRecords(records);
  AtomArray model;
  if (atoms != nullptr) {
    AssignAtomArray(model, *atoms);
  } else {
    StoreAtomsInModel(model);
  }
  ExtractAtomSubset(model, SpeciesCodeColumn(model), 0);
  if (AtomCount(model) > 0) StructureFactorsOverSymmetry(records, model);
}

namespace structure_file_types {

namespace {

constexpr float kFallbackBondLength = 1.4f;
constexpr int kLargestTabulatedZ = 111;

int AtomicNumberOfKind(int kind) {
  if (kind < 0) return -kind;
  if (kind >= 1 && kind <= kSpeciesTableSize) return SpeciesAtomicNumber(kind);
  return 0;
}

}  // namespace

float ExpectedBondLength(int kind1, int kind2) {
  const int z1 = AtomicNumberOfKind(kind1);
  const int z2 = AtomicNumberOfKind(kind2);
  if (z1 < 1 || z2 < 1 || z1 > kLargestTabulatedZ || z2 > kLargestTabulatedZ) return kFallbackBondLength;
  if (!BondMinDistance.allocated()) FillBondLengthTable();
  const float length = NominalBondLength(1, z1, z2);
  return length > 0.0f ? length : kFallbackBondLength;
}

void SyncWorkingAtoms(const AtomArray& atoms, const BondList& bonds, int model) {
  if (model == 1) LoadAtomsFromModel(atoms, &bonds);
}

}  // namespace structure_file_types

}  // namespace ket
