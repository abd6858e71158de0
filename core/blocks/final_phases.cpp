#include "core/blocks/final_phases.hpp"

#include <algorithm>
#include <cmath>

#include "core/blocks/loaded_data.hpp"
#include "core/blocks/module_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/phasing/direct/phase_job_state.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

int FinalSetCount = 0;
int FinalReflectionCount = 0;
Array<PhaseSetRecord> finalPhases;
Array<int> FinalSetTag;
Array<float> FinalSetFom;

int InitialSetCount = 0;
int InitialReflectionCount = 0;
Array<PhaseSetRecord> initialPhases;
Array<int> InitialSetTag;
Array<float> InitialSetFom;

namespace {

// The arrays of one store; releasing the record vector frees every record's components with it.
struct PhaseStore {
  Array<PhaseSetRecord>& records;
  Array<int>& tags;
  Array<float>& foms;
  int& set_count;
  int& reflection_count;
  const char* allocation_error;

  void Release() const {
    records.deallocate();
    tags.deallocate();
    foms.deallocate();
    set_count = 0;
    reflection_count = 0;
  }

  // A fresh store of zeroed sets; `final` selects the components of a final set.
  void Allocate(int reflections, int sets, bool final) const {
    Release();
    set_count = sets;
    reflection_count = reflections;
    const BlockMember lists[] = {{records, {kCount1}}, {tags, {kCount1}}, {foms, {kCount1}}};
    const int list_counts[] = {sets};
    AllocateBlockMembers(lists, list_counts, allocation_error);
    const int counts[] = {reflections};
    for (long k = 1; k <= records.size(); ++k) {
      PhaseSetRecord& r = records(k);
      if (final) {
        const BlockMember parts[] = {{r.SetParameters, {SetParameterLength}},
                                     {r.SetPhases, {kCount1}},
                                     {r.SetWeights, {kCount1}},
                                     {r.SetCalcAmplitudes, {kCount1}}};
        AllocateBlockMembers(parts, counts, allocation_error);
      } else {
        const BlockMember parts[] = {{r.SetParameters, {SetParameterLength}}, {r.PackedPhaseWeights, {kCount1}}};
        AllocateBlockMembers(parts, counts, allocation_error);
      }
    }
  }

  PhaseSetRecord* Set(int n) const { return n >= 1 && n <= records.size() ? &records(n) : nullptr; }

  void PutList(std::span<const float> in_foms, std::span<const int> in_tags, int count) const {
    set_count = std::min(count, set_count);
    const long m = std::min({static_cast<long>(set_count), static_cast<long>(in_foms.size()),
                             static_cast<long>(in_tags.size()), foms.size()});
    for (long k = 1; k <= m; ++k) {
      foms(k) = in_foms[k - 1];
      tags(k) = in_tags[k - 1];
    }
  }

  // Returns whether there was a positive count to hand out.
  bool GetList(std::span<float> out_foms, std::span<int> out_tags, int& count) const {
    count = set_count;
    if (count <= 0) return false;
    const long m = std::min({static_cast<long>(count), static_cast<long>(out_foms.size()),
                             static_cast<long>(out_tags.size()), foms.size()});
    for (long k = 1; k <= m; ++k) {
      out_foms[k - 1] = foms(k);
      out_tags[k - 1] = tags(k);
    }
    return true;
  }
};

const PhaseStore kFinal{finalPhases,   FinalSetTag,         FinalSetFom, FinalSetCount,
                        FinalReflectionCount, "finalPhases Allocation Error"};
const PhaseStore kInitial{initialPhases,   InitialSetTag,         InitialSetFom, InitialSetCount,
                          InitialReflectionCount, "initialPhases Allocation Error"};

void CopyParameters(std::span<const float> from, std::span<float> to) {
  const std::size_t n = std::min({from.size(), to.size(), static_cast<std::size_t>(SetParameterLength)});
  std::copy_n(from.begin(), n, to.begin());
}

std::span<float> Span(Array<float>& a) { return {a.data(), static_cast<std::size_t>(a.size())}; }

}  // namespace

int PackPhaseWeight(float weight, int phase) {
  // Weights are cut to 1 before packing; the lower cut only keeps an invalid negative weight
  // from overflowing the code.
  const float w = std::max(-1.0f, std::min(1.0f, weight));
  return static_cast<int>(std::lround(w * 1000000.0f)) * 512 + phase;
}

void UnpackPhaseWeight(int code, float& weight, int& phase) {
  const int q = code / 512;
  phase = code - 512 * q;
  weight = static_cast<float>(q) / 1000000.0f;
}

