#include "core/blocks/final_phases.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/blocks/loaded_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/phasing/direct/phase_job_state.hpp"
#include "core/run/main_program.hpp"

namespace ket {
namespace {

class PhaseSets : public ::testing::Test {
 protected:
  // A working list of n reflections with phases 10 j, weights j / 10 and amplitudes 100 j.
  static void FillWorkingList(int n) {
    nreflDim = n;
    nrefl = n;
    int mode = 1;
    AllocRiflessi(mode);
    for (int j = 1; j <= n; ++j) {
      Phase(j) = 10 * j;
      Weight(j) = 0.1f * j;
      CalcAmplitude(j) = 100.0f * j;
    }
  }
  static void AllocFinal(int reflections, int sets) {
    int mode = 1;
    AllocFinalPhases(mode, reflections, sets);
  }
  static void AllocInitial(int reflections, int sets) {
    int mode = 1;
    AllocInitialPhases(mode, reflections, sets);
  }
};

TEST_F(PhaseSets, PackedPhaseWeightsKeepSixDecimals) {
  EXPECT_EQ(PackPhaseWeight(0.75f, 120), 384000120);
  struct Case {
    float weight;
    int phase;
    float weight_back;
  };
  const Case cases[] = {{0.75f, 120, 0.75f}, {1.3f, 7, 1.0f}, {0.0000004f, 360, 0.0f}, {0.123456f, 0, 0.123456f},
                        {1.0f, 511, 1.0f}};
  for (const Case& c : cases) {
    float w = -1.0f;
    int p = -1;
    UnpackPhaseWeight(PackPhaseWeight(c.weight, c.phase), w, p);
    EXPECT_EQ(p, c.phase);
    EXPECT_FLOAT_EQ(w, c.weight_back);
  }
}

TEST_F(PhaseSets, FinalSetsCopyTheWorkingPhaseSetBothWays) {
  FillWorkingList(4);
  AllocFinal(4, 3);
  std::vector<float> parameters(SetParameterLength);
  for (int i = 0; i < SetParameterLength; ++i) parameters[i] = static_cast<float>(i);
  PutGetFinalPhaseSet(1, 2, parameters);

  int mode = 1;
  AllocRiflessi(mode);  // clears the working list
  std::vector<float> back(SetParameterLength, -1.0f);
  PutGetFinalPhaseSet(2, 2, back);
  EXPECT_EQ(back, parameters);
  EXPECT_EQ(Phase(3), 30);
  EXPECT_FLOAT_EQ(Weight(3), 0.3f);
  EXPECT_EQ(CalcAmplitude(4), 400.0f);

  PutGetFinalPhaseSet(2, 1, back);  // a set never stored is all zero
  EXPECT_EQ(Phase(3), 0);
  EXPECT_EQ(back[5], 0.0f);

  AllocFinal(4, 3);  // a second allocation replaces every record
  PutGetFinalPhaseSet(2, 2, back);
  EXPECT_EQ(Phase(1), 0);
}

TEST_F(PhaseSets, CallerVectorsGoThroughTheWorkingList) {
  FillWorkingList(3);
  AllocFinal(3, 1);
  std::vector<float> parameters(SetParameterLength, 1.0f);
  const std::vector<float> weights = {0.5f, 0.6f, 0.7f};
  const std::vector<int> phases = {5, 6, 7};
  PutFinalPhaseSetFrom(1, parameters, weights, phases);
  EXPECT_EQ(Phase(2), 6);
  std::vector<float> w(3);
  std::vector<int> p(3);
  FillWorkingList(3);
  GetFinalPhaseSetInto(1, parameters, w, p);
  EXPECT_EQ(p, phases);
  EXPECT_EQ(w, weights);
}

TEST_F(PhaseSets, ListsLowerTheSetCountForGood) {
  AllocFinal(2, 10);
  const std::vector<float> foms(10, 0.5f);
  std::vector<int> tags(10);
  for (int k = 0; k < 10; ++k) tags[k] = 100 + k;
  PutFinalPhaseList(foms, tags, 3);
  EXPECT_EQ(FinalSetCount, 3);
  PutFinalPhaseList(foms, tags, 10);
  EXPECT_EQ(FinalSetCount, 3);

  std::vector<float> out_foms(10);
  std::vector<int> out_tags(10);
  int count = 0;
  GetFinalPhaseList(out_foms, out_tags, count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(out_tags[2], 102);
  EXPECT_EQ(out_tags[3], 0);
  EXPECT_EQ(LoadedDataStatus(data_flag::kFinalPhases), 1);
  EXPECT_EQ(BestFomList.count, 0);  // only while the final-EDM data are read

  ProgramMode = 2;
  GetFinalPhaseList(out_foms, out_tags, count);
  EXPECT_EQ(BestFomList.count, 3);
}

TEST_F(PhaseSets, EmptyListSetsNoFlagAndReleaseStillFreesTheStore) {
  AllocFinal(2, 4);
  PutFinalPhaseList({}, {}, 0);
  std::vector<float> foms(4);
  std::vector<int> tags(4);
  int count = -1;
  GetFinalPhaseList(foms, tags, count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(LoadedDataStatus(data_flag::kFinalPhases), 0);
  int release = 2, zero = 0;
  AllocFinalPhases(release, zero, zero);
  EXPECT_FALSE(finalPhases.allocated());
  EXPECT_FALSE(FinalSetFom.allocated());
}

TEST_F(PhaseSets, InitialSetsPackTheCallersPhasesAndWeights) {
  AllocInitial(3, 4);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(InitialSetTag(k), k);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(initialPhases(k).PackedPhaseWeights(i), 0);
  }
  EXPECT_FALSE(initialPhases(1).SetPhases.allocated());

  std::vector<float> parameters(SetParameterLength, 2.0f);
  std::vector<float> weights = {0.75f, 1.3f, 0.0000004f};
  std::vector<int> phases = {120, 240, 360};
  PutGetInitialPhaseSet(1, 4, parameters, weights, phases);
  EXPECT_EQ(weights[1], 1.0f);  // the caller's weight is cut too
  EXPECT_EQ(initialPhases(4).PackedPhaseWeights(1), 384000120);

  std::vector<float> w(3, -1.0f);
  std::vector<int> p(3, -1);
  std::vector<float> back(SetParameterLength);
  PutGetInitialPhaseSet(2, 4, back, w, p);
  EXPECT_EQ(p, phases);
  EXPECT_EQ(w[0], 0.75f);
  EXPECT_EQ(w[1], 1.0f);
  EXPECT_EQ(w[2], 0.0f);
  EXPECT_EQ(back, parameters);

  const std::vector<float> foms = {0.9f, 0.8f};
  const std::vector<int> tags = {7, 8};
  PutInitialPhaseList(foms, tags, 2);
  int count = 0;
  std::vector<float> out_foms(4);
  std::vector<int> out_tags(4);
  GetInitialPhaseList(out_foms, out_tags, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(out_tags[1], 8);
  EXPECT_EQ(LoadedDataStatus(data_flag::kInitialPhases), 1);
}

TEST_F(PhaseSets, ReleasingAStoreThatIsNotAllocatedDoesNothing) {
  int release = 2, zero = 0;
  AllocInitialPhases(release, zero, zero);
  AllocInitialPhases(release, zero, zero);
  AllocFinalPhases(release, zero, zero);
  EXPECT_FALSE(initialPhases.allocated());
  EXPECT_EQ(InitialSetCount, 0);
}

TEST_F(PhaseSets, SetNumbersOutsideTheStoreAreIgnored) {
  FillWorkingList(2);
  AllocFinal(2, 1);
  std::vector<float> parameters(SetParameterLength);
  PutGetFinalPhaseSet(2, 0, parameters);
  PutGetFinalPhaseSet(2, 2, parameters);
  EXPECT_EQ(Phase(1), 10);
}

}  // namespace
}  // namespace ket
