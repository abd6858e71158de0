// Test support for the normalisation: a merged data set (cell, space group, cell content and
// "h k l F sigF" lines, as tests/data/make_norm_wilson_reference.py writes them) loaded into the
// stored and working reflection lists the way the data job leaves them, with the settings of a
// data job at their defaults; and the listing unit pointed at a file of the test's directory.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/crystal/cell_metric.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/riflessi_new.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_scattering.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/normalisation/normalisation.hpp"
#include "core/data/reflections/unique_reflections.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "core/base/services/run_values.hpp"
#include "tests/core/base/io/io_units_test_files.hpp"

namespace ket::test {

// Makes cell and the group of the lower-case symbol current (the group set-up reads Ket.spg).
inline void SetUpGroup(const std::string& symbol, const CellRecord& cell) {
  const std::string saved = SpgFilePath;
  SpgFilePath = std::string(KET_FILES_DIR) + "/Ket.spg";
  SetCellFromRecord(cell);
  SymmetryData = SYMMETRY_DATA_TYPE();
  SymmetryData.SpaceGroupSymbol = symbol;
  SymmetryData.SpaceGroupSymbol.resize(16, ' ');
  int status = 0;
  SetupSpaceGroup(status);
  SpgFilePath = saved;
  ASSERT_EQ(status, 0) << symbol;
}

struct MergedReflection {
  int h, k, l;
  float f, sigma;
};

class NormalisationDataTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    listing_unit_ = UnitNewNumber();
    UnitOpen(listing_unit_, Path("listing.txt"), UnitOpenSpec{});
    OutputUnit = listing_unit_;
    // Group set-ups inside the routines under test read the installed space-group list.
    SpgFilePath = std::string(KET_FILES_DIR) + "/Ket.spg";
    ResetDataDirectiveSettings();
    NormalisationDefaultsSet = 1;  // the size-based switches are left as each test sets them
    RenormalisationSwitch = -1;
    LowAngleCorrectionSwitch = -1;
    PseudoTranslationFound = 0;
    PseudoTranslationDataFlag = 0;
  }
  std::string Listing() {
    UnitFlush(listing_unit_);
    return FileBytes(Path("listing.txt"));
  }

  // Reads tests/data/<name>, sets up its cell, group and content and loads its reflections.
  void LoadDataSet(const std::string& name) {
    std::ifstream in(std::string(KET_TEST_DATA) + "/" + name);
    ASSERT_TRUE(in) << name;
    std::string line, word;
    CellRecord cell;
    std::string symbol;
    std::vector<std::pair<std::string, int>> content;
    reflections_.clear();
    while (std::getline(in, line)) {
      std::istringstream s(line);
      if (line.starts_with("cell")) {
        s >> word;
        for (int i = 1; i <= 6; ++i) s >> cell(i);
      } else if (line.starts_with("symbol")) {
        symbol = line.substr(7);
      } else if (line.starts_with("content")) {
        s >> word;
        std::string sy;
        int n = 0;
        while (s >> sy >> n) content.emplace_back(sy, n);
      } else {
        MergedReflection r{};
        s >> r.h >> r.k >> r.l >> r.f >> r.sigma;
        reflections_.push_back(r);
      }
    }
    SetUpGroup(symbol, cell);
    int status = 0;
    ClearSpeciesRecordTable();
    XenFilePath = std::string(KET_FILES_DIR) + "/Ket.xen";
    SpeciesCount = static_cast<int>(content.size());
    for (int k = 1; k <= SpeciesCount; ++k) {
      SpeciesSymbols(k) = content[static_cast<std::size_t>(k - 1)].first;
      SpeciesCellCount(k) = content[static_cast<std::size_t>(k - 1)].second;
    }
    SpeciesWavelength = 0.71073f;
    RadiationKind = 0;
    LoadSpeciesScatteringData(1, status);
    ASSERT_EQ(status, 0);
    CurrentDataSet = 1;
    LoadSpeciesRecord();

    LoadReflections(reflections_);
  }

  // The reflections as the stored list holds them after reading and merging, run parameters saved.
  static void LoadReflections(const std::vector<MergedReflection>& list) {
    const int n = static_cast<int>(list.size());
    DataKind = 0;
    nreflDim = nrefltot = nrefl = n;
    numbgen = 0;
    nstr = 400;
    WeakReflectionCount = 1000;
    OverallScale = 1.0f;
    int one = 1;
    AllocRiflessiNew(one);
    AllocRiflessi(one);
    RhoMax = 0.0f;
    for (int i = 1; i <= n; ++i) {
      const MergedReflection& r = list[static_cast<std::size_t>(i - 1)];
      StoredHkl(1, i) = r.h;
      StoredHkl(2, i) = r.k;
      StoredHkl(3, i) = r.l;
      StoredF(i) = r.f;
      StoredSigmaF(i) = r.sigma;
      StoredS2(i) = ReflectionRho(r.h, r.k, r.l);
      StoredCentricCode(i) = 1;
    }
    LoadedDataStatus(data_flag::kReflections) = 1;
    SaveRunParameters();
  }

  std::vector<MergedReflection> reflections_;
  int listing_unit_ = 0;
  std::string saved_spg_;
};

}  // namespace ket::test
