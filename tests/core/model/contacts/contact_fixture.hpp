// Small models for the contact and hydrogen-bond tests: a current space group in a cell, the
// element radii and bond lengths the rules read, and atoms placed by Cartesian coordinates in an
// orthogonal cell.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/blocks/atom_basic.hpp"
#include "core/crystal/element_table.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/unit_cell.hpp"
#include "tests/core/crystal/site_symmetry_test_support.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"
#include "tests/core/model/element_atoms.hpp"

namespace ket::test {

class ContactModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen");  // van der Waals radii
    FillBondLengthTable();
    SetTestSpecies();
  }

  // The group in an orthogonal cell of edges a, b, c becomes current; the cell record is kept.
  void Group(const std::string& symbol, float a, float b, float c) {
    const std::array<float, 6> edges = {a, b, c, 90.0f, 90.0f, 90.0f};
    ASSERT_EQ(SetUpGroupInCell(symbol, edges, std::string(KET_FILES_DIR) + "/Ket.spg"), 0) << symbol;
    SetCurrentCell(edges);
    CurrentMetricTensor = MetricTensor(edges);
    cell = BuildCell(edges);
    SharedMatrixB = cell.CellGetOrthMatrix();
  }

  // An atom at Cartesian (x, y, z) in the current orthogonal cell, kept fractional.
  ATOM_TYPE At(const std::string& symbol, float x, float y, float z, const std::string& label = "") const {
    return TestAtom(symbol, x / edge(1), y / edge(2), z / edge(3), label);
  }
  float edge(int i) const { return cell.CellGetOrthMatrix()(i, i); }

  // A carboxyl group C(O1)(O2) in P-1 whose inverted image makes the two O...O hydrogen bonds of
  // a dimer (2.65 A) with no covalent link; nothing else comes within reach in the 10 A cell.
  void CarboxylDimer(AtomArray& model, BondList& bonds) {
    Group("p -1", 10.0f, 10.0f, 10.0f);
    model = testing_species::AtomsOf(
        {At("C", 1.95f, 0.0f, 0.0f), At("O", 1.325f, 1.0825f, 0.0f), At("O", 1.325f, -1.0825f, 0.0f)});
    bonds = Bonds({{1, 2}, {1, 3}});
  }

  static BondList Bonds(const std::vector<std::pair<int, int>>& pairs) {
    BondList bonds;
    ResizeBondArray(bonds, static_cast<int>(pairs.size()));
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      bonds(static_cast<long>(k) + 1).atom1 = pairs[k].first;
      bonds(static_cast<long>(k) + 1).atom2 = pairs[k].second;
    }
    return bonds;
  }

  // Atom pairs of a list, in order.
  static std::vector<std::pair<int, int>> PairsOf(const BondList& list) {
    std::vector<std::pair<int, int>> pairs;
    for (int k = 1; k <= BondCount(list); ++k) pairs.emplace_back(list(k).atom1, list(k).atom2);
    return pairs;
  }

  CELL_TYPE cell;
};

}  // namespace ket::test
