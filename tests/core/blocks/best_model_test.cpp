#include "core/blocks/best_model.hpp"

#include <gtest/gtest.h>

#include "tests/core/blocks/atom_model_fixture.hpp"

namespace ket {
namespace {

class BestModel : public testing_support::AtomModelTest {
 protected:
  void SetUp() override {
    AtomModelTest::SetUp();
    AllocateForAtoms(4);
    for (int i = 1; i <= 3; ++i) FillWorkingAtom(i);
    WorkingAtomCount = 3;
    AtomBondList(1) = 2;
    for (int e = 2; e <= 7; ++e) AtomBondList(e) = e;
  }
  static void Keep(int bond_flag) {
    int mode = 1;
    KeepBestModel(mode, bond_flag);
  }
  static int Restore() {
    int mode = 2;
    int bond_flag = -1;
    KeepBestModel(mode, bond_flag);
    return bond_flag;
  }
};

TEST_F(BestModel, KeepAndRestoreTheWorkingModelAndRunValues) {
  WorkingRFactor = 0.25f;
  WorkingTrialNumber = (1 << 24) - 1;
  DlsqMode = 2;
  RunStageCode = 2;
  CycleStartB = 3.5f;
  WorkingViewRotation(1, 2) = 0.5f;
  Keep(1);
  EXPECT_EQ(LoadedDataStatus(data_flag::kStructuralModel), 1);

  WorkingAtomCount = 0;
  WorkingTrialNumber = 1;
  DlsqMode = 0;
  WorkingViewRotation(1, 2) = 0.0f;
  AtomSite(2, 2) = -1.0f;
  AtomLabelText(3) = "X";
  AtomBondList.fill(0);
  AuxiliaryPointCount = 2;
  PointOrder.fill(0);

  EXPECT_EQ(Restore(), 1);
  EXPECT_EQ(WorkingAtomCount, 3);
  EXPECT_EQ(GuiControl.drawn_atom_count, 3);
  EXPECT_EQ(WorkingTrialNumber, (1 << 24) - 1);
  EXPECT_EQ(WorkingRFactor, 0.25f);
  EXPECT_EQ(DlsqMode, 2);
  EXPECT_EQ(RunStageCode, 2);
  EXPECT_EQ(CycleStartB, 3.5f);
  EXPECT_EQ(WorkingViewRotation(1, 2), 0.5f);
  EXPECT_EQ(AtomSite(2, 2), 0.01f * 2 + 0.2f);
  EXPECT_EQ(AtomLabelText(3), "C3");
  EXPECT_EQ(AtomBondList(7), 7);
  EXPECT_EQ(PointOrder(5), 5);
  EXPECT_EQ(PointOrder(6), 0);
}

TEST_F(BestModel, BondFlagDecidesWhetherBondsTravel) {
  Keep(0);
  AtomBondList(1) = 1;
  EXPECT_EQ(Restore(), 0);
  EXPECT_EQ(AtomBondList(1), 1);

  // A marker count is not copied, but the kept flag is 1; the restore copies whatever the best
  // list then holds.
  AtomBondList(1) = -9999;
  Keep(1);
  EXPECT_EQ(BestBondList(1), 0);
  EXPECT_EQ(Restore(), 1);
  EXPECT_EQ(AtomBondList(1), 0);
}

TEST_F(BestModel, SavedBestModelAndPreviousList) {
  WorkingTrialNumber = 12;
  Keep(1);
  BestBondList(9) = 99;  // beyond the count: travels only when the whole list is saved
  int save = 1;
  RestoreBestModel(save);
  EXPECT_EQ(SavedBestAtomCount, 3);
  EXPECT_EQ(SavedBestBondList(9), 99);
  EXPECT_EQ(LoadedDataStatus(30), 1);

  BestAtomCount = 0;
  BestBondList.fill(0);
  BestRunRecord(4) = 40.0f;
  int back = 2;
  RestoreBestModel(back);
  EXPECT_EQ(BestAtomCount, 3);
  EXPECT_EQ(BestSpeciesCode(2), 20002);
  EXPECT_EQ(BestBondList(7), 7);
  EXPECT_EQ(BestBondList(9), 0);

  // The previous list receives the saved best model; trial and flag come from the best copy.
  SavedBestBiso(1) = 8.0f;
  BestRunRecord(4) = 41.0f;
  int count = 0, trial = 0, flag = 0;
  BackupAtomParameters(count, trial, flag);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(trial, 41);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(PreviousBiso(1), 8.0f);
  EXPECT_EQ(PreviousAtomLabel(3), "C3");
  EXPECT_EQ(PreviousAtomSite(5, 3), AtomSite(5, 3));
}

}  // namespace
}  // namespace ket
