#include "core/blocks/model_blocks.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "core/blocks/atomi.hpp"
#include "core/blocks/kanu_model.hpp"
#include "core/blocks/module_data.hpp"
#include "core/crystal/species_tables.hpp"

namespace ket {

Array<int> ModelBondCount;
Array<ModelBondRecord> ModelBondLists;

int PeakCapacity = 0;
int PeakLinkCapacity = 0;
int PeakNeighbourLimit = 12;

Array<int> FragmentPeakCount;
Array<int> FragmentSearchState;
Array<int> PeakFragmentCode;
Array<int> IsolatedPeakList;
Array<int> JoinFragmentMark;
Array<int> JoinFragmentSize;
Array<int> JoinPeakMarked;
Array<int> JoinMarkedFragments;
Array<int> SmallFragmentList;
Array<int, 2> PeakHeightGroups;
Array<int> PeakSpecies;
Array<int> PeakAccepted;
Array<float, 2> FragmentCoordSum;
Array<float, 2> PeakSite;
Array<float, 2> JoinPeakSite;
Array<float, 2> SpeciesBondTable;
Array<int> LinkIndex;
Array<int> LinkPeak;
Array<int> LinkNeighbour;
Array<int> LinkCode;
Array<float> LinkDistance;
Array<float, 2> LinkVector;
Array<int> LinkSymmetry;
Array<int, 2> PeakLinkTable;
Array<int, 2> PeakAngleStart;
Array<int, 2> PeakBondTable;
Array<int, 2> PeakConnectivity;
Array<int> PeakLabelCode;
Array<int> NeighbourHeightSum;

int TestModelCapacity = 0;
Array<std::string> TestAtomLabel;
Array<float, 2> TestAtomSite;
Array<float, 2> TestAtomXyz;
Array<int> TestAtomSpecies;
Array<int> TestAtomClass;
Array<int, 2> TestBonds;
Array<int, 2> TestScreenXy;
Array<int> TestMatchIndex;
Array<float, 2> TestAlignedSite;
Array<float> TestMatchDistance;
Array<float> TestNearestDistance;

namespace {

// --- Connectivity ---

constexpr BlockMessage kConnectivitySequenceError{"Connectivity Allocation-sequence Error"};
constexpr BlockMessage kConnectivityAllocationError{"Connectivity Allocation Error"};
constexpr BlockMessage kConnectivityReleaseError{"Connectivity DeAllocation Error"};

BlockMember BondsOf(ModelBondRecord& record) { return BlockMember(record.ModelBonds, {4, Extent::Count(0)}); }

bool CurrentModelHasRecord() {
  return ModelBondLists.allocated() && CurrentModel >= 1 && CurrentModel <= ModelBondLists.size();
}

// --- BuildStuff ---

constexpr BlockMessage kBuildStuffAllocationError{"BuildStuff Allocation Error"};
constexpr Extent kP = Extent::Count(0);
constexpr Extent kQ = Extent::Count(1);
constexpr Extent kL = Extent::Count(2);
constexpr Extent kT = Extent::Count(3);
constexpr Extent kR = Extent::Count(4);

std::span<const BlockMember> BuildStuffMembers() {
  static const std::array<BlockMember, 29> members{
      BlockMember(FragmentPeakCount, {kP}),     BlockMember(FragmentSearchState, {kP}),
      BlockMember(PeakFragmentCode, {kP}),      BlockMember(IsolatedPeakList, {kP}),
      BlockMember(JoinFragmentMark, {kP}),      BlockMember(JoinFragmentSize, {kP}),
      BlockMember(JoinPeakMarked, {kP}),        BlockMember(JoinMarkedFragments, {kP}),
      BlockMember(SmallFragmentList, {kP}),     BlockMember(PeakHeightGroups, {3, kP}),
      BlockMember(PeakSpecies, {kP}),           BlockMember(PeakAccepted, {kP}),
      BlockMember(FragmentCoordSum, {3, kP}),   BlockMember(PeakSite, {8, kP}),
      BlockMember(JoinPeakSite, {5, kP}),       BlockMember(SpeciesBondTable, {9, kT}),
      BlockMember(LinkIndex, {kQ}),             BlockMember(LinkPeak, {kQ}),
      BlockMember(LinkNeighbour, {kQ}),         BlockMember(LinkCode, {kQ}),
      BlockMember(LinkDistance, {kQ}),          BlockMember(LinkVector, {kQ, 3}),
      BlockMember(LinkSymmetry, {kQ}),          BlockMember(PeakLinkTable, {kQ, kL}),
      BlockMember(PeakAngleStart, {kQ, kL}),    BlockMember(PeakBondTable, {kQ, kL}),
      BlockMember(PeakConnectivity, {kQ, kL}),  BlockMember(PeakLabelCode, {kR}),
      BlockMember(NeighbourHeightSum, {kR}),
  };
  return members;
}

// --- TestModel ---

constexpr BlockMessage kTestModelAllocationError{"TestModel Allocation error ", ReportUnit::kOutputUnit};
constexpr BlockMessage kTestModelReleaseError{"TestModel DeAllocation Error"};
constexpr Extent kN = Extent::Count(0);
constexpr Extent kBonds = Extent::Count(1);

// In allocation (and release) order.
std::span<const BlockMember> TestModelMembers() {
  static const std::array<BlockMember, 11> members{
      BlockMember(TestAlignedSite, {4, kN}), BlockMember(TestAtomSite, {5, kN}),
      BlockMember(TestMatchDistance, {kN}),  BlockMember(TestMatchIndex, {kN}),
      BlockMember(TestAtomSpecies, {kN}),    BlockMember(TestAtomLabel, {kN}),
      BlockMember(TestBonds, {2, kBonds}),   BlockMember(TestScreenXy, {2, kN}),
      BlockMember(TestAtomXyz, {3, kN}),     BlockMember(TestNearestDistance, {kN}),
      BlockMember(TestAtomClass, {kN}),
  };
  return members;
}

}  // namespace

void AllocConnectivity(int mode) {
  if (mode == kAllocateModule) {
    const long models = std::max(ModelCapacity, 0);
    if (!ModelBondCount.allocated()) {
      const std::array<BlockMember, 1> count{BlockMember(ModelBondCount, {Extent::Count(0)})};
      const std::array<long, 1> counts{models};
      if (TryAllocateMissingMembers(count, counts) == 0) ModelBondCount.fill(0);
    }
    if (!ModelBondLists.allocated()) ModelBondLists.allocate(models);
    return;
  }
  if (mode == kAllocate) {
    if (!ModelBondLists.allocated()) StopOnBlockFailure(kConnectivitySequenceError);
    if (!CurrentModelHasRecord()) StopOnBlockFailure(kConnectivityAllocationError);
    Array<float, 2>& bonds = ModelBondLists(CurrentModel).ModelBonds;
    // A list sized for a smaller working list cannot take the present bond lists.
    if (bonds.allocated() && bonds.size(2) < BondCapacity) bonds.deallocate();
    const std::array<BlockMember, 1> member{BondsOf(ModelBondLists(CurrentModel))};
    const std::array<long, 1> counts{BondCapacity};
    if (TryAllocateMissingMembers(member, counts) != 0) StopOnBlockFailure(kConnectivityAllocationError);
    const int stored = CurrentModel <= ModelBondCount.size() ? ModelBondCount(CurrentModel) : 0;
    const long columns = std::clamp<long>(stored, 0, bonds.size(2));
    std::fill_n(bonds.data(), 4 * columns, 0.0f);
    return;
  }
  if (mode == kReleaseAll) {
    int failures = 0;
    const std::array<BlockMember, 1> count{BlockMember(ModelBondCount, {Extent::Count(0)})};
    failures += TryReleaseMembers(count);
    if (ModelBondLists.allocated()) {
      for (long k = 1; k <= ModelBondLists.size(); ++k) {
        const std::array<BlockMember, 1> member{BondsOf(ModelBondLists(k))};
        failures += TryReleaseMembers(member);
      }
      const std::array<BlockMember, 1> records{BlockMember(ModelBondLists, {0})};
      failures += TryReleaseMembers(records);
    }
    if (failures != 0) StopOnBlockFailure(kConnectivityReleaseError);
    return;
  }
  if (CurrentModelHasRecord()) ModelBondLists(CurrentModel).ModelBonds.deallocate();
}

void StoreModelBonds(const Array<int>& bond_list) {
  if (!ModelBondLists.allocated()) AllocConnectivity(kAllocateModule);
  if (!CurrentModelHasRecord() || CurrentModel > ModelBondCount.size()) return;
  const int count = bond_list.size() >= 1 ? bond_list(1) : 0;
  ModelBondCount(CurrentModel) = count;
  int bonds = static_cast<int>(std::min<long>(count, (bond_list.size() - 1) / 3));
  Array<float, 2>& columns = ModelBondLists(CurrentModel).ModelBonds;
  if (!columns.allocated() || columns.size(2) < bonds) AllocConnectivity(kAllocate);
  bonds = static_cast<int>(std::min<long>(bonds, columns.size(2)));
  for (int k = 1; k <= bonds; ++k) {
    for (int v = 1; v <= 3; ++v) columns(v, k) = static_cast<float>(bond_list(3 * k - 2 + v));
  }
}

void AllocBuildStuff(int mode) {
  if (mode != kAllocate) {
    FreeBuildStuff();
    return;
  }
  if (PeakCapacity <= 500) PeakCapacity = 500;
  const long links = 2L * PeakNeighbourLimit + 2;
  const long peaks_needed = std::max(WorkingAtomCount, 0);
  const bool large_enough = FragmentPeakCount.allocated() && FragmentPeakCount.size() >= PeakCapacity &&
                            LinkIndex.allocated() && LinkIndex.size() >= PeakLinkCapacity &&
                            PeakLabelCode.allocated() && PeakLabelCode.size() >= peaks_needed &&
                            PeakConnectivity.allocated() && PeakConnectivity.size() >= PeakLinkCapacity * links;
  if (large_enough) return;
  FreeBuildStuff();
  const std::array<long, 5> counts{PeakCapacity, PeakLinkCapacity, links, std::clamp(SpeciesCount, 0, kSpeciesTableSize),
                                   peaks_needed};
  if (TryAllocateMissingMembers(BuildStuffMembers(), counts) != 0) StopOnBlockFailure(kBuildStuffAllocationError);
}

void FreeBuildStuff() {
  if (FragmentPeakCount.allocated()) TryReleaseMembers(BuildStuffMembers());
}

void AllocTestModel(int mode) {
  TestModelCapacity = AtomCapacity == 0 ? 2500 : static_cast<int>(1.5f * static_cast<float>(AtomCapacity));
  if (TestModelCapacity <= 500) TestModelCapacity = 500;
  if (mode == kAllocate) {
    const long bonds = static_cast<long>(1.5f * static_cast<float>(TestModelCapacity));
    const std::array<long, 2> counts{TestModelCapacity, bonds};
    AllocateKeptMembers(TestModelMembers(), counts, kTestModelAllocationError);
    TestMatchIndex.fill(0);
    TestMatchDistance.fill(0.0f);
    TestAtomSpecies.fill(0);
    return;
  }
  ReleaseGatedMembers(TestModelMembers(), TestModelMembers().front(), kTestModelReleaseError);
}

namespace {
const StartValue kConnectivityStart[] = {ModelBondCount, ModelBondLists};
const StartValue kBuildStuffStart[] = {PeakCapacity, PeakLinkCapacity, PeakNeighbourLimit};
const StartValue kTestModelStart[] = {TestModelCapacity};
}  // namespace

void ResetConnectivity() { RestoreStartValues(kConnectivityStart); }

void ResetBuildStuff() { ResetBlock({BuildStuffMembers()}, kBuildStuffStart); }

void ResetTestModel() { ResetBlock({TestModelMembers()}, kTestModelStart); }

}  // namespace ket
