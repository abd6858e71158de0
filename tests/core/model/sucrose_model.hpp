// Test model: the eleven sucrose atoms of tests/data/sucrose_fragment.res (a six-membered ring
// O1 C1 C2 C3 C4 C5 with H1 and O2 on C1, O6 on C3 and C6-O4 on C5), its cell as the current
// cell and its bonds: every pair closer than 1.9 A, in the order of the atom pairs.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"

namespace ket::test {

constexpr std::array<float, 6> kSucroseCell = {7.7160f, 8.6638f, 10.8118f, 90.0f, 102.982f, 90.0f};

class SucroseModel : public ::testing::Test {
 protected:
  void SetUp() override {
    CurrentMetricTensor = MetricTensor(kSucroseCell);
    std::ifstream file(std::string(KET_TEST_DATA) + "/sucrose_fragment.res");
    std::vector<ATOM_TYPE> read;
    for (std::string line; std::getline(file, line);) {
      if (line.rfind("REM", 0) == 0 || line.rfind("CELL", 0) == 0 || line.rfind("SYMM", 0) == 0) continue;
      std::istringstream words(line);
      ATOM_TYPE atom;
      std::string label;
      int type = 0;
      if (!(words >> label >> type >> atom.xyz[0] >> atom.xyz[1] >> atom.xyz[2])) continue;
      label.resize(kAtomLabelLength, ' ');
      atom.label = label;
      read.push_back(atom);
    }
    ASSERT_EQ(read.size(), 11u);
    atoms.allocate(static_cast<long>(read.size()));
    for (std::size_t i = 0; i < read.size(); ++i) atoms(static_cast<long>(i) + 1) = read[i];
    std::vector<BOND_TYPE> found;
    for (int i = 1; i <= 11; ++i) {
      for (int j = i + 1; j <= 11; ++j) {
        const float d = FracDistance(atoms(i).xyz, atoms(j).xyz, CurrentMetricTensor);
        if (d < 1.9f) found.push_back(BOND_TYPE{i, j, d, 0.3f, 0});
      }
    }
    ResizeBondArray(bonds, static_cast<int>(found.size()));
    for (std::size_t k = 0; k < found.size(); ++k) bonds(static_cast<long>(k) + 1) = found[k];
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (const ATOM_TYPE& a : atoms) labels.push_back(a.label);
    return labels;
  }

  // Atom numbers: O1 1, C1 2, H1 3, O2 4, C2 5, C3 6, O4 7, C4 8, C5 9, O6 10, C6 11.
  AtomArray atoms;
  BondList bonds;
};

}  // namespace ket::test
