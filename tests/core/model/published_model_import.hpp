// A published model taken through the import order of a structure file, shared by the model tests
// and the probe: the file's cell and space group made current, the atoms copied into the model and
// moved into the cell, the model's species loaded and coded, labels completed, bonds searched,
// B values, atomic-number codes and site factors set, and the model made the working model.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/base/text/text.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/blocks/kanu_model.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/crystal/element_list.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/syminfo_lookup.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_labels.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/atoms/species_codes.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/bond_search.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/displacement.hpp"
#include "core/model/model_species.hpp"
#include "core/model/unit_cell.hpp"
#include "core/model/working_atoms.hpp"
#include "tests/core/model/published_model.hpp"

namespace ket::test {

struct ImportedModel {
  AtomArray atoms;       // fractional coordinates
  BondList bonds;        // found by distance
  ElementList species;   // the model's species, in element-table order
  SPACEG_TYPE group;     // the library record made current
};

// The installation tables an import reads (elements, bond lengths, the symmetry library), and
// room for the stored model that loading the working model archives.
inline void PrepareImport() {
  ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen");
  FillBondLengthTable();
  SetSyminfoFileName(KET_FILES_DIR "/syminfo.lib");
  ModelCapacity = 2;
}

// The atoms as a reader hands them over: fractional positions, B and beta from the CIF's U values,
// and the element-table row in both elem and spcode (the species are not known yet).
inline AtomArray ReaderAtoms(const PublishedModel& model) {
  const Matrix33 gstar = ReciprocalMetricTensor(model.cell);
  const std::array<float, 6> reciprocal = ReciprocalCell(model.cell);
  AtomArray atoms(model.atoms.size());
  for (long i = 1; i <= model.atoms.size(); ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    ATOM_TYPE atom = model.atoms(i);
    atom.elem = ElementIndexBySymbol(model.elements[k]);
    atom.spcode = atom.elem;
    atom.biso = UtoB(model.uiso[k]);
    const AnisoParameters beta =
        UijToBeta(model.u[k], gstar, std::span<const float, 3>(reciprocal.data(), 3));
    for (std::size_t j = 0; j < 6; ++j) atom.aniso[j] = beta[j];
    atoms(i) = atom;
  }
  return atoms;
}

// The import order on a published model; PrepareImport must have run.
inline ImportedModel ImportPublishedModel(const PublishedModel& model) {
  ImportedModel imported;

  // Cell and space group: no data set supplied them, so the file's become current. The cell
  // metric that the set-up and the site symmetry measure in follows the same cell.
  SetCurrentCell(model.cell);
  CellRecord cell;
  for (int i = 1; i <= 6; ++i) cell(i) = model.cell[static_cast<std::size_t>(i - 1)];
  SetCellFromRecord(cell);
  imported.group = GetSpaceGroup(model.symbol);
  SetModelSpaceGroup(imported.group);

  AssignAtomArray(imported.atoms, ReaderAtoms(model));
  AtomArray& atoms = imported.atoms;
  MoveModelIntoCell(atoms);

  // Species: the element rows become the model's species list and then species codes.
  std::vector<int> rows;
  for (const ATOM_TYPE& a : atoms) rows.push_back(a.spcode);
  ElementListFromIndices(imported.species, rows);
  LoadModelSpecies(imported.species);
  std::vector<int> codes(rows.size());
  MatchSpeciesCodes(codes, rows, imported.species);
  for (long i = 1; i <= atoms.size(); ++i) atoms(i).spcode = codes[static_cast<std::size_t>(i - 1)];

  // Labels: atoms the file left unnamed get program labels, repeated names become unique.
  std::vector<int> unnamed;
  for (long i = 1; i <= atoms.size(); ++i) {
    if (TextLengthTrimmed(atoms(i).label) == 0) unnamed.push_back(static_cast<int>(i));
  }
  if (!unnamed.empty()) RelabelAtoms(atoms, std::span<const int>(unnamed));
  MakeLabelsUnique(atoms);

  // Bonds are searched in Cartesian space.
  AtomArray cartesian;
  CopyAtomsTransformed(atoms, cartesian, OrthMatrixCz(model.cell));
  FindBondsByDistance(cartesian, imported.bonds);

  for (ATOM_TYPE& a : atoms) {
    if (a.biso <= 0.0f) SetDefaultBiso(a);
    SetAtomZCode(a);
  }
  ApplySiteSymmetry(atoms);

  LoadAtomsFromModel(atoms, &imported.bonds);
  return imported;
}

}  // namespace ket::test
