#include "core/model/model_species.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/services/bridge.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/species_tables.hpp"

namespace ket {
namespace {

class ModelSpecies : public ::testing::Test {
 protected:
  void SetUp() override { ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen"); }
  void TearDown() override { ReleaseElementTable(); }

  // Carbon (6.4 atoms in the cell) and hydrogen (10), in that order.
  static ElementList CarbonHydrogen() {
    ElementList list;
    AddElementToList(list, 6, 6);
    AddElementToList(list, 1, 10);
    list(1).CellCount = 6.4f;
    return list;
  }
};

TEST_F(ModelSpecies, XraySpeciesReachTablesAndSlotZero) {
  RadiationKind = 0;
  CurrentDataSet = 3;
  const ElementList list = CarbonHydrogen();
  LoadModelSpecies(list);

  EXPECT_EQ(CurrentDataSet, 0);
  EXPECT_EQ(SpeciesCount, 2);
  EXPECT_EQ(SpeciesAtomicNumber(1), 6);
  EXPECT_EQ(SpeciesAtomicNumber(2), 1);
  EXPECT_EQ(SpeciesCellCount(1), 6);
  EXPECT_EQ(SpeciesCellCount(2), 10);
  EXPECT_EQ(SpeciesNonHydrogenCellCount, 6);
  EXPECT_EQ(TrimmedText(SpeciesSymbols(1)), list(1).Symbol);
  EXPECT_EQ(SpeciesSymbolCodes(1), SpeciesSymbolCode(SpeciesSymbols(1)));
  EXPECT_EQ(SpeciesA(2, 1), list(1).XrayA(2));
  EXPECT_EQ(SpeciesB(4, 2), list(2).XrayB(4));
  EXPECT_EQ(SpeciesC(1), list(1).XrayC);
  EXPECT_EQ(SpeciesRadius(1), list(1).CovalentRadius);
  EXPECT_EQ(SpeciesSecondRadius(1), list(1).VdwRadius);

  const SpeciesRecord& slot = SpeciesRecordTable[0];
  EXPECT_EQ(slot.SpeciesCount, 2);
  EXPECT_EQ(slot.NonHydrogenCount, 6);
  EXPECT_EQ(slot.CellCount(1), 6);
  EXPECT_EQ(slot.Mass(1), list(1).AtomicWeight);
  EXPECT_EQ(slot.Fprime(1), list(1).AnomalousMo(1));
  EXPECT_EQ(slot.FdoublePrime(1), list(1).AnomalousMo(2));
  EXPECT_EQ(slot.MuRho(1), list(1).AnomalousMo(3));
  EXPECT_EQ(slot.A(3, 2), list(2).XrayA(3));
  EXPECT_FALSE(ModelDefaultScattering.recorded);
}

// The bond windows of the species pairs follow the model's species, whatever the tables held.
TEST_F(ModelSpecies, BondWindowsFollowTheNewSpecies) {
  for (int k = 1; k <= 2; ++k) {
    for (int j = 1; j <= kSpeciesTableSize; ++j) {
      for (int i = 1; i <= kSpeciesTableSize; ++i) SpeciesPairDistance(k, i, j) = 99.0f;
    }
  }
  LoadModelSpecies(CarbonHydrogen());
  const float c = SpeciesRadius(1);
  struct Case {
    int i, j;
    float sum, below, above;  // radius sum, its fractions below and above
  };
  for (const Case& p : {Case{1, 1, c + c, 0.4f, 0.2f}, Case{1, 2, c + 0.18f, 0.2f, 0.1f},
                        Case{2, 1, c + 0.18f, 0.2f, 0.1f}, Case{2, 2, 0.64f, 0.2f, 0.1f}}) {
    EXPECT_EQ(SpeciesPairDistance(1, p.i, p.j), p.sum - p.below * p.sum) << p.i << p.j;
    EXPECT_EQ(SpeciesPairDistance(2, p.i, p.j), p.sum + p.above * p.sum) << p.i << p.j;
    EXPECT_EQ(SpeciesRecordTable[0].PairDistance(2, p.i, p.j), SpeciesPairDistance(2, p.i, p.j));
  }
  // A C-C single bond and a C-H bond of an X-ray model lie inside their windows.
  EXPECT_LT(SpeciesPairDistance(1, 1, 1), 1.54f);
  EXPECT_GT(SpeciesPairDistance(2, 1, 1), 1.54f);
  EXPECT_LT(SpeciesPairDistance(1, 1, 2), 0.96f);
  EXPECT_GT(SpeciesPairDistance(2, 1, 2), 0.96f);
}

TEST_F(ModelSpecies, NeutronsTakeTheScatteringLengthOnly) {
  RadiationKind = 1;
  const ElementList list = CarbonHydrogen();
  ASSERT_LT(list(2).NeutronLength, 0.0f);  // hydrogen scatters neutrons with a negative length
  LoadModelSpecies(list);
  for (int s = 1; s <= 2; ++s) {
    for (int j = 1; j <= 4; ++j) {
      EXPECT_EQ(SpeciesA(j, s), 0.0f);
      EXPECT_EQ(SpeciesB(j, s), 0.0f);
    }
    EXPECT_EQ(SpeciesC(s), list(s).NeutronLength);
  }
  // Hydrogen counts as having no constants; its X-ray constants become the defaults.
  EXPECT_TRUE(ModelDefaultScattering.recorded);
  EXPECT_EQ(ModelDefaultScattering.a, list(2).XrayA);
  EXPECT_EQ(ModelDefaultScattering.c, list(2).XrayC);
}

TEST_F(ModelSpecies, AnUnknownRadiationLeavesTheConstants) {
  SpeciesA(1, 1) = 7.0f;
  SpeciesC(1) = 3.0f;
  RadiationKind = 99;
  LoadModelSpecies(CarbonHydrogen());
  EXPECT_EQ(SpeciesA(1, 1), 7.0f);
  EXPECT_EQ(SpeciesC(1), 3.0f);
  EXPECT_EQ(SpeciesAtomicNumber(1), 6);
}

TEST_F(ModelSpecies, MoreThanEighteenSpeciesAreNamedInAWarning) {
  RadiationKind = 0;
  ElementList list;
  for (int z = 1; z <= 20; ++z) AddElementToList(list, z, 1);
  LoadModelSpecies(list);
  EXPECT_EQ(SpeciesCount, 18);
  EXPECT_EQ(SpeciesRecordTable[0].SpeciesCount, 18);
  EXPECT_EQ(SpeciesAtomicNumber(18), 18);
  EXPECT_EQ(SpeciesNonHydrogenCellCount, 17);
  EXPECT_EQ(TrimmedText(MessageTitle), "Warning");
  const std::string message = TrimmedText(MessageText);
  EXPECT_NE(message.find("20 species"), std::string::npos) << message;
  EXPECT_NE(message.find("Dropped: " + list(19).Symbol + ", " + list(20).Symbol + "."), std::string::npos) << message;
  EXPECT_NE(message.find("peaks"), std::string::npos) << message;

  MessageText.clear();
  LoadModelSpecies(CarbonHydrogen());
  EXPECT_EQ(TrimmedText(MessageText), "");  // nothing dropped, nothing said
}

TEST_F(ModelSpecies, ElementRecordsRebuiltFromTheTables) {
  for (const int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    RadiationKind = kind;
    const ElementList list = CarbonHydrogen();
    LoadModelSpecies(list);
    ElementList rebuilt;
    GrowElementList(rebuilt, 5);  // whatever it held goes
    BuildSpeciesElementRecords(rebuilt);
    ASSERT_EQ(AllocatedExtent(rebuilt), 2);
    for (int s = 1; s <= 2; ++s) {
      const ElementRecord& r = rebuilt(s);
      EXPECT_EQ(r.AtomicNumber, list(s).AtomicNumber);
      EXPECT_EQ(r.Symbol, list(s).Symbol);
      EXPECT_EQ(r.ElementName, list(s).ElementName);
      EXPECT_EQ(r.TableIndex, list(s).TableIndex);
      EXPECT_EQ(r.RadiationType, kind);
      EXPECT_EQ(r.CovalentRadius, list(s).CovalentRadius);
      switch (kind) {
        case 0:
          EXPECT_EQ(r.XrayA, list(s).XrayA);
          EXPECT_EQ(r.XrayB, list(s).XrayB);
          EXPECT_EQ(r.XrayC, list(s).XrayC);
          EXPECT_EQ(r.NeutronLength, 0.0f);
          break;
        case 1:
          EXPECT_EQ(r.NeutronLength, list(s).NeutronLength);
          EXPECT_EQ(r.XrayC, 0.0f);
          break;
        default:
          EXPECT_EQ(r.ElectronA, list(s).ElectronA);
          EXPECT_EQ(r.ElectronC, list(s).ElectronC);
          EXPECT_EQ(r.XrayC, 0.0f);
      }
    }
    EXPECT_EQ(rebuilt(1).CellCount, 6.0f);
  }
}

}  // namespace
}  // namespace ket

namespace ket {
namespace {

// A phase-error check that records what it was handed and shifts the phases it compares, as the
// real one may for another origin.
struct CheckSeen {
  int calls = 0;
  int mode = -1;
  int n = -1;
  int a = -1;
  int b = -1;
  int switches_during = -1;
  std::vector<int> flags;
  std::vector<float> weights;
  std::vector<int> hkl;  // h, k, l of each reflection in turn
};
CheckSeen seen;
int switch_one = 0;
int switch_two = 0;

void FakeCheck(int mode, Array<int>& flags, Array<int, 2>& hkl, Array<float>& phases, Array<float>& reference, int n,
               int a, Array<float>& weights, int b, int& status) {
  ++seen.calls;
  seen.mode = mode;
  seen.n = n;
  seen.a = a;
  seen.b = b;
  seen.switches_during = 10 * switch_one + switch_two;
  seen.flags.assign(flags.begin(), flags.begin() + n);
  seen.weights.assign(weights.begin(), weights.begin() + n);
  seen.hkl.clear();
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= 3; ++j) seen.hkl.push_back(hkl(j, i));
  }
  for (int i = 1; i <= n; ++i) {
    phases(i) += 180.0f;
    reference(i) = static_cast<float>(hkl(1, i));
  }
  status = 0;
}
void GetSwitches(int& first, int& second) {
  first = switch_one;
  second = switch_two;
}
void SetSwitches(int first, int second) {
  switch_one = first;
  switch_two = second;
}
const PhaseErrorServices kFake{FakeCheck, GetSwitches, SetSwitches};

// A check that moves the phases by a third of a turn, worked out a hair short of the whole
// degree, up for the model and down for the reference.
void ShiftingCheck(int, Array<int>&, Array<int, 2>&, Array<float>& phases, Array<float>& reference, int n, int,
                   Array<float>&, int, int& status) {
  const float third = 120.0f - 1e-4f;
  for (int i = 1; i <= n; ++i) {
    phases(i) += third;
    reference(i) -= third;
  }
  status = 0;
}
const PhaseErrorServices kShifting{ShiftingCheck, GetSwitches, SetSwitches};

class ModelPhaseErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seen = CheckSeen{};
    switch_one = switch_two = 0;
    hkl.allocate(3, 2);
    hkl(1, 1) = 1;
    hkl(1, 2) = 2;
    phases.allocate(2);
    phases(1) = 10.0f;
    phases(2) = 20.0f;
    reference.allocate(2);
    reference.fill(0.0f);
  }
  void TearDown() override { InstallPhaseErrorServices(nullptr); }
  Array<int, 2> hkl;
  Array<float> phases;
  Array<float> reference;
};

