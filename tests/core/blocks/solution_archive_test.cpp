#include "core/blocks/solution_archive.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/core/blocks/atom_model_fixture.hpp"

namespace ket {
namespace {

class SolutionArchive : public testing_support::AtomModelTest {
 protected:
  void SetUp() override {
    AtomModelTest::SetUp();
    ModelCapacity = 2;
    AllocateForAtoms(4);  // capacity 26, bond capacity 9800
    for (int i = 1; i <= 4; ++i) FillWorkingAtom(i);
    AtomAniso(1, 4) = 0.0f;  // stored as anisotropic, but b11 not positive
    AtomBondList(1) = 2;
    const int bonds[] = {1, 2, 4, 2, 3, 0};
    for (int e = 0; e < 6; ++e) AtomBondList(2 + e) = bonds[e];
    WorkingTrialNumber = 7;
    WorkingRFactor = 0.31f;
    WorkingViewRotation(2, 1) = 0.6f;
    WorkingScale = 1.25f;
    WorkingTwinning = 0.1f;
    WorkingOverallEsd(3) = 0.002f;
  }
  // Clears every working value the archive carries.
  static void ClearWorking() {
    int mode = -1;
    AllocAtomi(mode);
    WorkingAtomCount = 0;
    PointStyle.fill(0);
    WorkingTrialNumber = 0;
    WorkingRFactor = 0.0f;
    WorkingViewRotation(2, 1) = 0.0f;
    WorkingScale = 0.0f;
    WorkingTwinning = 0.0f;
    WorkingOverallEsd.fill(0.0f);
  }
  static void ExpectAtomsAsFilled(int count) {
    for (int i = 1; i <= count; ++i) {
      SCOPED_TRACE(i);
      const float f = static_cast<float>(i);
      EXPECT_EQ(AtomSite(5, i), 0.01f * f + 0.5f);
      EXPECT_EQ(std::abs(AtomSpeciesCode(i)), 20000 + i);
      EXPECT_EQ(AtomSpeciesIndex(i), 2);
      EXPECT_EQ(AtomBiso(i), 2.0f + f);
      EXPECT_EQ(AtomLabelText(i), "C" + std::to_string(i));
      EXPECT_EQ(AtomSerial(i), i);
      EXPECT_EQ(PointStyle(i), 3);
      EXPECT_EQ(AtomAniso(6, i), 0.001f * (6 + i));
      EXPECT_EQ(AtomAnisoEsd(2, i), 0.0002f);
      EXPECT_EQ(SiteComponentCount(i), i % 2);
      EXPECT_EQ(SiteComponentCode(4, i), 40.5f);
      EXPECT_EQ(SiteComponentEsd(3, i), 0.02f * 3);
      EXPECT_EQ(AtomSiteEsd(3, i), 0.003f);
      EXPECT_EQ(AtomOccupancyEsd(i), 0.03f);
      EXPECT_EQ(AtomBisoEsd(i), 0.04f * f);
      EXPECT_EQ(ParentAtom(i), i - 1);
    }
  }
};

TEST_F(SolutionArchive, FirstStoreCreatesTheModuleAndLoadReproducesTheModel) {
  AtomSpeciesCode(4) = -20004;  // a marked atom keeps its mark and still names its species
  int release = 2;
  AllocKanuModel(release);
  int everything = 99;
  AllocConnectivity(everything);
  ArchiveSolution();
  ASSERT_TRUE(StoredModelAllocated(1));
  EXPECT_EQ(StoredModelAtomExtent(1), 26);
  EXPECT_EQ(ModelAtomCount(1), 4);
  EXPECT_EQ(ModelAtomCount(2), 26);
  EXPECT_EQ(ModelBondCount(1), 2);
  EXPECT_EQ(ModelBondCount(2), 9800);
  EXPECT_EQ(LoadedDataStatus(data_flag::kStructuralModel), 1);

  ClearWorking();
  LoadArchivedSolution();
  EXPECT_EQ(WorkingAtomCount, 4);
  ExpectAtomsAsFilled(4);
  EXPECT_EQ(WorkingTrialNumber, 7);
  EXPECT_EQ(WorkingRFactor, 0.31f);
  EXPECT_EQ(WorkingViewRotation(2, 1), 0.6f);
  EXPECT_EQ(WorkingScale, 1.25f);
  EXPECT_EQ(WorkingTwinning, 0.1f);
  EXPECT_EQ(WorkingOverallEsd(3), 0.002f);
  // The kind of displacement comes from b11; the ellipsoid matrix is the symmetric b matrix.
  EXPECT_EQ(AtomAdpKind(1), 1);
  EXPECT_EQ(EllipsoidAxes(2, 3, 1), AtomAniso(5, 1));
  EXPECT_EQ(EllipsoidAxes(3, 2, 1), AtomAniso(5, 1));
  EXPECT_EQ(AtomAdpKind(4), 2);
  EXPECT_EQ(AtomSpeciesCode(4), -20004);
  // Bonds, with their codes, come back as integers.
  const int bonds[] = {2, 1, 2, 4, 2, 3, 0};
  for (int e = 0; e < 7; ++e) EXPECT_EQ(AtomBondList(1 + e), bonds[e]);
}

TEST_F(SolutionArchive, EmptyModelStoresAndLoadsAsEmpty) {
  WorkingAtomCount = 0;
  AtomBondList(1) = 0;
  ArchiveSolution();
  AtomBondList(1) = 5;
  WorkingAtomCount = 3;
  LoadArchivedSolution();
  EXPECT_EQ(WorkingAtomCount, 0);
  EXPECT_EQ(AtomBondList(1), 0);
}

TEST_F(SolutionArchive, PushThenPopGivesTheModelBackAndKeepsItAsBest) {
  int push = 1;
  PushPopSolution(push);
  EXPECT_EQ(CurrentModel, 1);
  EXPECT_EQ(ModelAtomCount(2), 4);
  EXPECT_EQ(LoadedDataStatus(data_flag::kSavedModel), 1);

  ClearWorking();
  WorkingTrialNumber = 9;
  int pop = 2;
  PushPopSolution(pop);
  EXPECT_EQ(CurrentModel, 1);
  ExpectAtomsAsFilled(4);
  EXPECT_EQ(WorkingTrialNumber, 7);  // not under VLD: the pushed trial comes back
  EXPECT_EQ(BestAtomCount, 4);
  EXPECT_EQ(BestAtomLabel(2), "C2");
  EXPECT_EQ(BestBondList(1), 2);
  EXPECT_EQ(BestRunRecord(5), 1.0f);

  // Under VLD a newer working trial stays, and the R value becomes "none".
  VldSwitch = 1;
  WorkingTrialNumber = 11;
  PushPopSolution(pop);
  EXPECT_EQ(AtomLabelText(3), "C3");
  EXPECT_EQ(WorkingTrialNumber, 11);
  EXPECT_EQ(WorkingRFactor, 9999.0f);
}

TEST_F(SolutionArchive, ResolutionBiasStoreLeavesTheCurrentModel) {
  ArchiveSolution();
  ArchiveSolutionRBC();
  EXPECT_EQ(CurrentModel, 1);
  EXPECT_EQ(ModelAtomCount(2), 4);
  EXPECT_EQ(StoredModels(2).AtomLabel(4), "C4");
}

TEST_F(SolutionArchive, SlotTooSmallForAGrownListIsEnlargedBeforeStoring) {
  ArchiveSolution();  // slot 1 sized for 26 atoms
  StoredModels(1).ResidueName(3, 1) = "GLY";
  AllocateForAtoms(40);  // the working list grows to 80 atoms
  for (int i = 1; i <= 40; ++i) FillWorkingAtom(i);
  ArchiveSolution();
  EXPECT_GE(StoredModelAtomExtent(1), 40);
  EXPECT_EQ(ModelAtomCount(1), 40);
  EXPECT_EQ(StoredModels(1).AtomLabel(40), "C40");
  EXPECT_EQ(StoredModels(1).ResidueName(3, 1), "GLY");  // loader fields of the slot survive
}

TEST_F(SolutionArchive, LoadGrowsAWorkingListTooSmallForTheSlot) {
  AllocateForAtoms(40);
  for (int i = 1; i <= 40; ++i) FillWorkingAtom(i);
  ArchiveSolution();
  AllocateForAtoms(40);
  int release = 2;
  AllocAtomi(release);
  AllocateForAtoms(2);  // 23 atoms: too few for the stored 40
  ASSERT_LT(AtomSite.size(2), 40);
  LoadArchivedSolution();
  EXPECT_EQ(WorkingAtomCount, 40);
  EXPECT_GE(AtomSite.size(2), 40);
  EXPECT_EQ(AtomLabelText(40), "C40");
  EXPECT_EQ(ModelAtomCount(1), 40);
}

}  // namespace
}  // namespace ket
