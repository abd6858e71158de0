// A published model's disorder component 1 made the working atom list, with its cell and space
// group current and species codes shared by the atoms of one element; and a test that runs in a
// fresh working directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "core/model/working_atoms.hpp"
#include "tests/core/model/atoms/published_model_setup.hpp"

namespace ket::test {

inline PublishedModel LoadComponentOne(const std::string& name) {
  PublishedModel model = ReadModelWithSpecies(name);
  MakeCurrent(model);
  std::vector<ATOM_TYPE> kept;
  for (long i = 1; i <= model.atoms.size(); ++i) {
    if (model.disorder_groups[static_cast<std::size_t>(i - 1)] <= 1) kept.push_back(model.atoms(i));
  }
  AtomArray atoms(static_cast<long>(kept.size()));
  for (std::size_t k = 0; k < kept.size(); ++k) atoms(static_cast<long>(k) + 1) = kept[k];
  EnsureAtomCapacity(static_cast<int>(kept.size()));
  LoadAtomsIntoWorkingList(atoms);
  return model;
}

// Working atom number of a label, 0 when absent.
inline int WorkingAtomNamed(const std::string& label) {
  for (int i = 1; i <= WorkingAtomCount; ++i)
    if (TrimmedBothEnds(AtomLabelText(i)) == label) return i;
  return 0;
}

// The test's working directory is a new empty directory, removed afterwards.
class InScratchDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() / ("ket_requests_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(saved_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path saved_;
  std::filesystem::path dir_;
};

}  // namespace ket::test
