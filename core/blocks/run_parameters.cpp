#include "core/blocks/run_parameters.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "core/base/run_state_reset.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/riflessi_new.hpp"
#include "core/data/reflections/data_job_values.hpp"
#include "core/data/normalisation/normalisation_values.hpp"
#include "core/refinement/lsq_control.hpp"

namespace ket {

int nrefltot = 0;
int nrefl = 0;
int ObservedCount = 0;
int UnobservedCount = 0;
int OmittedCount = 0;
float ReflectionCutoff = 0.0f;
int nstr = 0;
int DefaultStrongCount = 0;
int WeakReflectionCount = 0;
FixedArray<int, 3> MaxIndex;
FixedArray<int, 3> InvariantWork;
int ResultOutputSwitch = 0;
int KnownPhasesMode = 0;
float OverallB = 0.0f;
float OverallScale = 0.0f;
float TripletScale = 0.0f;
float CurrentRFactor = 0.0f;
float WR2Factor = 0.0f;
float GoodnessOfFit = 0.0f;
FixedArray<float, 5> DerivativeTripletScale;
FixedArray<int, 3> ExtendedMaxIndex;
float ShiftMax = 0.0f;
float ShiftMean = 0.0f;
float DensityMax = 0.0f;
float DensityMin = 0.0f;
float DensityRms = 0.0f;
int ObservedDataKind = 0;
int PseudoTranslationFound = 0;
float NormalisationLimit = 0.0f;
int SigmasPresent = 0;
int RadiationKind = 0;
int ProjectionAxis = 0;
FixedArray<int, 4> GridLimits;
int DataKind = 0;
float SubstructureTripletScale = 0.0f;
float DataResolution = 0.0f;
int numbgen = 0;
int StructureType = 0;
int TwinData = 0;
int RandomSeed = 0;
int ReadReflectionCount = 0;
float MergeRint = 0.0f;
float LowResolutionLimit = 0.0f;
float HighResolutionLimit = 0.0f;
FixedArray<std::int32_t, kSavedRunParameterWords> RunParameterSpare;
FixedArray<std::uint32_t, kSavedRunParameterWords> SavedRunParameters;

int PackMultiplierH = 1050625;
int PackMultiplierK = 1025;

FixedArray<std::uint32_t, 16> PseudoTranslationBackup;

namespace {

// The field behind one word of the saved record: an integer or a real, or none (word 83).
struct WordField {
  int* integer = nullptr;
  float* real = nullptr;
};

// Word n of SavedRunParameters and its field, for n = 1..106.
const std::array<WordField, kSavedRunParameterWords + 1>& WordMap() {
  static const auto map = [] {
    std::array<WordField, kSavedRunParameterWords + 1> m{};
    for (int w = 1; w <= kSavedRunParameterWords; ++w) m[w].integer = &RunParameterSpare(w);
    auto integer = [&](int w, int& field) { m[w] = {&field, nullptr}; };
    auto real = [&](int w, float& field) { m[w] = {nullptr, &field}; };
    integer(1, nrefltot);
    integer(2, nrefl);
    integer(3, ObservedCount);
    integer(4, UnobservedCount);
    integer(5, OmittedCount);
    real(6, ReflectionCutoff);
    integer(7, nstr);
    integer(8, DefaultStrongCount);
    integer(9, WeakReflectionCount);
    for (int i = 1; i <= 3; ++i) integer(9 + i, MaxIndex(i));
    for (int i = 1; i <= 3; ++i) integer(12 + i, InvariantWork(i));
    integer(18, ResultOutputSwitch);
    integer(19, KnownPhasesMode);
    real(20, OverallB);
    real(21, OverallScale);
    real(22, TripletScale);
    real(28, CurrentRFactor);
    real(29, WR2Factor);
    real(30, GoodnessOfFit);
    for (int i = 1; i <= 5; ++i) real(40 + i, DerivativeTripletScale(i));
    for (int i = 1; i <= 3; ++i) integer(45 + i, ExtendedMaxIndex(i));
    real(55, ShiftMax);
    real(56, ShiftMean);
    real(57, DensityMax);
    real(58, DensityMin);
    real(59, DensityRms);
    integer(60, ObservedDataKind);
    integer(61, PseudoTranslationFound);
    real(63, NormalisationLimit);
    integer(64, SigmasPresent);
    integer(65, RadiationKind);
    integer(66, ProjectionAxis);
    for (int i = 1; i <= 4; ++i) integer(66 + i, GridLimits(i));
    integer(72, DataKind);
    real(73, SubstructureTripletScale);
    real(74, DataResolution);
    integer(75, numbgen);
    integer(76, StructureType);
    integer(82, TwinData);
    m[kReservedRunParameterWord] = {};
    integer(102, RandomSeed);
    integer(103, ReadReflectionCount);
    real(104, MergeRint);
    real(105, LowResolutionLimit);
    real(106, HighResolutionLimit);
    return m;
  }();
  return map;
}

// Number of entries a loop over 1..count may visit in every vector it touches.
long LoopLimit(long count, std::initializer_list<long> sizes) {
  long limit = count;
  for (long s : sizes) limit = std::min(limit, s);
  return std::max(limit, 0L);
}

long SizeOf(std::span<const float> v) { return static_cast<long>(v.size()); }
long SizeOf(std::span<const int> v) { return static_cast<long>(v.size()); }

}  // namespace

void SaveRunParameters() {
  const auto& map = WordMap();
  for (int w = 1; w <= kSavedRunParameterWords; ++w) {
    if (map[w].integer != nullptr) SavedRunParameters(w) = static_cast<std::uint32_t>(*map[w].integer);
    if (map[w].real != nullptr) SavedRunParameters(w) = std::bit_cast<std::uint32_t>(*map[w].real);
  }
}

void RestoreRunParameters() {
  const auto& map = WordMap();
  for (int w = 1; w <= kSavedRunParameterWords; ++w) {
    if (map[w].integer != nullptr) *map[w].integer = static_cast<std::int32_t>(SavedRunParameters(w));
    if (map[w].real != nullptr) *map[w].real = std::bit_cast<float>(SavedRunParameters(w));
  }
  LoadedDataStatus(data_flag::kReflections) = kReflectionsLoaded;
}

void RestoreAltRunParameters(int cutoff) {
  RestoreRunParameters();
  LsqDataCut = static_cast<int>(std::lround(ReflectionCutoff));
  const float c = static_cast<float>(cutoff);
  int observed = 0, unobserved = 0, omitted = 0;
  const long n = LoopLimit(nrefltot, {StoredClass.size(), StoredF.size(), StoredSigmaF.size()});
  for (long j = 1; j <= n; ++j) {
    if (StoredClass(j) < 0) {
      ++omitted;
    } else if (c * StoredSigmaF(j) > StoredF(j)) {
      StoredClass(j) = 1;
      ++unobserved;
    } else {
      StoredClass(j) = 0;
      ++observed;
    }
  }
  ObservedCount = observed;
  UnobservedCount = unobserved;
  OmittedCount = omitted;
  ReflectionCutoff = c;
  SaveRunParameters();
}

std::array<unsigned char, kSavedRunParameterBytes> SavedRunParametersBytes() {
  std::array<unsigned char, kSavedRunParameterBytes> bytes{};
  for (int w = 1; w <= kSavedRunParameterWords; ++w) {
    const std::uint32_t v = SavedRunParameters(w);
    for (int b = 0; b < 4; ++b) bytes[4 * (w - 1) + b] = static_cast<unsigned char>(v >> (8 * b));
  }
  return bytes;
}

void SetSavedRunParametersFromBytes(std::span<const unsigned char, kSavedRunParameterBytes> bytes) {
  for (int w = 1; w <= kSavedRunParameterWords; ++w) {
    std::uint32_t v = 0;
    for (int b = 0; b < 4; ++b) v |= static_cast<std::uint32_t>(bytes[4 * (w - 1) + b]) << (8 * b);
    SavedRunParameters(w) = v;
  }
}

void ClearDataFlag(int i) {
  if (i >= 1 && i <= kLoadedDataFlagCount) LoadedDataStatus(i) = 0;
}

void SetJobFlag(int mode) {
  if (mode == 1) LoadedDataStatus(data_flag::kJobFlag) = 1;
}

bool TaskSelectsClass(int task, int reflection_class) {
  switch (task) {
    case 10: return reflection_class == 0;
    case 11: return true;
    case 12: return reflection_class != 1;
    case 13: return reflection_class >= 0;
    case 14: return reflection_class == 1;
    default: return false;
  }
}

void StoreSelectedReflectionValues(int mode, std::span<const float> weights, std::span<const int> phases,
                                   std::span<const float> fcalc) {
  if (mode >= 15) return;
  const long stored = LoopLimit(nrefltot, {StoredWeight.size(), StoredPhase.size(), StoredFcalc.size(),
                                           StoredClass.size()});
  const long given = LoopLimit(SizeOf(weights), {SizeOf(phases), SizeOf(fcalc)});
  long i = 1;
  for (long j = 1; j <= stored && i <= given; ++j) {
    if (mode >= 10 && !TaskSelectsClass(mode, StoredClass(j))) continue;
    // Up to mode 9 every entry is written from its own position.
    if (mode < 10) i = j;
    StoredWeight(j) = weights[i - 1];
    StoredPhase(j) = phases[i - 1];
    StoredFcalc(j) = fcalc[i - 1];
    ++i;
  }
}

void StoreReflectionVectors(std::span<const float> fcalc, std::span<const float> weights) {
  const long n = LoopLimit(nreflDim, {StoredFcalc.size(), StoredWeight.size(), SizeOf(fcalc), SizeOf(weights)});
  for (long j = 1; j <= n; ++j) {
    StoredFcalc(j) = fcalc[j - 1];
    StoredWeight(j) = weights[j - 1];
  }
  if (numbgen > 0 && PhaseInputMode == 1 && nrefl < nreflDim) {
    // Generated reflections beyond the working count take the calculated amplitude as observed.
    const long last = LoopLimit(nreflDim, {StoredF.size(), SizeOf(fcalc)});
    for (long j = std::max(nrefl, 0) + 1; j <= last; ++j) StoredF(j) = fcalc[j - 1];
  }
}

void StoreModelPhases(std::span<const int> phases, std::span<const int> reference_phases) {
  const long n = LoopLimit(nrefl, {StoredPhase.size(), StoredRefPhase.size(), SizeOf(phases),
                                   SizeOf(reference_phases)});
  for (long j = 1; j <= n; ++j) {
    StoredPhase(j) = phases[j - 1];
    StoredRefPhase(j) = reference_phases[j - 1];
  }
}

void StoreObservedAmplitudes(std::span<const float> amplitudes, std::span<const float> sigmas) {
  const long n = LoopLimit(nrefl, {StoredF.size(), StoredSigmaF.size(), SizeOf(amplitudes), SizeOf(sigmas)});
  for (long j = 1; j <= n; ++j) {
    StoredF(j) = amplitudes[j - 1];
    StoredSigmaF(j) = sigmas[j - 1];
  }
}

void StoreReferencePhases(int mode, std::span<const int> phases, std::span<const float> amplitudes) {
  const bool store_amplitudes = CalculatedDataSwitch == 1 || mode == 1;
  long n = LoopLimit(nreflDim, {StoredRefPhase.size(), StoredCentricCode.size(), SizeOf(phases)});
  if (store_amplitudes) n = LoopLimit(n, {SizeOf(amplitudes), StoredF.size(), StoredSigmaF.size()});
  for (long j = 1; j <= n; ++j) {
    const int v = phases[j - 1];
    const int c = std::abs(StoredCentricCode(j));
    int p = v;
    if (c != 1) {
      // A centric phase goes to the nearer of its two allowed values a and a + 180 (a tie to a + 180).
      const int a = 15 * ((c - 1) % 12);
      int d1 = std::abs(a - v);
      int d2 = std::abs(a + 180 - v);
      d1 = std::min(d1, 360 - d1);
      d2 = std::min(d2, 360 - d2);
      p = d1 < d2 ? a : a + 180;
    }
    const int stored = (p + 36000) % 360;
    StoredRefPhase(j) = stored <= 0 ? 360 : stored;
    if (store_amplitudes) {
      StoredF(j) = amplitudes[j - 1];
      StoredSigmaF(j) = std::sqrt(amplitudes[j - 1]);
    }
  }
}

int PackMillerIndex(int h, int k, int l) {
  const auto packable = [](int i) { return i >= -kMaxPackedIndex && i <= kMaxPackedIndex; };
  if (!packable(h) || !packable(k) || !packable(l)) return -1;
  return (h + 512) * PackMultiplierH + (k + 512) * PackMultiplierK + (l + 512);
}

void UnpackMillerIndex(int code, int& h, int& k, int& l) {
  h = code / PackMultiplierH - 512;
  const int r = code % PackMultiplierH;
  k = r / PackMultiplierK - 512;
  l = r % PackMultiplierK - 512;
}

void SaveStateBlock(int mode, int& value) {
  auto& state = PseudoTranslationState;
  if (mode == 0) {
    for (int w = 1; w <= 15; ++w) PseudoTranslationBackup(w) = 0;
  } else if (mode == 1) {
    for (int i = 1; i <= 3; ++i) PseudoTranslationBackup(i) = std::bit_cast<std::uint32_t>(state.fit(i));
    for (int i = 1; i <= 12; ++i) PseudoTranslationBackup(3 + i) = static_cast<std::uint32_t>(state.conditions(i));
    PseudoTranslationBackup(16) = static_cast<std::uint32_t>(value);
  } else {
    for (int i = 1; i <= 3; ++i) state.fit(i) = std::bit_cast<float>(PseudoTranslationBackup(i));
    for (int i = 1; i <= 12; ++i) state.conditions(i) = static_cast<std::int32_t>(PseudoTranslationBackup(3 + i));
    value = static_cast<std::int32_t>(PseudoTranslationBackup(16));
  }
  LoadedDataStatus(data_flag::kJobStateBlock) = 1;
}

namespace {
const StartValue kStartValues[] = {nrefltot,
                                   nrefl,
                                   ObservedCount,
                                   UnobservedCount,
                                   OmittedCount,
                                   ReflectionCutoff,
                                   nstr,
                                   DefaultStrongCount,
                                   WeakReflectionCount,
                                   MaxIndex,
                                   InvariantWork,
                                   ResultOutputSwitch,
                                   KnownPhasesMode,
                                   OverallB,
                                   OverallScale,
                                   TripletScale,
                                   CurrentRFactor,
                                   WR2Factor,
                                   GoodnessOfFit,
                                   DerivativeTripletScale,
                                   ExtendedMaxIndex,
                                   ShiftMax,
                                   ShiftMean,
                                   DensityMax,
                                   DensityMin,
                                   DensityRms,
                                   ObservedDataKind,
                                   PseudoTranslationFound,
                                   NormalisationLimit,
                                   SigmasPresent,
                                   RadiationKind,
                                   ProjectionAxis,
                                   GridLimits,
                                   DataKind,
                                   SubstructureTripletScale,
                                   DataResolution,
                                   numbgen,
                                   StructureType,
                                   TwinData,
                                   RandomSeed,
                                   ReadReflectionCount,
                                   MergeRint,
                                   LowResolutionLimit,
                                   HighResolutionLimit,
                                   RunParameterSpare,
                                   SavedRunParameters,
                                   PackMultiplierH,
                                   PackMultiplierK,
                                   PseudoTranslationBackup};
}  // namespace

void ResetRunParameters() { RestoreStartValues(kStartValues); }

}  // namespace ket
