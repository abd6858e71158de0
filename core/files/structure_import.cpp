#include "core/files/structure_import.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/window_services.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/crystal/element_list.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/crystal/syminfo_lookup.hpp"
#include "core/files/cif_reader.hpp"
#include "core/files/frac_files.hpp"
#include "core/files/mol_files.hpp"
#include "core/files/mopac_files.hpp"
#include "core/files/pdb_files.hpp"
#include "core/files/shelx_files.hpp"
#include "core/files/structure_file_types.hpp"
#include "core/files/xyz_files.hpp"
#include "core/files/zmatrix_files.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_labels.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/atoms/atom_removal.hpp"
#include "core/model/atoms/species_codes.hpp"
#include "core/model/bonds/search_bonds.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/model_species.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

ImportBondSearchOptions ImportBondOptions;
int ChosenCIFBlock = 1;
Array<int> CIFBlocksWithAtoms;

void ResetStructureImportState() {
  ImportBondOptions = ImportBondSearchOptions();
  ChosenCIFBlock = 1;
  CIFBlocksWithAtoms.deallocate();
}

namespace {

using Cell6 = std::array<float, 6>;

// What a branch has read and what it wants of the run. The cell and the space group are made the
// run's only after the cell check has passed, so that a refused file changes neither.
struct ImportRead {
  AtomArray atoms;
  BondList bonds;
  bool bondsGiven = false;
  std::optional<Cell6> cell;
  bool defaultCell = false;
  std::optional<SPACEG_TYPE> group;
  bool centroid = false;
  bool relabel = false;
  bool searchBonds = false;
  bool bGiven = false;
  bool unitOccupancy = false;
  bool pdbAltloc = false;
};

Cell6 CurrentCellValues() {
  Cell6 cell{};
  for (int i = 1; i <= 6; ++i) cell[static_cast<std::size_t>(i - 1)] = CurrentCell(i);
  return cell;
}

constexpr Cell6 kDefaultCell = {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};

void ReadCIFBranch(int unit, bool cellRule, ImportRead& read, ERROR_TYPE& error) {
  const bool cellSet = cellRule ? HasValidCell() : HasValidCellFlagged();
  const Cell6 current = CurrentCellValues();
  CrystalPhaseVector phases;
  ErrorStatusVector statuses;
  int count = 0;
  ReadCIFStructures(unit, phases, count, cellSet, current, statuses);
  if (count < 1) count = 1;
  bool allFailed = true;
  for (int b = 1; b <= count && b <= statuses.size(); ++b) allFailed = allFailed && statuses(b).error;
  if (allFailed) {
    error = statuses(1);
    return;
  }
  const int chosen = ChooseCIFBlock(phases, count);
  const CRYSTAL_PHASE_TYPE& phase = phases(chosen);
  error = statuses(chosen);
  if (!cellSet) read.cell = phase.cell.params;
  if (!HasSpaceGroupFlagged()) read.group = PhaseHasSpaceGroup(phase) ? phase.spacegroup : GetSpaceGroup();
  if (phase.atoms.size() > 0) {
    AssignAtomArray(read.atoms, phase.atoms);
    read.searchBonds = true;
    read.bGiven = true;
  }
}

void ReadPDBBranch(int unit, ImportRead& read, ERROR_TYPE& error) {
  const bool cellSet = HasValidCellFlagged();
  Cell6 cell = CurrentCellValues();
  int bondsGiven = 0;
  std::string symbol;
  ReadPDBStructure(unit, cell, cellSet, read.atoms, read.bonds, bondsGiven, symbol, error);
  if (error.error) return;
  read.bondsGiven = bondsGiven != 0;
  std::string groupSymbol = symbol;
  if (!cellSet && PdbCellMissing(cell)) {
    // No CRYST1: the coordinates are Cartesian. They go into the cell in force, or into a P 1 cell
    // around the model, never into the reader's cell of 1 A, whose images would all bond.
    if (HasValidCell()) {
      cell = CurrentCellValues();
      TransformAtomCoordsAlt(read.atoms, FractMatrixAx(cell));
    } else {
      EncloseModelInCell(read.atoms, 0.0f, cell);
      groupSymbol.clear();
    }
  }
  if (!cellSet) read.cell = cell;
  if (!HasSpaceGroupFlagged()) read.group = GetSpaceGroup(TextLengthTrimmed(groupSymbol) > 0
                                                              ? std::optional<std::string_view>(groupSymbol)
                                                              : std::nullopt);
  read.centroid = true;
  read.unitOccupancy = true;
  read.bGiven = true;
  read.searchBonds = !read.bondsGiven;
  read.pdbAltloc = true;
}

void ReadSHELXBranch(int unit, ImportRead& read, ERROR_TYPE& error) {
  const bool cellSet = HasValidCellFlagged();
  Cell6 cell = CurrentCellValues();
  SPACEG_TYPE group;
  ReadSHELXStructure(unit, read.atoms, cell, cellSet, group, error);
  if (error.error) return;
  if (!cellSet) read.cell = cell;
  if (!HasSpaceGroupFlagged()) read.group = group;
  read.searchBonds = true;
  read.bGiven = true;
}

void ReadFracBranch(int unit, ImportRead& read, ERROR_TYPE& error) {
  const bool cellSet = HasValidCell();
  bool occupancyGiven = false;
  ReadFracFile(unit, read.atoms, read.bGiven, occupancyGiven, error);
  if (error.error) {
    // Not the layout with its own atom lines: the second layout names its cell.
    ClearErrorStatus(error);
    read.atoms.deallocate();
    UnitRewind(unit);
    Cell6 cell = CurrentCellValues();
    ReadFracFileAlt(unit, cell, cellSet, read.atoms, error);
    if (error.error) return;
    if (!cellSet) read.cell = cell;
    read.bGiven = false;
    occupancyGiven = false;
  } else if (!cellSet) {
    read.defaultCell = true;
  }
  if (!HasSpaceGroup()) read.group = GetSpaceGroup();
  read.relabel = true;
  read.searchBonds = true;
  read.unitOccupancy = !occupancyGiven;
}

// The molecule formats (XYZ, z-matrix, MDL, MOPAC) carry no cell: they are read into the cell in
// force, or into the default cell with P 1 when there is none. A model that does not fit the
// default cell with room to spare gets a P 1 box of its own instead, so that the bond search does
// not join it to its own images.
void ReadMoleculeBranch(int type, int unit, ImportRead& read, ERROR_TYPE& error) {
  const bool cellInForce = HasValidCell();
  const Cell6 cell = cellInForce ? CurrentCellValues() : kDefaultCell;
  if (!HasSpaceGroup()) read.group = GetSpaceGroup();
  switch (type) {
    case kFileTypeXYZ:
      ReadXYZFile(unit, cell, read.atoms, error);
      read.centroid = true;
      break;
    case kFileTypeZMatrix:
      ReadZMatrixFile(unit, cell, read.atoms, error);
      break;
    case kFileTypeMDL:
      ReadMDLMolFile(unit, cell, read.atoms, read.bonds, error);
      read.bondsGiven = true;
      read.centroid = true;
      break;
    default:
      ReadMopacZMatrix(unit, cell, read.atoms, error);
      if (error.error) {
        // Not the internal-coordinate form: the Cartesian one.
        ClearErrorStatus(error);
        read.atoms.deallocate();
        UnitRewind(unit);
        ReadMopacCartesian(unit, cell, read.atoms, error);
      }
      read.centroid = true;
      break;
  }
  if (error.error) return;
  read.relabel = true;
  read.searchBonds = !read.bondsGiven;
  read.unitOccupancy = true;
  if (cellInForce) return;
  AtomArray cartesian;
  CopyAtomsTransformed(read.atoms, cartesian, OrthMatrixAx(cell));
  bool fits = true;
  for (std::size_t j = 0; j < 3 && cartesian.size() > 0; ++j) {
    float low = cartesian(1).xyz[j];
    float high = low;
    for (const ATOM_TYPE& a : cartesian) {
      low = std::min(low, a.xyz[j]);
      high = std::max(high, a.xyz[j]);
    }
    fits = fits && high - low + kEnclosingCellMargin <= cell[j];
  }
  if (fits) {
    read.defaultCell = true;
    return;
  }
  Cell6 box{};
  EncloseModelInCell(cartesian, cell[0], box);
  AssignAtomArray(read.atoms, cartesian);
  read.cell = box;
  read.group = GetSpaceGroup();
}

// mol2 atoms are Cartesian; the file's cell (its own, or a 10 A cube) serves when none is in force.
void ReadMol2Branch(int unit, ImportRead& read, ERROR_TYPE& error) {
  SPACEG_TYPE group;
  CellParameters fileCell{};
  ReadMol2File(unit, read.atoms, read.bonds, group, fileCell, error);
  if (error.error) return;
  const Cell6 cell = HasValidCell() ? CurrentCellValues() : fileCell;
  if (!HasValidCell()) read.cell = cell;
  TransformAtomCoordsAlt(read.atoms, FractMatrixAx(cell));
  if (!HasSpaceGroup()) read.group = group;
  read.bondsGiven = true;
  read.centroid = true;
  read.unitOccupancy = true;
}

void RunBranch(int type, int unit, bool cellRule, std::string_view name, ImportRead& read, ERROR_TYPE& error) {
  switch (type) {
    case kFileTypeCIF:
      ReadCIFBranch(unit, cellRule, read, error);
      return;
    case kFileTypePDB:
      ReadPDBBranch(unit, read, error);
      return;
    case kFileTypeSHELX:
      ReadSHELXBranch(unit, read, error);
      return;
    case kFileTypeFRA:
      ReadFracBranch(unit, read, error);
      return;
    case kFileTypeXYZ:
    case kFileTypeZMatrix:
    case kFileTypeMDL:
    case kFileTypeMOPAC:
      ReadMoleculeBranch(type, unit, read, error);
      return;
    case kFileTypeMol2:
      ReadMol2Branch(unit, read, error);
      return;
    default:
      break;
  }
  SetErrorStatus(error, "Unknown file format. File " + TrimmedText(name));
}

// The cell check: every parameter of the new cell within kImportCellTolerance of the kept one.
bool CellAgrees(const Cell6& kept, const Cell6& next) {
  for (std::size_t i = 0; i < 6; ++i) {
    if (std::fabs(next[i] - kept[i]) / next[i] > kImportCellTolerance) return false;
  }
  return true;
}

// The element of every atom becomes a species of the cell content: the model's elements, counted
// over the cell, join the species the run has already (those keep their records and counts), the
// species tables are reloaded, and each atom's element index turns into its species code.
void AssignSpecies(AtomArray& atoms) {
  std::vector<int> indices;
  indices.reserve(static_cast<std::size_t>(atoms.size()));
  for (const ATOM_TYPE& a : atoms) indices.push_back(a.spcode);
  ElementList model;
  ElementListFromIndices(model, indices);
  ElementList species;
  if (SpeciesCount > 0) BuildSpeciesElementRecords(species);
  if (AllocatedExtent(model) > 0) {
    const int operators = SymmetryData.FullOperatorCount;
    for (ElementRecord& r : model) {
      if (operators > 0) r.CellCount *= static_cast<float>(operators);
      r.RadiationType = RadiationKind;
    }
    SortElementList(model, RadiationKind);
    AppendElementList(species, model);
    LoadModelSpecies(species);
  }
  std::vector<int> codes(indices.size());
  MatchSpeciesCodes(codes, indices, species);
  for (long i = 1; i <= atoms.size(); ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    atoms(i).elem = indices[k];
    atoms(i).spcode = codes[k];
  }
}

void CompleteAtoms(ImportRead& read, int type, AtomArray& atoms, BondList& bonds) {
  if (read.centroid) MoveModelIntoCell(read.atoms);
  AssignSpecies(read.atoms);
  if (read.relabel) RelabelAtoms(read.atoms);
  if (read.searchBonds) {
    if (read.atoms.size() > kImportFullBondSearchAtoms || type == kFileTypePDB) {
      ImportBondOptions.angleCheck = false;
      ImportBondOptions.regroup = false;
    }
    const CELL_TYPE cell = BuildCell(CurrentCellValues());
    read.bonds.deallocate();
    // Atoms of different alternate locations of a PDB file are never bonded to each other: each
    // location is a group of the search.
    Array<int> groups;
    if (read.pdbAltloc) {
      groups.allocate(read.atoms.size());
      for (long i = 1; i <= read.atoms.size(); ++i) groups(i) = read.atoms(i).altloc;
    }
    SearchBonds(read.atoms, &read.bonds, cell, ImportBondOptions.angleCheck, std::nullopt, std::nullopt,
                std::nullopt, ImportBondOptions.regroup, std::nullopt, std::nullopt,
                read.pdbAltloc ? &groups : nullptr, read.pdbAltloc ? std::optional<int>(2) : std::nullopt);
  }
  for (ATOM_TYPE& a : read.atoms) {
    if (read.pdbAltloc) a.altloc = 0;
    if (!read.bGiven) SetDefaultBiso(a);
  }
  ApplySiteSymmetry(read.atoms, false);
  for (ATOM_TYPE& a : read.atoms) {
    if (read.unitOccupancy) a.occ = 1.0f;
    SetAtomZCode(a);
  }
  AssignAtomArray(atoms, read.atoms);
  bonds = read.bonds;
}

void CommitCellAndGroup(const ImportRead& read) {
  if (read.defaultCell) SetDefaultCell();
  if (read.cell) SetCurrentCell(*read.cell);
  if (read.defaultCell || read.cell) {
    CellRecord record;
    for (int i = 1; i <= 6; ++i) record(i) = CurrentCell(i);
    SetCellFromRecord(record);
  }
  if (read.group) SetModelSpaceGroup(*read.group);
}

}  // namespace

