#include "core/blocks/riflessi_new.hpp"

#include <algorithm>
#include <vector>

#include "core/blocks/module_data.hpp"
#include "core/crystal/species_scattering.hpp"
#include "core/crystal/species_tables.hpp"

namespace ket {

Array<int, 2> StoredHkl;
Array<float> StoredF;
Array<float> StoredFSquared;
Array<float> StoredSigmaF;
Array<float> StoredSigmaFSquared;
Array<float> StoredE;
Array<float> StoredSpareReal;
Array<float> StoredS2;
Array<float> StoredFcalc;
Array<float> StoredWeight;
Array<int> StoredRefPhase;
Array<int> StoredPhase;
Array<int> StoredSpareInt;
Array<int> StoredCentricCode;
Array<int> StoredClass;
Array<float> AnomSpare1, AnomSpare2, AnomSpare3;
Array<int> AnomSpare4;
Array<float> AnomSpare5;
Array<float, 2> StoredDerivF;
Array<float, 2> StoredDerivSigmaF;
Array<float, 2> StoredDerivThird;
Array<float, 2> DerivSpare1, DerivSpare2, DerivSpare3;
Array<float> DerivSpareVec1, DerivSpareVec2, DerivSpareVec3;

Array<float, 2> ScatteringFactorTable;

namespace {

constexpr const char* kAllocationError = "RiflessiNew Allocation Error";

// Count 1 is nreflDim, count 2 DerivativeCount.
const BlockMember kGroupA[] = {
    {StoredHkl, {3, kCount1}},
    {StoredF, {kCount1}},
    {StoredFSquared, {kCount1}},
    {StoredSigmaF, {kCount1}},
    {StoredSigmaFSquared, {kCount1}},
    {StoredE, {kCount1}},
    {StoredSpareReal, {kCount1}},
    {StoredS2, {kCount1}},
    {StoredFcalc, {kCount1}},
    {StoredWeight, {kCount1}},
    {StoredRefPhase, {kCount1}},
    {StoredPhase, {kCount1}},
    {StoredSpareInt, {kCount1}},
    {StoredCentricCode, {kCount1}},
    {StoredClass, {kCount1}},
};
const BlockMember kGroupB[] = {
    {AnomSpare1, {kCount1}}, {AnomSpare2, {kCount1}}, {AnomSpare3, {kCount1}},
    {AnomSpare4, {kCount1}}, {AnomSpare5, {kCount1}},
};
const BlockMember kGroupC[] = {
    {StoredDerivF, {kCount1, kCount2}}, {StoredDerivSigmaF, {kCount1, kCount2}},
    {StoredDerivThird, {kCount1, kCount2}}, {DerivSpare1, {kCount1, kCount2}},
    {DerivSpare2, {kCount1, kCount2}}, {DerivSpare3, {kCount1, kCount2}},
    {DerivSpareVec1, {kCount1}}, {DerivSpareVec2, {kCount1}},
    {DerivSpareVec3, {kCount1}},
};

// A group is brought to the counts when its switch selects it and released otherwise, so the
// groups present are always the ones the switches select.
void AllocateOrRelease(std::span<const BlockMember> group, bool selected, std::span<const int> counts) {
  if (selected) {
    AllocateBlockMembers(group, counts, kAllocationError);
    ZeroBlockMembers(group);
  } else {
    ReleaseBlockMembers(group);
  }
}

// What the scattering-factor table was built from.
struct TableInputs {
  int species_count = -1;
  FixedArray<float, 4, kSpeciesTableSize> a, b;
  FixedArray<float, kSpeciesTableSize> c;
  FixedArray<int, kSpeciesTableSize> z, electron;
  std::vector<float> s2;

  static TableInputs Current(int types, int reflections) {
    TableInputs in;
    in.species_count = types;
    in.a = SpeciesA;
    in.b = SpeciesB;
    in.c = SpeciesC;
    in.z = SpeciesAtomicNumber;
    in.electron = SpeciesElectronFlag;
    in.s2.assign(ReflectionS2.begin(), ReflectionS2.begin() + reflections);
    return in;
  }
  bool operator==(const TableInputs&) const = default;
};
TableInputs table_inputs;

}  // namespace

void AllocRiflessiNew(int mode) {
  if (mode == kAllocate) {
    const int counts[] = {nreflDim, DerivativeCount};
    AllocateOrRelease(kGroupA, true, counts);
    AllocateOrRelease(kGroupB, DataKind != 0, counts);
    AllocateOrRelease(kGroupC, DataKind == 2 || TwinData == 1, counts);
  } else {
    ReleaseBlockMembers(kGroupA);
    ReleaseBlockMembers(kGroupB);
    ReleaseBlockMembers(kGroupC);
  }
}

void BuildScatteringFactorTable() {
  const int types = std::clamp(SpeciesCount, 0, kSpeciesTableSize);
  const int reflections = static_cast<int>(std::clamp<long>(nrefl, 0, ReflectionS2.size()));
  TableInputs inputs = TableInputs::Current(types, reflections);
  if (ScatteringFactorTable.allocated() && inputs == table_inputs) return;
  const BlockMember table[] = {{ScatteringFactorTable, {kCount1, kCount2}}};
  const int counts[] = {types, reflections};
  AllocateBlockMembers(table, counts, kAllocationError);
  for (int j = 1; j <= reflections; ++j) {
    for (int t = 1; t <= types; ++t) ScatteringFactorTable(t, j) = ScatteringFactorAtS2(t, ReflectionS2(j));
  }
  table_inputs = std::move(inputs);
}

namespace {
const StartValue kStartValues[] = {ScatteringFactorTable, table_inputs};
}  // namespace

void ResetRiflessiNew() { ResetBlock({kGroupA, kGroupB, kGroupC}, kStartValues); }

}  // namespace ket
