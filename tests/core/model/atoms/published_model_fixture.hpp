// Reads the published-model fixtures of tests/data/published_models/ (format in its README) into
// an atom array, and makes the model's cell and space group current, as an import would.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/blocks/atom_basic.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/unit_cell.hpp"
#include "tests/core/crystal/site_symmetry_test_support.hpp"

namespace ket::test {

struct PublishedModel {
  std::array<float, 6> cell{};
  std::string symbol;                 // Hermann-Mauguin symbol with blanks ("P m -3 m")
  AtomArray atoms;                    // fractional xyz, biso = 8 pi^2 Uiso, occ, label, spcode
  std::vector<std::string> elements;  // element of each atom
  std::vector<int> site_order;        // the CIF's site-symmetry order of each atom
  std::vector<int> disorder_group;
};

// The atoms' spcode is 10000 x (rank of the element in the order of first appearance), so that
// atoms of one element share a code, as they do once species are matched.
inline PublishedModel ReadPublishedModel(const std::string& name) {
  PublishedModel model;
  std::ifstream in(std::string(KET_TEST_DATA) + "/published_models/" + name + ".txt");
  EXPECT_TRUE(in.good()) << name;
  std::string line;
  std::vector<std::string> kinds;
  std::vector<ATOM_TYPE> atoms;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "cell") {
      for (float& v : model.cell) words >> v;
    } else if (key == "spacegroup") {
      int number = 0;
      words >> number;
      std::getline(words, model.symbol);
      model.symbol.erase(0, model.symbol.find_first_not_of(' '));
    } else if (key == "atoms") {
      int n = 0;
      words >> n;
      for (int i = 0; i < n && std::getline(in, line); ++i) {
        std::istringstream row(line);
        ATOM_TYPE atom;
        std::string label, element, adp;
        float su = 0.0f, uiso = 0.0f, u = 0.0f;
        int group = 0, order = 1;
        row >> label >> element >> atom.xyz[0] >> su >> atom.xyz[1] >> su >> atom.xyz[2] >> su >> uiso >> adp >>
            atom.occ >> group;
        for (int k = 0; k < 6; ++k) row >> u;
        row >> order;
        atom.label = label;
        atom.label.resize(kAtomLabelLength, ' ');
        atom.biso = uiso * 78.956835f;
        std::size_t rank = 0;
        while (rank < kinds.size() && kinds[rank] != element) ++rank;
        if (rank == kinds.size()) kinds.push_back(element);
        atom.spcode = static_cast<int>(rank + 1) * 10000;
        atoms.push_back(atom);
        model.elements.push_back(element);
        model.site_order.push_back(order);
        model.disorder_group.push_back(group);
      }
    }
  }
  model.atoms.allocate(static_cast<long>(atoms.size()));
  for (std::size_t i = 0; i < atoms.size(); ++i) model.atoms(static_cast<int>(i) + 1) = atoms[i];
  return model;
}

// The model's cell and space group become current (SymmetryData, CellMetric, CurrentMetricTensor).
inline void MakeCurrent(const PublishedModel& model) {
  ASSERT_EQ(SetUpGroupInCell(model.symbol, model.cell, std::string(KET_FILES_DIR) + "/Ket.spg"), 0) << model.symbol;
  CurrentMetricTensor = MetricTensor(model.cell);
}

}  // namespace ket::test
