// The published sucrose model (tests/data/published_models/sucrose_p21.txt) as the direct-space
// code sees it: fractional atoms, the authors' bonds in their order, the labels, the cell record,
// and SharedMatrixB set to the cell's orthogonalisation matrix.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/text/text.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/unit_cell.hpp"
#include "tests/core/model/published_model.hpp"

namespace ket::test {

struct SucroseForTorsions {
  AtomArray atoms;
  BondList bonds;
  std::vector<std::string> labels;
  CELL_TYPE cell;

  // Atom number of a label, 0 when there is none.
  int Atom(const std::string& label) const {
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (TrimmedText(labels[i]) == label) return static_cast<int>(i) + 1;
    }
    return 0;
  }
};

inline SucroseForTorsions ReadSucroseForTorsions() {
  SucroseForTorsions model;
  const PublishedModel published = ReadPublishedModel("sucrose_p21");
  model.atoms = published.atoms;
  for (const ATOM_TYPE& a : model.atoms) model.labels.push_back(a.label);
  ResizeBondArray(model.bonds, static_cast<int>(published.bonds.size()));
  for (std::size_t k = 0; k < published.bonds.size(); ++k) {
    BOND_TYPE& b = model.bonds(static_cast<long>(k) + 1);
    b.atom1 = model.Atom(published.bonds[k].first);
    b.atom2 = model.Atom(published.bonds[k].second);
  }
  model.cell = BuildCell(published.cell);
  SharedMatrixB = model.cell.CellGetOrthMatrix();
  return model;
}

}  // namespace ket::test
