#include "core/blocks/kanu_model.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/core/blocks/atom_model_fixture.hpp"
#include "tests/core/base/services/stop_capture.hpp"

namespace ket {
namespace {

using KanuModelBlock = testing_support::AtomModelTest;

void AllocateModule(int models) {
  ModelCapacity = models;
  int mode = 0;
  AllocKanuModel(mode);
}

void AllocateSlot(int slot, int atoms) {
  ModelAtomCount(slot) = atoms;
  int status = -1;
  AllocKanuModelArrays(slot, status);
  ASSERT_EQ(status, 0);
}

TEST_F(KanuModelBlock, SlotNeedsTheModuleFirst) {
  int mode = 1;
  EXPECT_EQ(testing_support::OutputOfStop([&] { AllocKanuModel(mode); }),
            testing_support::StopListing(" KanuModel Allocation-sequence Error", " "));
}

TEST_F(KanuModelBlock, ModuleAndSlotStartingValues) {
  AllocateModule(3);
  EXPECT_EQ(ModelScale(3), -1.0f);
  EXPECT_EQ(ModelOverallB(3), 3.0f);
  EXPECT_EQ(ModelAtomCount(1), 0);
  ModelScale(1) = 2.0f;
  AllocateModule(3);  // again: nothing is reset
  EXPECT_EQ(ModelScale(1), 2.0f);

  ModelCopyCount(2) = 2;
  AllocateSlot(2, 4);
  const StoredModel& m = StoredModels(2);
  EXPECT_EQ(m.AtomParameters.size(2), 4);
  EXPECT_EQ(m.AtomParameters.size(3), 2);
  EXPECT_EQ(m.SpeciesA.size(2), 18);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(m.RecordKind(i, 2), -1);
    EXPECT_EQ(StoredModelOrders(2).AtomOrder(i), i);
    EXPECT_EQ(StoredModelOrders(2).AtomOrderMark(i), 1);
    EXPECT_EQ(m.AtomLabel(i), std::string(16, ' '));
    EXPECT_EQ(m.ChainId(i, 2), ' ');
  }

  // A slot of no atoms still has its species table.
  AllocateSlot(3, 0);
  EXPECT_EQ(StoredModels(3).AtomParameters.size(2), 0);
  EXPECT_EQ(StoredModels(3).SpeciesC.size(), 18);
}

TEST_F(KanuModelBlock, CopyCountBelowOneStillGivesOneCopy) {
  AllocateModule(1);
  ModelCopyCount(1) = 0;
  AllocateSlot(1, 5);
  EXPECT_EQ(StoredModels(1).AtomParameters.size(3), 1);
  EXPECT_EQ(StoredModels(1).RecordKind(5, 1), -1);
}

TEST_F(KanuModelBlock, ExistingSlotIsKeptAndFreeingAnEmptySlotReportsIt) {
  AllocateModule(2);
  AllocateSlot(1, 3);
  StoredModels(1).IsoB(2, 1) = 4.5f;
  CurrentModel = 1;
  int mode = 1;
  AllocKanuModel(mode);
  EXPECT_EQ(StoredModels(1).IsoB(2, 1), 4.5f);

  int slot = 2;
  int status = 0;
  FreeStoredModelRecord(slot, status);
  EXPECT_NE(status, 0);
  slot = 1;
  FreeStoredModelRecord(slot, status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(StoredModelAllocated(1));

  int release = 2;
  AllocKanuModel(release);
  EXPECT_FALSE(StoredModels.allocated());
  ::testing::internal::CaptureStdout();
  AllocKanuModel(release);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(KanuModelBlock, ResizeKeepsAtomsSpeciesAndRunValues) {
  AllocateModule(1);
  AllocateSlot(1, 2);
  StoredModel& before = StoredModels(1);
  before.ResidueName(2, 1) = "ALA";
  before.ChainId(2, 1) = 'B';
  before.OrthoCoordinates(3, 2, 1) = 12.5f;
  before.AtomLabel(2) = "CA2";
  before.SpeciesAtomicNumber(4) = 8;
  before.TrialNumber = 17;
  ModelAtomCount(1) = 2;
  ResizeStoredModel(1, 10);
  const StoredModel& m = StoredModels(1);
  EXPECT_EQ(m.AtomParameters.size(2), 10);
  EXPECT_EQ(m.ResidueName(2, 1), "ALA");
  EXPECT_EQ(m.ChainId(2, 1), 'B');
  EXPECT_EQ(m.OrthoCoordinates(3, 2, 1), 12.5f);
  EXPECT_EQ(m.AtomLabel(2), "CA2");
  EXPECT_EQ(m.SpeciesAtomicNumber(4), 8);
  EXPECT_EQ(m.TrialNumber, 17);
  EXPECT_EQ(m.RecordKind(10, 1), -1);
  EXPECT_EQ(ModelAtomCount(1), 2);
}

}  // namespace
}  // namespace ket
