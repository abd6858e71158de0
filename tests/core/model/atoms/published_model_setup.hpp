// A published model made ready for the site-symmetry tests: its cell and space group current, as
// an import makes them, and species codes shared by the atoms of one element.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/crystal_data.hpp"
#include "core/model/unit_cell.hpp"
#include "tests/core/crystal/site_symmetry_test_support.hpp"
#include "tests/core/model/published_model.hpp"

namespace ket::test {

// SymmetryData, CellMetric and CurrentMetricTensor for the model's cell and symbol.
inline void MakeCurrent(const PublishedModel& model) {
  ASSERT_EQ(SetUpGroupInCell(model.symbol, model.cell, std::string(KET_FILES_DIR) + "/Ket.spg"), 0) << model.symbol;
  CurrentMetricTensor = MetricTensor(model.cell);
}

// The model with spcode = 10000 x (rank of the atom's element in the order of first appearance).
inline PublishedModel ReadModelWithSpecies(const std::string& name) {
  PublishedModel model = ReadPublishedModel(name);
  std::vector<std::string> kinds;
  for (std::size_t i = 0; i < model.elements.size(); ++i) {
    std::size_t rank = 0;
    while (rank < kinds.size() && kinds[rank] != model.elements[i]) ++rank;
    if (rank == kinds.size()) kinds.push_back(model.elements[i]);
    model.atoms(static_cast<long>(i) + 1).spcode = static_cast<int>(rank + 1) * 10000;
  }
  return model;
}

}  // namespace ket::test