TEST_F(ModelPhaseErrorTest, WithoutTheDiagnosticsTheComparisonFailsLoudly) {
  int status = 0;
  ModelPhaseError(hkl, phases, reference, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(TrimmedText(MessageTitle), "Error");
  EXPECT_NE(MessageText.find("CheckPhaseError"), std::string::npos);
  EXPECT_EQ(phases(1), 10.0f);
}

TEST_F(ModelPhaseErrorTest, SwitchesOnForTheCallAndBackAfter) {
  InstallPhaseErrorServices(&kFake);
  int status = -5;
  ModelPhaseError(hkl, phases, reference, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.switches_during, 11);
  EXPECT_EQ(switch_one, 0);  // off again, as they were
  EXPECT_EQ(switch_two, 0);
  EXPECT_EQ(seen.mode, 1);
  EXPECT_EQ(seen.n, 2);
  EXPECT_EQ(seen.a, 0);
  EXPECT_EQ(seen.b, 0);
  EXPECT_EQ(seen.weights, (std::vector<float>{1.0f, 1.0f}));
  EXPECT_EQ(seen.flags, (std::vector<int>{1, 1}));  // no working list: every reflection counts
  EXPECT_EQ(phases(2), 200.0f);                     // both phase sets as the check left them
  EXPECT_EQ(reference(2), 2.0f);

  switch_one = 1;
  switch_two = 0;
  ReflectionClass.allocate(3);
  ReflectionClass(1) = 0;
  ReflectionClass(2) = -1;
  ModelPhaseError(hkl, phases, reference, status);
  EXPECT_EQ(seen.flags, (std::vector<int>{0, -1}));  // the working list's classes
  EXPECT_EQ(switch_one, 1);
  EXPECT_EQ(switch_two, 0);

  ReflectionClass.allocate(1);  // shorter than the model's list: not its reflections
  ModelPhaseError(hkl, phases, reference, status);
  EXPECT_EQ(seen.flags, (std::vector<int>{1, 1}));
}

// The record form hands the check the model's own Miller indices and phases (the reference
// records' indices play no part) and takes back both phase sets in whole degrees.
TEST_F(ModelPhaseErrorTest, RecordsGoThroughTheCheckAndBackInWholeDegrees) {
  ReflectionRecordList model(2);
  model(1) = {.h = 1, .k = 2, .l = 3, .phase = 10};
  model(2) = {.h = 2, .k = -1, .l = 0, .phase = 20};
  ReflectionRecordList reference(2);
  reference(1) = {.h = 9, .k = 9, .l = 9, .phase = 0};
  reference(2) = {.h = 9, .k = 9, .l = 9, .phase = 350};

  InstallPhaseErrorServices(&kFake);
  switch_one = 1;
  ModelPhaseError(model, reference);
  EXPECT_EQ(seen.n, 2);
  EXPECT_EQ(seen.switches_during, 11);
  EXPECT_EQ(seen.hkl, (std::vector<int>{1, 2, 3, 2, -1, 0}));
  EXPECT_EQ(seen.weights, (std::vector<float>{1.0f, 1.0f}));
  EXPECT_EQ(model(1).phase, 190);
  EXPECT_EQ(model(2).phase, 200);
  EXPECT_EQ(reference(1).phase, 1);  // the fake's reference phase is h
  EXPECT_EQ(reference(2).phase, 2);
  EXPECT_EQ(switch_one, 1);  // as they were
  EXPECT_EQ(switch_two, 0);

  InstallPhaseErrorServices(&kShifting);
  ModelPhaseError(model, reference);
  EXPECT_EQ(model(1).phase, 310);  // 309.9999 is 310 degrees, not 309
  EXPECT_EQ(model(2).phase, 320);
  EXPECT_EQ(reference(1).phase, -119);  // -118.9999, not -118
  EXPECT_EQ(reference(2).phase, -118);
  EXPECT_EQ(model(1).h, 1);  // the records' other fields are left alone
  EXPECT_EQ(reference(2).h, 9);
}

}  // namespace
}  // namespace ket
