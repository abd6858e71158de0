#include "core/blocks/riflessi.hpp"

#include <algorithm>

#include "core/blocks/loaded_data.hpp"
#include "core/blocks/module_data.hpp"

namespace ket {

int nreflDim = 0;
int DerivativeCount = 0;

Array<int> ReflectionClass;
Array<int, 2> MillerIndices;
Array<float> Eobs;
Array<float> Fobs;
Array<int> CentricCode;
Array<float> SigmaFobs;
Array<int> ReferencePhase;
Array<float> ReflectionS2;
Array<int> InResolutionRange;
Array<int> EobsOrder;
Array<int> Phase;
Array<float> CalcAmplitude;
Array<float> ModelFcalc;
Array<float> CalcFom;
Array<float> Epsilon;
Array<float> Weight;
Array<float> MapCoefficient;
Array<float> MapCoefficient2;
Array<int> Multiplicity;
Array<int> SavedPhase;
Array<float> AltCalcAmplitude;
Array<float> SigmaACopy;
Array<float> SigmaA;
Array<float> FomArgument;
Array<int> WorkingPhaseCopy;
Array<float> PhaseDifference;
Array<float> PhasingWork;
Array<float> MapAmplitude;
Array<float> FobsSquared;
Array<float> SigmaFobsSquared;
Array<int> ReflectionList;
Array<float> TrialCalcAmplitudeCopy;
Array<float> TrialWeightCopy;
Array<int> TrialPhaseCopy;
Array<float> FomWork;
Array<float> SavedWeight;
Array<float> DataSetWeightCopy;
Array<int> DataSetPhaseCopy;
Array<float> CalcAmplitudeCopy;
Array<float> CalcE;
Array<float> FreeRSetNumber;
Array<float> FinalEdmWeight;
Array<float> SigmaACalcE;
Array<float, 2> ReplacementWork;
Array<float> ReplacementWork2;

Array<float, 2> DerivF;
Array<float, 2> DerivSigmaF;
Array<float, 2> DerivThird;
Array<float, 2> NormDerivF;
Array<float, 2> NormDerivSigmaF;
Array<float, 2> NormDerivThird;
Array<float> NativeF;
Array<float> NativeSigmaF;
Array<int> SigmaAShell;
Array<float> SigmaAWork;

Array<float> ExtendedWork1, ExtendedWork2, ExtendedWork3, ExtendedWork4, ExtendedWork5, ExtendedWork6,
    ExtendedWork7, ExtendedWork8, ExtendedWork9, ExtendedWork10, ExtendedWork11, ExtendedWork12,
    ExtendedWork13, ExtendedWork14, ExtendedWork15, ExtendedWork16, ExtendedWork17, ExtendedWork18,
    ExtendedWork19, ExtendedWork20, ExtendedWork21;
Array<float> ExtendedSpare1, ExtendedSpare2, ExtendedSpare3, ExtendedSpare4, ExtendedSpare5;

namespace {

constexpr const char* kAllocationError = "Riflessi Allocation error";

// Count 1 is the capacity n, count 2 the number of derivative data sets m.
const BlockMember kCoreGroup[] = {
    {ReflectionClass, {kCount1}},
    {MillerIndices, {3, kCount1}},
    {Eobs, {kCount1}},
    {Fobs, {kCount1}},
    {CentricCode, {kCount1}},
    {SigmaFobs, {kCount1}},
    {ReferencePhase, {kCount1}},
    {ReflectionS2, {kCount1}},
    {InResolutionRange, {kCount1}},
    {EobsOrder, {kCount1}},
    {Phase, {kCount1}},
    {CalcAmplitude, {kCount1}},
    {ModelFcalc, {kCount1}},
    {CalcFom, {kCount1}},
    {Epsilon, {kCount1}},
    {Weight, {kCount1}},
    {MapCoefficient, {kCount1}},
    {MapCoefficient2, {kCount1}},
    {Multiplicity, {kCount1}},
    {SavedPhase, {kCount1}},
    {AltCalcAmplitude, {kCount1}},
    {SigmaACopy, {kCount1}},
    {SigmaA, {kCount1}},
    {FomArgument, {kCount1}},
    {WorkingPhaseCopy, {kCount1}},
    {PhaseDifference, {kCount1}},
    {PhasingWork, {kCount1}},
    {MapAmplitude, {kCount1}},
    {FobsSquared, {kCount1}},
    {SigmaFobsSquared, {kCount1}},
    {ReflectionList, {kCount1}},
    {TrialCalcAmplitudeCopy, {kCount1}},
    {TrialWeightCopy, {kCount1}},
    {TrialPhaseCopy, {kCount1}},
    {FomWork, {kCount1}},
    {SavedWeight, {kCount1}},
    {DataSetWeightCopy, {kCount1}},
    {DataSetPhaseCopy, {kCount1}},
    {CalcAmplitudeCopy, {kCount1}},
    {CalcE, {kCount1}},
    {FreeRSetNumber, {kCount1}},
    {FinalEdmWeight, {kCount1}},
    {SigmaACalcE, {kCount1}},
    {ReplacementWork, {kCount1, 10}},
    {ReplacementWork2, {kCount1}},
};

const BlockMember kDataSetGroup[] = {
    {DerivF, {kCount1, kCount2}},
    {DerivSigmaF, {kCount1, kCount2}},
    {DerivThird, {kCount1, kCount2}},
    {NormDerivF, {kCount1, kCount2}},
    {NormDerivSigmaF, {kCount1, kCount2}},
    {NormDerivThird, {kCount1, kCount2}},
    {NativeF, {kCount1}},
    {NativeSigmaF, {kCount1}},
    {SigmaAShell, {kCount1}},
    {SigmaAWork, {kCount1}},
};

}  // namespace

int RiflessiCapacity() { return MillerIndices.allocated() ? static_cast<int>(MillerIndices.size(2)) : 0; }

void AllocRiflessiArrays(int count, int data_kind, int twin_data, int derivative_count) {
  const int counts[] = {count, derivative_count};
  AllocateBlockMembers(kCoreGroup, counts, kAllocationError);
  if (data_kind != 0 || twin_data == 1) {
    AllocateBlockMembers(kDataSetGroup, counts, kAllocationError);
  } else {
    ReleaseBlockMembers(kDataSetGroup);
  }
}

void AllocRiflessi(int mode) {
  if (mode == kAllocate) {
    // A list allocated for more reflections is reused; it is never shrunk.
    int capacity = std::max(nreflDim, RiflessiCapacity());
    AllocRiflessiArrays(capacity, DataKind, TwinData, DerivativeCount);
    ZeroBlockMembers(kCoreGroup);
    ZeroBlockMembers(kDataSetGroup);
    LoadedDataStatus(data_flag::kReflections) = kWorkingListAllocated;
  } else {
    ReleaseBlockMembers(kCoreGroup);
    ReleaseBlockMembers(kDataSetGroup);
    LoadedDataStatus(data_flag::kReflections) = 0;
  }
}

namespace {
const StartValue kStartValues[] = {
    nreflDim,       DerivativeCount, ExtendedWork1,  ExtendedWork2,  ExtendedWork3,  ExtendedWork4,  ExtendedWork5,
    ExtendedWork6,  ExtendedWork7,   ExtendedWork8,  ExtendedWork9,  ExtendedWork10, ExtendedWork11, ExtendedWork12,
    ExtendedWork13, ExtendedWork14,  ExtendedWork15, ExtendedWork16, ExtendedWork17, ExtendedWork18, ExtendedWork19,
    ExtendedWork20, ExtendedWork21,  ExtendedSpare1, ExtendedSpare2, ExtendedSpare3, ExtendedSpare4, ExtendedSpare5};
}  // namespace

void ResetRiflessi() { ResetBlock({kCoreGroup, kDataSetGroup}, kStartValues); }

}  // namespace ket