int ChooseCIFBlock(const CrystalPhaseVector& phases, int count) {
  std::vector<int> withAtoms;
  for (int b = 1; b <= count && b <= phases.size(); ++b) {
    if (phases(b).atoms.size() > 0) withAtoms.push_back(b);
  }
  if (withAtoms.empty()) return 1;
  if (withAtoms.size() < 2 || GuiSessionState <= 0) return withAtoms.front();

  CIFBlocksWithAtoms.allocate(static_cast<long>(withAtoms.size()));
  std::vector<std::string> rows;
  for (std::size_t k = 0; k < withAtoms.size(); ++k) {
    CIFBlocksWithAtoms(static_cast<long>(k + 1)) = withAtoms[k];
    const CRYSTAL_PHASE_TYPE& p = phases(withAtoms[k]);
    rows.push_back(FitText(TrimmedText(p.name) + " (" + TrimmedText(FitText(p.spacegroup.hmSymbol, 40)) + ")", 80));
  }
  ChosenCIFBlock = 1;
  const std::string message = std::to_string(withAtoms.size()) + " crystal structures. Select one of them.";
  ActiveWindowServices().list_dialog(kCIFBlockListId, "CIF file", message.c_str(), "Data block name", rows, 2, 1,
                                     OnCIFBlockSelected);
  const int chosen = withAtoms[static_cast<std::size_t>(std::clamp(ChosenCIFBlock, 1, static_cast<int>(rows.size())) - 1)];
  CIFBlocksWithAtoms.deallocate();
  return chosen;
}

