#include "core/model/working_atoms.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/base/services/shared_records.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "core/blocks/kanu_model.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/model/annealing_model.hpp"
#include "core/model/model_uncalled.hpp"
#include "tests/core/base/services/recording_window.hpp"

namespace ket {
namespace {

// A small hand-made model: three atoms, each field the working list carries set to its own value,
// one anisotropic atom with six different betas, coordinate uncertainties, and two bonds.
AtomArray HandMadeModel() {
  AtomArray atoms(3);
  for (int i = 1; i <= 3; ++i) {
    ATOM_TYPE& a = atoms(i);
    const float f = static_cast<float>(i);
    a.xyz[0] = 0.1f * f;
    a.xyz[1] = 0.25f + 0.01f * f;
    a.xyz[2] = 0.75f - 0.02f * f;
    a.biso = 2.5f + f;
    a.occ = 1.0f - 0.125f * f;
    a.sitefac = i == 3 ? 0.5f : 1.0f;
    a.zcode = 60000.0f + 10000.0f * f;
    a.spcode = 10000 * i + 1;
    a.label = FitText("A" + std::to_string(i), kAtomLabelLength);
    for (int k = 0; k < 3; ++k) a.sxyz[k] = 0.0001f * static_cast<float>(k + 1) * f;
  }
  const float betas[6] = {0.011f, 0.022f, 0.033f, 0.0012f, -0.0013f, 0.0023f};
  for (int k = 0; k < 6; ++k) atoms(2).aniso[k] = betas[k];
  return atoms;
}

BondList HandMadeBonds() {
  BondList bonds(2);
  bonds(1) = {1, 2, 1.5f, 0.3f, 1};
  bonds(2) = {2, 3, 1.4f, 0.3f, 2};
  return bonds;
}

// The model as a store into an empty array gives it back: the fields the working list does not
// carry are at their defaults.
AtomArray CarriedFieldsOnly(const AtomArray& model) {
  AtomArray expected(AtomCount(model));
  for (int i = 1; i <= AtomCount(model); ++i) {
    const ATOM_TYPE& a = model(i);
    ATOM_TYPE& e = expected(i);
    std::copy(std::begin(a.xyz), std::end(a.xyz), e.xyz);
    std::copy(std::begin(a.aniso), std::end(a.aniso), e.aniso);
    std::copy(std::begin(a.sxyz), std::end(a.sxyz), e.sxyz);
    e.biso = a.biso;
    e.occ = a.occ;
    e.sitefac = a.sitefac;
    e.zcode = a.zcode;
    e.spcode = a.spcode;
    e.label = a.label;
  }
  return expected;
}

// Loading archives the model as a solution, which needs room for stored models.
class ModelAndWorkingList : public ::testing::Test {
 protected:
  void SetUp() override { ModelCapacity = 2; }
};

TEST(AnisoOrder, WorkingOrderDoublesTheOffDiagonalTermsOfTheUpperTriangle) {
  const std::array<float, 6> record = {1.0f, 2.0f, 3.0f, 0.5f, 0.25f, 0.125f};
  const AnisoGroup working = AnisoToWorkingOrder(record);
  EXPECT_EQ(working, (AnisoGroup{1.0f, 1.0f, 0.5f, 2.0f, 0.25f, 3.0f}));
  EXPECT_EQ(AnisoToRecordOrder(working), record);

  Array<float, 2> table(6, 2);
  for (int k = 1; k <= 6; ++k) {
    table(k, 1) = record[static_cast<std::size_t>(k - 1)];
    table(k, 2) = -10.0f * record[static_cast<std::size_t>(k - 1)];
  }
  const Array<float, 2> as_working = AnisoArrayToWorkingOrder(table);
  EXPECT_EQ(as_working(2, 1), 1.0f);
  EXPECT_EQ(as_working(6, 2), -30.0f);
  const Array<float, 2> back = AnisoArrayToRecordOrder(as_working);
  for (int j = 1; j <= 2; ++j) {
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(back(k, j), table(k, j)) << k << ", " << j;
  }
}

TEST_F(ModelAndWorkingList, LoadFillsTheWorkingListAndTheAnnealingModel) {
  const AtomArray model = HandMadeModel();
  const BondList bonds = HandMadeBonds();
  LoadAtomsFromModel(model, &bonds);

  ASSERT_EQ(WorkingAtomCount, 3);
  EXPECT_EQ(AtomSite(2, 3), model(3).xyz[1]);
  EXPECT_EQ(AtomSite(4, 3), model(3).zcode);
  EXPECT_EQ(AtomSite(5, 3), 0.5f);
  EXPECT_EQ(AtomLabelText(2), model(2).label);
  // b11, 2 b12, 2 b13, b22, 2 b23, b33
  const std::array<float, 6> working = {0.011f, 0.0024f, -0.0026f, 0.022f, 0.0046f, 0.033f};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(AtomAniso(k, 2), working[static_cast<std::size_t>(k - 1)]) << k;
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(AtomSiteEsd(k, 3), model(3).sxyz[k - 1]) << k;
  const std::array<int, 7> packed = {2, 1, 2, 0, 2, 3, 0};
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(AtomBondList(k), packed[static_cast<std::size_t>(k - 1)]) << k;
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(SavedSpeciesCode(i), model(i).spcode) << i;

  ASSERT_EQ(AtomCount(AnnealingModel), 3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(AnnealingModel(i), model(i)) << i;
  ASSERT_EQ(BondCount(AnnealingBonds), 2);
  EXPECT_EQ(AnnealingBonds(2), bonds(2));
  EXPECT_EQ(LoadedDataStatus(data_flag::kAtomModel), 1);
}

TEST_F(ModelAndWorkingList, LoadRoundTripGivesBackTheRecords) {
  const AtomArray model = HandMadeModel();
  const BondList bonds = HandMadeBonds();
  LoadAtomsFromModel(model, &bonds);

  AtomArray fresh;
  StoreAtomsInModel(fresh);
  const AtomArray expected = CarriedFieldsOnly(model);
  ASSERT_EQ(AtomCount(fresh), 3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(fresh(i), expected(i)) << i;

  // A store into the model's own records gives them back whole.
  AtomArray same = model;
  for (int i = 1; i <= 3; ++i) same(i).xyz[0] = 9.0f;
  StoreAtomsInModel(same);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(same(i), model(i)) << i;
}

TEST_F(ModelAndWorkingList, LoadAModelWithoutAtomsChangesNothing) {
  EnsureAtomCapacity(4);
  const float* storage = AtomSite.data();
  AnnealingModel = HandMadeModel();
  test::RecordingWindow window;
  LoadAtomsFromModel(AtomArray(), nullptr);
  EXPECT_EQ(WorkingAtomCount, 4);
  EXPECT_EQ(AtomSite.data(), storage);
  EXPECT_EQ(AtomCount(AnnealingModel), 3);
  EXPECT_EQ(LoadedDataStatus(data_flag::kAtomModel), 0);
  EXPECT_TRUE(test::Recorded.display_refreshes.empty());
}

TEST_F(ModelAndWorkingList, LoadKeepsTheWorkingArraysOnlyForTheSameAtomCount) {
  struct Case {
    int working_count;
    bool kept;
  };
  for (const Case& c : {Case{3, true}, Case{5, false}, Case{2, false}}) {
    EnsureAtomCapacity(c.working_count);
    AtomBiso(4) = 99.0f;
    LoadAtomsFromModel(HandMadeModel(), nullptr);
    EXPECT_EQ(WorkingAtomCount, 3);
    EXPECT_EQ(AtomBiso(2), 4.5f);
    // A new allocation writes its starting values over the whole list; kept arrays hold what
    // they held beyond the model.
    EXPECT_EQ(AtomBiso(4), c.kept ? 99.0f : 0.0f) << c.working_count;
    AllocAtomi(2);
  }
}

TEST_F(ModelAndWorkingList, LoadClearsTheSpeciesCopyBeyondTheModel) {
  AtomArray model(10);
  for (int i = 1; i <= 10; ++i) model(i).spcode = 10001 + i;
  EnsureAtomCapacity(10);
  ASSERT_GE(SavedSpeciesCode.size(), 50);
  SavedSpeciesCode.fill(7);
  LoadAtomsFromModel(model, nullptr);
  EXPECT_EQ(SavedSpeciesCode(10), 10011);
  for (long i = 11; i <= SavedSpeciesCode.ubound(); ++i) ASSERT_EQ(SavedSpeciesCode(i), 0) << i;
}

TEST_F(ModelAndWorkingList, LoadWithoutBondsTheOldBondsGo) {
  const BondList bonds = HandMadeBonds();
  LoadAtomsFromModel(HandMadeModel(), &bonds);
  LoadAtomsFromModel(HandMadeModel(), nullptr);
  EXPECT_EQ(AtomBondList(1), 0);
  EXPECT_EQ(BondCount(AnnealingBonds), 0);
}

TEST_F(ModelAndWorkingList, LoadRefreshesTheViewWithTheDrawingStyle) {
  GuiControl.draw_style = 4;
  test::RecordingWindow window;
  LoadAtomsFromModel(HandMadeModel(), nullptr);
  ASSERT_EQ(test::Recorded.display_refreshes.size(), 1u);
  EXPECT_EQ(test::Recorded.display_refreshes[0], (std::array<int, 2>{4, 1}));
}

TEST_F(ModelAndWorkingList, LoadIntoRoomFillsTheRoomThatIsThere) {
  EnsureAtomCapacity(6);
  const float* storage = AtomSite.data();
  const BondList bonds = HandMadeBonds();
  LoadAtomsIntoWorkingList(HandMadeModel(), &bonds);
  EXPECT_EQ(WorkingAtomCount, 3);
  EXPECT_EQ(AtomSite.data(), storage);
  EXPECT_EQ(AtomBiso(3), 5.5f);
  EXPECT_EQ(AtomBondList(1), 2);
  EXPECT_EQ(LoadedDataStatus(data_flag::kAtomModel), 0);
}

TEST_F(ModelAndWorkingList, StoreAbsentWorkingArraysLeaveTheirFields) {
  LoadAtomsFromModel(HandMadeModel(), nullptr);
  WorkingAtomCount = 4;
  AtomOccupancy.deallocate();
  AtomArray atoms(2);
  atoms(1).occ = 0.3f;
  StoreAtomsInModel(atoms);
  ASSERT_EQ(AtomCount(atoms), 4);
  EXPECT_EQ(atoms(1).occ, 0.3f);
  EXPECT_EQ(atoms(2).occ, 1.0f);
  EXPECT_EQ(atoms(4).occ, 1.0f);
  EXPECT_EQ(atoms(3).biso, 5.5f);

  WorkingAtomCount = 0;
  StoreAtomsInModel(atoms);
  EXPECT_FALSE(atoms.allocated());
}

TEST_F(ModelAndWorkingList, StoreInAnnealingModelTakesTheWorkingAtomsAndTheirBonds) {
  const BondList bonds = HandMadeBonds();
  LoadAtomsFromModel(HandMadeModel(), &bonds);
  ResetAnnealingModel();
  StoreAtomsInDirectSpaceModel();
  ASSERT_EQ(AtomCount(AnnealingModel), 3);
  EXPECT_EQ(AnnealingModel(2).aniso[4], HandMadeModel()(2).aniso[4]);
  ASSERT_EQ(BondCount(AnnealingBonds), 2);
  EXPECT_EQ(AnnealingBonds(2).atom1, 2);
  EXPECT_EQ(AnnealingBonds(2).atom2, 3);
}

}  // namespace
}  // namespace ket
