// Test support for the extinction-group steps of the space-group search: the listing unit pointed
// at a file of the test's directory, the constant tables filled and the search state of one X-ray
// determination with a single candidate system (lists empty, class probability 1).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/base/run_parameters.hpp"
#include "core/data/absence_statistics.hpp"
#include "core/data/extinction_groups.hpp"
#include "core/data/laue_tables.hpp"
#include "core/data/sg_search.hpp"
#include "core/data/sg_tables.hpp"
#include "core/run/run_globals.hpp"
#include "tests/core/base/io_units_test_files.hpp"

namespace ket::test {

class ExtinctionSearchTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    listing_unit_ = UnitNewNumber();
    UnitOpen(listing_unit_, Path("listing.txt"), UnitOpenSpec{});
    OutputUnit = listing_unit_;
    saved_spg_ = SpgFilePath;
    SpgFilePath = std::string(KET_FILES_DIR) + "/Ket.spg";
    InitSpaceGroupTables();
    FillExtinctionGroupIndex();
    ClearAbsenceStatistics();
    ConditionCount.fill(0);
    RadiationKind = 0;
    numsysEle = kfin = CurrentSystemRow = 1;
    sg_search::FomWordCount = 1;
    PseudoTranslationFlag = 0;
    LaueProbability = 1.0f;
    ExtinctionListOverflow = 0;
  }
  void TearDown() override {
    SpgFilePath = saved_spg_;
    RadiationKind = 0;
    CrystalSystemCode = 0;
    TempDirTest::TearDown();
  }
  std::string Listing() {
    UnitFlush(listing_unit_);
    return FileBytes(Path("listing.txt"));
  }
  int listing_unit_ = 0;
  std::string saved_spg_;
};

}  // namespace ket::test
