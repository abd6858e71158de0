#include "core/blocks/run_parameters.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <set>
#include <vector>

#include "core/blocks/loaded_data.hpp"
#include "core/blocks/riflessi_new.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/normalisation/normalisation.hpp"
#include "core/refinement/lsq_control.hpp"

namespace ket {
namespace {

class RunParameterStore : public ::testing::Test {
 protected:
  // A stored list of n entries.
  static void AllocateStoredList(int n) {
    nreflDim = n;
    nrefltot = n;
    int mode = 1;
    AllocRiflessiNew(mode);
  }
};

// Words that hold reals; every other word holds an integer.
const std::set<int> kRealWords = {6, 20, 21, 22, 28, 29, 30, 41, 42, 43, 44, 45, 55, 56, 57, 58, 59, 63, 73, 74,
                                  104, 105, 106};

// Gives every field a value that names its word: 100 + w for integers, w + 0.5 for reals.
void SetFieldsToTheirWords() {
  nrefltot = 101;
  nrefl = 102;
  ObservedCount = 103;
  UnobservedCount = 104;
  OmittedCount = 105;
  ReflectionCutoff = 6.5f;
  nstr = 107;
  DefaultStrongCount = 108;
  WeakReflectionCount = 109;
  for (int i = 1; i <= 3; ++i) MaxIndex(i) = 109 + i;
  for (int i = 1; i <= 3; ++i) InvariantWork(i) = 112 + i;
  ResultOutputSwitch = 118;
  KnownPhasesMode = 119;
  OverallB = 20.5f;
  OverallScale = 21.5f;
  TripletScale = 22.5f;
  CurrentRFactor = 28.5f;
  WR2Factor = 29.5f;
  GoodnessOfFit = 30.5f;
  for (int i = 1; i <= 5; ++i) DerivativeTripletScale(i) = 40.5f + i;
  for (int i = 1; i <= 3; ++i) ExtendedMaxIndex(i) = 145 + i;
  ShiftMax = 55.5f;
  ShiftMean = 56.5f;
  DensityMax = 57.5f;
  DensityMin = 58.5f;
  DensityRms = 59.5f;
  ObservedDataKind = 160;
  PseudoTranslationFound = 161;
  NormalisationLimit = 63.5f;
  SigmasPresent = 164;
  RadiationKind = 165;
  ProjectionAxis = 166;
  for (int i = 1; i <= 4; ++i) GridLimits(i) = 166 + i;
  DataKind = 172;
  SubstructureTripletScale = 73.5f;
  DataResolution = 74.5f;
  numbgen = 175;
  StructureType = 176;
  TwinData = 182;
  RandomSeed = 202;
  ReadReflectionCount = 203;
  MergeRint = 104.5f;
  LowResolutionLimit = 105.5f;
  HighResolutionLimit = 106.5f;
  for (int w : {16, 17, 23, 24, 25, 26, 27, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 49, 50, 51, 52, 53, 54, 62,
                71, 77, 78, 79, 80, 81, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101}) {
    RunParameterSpare(w) = 100 + w;
  }
  RunParameterSpare(kReservedRunParameterWord) = 999;
}

TEST_F(RunParameterStore, SavedRecordIs424LittleEndianBytesWordByWord) {
  SetFieldsToTheirWords();
  SaveRunParameters();
  const auto bytes = SavedRunParametersBytes();
  ASSERT_EQ(bytes.size(), 424u);
  for (int w = 1; w <= 106; ++w) {
    const std::size_t at = 4 * static_cast<std::size_t>(w - 1);
    const std::uint32_t word = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                               static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    if (w == kReservedRunParameterWord) {
      EXPECT_EQ(word, 0u) << "word 83 is neither saved nor restored";
    } else if (kRealWords.count(w) != 0) {
      EXPECT_EQ(std::bit_cast<float>(word), static_cast<float>(w) + 0.5f) << "word " << w;
    } else {
      EXPECT_EQ(static_cast<std::int32_t>(word), 100 + w) << "word " << w;
    }
  }
  // Spot checks of the specified positions, byte by byte.
  EXPECT_EQ(bytes[8], 103);    // word 3: ObservedCount
  EXPECT_EQ(bytes[28], 108);   // word 8: DefaultStrongCount
  EXPECT_EQ(bytes[404], 202);  // word 102: RandomSeed
}

TEST_F(RunParameterStore, RestoreBringsBackTheSavedValuesAndMarksReflectionsLoaded) {
  SetFieldsToTheirWords();
  SaveRunParameters();
  const auto bytes = SavedRunParametersBytes();
  nrefl = 5;
  nstr = 6;
  DataKind = 0;
  MergeRint = 0.0f;
  RunParameterSpare(kReservedRunParameterWord) = 7;
  // Through the run-state file's form and back.
  SavedRunParameters.fill(0);
  SetSavedRunParametersFromBytes(bytes);
  RestoreRunParameters();
  EXPECT_EQ(nrefl, 102);
  EXPECT_EQ(nstr, 107);
  EXPECT_EQ(DataKind, 172);
  EXPECT_EQ(MergeRint, 104.5f);
  EXPECT_EQ(GridLimits(4), 170);
  EXPECT_EQ(RunParameterSpare(kReservedRunParameterWord), 7);
  EXPECT_EQ(LoadedDataStatus(data_flag::kReflections), kReflectionsLoaded);
}

TEST_F(RunParameterStore, AlternativeRestoreReappliesTheCutoffToTheStoredList) {
  AllocateStoredList(4);
  const float f[] = {10, 5, 6, 6};
  const int cls[] = {0, 1, -1, 0};
  for (int j = 1; j <= 4; ++j) {
    StoredF(j) = f[j - 1];
    StoredSigmaF(j) = 2.0f;
    StoredClass(j) = cls[j - 1];
  }
  ReflectionCutoff = 2.5f;
  SaveRunParameters();
  ReflectionCutoff = 9.0f;
  RestoreAltRunParameters(3);
  EXPECT_EQ(StoredClass(1), 0);
  EXPECT_EQ(StoredClass(2), 1);
  EXPECT_EQ(StoredClass(3), -1);
  EXPECT_EQ(StoredClass(4), 0);  // F exactly 3 sigma(F) is observed
  EXPECT_EQ(ObservedCount, 2);
  EXPECT_EQ(UnobservedCount, 1);
  EXPECT_EQ(OmittedCount, 1);
  EXPECT_EQ(ReflectionCutoff, 3.0f);
  EXPECT_EQ(LsqDataCut, 3);  // the saved 2.5, rounded half away from zero
  EXPECT_EQ(std::bit_cast<float>(SavedRunParameters(6)), 3.0f);
  EXPECT_EQ(static_cast<int>(SavedRunParameters(3)), 2);
}

TEST_F(RunParameterStore, SelectedValuesAreWrittenByTaskClass) {
  AllocateStoredList(4);
  const int cls[] = {0, 1, -1, 1};
  for (int j = 1; j <= 4; ++j) StoredClass(j) = cls[j - 1];
  const std::vector<float> w = {0.1f, 0.2f, 0.3f, 0.4f};
  const std::vector<int> p = {10, 20, 30, 40};
  const std::vector<float> fc = {1, 2, 3, 4};

  StoreSelectedReflectionValues(20, w, p, fc);
  EXPECT_EQ(StoredPhase(2), 0);

  StoreSelectedReflectionValues(14, w, p, fc);  // class 1 only, from the front of the vectors
  EXPECT_EQ(StoredPhase(1), 0);
  EXPECT_EQ(StoredPhase(2), 10);
  EXPECT_EQ(StoredPhase(4), 20);
  EXPECT_EQ(StoredWeight(4), 0.2f);
  EXPECT_EQ(StoredFcalc(4), 2.0f);

  StoreSelectedReflectionValues(5, w, p, fc);  // every entry, position by position
  for (int j = 1; j <= 4; ++j) EXPECT_EQ(StoredPhase(j), 10 * j);

  // A vector shorter than the stored list ends the walk instead of being read past its end.
  const std::vector<float> w2 = {0.9f};
  const std::vector<int> p2 = {90};
  const std::vector<float> fc2 = {9};
  StoreSelectedReflectionValues(11, w2, p2, fc2);
  EXPECT_EQ(StoredPhase(1), 90);
  EXPECT_EQ(StoredPhase(2), 20);
}

TEST_F(RunParameterStore, TaskClassSelection) {
  struct Case {
    int task;
    bool class0, class1, negative, class2;
  };
  const Case cases[] = {{10, true, false, false, false},
                        {11, true, true, true, true},
                        {12, true, false, true, true},
                        {13, true, true, false, true},
                        {14, false, true, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(TaskSelectsClass(c.task, 0), c.class0) << c.task;
    EXPECT_EQ(TaskSelectsClass(c.task, 1), c.class1) << c.task;
    EXPECT_EQ(TaskSelectsClass(c.task, -3), c.negative) << c.task;
    EXPECT_EQ(TaskSelectsClass(c.task, 2), c.class2) << c.task;
  }
}

TEST_F(RunParameterStore, ReferencePhasesAreProjectedOntoTheAllowedCentricValues) {
  AllocateStoredList(3);
  StoredCentricCode(1) = 13;  // 0 or 180
  StoredCentricCode(2) = 2;   // 15 or 195
  StoredCentricCode(3) = 1;   // acentric
  StoredF(1) = 50.0f;
  const std::vector<int> phases = {90, 20, 0};
  const std::vector<float> amplitudes = {16.0f, 25.0f, 36.0f};
  StoreReferencePhases(0, phases, amplitudes);
  EXPECT_EQ(StoredRefPhase(1), 180);  // a tie goes to a + 180
  EXPECT_EQ(StoredRefPhase(2), 15);
  EXPECT_EQ(StoredRefPhase(3), 360);
  EXPECT_EQ(StoredF(1), 50.0f);  // observed data kept

  StoreReferencePhases(1, phases, amplitudes);
  EXPECT_EQ(StoredF(2), 25.0f);
  EXPECT_EQ(StoredSigmaF(2), 5.0f);
}

TEST_F(RunParameterStore, GeneratedReflectionsTakeTheCalculatedAmplitude) {
  AllocateStoredList(4);
  for (int j = 1; j <= 4; ++j) StoredF(j) = -1.0f;
  nrefl = 2;
  const std::vector<float> fc = {1, 2, 3, 4};
  const std::vector<float> w = {0.5f, 0.5f, 0.5f, 0.5f};
  StoreReflectionVectors(fc, w);
  EXPECT_EQ(StoredFcalc(4), 4.0f);
  EXPECT_EQ(StoredF(3), -1.0f);  // no generated reflections yet
  numbgen = 2;
  PhaseInputMode = 1;
  StoreReflectionVectors(fc, w);
  EXPECT_EQ(StoredF(2), -1.0f);
  EXPECT_EQ(StoredF(3), 3.0f);
  EXPECT_EQ(StoredF(4), 4.0f);
}

TEST_F(RunParameterStore, MillerIndicesPackAndUnpack) {
  EXPECT_EQ(PackMillerIndex(0, 0, 0), 512 * 1025 * 1025 + 512 * 1025 + 512);
  EXPECT_EQ(PackMillerIndex(-512, -512, -512), 0);
  EXPECT_EQ(PackMillerIndex(512, 512, 512), 1025 * 1025 * 1025 - 1);
  const int triples[][3] = {{0, 0, 0}, {1, -2, 3}, {-512, 512, -1}, {512, -512, 0}, {37, 0, -400}};
  for (const auto& t : triples) {
    int h = 99, k = 99, l = 99;
    UnpackMillerIndex(PackMillerIndex(t[0], t[1], t[2]), h, k, l);
    EXPECT_EQ(h, t[0]);
    EXPECT_EQ(k, t[1]);
    EXPECT_EQ(l, t[2]);
  }
}

TEST_F(RunParameterStore, IndicesBeyondThePackingRangeAreRejected) {
  // Unchecked, (0, 0, 513) would give the code of (0, 1, -512) and large indices would overflow.
  EXPECT_EQ(PackMillerIndex(513, 0, 0), -1);
  EXPECT_EQ(PackMillerIndex(0, -513, 0), -1);
  EXPECT_EQ(PackMillerIndex(0, 0, 513), -1);
  EXPECT_EQ(PackMillerIndex(0, 0, 100000), -1);
  EXPECT_EQ(PackMillerIndex(-2147483647 - 1, 0, 0), -1);
}

TEST_F(RunParameterStore, StateBlockSavesClearsAndRestoresThePseudoTranslationState) {
  PseudoTranslationState.fit(1) = 0.25f;
  PseudoTranslationState.fit(3) = -1.5f;
  PseudoTranslationState.conditions(12) = 44;
  int value = 17;
  SaveStateBlock(1, value);
  EXPECT_EQ(LoadedDataStatus(data_flag::kJobStateBlock), 1);
  PseudoTranslationState = {};
  value = 0;
  SaveStateBlock(2, value);
  EXPECT_EQ(PseudoTranslationState.fit(1), 0.25f);
  EXPECT_EQ(PseudoTranslationState.fit(3), -1.5f);
  EXPECT_EQ(PseudoTranslationState.conditions(12), 44);
  EXPECT_EQ(value, 17);

  SaveStateBlock(0, value);
  value = 0;
  SaveStateBlock(2, value);
  EXPECT_EQ(PseudoTranslationState.fit(1), 0.0f);
  EXPECT_EQ(PseudoTranslationState.conditions(12), 0);
  EXPECT_EQ(value, 17);  // word 16 survives the clear
}

TEST_F(RunParameterStore, FlagRoutines) {
  LoadedDataStatus(15) = 1;
  ClearDataFlag(15);
  ClearDataFlag(15);
  EXPECT_EQ(LoadedDataStatus(15), 0);
  ClearDataFlag(0);    // outside the record: nothing happens
  ClearDataFlag(101);
  SetJobFlag(0);
  EXPECT_EQ(LoadedDataStatus(data_flag::kJobFlag), 0);
  SetJobFlag(1);
  EXPECT_EQ(LoadedDataStatus(data_flag::kJobFlag), 1);
}

}  // namespace
}  // namespace ket
