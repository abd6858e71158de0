// Test support for the extinction-group steps of the space-group search: the data-job fixture of
// the normalisation tests (listing unit, space-group list) with the constant tables filled and the
// search state of one X-ray determination with a single candidate system (lists empty, class
// probability 1).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/blocks/run_parameters.hpp"
#include "core/data/space_group_search/absence_statistics.hpp"
#include "core/data/space_group_search/extinction_groups.hpp"
#include "core/data/space_group_search/laue_tables.hpp"
#include "core/data/space_group_search/space_group_search.hpp"
#include "core/data/space_group_search/space_group_search_tables.hpp"
#include "tests/core/data/normalisation/normalisation_test_support.hpp"

namespace ket::test {

class ExtinctionSearchTest : public NormalisationDataTest {
 protected:
  void SetUp() override {
    NormalisationDataTest::SetUp();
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
};

}  // namespace ket::test