void AllocFinalPhases(int mode, int reflection_count, int set_count) {
  if (mode == kAllocate) {
    kFinal.Allocate(reflection_count, set_count, true);
  } else {
    kFinal.Release();
  }
}

void PutGetFinalPhaseSet(int mode, int n, std::span<float> parameters) {
  PhaseSetRecord* set = kFinal.Set(n);
  if (set == nullptr) return;
  const long count = std::min({static_cast<long>(FinalReflectionCount), set->SetPhases.size(), Phase.size(),
                               Weight.size(), CalcAmplitude.size()});
  if (mode == kAllocate) {
    CopyParameters(parameters, Span(set->SetParameters));
    for (long i = 1; i <= count; ++i) {
      set->SetPhases(i) = Phase(i);
      set->SetWeights(i) = Weight(i);
      set->SetCalcAmplitudes(i) = CalcAmplitude(i);
    }
  } else {
    CopyParameters(Span(set->SetParameters), parameters);
    for (long i = 1; i <= count; ++i) {
      Phase(i) = set->SetPhases(i);
      Weight(i) = set->SetWeights(i);
      CalcAmplitude(i) = set->SetCalcAmplitudes(i);
    }
  }
}

void PutFinalPhaseSetFrom(int n, std::span<float> parameters, std::span<const float> weights,
                          std::span<const int> phases) {
  const long count = std::min({static_cast<long>(nrefl), Weight.size(), Phase.size(),
                               static_cast<long>(weights.size()), static_cast<long>(phases.size())});
  for (long i = 1; i <= count; ++i) {
    Weight(i) = weights[i - 1];
    Phase(i) = phases[i - 1];
  }
  PutGetFinalPhaseSet(1, n, parameters);
}

void GetFinalPhaseSetInto(int n, std::span<float> parameters, std::span<float> weights, std::span<int> phases) {
  PutGetFinalPhaseSet(2, n, parameters);
  const long count = std::min({static_cast<long>(nrefl), Weight.size(), Phase.size(),
                               static_cast<long>(weights.size()), static_cast<long>(phases.size())});
  for (long i = 1; i <= count; ++i) {
    weights[i - 1] = Weight(i);
    phases[i - 1] = Phase(i);
  }
}

void PutFinalPhaseList(std::span<const float> foms, std::span<const int> tags, int count) {
  kFinal.PutList(foms, tags, count);
}

void GetFinalPhaseList(std::span<float> foms, std::span<int> tags, int& count) {
  if (kFinal.GetList(foms, tags, count)) LoadedDataStatus(data_flag::kFinalPhases) = 1;
  if (ProgramMode == 2) BestFomList.count = count;
}

void AllocInitialPhases(int mode, int reflection_count, int set_count) {
  if (mode == kAllocate) {
    kInitial.Allocate(reflection_count, set_count, false);
    for (long k = 1; k <= InitialSetTag.size(); ++k) InitialSetTag(k) = static_cast<int>(k);
  } else {
    kInitial.Release();
  }
}

void PutGetInitialPhaseSet(int mode, int n, std::span<float> parameters, std::span<float> weights,
                           std::span<int> phases) {
  PhaseSetRecord* set = kInitial.Set(n);
  if (set == nullptr) return;
  const long count = std::min({static_cast<long>(InitialReflectionCount), set->PackedPhaseWeights.size(),
                               static_cast<long>(weights.size()), static_cast<long>(phases.size())});
  if (mode == kAllocate) {
    CopyParameters(parameters, Span(set->SetParameters));
    for (long i = 1; i <= count; ++i) {
      float& w = weights[i - 1];
      w = std::min(1.0f, w);
      set->PackedPhaseWeights(i) = PackPhaseWeight(w, phases[i - 1]);
    }
  } else {
    CopyParameters(Span(set->SetParameters), parameters);
    for (long i = 1; i <= count; ++i) UnpackPhaseWeight(set->PackedPhaseWeights(i), weights[i - 1], phases[i - 1]);
  }
}

void PutInitialPhaseList(std::span<const float> foms, std::span<const int> tags, int count) {
  kInitial.PutList(foms, tags, count);
}

void GetInitialPhaseList(std::span<float> foms, std::span<int> tags, int& count) {
  if (kInitial.GetList(foms, tags, count)) LoadedDataStatus(data_flag::kInitialPhases) = 1;
}

void ResetPhaseSets() {
  kFinal.Release();
  kInitial.Release();
}

}  // namespace ket