void OnCIFBlockSelected(int value) {
  if (value < 0 && -value <= CIFBlocksWithAtoms.size()) ChosenCIFBlock = -value;
}

void EncloseModelInCell(AtomArray& atoms, float minimumEdge, std::span<float, 6> cell) {
  std::array<float, 3> low = {0.0f, 0.0f, 0.0f};
  std::array<float, 3> high = {0.0f, 0.0f, 0.0f};
  bool first = true;
  for (const ATOM_TYPE& a : atoms) {
    for (std::size_t j = 0; j < 3; ++j) {
      low[j] = first ? a.xyz[j] : std::min(low[j], a.xyz[j]);
      high[j] = first ? a.xyz[j] : std::max(high[j], a.xyz[j]);
    }
    first = false;
  }
  for (std::size_t j = 0; j < 3; ++j) {
    cell[j] = std::max(minimumEdge, high[j] - low[j] + 2.0f * kEnclosingCellMargin);
    cell[j + 3] = 90.0f;
  }
  for (ATOM_TYPE& a : atoms) {
    for (std::size_t j = 0; j < 3; ++j) a.xyz[j] = (a.xyz[j] - low[j] + kEnclosingCellMargin) / cell[j];
  }
}

void ImportStructureFile(std::string_view name, int type, AtomArray& atoms, BondList& bonds, bool cellRule, int& status) {
  const Cell6 kept = CurrentCellValues();
  float sum = 0.0f;
  for (float p : kept) sum += p;
  sum = std::fabs(sum);
  status = 0;
  ImportBondOptions = ImportBondSearchOptions();
  ImportRead read;
  ERROR_TYPE error;

  FILE_HANDLE file;
  FileOpen(file, TrimmedText(name));
  if (!FileOk(file)) {
    SetErrorStatus(error, "Cannot open: " + TrimmedText(name) + "\n Message: " + TrimmedText(FileMessage(file)));
  } else {
    const int fileType = type != 0 ? type : FileTypeFromExtension(name);
    RunBranch(fileType, FileUnit(file), cellRule, name, read, error);
    FileClose(file);
    type = fileType;
  }
  if (error.error) {
    // The readers say what is wrong with the text; a run may import several files, so the report
    // also says which one.
    if (error.message.find(TrimmedText(name)) == std::string::npos)
      error.message = "File:" + TrimmedText(name) + "\n" + error.message;
    ReportErrorStatus(error);
    status = 1;
    return;
  }

  if (sum > 1e-6f) {
    const Cell6 next = read.defaultCell ? kDefaultCell : read.cell.value_or(kept);
    if (!CellAgrees(kept, next)) {
      ERROR_TYPE refused;
      SetErrorStatus(refused, "Previous and actual cell parameters differ. File is abandoned.");
      ReportErrorStatus(refused);
      status = 1;
      return;
    }
  }
  CommitCellAndGroup(read);

  if (read.atoms.size() == 0) {
    atoms.deallocate();
    bonds.deallocate();
  } else {
    CompleteAtoms(read, type, atoms, bonds);
  }
  if (error.warning) ReportErrorStatus(error);
}

void ImportAndAppendStructure(std::string_view name, AtomArray& atoms, BondList& bonds, int& status) {
  const int type = FileTypeFromExtension(name);
  std::vector<int> codes;
  for (const ATOM_TYPE& a : atoms) codes.push_back(a.spcode);
  std::vector<int> elements(codes.size());
  ElementIndicesOfSpecies(elements, codes);
  const int unknown = ElementIndexBySymbol("Q");
  for (std::size_t k = 0; k < codes.size(); ++k) {
    if (codes[k] == 0) elements[k] = unknown;
  }
  AtomArray newAtoms;
  BondList newBonds;
  ImportStructureFile(name, type, newAtoms, newBonds, true, status);
  if (status != 0) return;
  // The import may have added species and sorted them anew.
  ElementList species;
  BuildSpeciesElementRecords(species);
  MatchSpeciesCodes(codes, elements, species);
  for (long i = 1; i <= atoms.size(); ++i) atoms(i).spcode = codes[static_cast<std::size_t>(i - 1)];
  int count = 0;
  AppendAtoms(atoms, newAtoms, count, &bonds, &newBonds);
}

}  // namespace ket
