#include "core/blocks/saved_reflections.hpp"

#include <gtest/gtest.h>

#include "core/blocks/kanu_model.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/rotated_reflections.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/refinement/saved_crystal_data.hpp"
#include "tests/core/base/services/stop_capture.hpp"

namespace ket {
namespace {

namespace rc = riflessi_c;

class CalculatedReflections : public ::testing::Test {
 protected:
  // A list of n calculated reflections for indices up to (h, k, l), over N working reflections,
  // for a current model of the given atoms.
  static void AllocateList(int n, int h, int k, int l, int working, int atoms) {
    rc::CalcReflCount = n;
    MaxIndex = {h, k, l};
    nreflDim = working;
    if (!ModelAtomCount.allocated()) {
      ModelCapacity = 1;
      CurrentModel = 1;
      AllocKanuModel(0);
    }
    ModelAtomCount(CurrentModel) = atoms;
    AllocRiflessi_c(1);
  }
};

TEST_F(CalculatedReflections, IndexTablePacksCanonicalIndices) {
  AllocateList(4, 1, 1, 1, 3, 0);
  EXPECT_EQ(rc::IndexStrideH, 9);
  EXPECT_EQ(rc::IndexStrideK, 3);
  EXPECT_EQ(rc::IndexTableLength, 13);
  EXPECT_EQ(rc::HklIndexTable.size(), 13);
  EXPECT_EQ(CanonicalPackedIndex(1, 1, 1), 13);
  EXPECT_EQ(CanonicalPackedIndex(-1, -1, -1), 13);
  EXPECT_EQ(CanonicalPackedIndex(0, 0, 1), 1);
  EXPECT_EQ(CanonicalPackedIndex(0, 0, -1), 1);
  // Every index but (0, 0, 0) lands inside the table, a Friedel pair on one entry.
  for (int h = -1; h <= 1; ++h) {
    for (int k = -1; k <= 1; ++k) {
      for (int l = -1; l <= 1; ++l) {
        if (h == 0 && k == 0 && l == 0) continue;
        const long p = CanonicalPackedIndex(h, k, l);
        EXPECT_GE(p, 1);
        EXPECT_LE(p, 13);
        EXPECT_EQ(p, CanonicalPackedIndex(-h, -k, -l));
      }
    }
  }
  AllocRiflessi_c(2);
  AllocateList(4, 0, 0, 0, 3, 0);
  EXPECT_EQ(rc::HklIndexTable.size(), 0);
}

TEST_F(CalculatedReflections, SymmetryTablesOnlyForAModelWithAtoms) {
  SavedCentrosymmetricFlag = 1;
  SavedSymOpCountNoInversion = 4;
  AllocateList(5, 2, 2, 2, 6, 0);
  EXPECT_TRUE(rc::TraReflIndex.allocated());
  EXPECT_FALSE(rc::SelHklPair.allocated());
  EXPECT_FALSE(rc::CalcE2.allocated());
  AllocRiflessi_c(2);
  EXPECT_FALSE(rc::CalcHkl.allocated());

  AllocateList(5, 2, 2, 2, 6, 12);
  ASSERT_TRUE(rc::SymHklTable.allocated());
  EXPECT_EQ(rc::SymHklTable.size(1), 4);
  EXPECT_EQ(rc::SymHklTable.size(2), 8);
  EXPECT_EQ(rc::SymHklTable.size(3), 3);
  EXPECT_EQ(rc::SymHklTable.size(4), 6);
  EXPECT_EQ(rc::CalcS2.size(), 5);
  rc::TraslaWork.allocate(2, 7);
  AllocRiflessi_c(2);
  EXPECT_FALSE(rc::SymHklTable.allocated());
  EXPECT_FALSE(rc::TraslaWork.allocated());
}

TEST_F(CalculatedReflections, IndexTableLongerThanACountStopsTheRun) {
  const std::string out = testing_support::OutputOfStop([] { AllocateList(1, 2000, 2000, 2000, 1, 0); });
  EXPECT_EQ(out, testing_support::StopListing(" Riflessi_c Allocation error", " "));
  EXPECT_FALSE(rc::HklIndexTable.allocated());
}

TEST_F(CalculatedReflections, RestorePutsBackContentsAndAllocationState) {
  SavedSymOpCountNoInversion = 2;
  AllocateList(5, 2, 2, 2, 4, 3);
  rc::SelHklPair(1, 2, 4) = 7;
  rc::SymHklTable(4, 2, 3, 4) = -5;
  rc::TraReflIndex(3) = 9;
  rc::RotReflIndex(4) = 2;
  AllocRiflessi_mio(1);  // RotWeightPair is absent at the save
  EXPECT_TRUE(SavedSelHklPair.allocated());
  EXPECT_FALSE(SavedRotWeightPair.allocated());

  // What the clustering trials do in between: rewrite, resize, release and allocate.
  rc::SelHklPair(1, 2, 4) = 0;
  rc::SymHklTable.allocate(4, 2, 3, 9);
  rc::TraReflIndex.deallocate();
  rc::RotReflIndex(4) = 0;
  RotReflCount = 3;
  AllocRuotaRiflessi(1);

  AllocRiflessi_mio(2);
  EXPECT_EQ(rc::SelHklPair(1, 2, 4), 7);
  ASSERT_EQ(rc::SymHklTable.size(4), 4);
  EXPECT_EQ(rc::SymHklTable(4, 2, 3, 4), -5);
  ASSERT_TRUE(rc::TraReflIndex.allocated());
  EXPECT_EQ(rc::TraReflIndex(3), 9);
  EXPECT_EQ(rc::RotReflIndex(4), 2);
  EXPECT_FALSE(RotWeightPair.allocated());
  EXPECT_FALSE(SavedSelHklPair.allocated());
  EXPECT_FALSE(SavedSymHklTable.allocated());
}

TEST_F(CalculatedReflections, NothingSavedWithoutTheSelectedPairs) {
  AllocateList(5, 2, 2, 2, 4, 0);
  rc::TraReflIndex(1) = 3;
  AllocRiflessi_mio(1);
  EXPECT_FALSE(SavedSelHklPair.allocated());
  rc::TraReflIndex(1) = 8;
  AllocRiflessi_mio(2);
  EXPECT_EQ(rc::TraReflIndex(1), 8);
}

TEST(PhaseCopies, AllocationWithTheFirstVectorPresentOnlyClears) {
  nreflDim = 4;
  int mode = 1;
  AllocRiflessi_App(mode);
  AppE(4) = 1.5f;
  nreflDim = 9;
  AllocRiflessi_App(mode);
  EXPECT_EQ(AppE.size(), 4);
  EXPECT_EQ(AppE(4), 0.0f);
  mode = 2;
  AllocRiflessi_App(mode);
  EXPECT_FALSE(AppWeight.allocated());
  nreflDim = 0;
}

}  // namespace
}  // namespace ket
