#include "core/base/kanu_model.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "core/base/module_data.hpp"

namespace ket {

int ModelCapacity = 0;
int CurrentModel = 1;
FixedArray<int, kMaxStoredModels> ModelCopyCount{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

Array<int> ModelAtomCount;
Array<float> ModelScale;
Array<float> ModelOverallB;
Array<float> ModelExtinction;
Array<float> ModelPolarity;
Array<float> ModelTwinning;
Array<float, 2> ModelOverallEsd;

Array<StoredModel> StoredModels;
Array<StoredModelOrder> StoredModelOrders;

namespace {

constexpr BlockMessage kSequenceError{"KanuModel Allocation-sequence Error"};
constexpr BlockMessage kAllocationError{"KanuModel Allocation Error"};
constexpr BlockMessage kReleaseError{"KanuModel DeAllocation Error"};

constexpr Extent kModels = Extent::Count(0);
constexpr Extent kNat = Extent::Count(0);
constexpr Extent kNcp = Extent::Count(1);

std::span<const BlockMember> PerModelMembers() {
  static const std::array<BlockMember, 7> members{
      BlockMember(ModelAtomCount, {kModels}),  BlockMember(ModelScale, {kModels}),
      BlockMember(ModelOverallB, {kModels}),   BlockMember(ModelExtinction, {kModels}),
      BlockMember(ModelPolarity, {kModels}),   BlockMember(ModelTwinning, {kModels}),
      BlockMember(ModelOverallEsd, {5, kModels}),
  };
  return members;
}

// The 35 arrays of a slot and the two of its order record, in allocation order.
std::array<BlockMember, 37> SlotMembers(StoredModel& m, StoredModelOrder& o) {
  const int s = kModelSpeciesCount;
  return {
      BlockMember(m.AtomParameters, {5, kNat, kNcp}),
      BlockMember(m.AuxCoordinates, {3, kNat, kNcp}),
      BlockMember(m.OrthoCoordinates, {3, kNat, kNcp}),
      BlockMember(m.AtomCode, {kNat, kNcp}),
      BlockMember(m.ElementSerial, {kNat}),
      BlockMember(m.IsoB, {kNat, kNcp}),
      BlockMember(m.AnisoB, {6, kNat, kNcp}),
      BlockMember(m.SpeciesA, {4, s}),
      BlockMember(m.SpeciesB, {4, s}),
      BlockMember(m.SpeciesC, {s}),
      BlockMember(m.SpeciesDispersion, {s, 2}),
      BlockMember(m.SpeciesAtomicNumber, {s}),
      BlockMember(m.SpeciesCellCount, {s}),
      BlockMember(m.SpeciesSymbolCode, {s}),
      BlockMember(m.AtomStyle, {kNat}),
      BlockMember(m.AtomName, {kNat, kNcp}),
      BlockMember(m.ResidueName, {kNat, kNcp}),
      BlockMember(m.AltLocation, {kNat, kNcp}),
      BlockMember(m.AtomLabel, {kNat}),
      BlockMember(m.ChainId, {kNat, kNcp}),
      BlockMember(m.SecondaryMark, {kNat, kNcp}),
      BlockMember(m.InsertionCode, {kNat, kNcp}),
      BlockMember(m.ResidueNumber, {kNat, kNcp}),
      BlockMember(m.CopyMark, {kNcp}),
      BlockMember(m.DisplacementKind, {kNat, kNcp}),
      BlockMember(m.SiteComponents, {kNat}),
      BlockMember(m.ComponentShare, {4, kNat}),
      BlockMember(m.CoordinateEsd, {3, kNat, kNcp}),
      BlockMember(m.OccupancyEsd, {kNat}),
      BlockMember(m.ComponentValue, {4, kNat}),
      BlockMember(m.IsoBEsd, {kNat, kNcp}),
      BlockMember(m.AnisoBEsd, {6, kNat, kNcp}),
      BlockMember(m.HydrogenParent, {kNat}),
      BlockMember(m.RecordKind, {kNat, kNcp}),
      BlockMember(m.ElementSymbol, {kNat, kNcp}),
      BlockMember(o.AtomOrder, {kNat}),
      BlockMember(o.AtomOrderMark, {kNat}),
  };
}

bool SlotInModule(int slot) {
  return StoredModels.allocated() && StoredModelOrders.allocated() && slot >= 1 && slot <= StoredModels.size() &&
         slot <= StoredModelOrders.size();
}

// Starting values of a new slot. Texts are blank, the record kind undecided, the order the list
// position; every copy is set, so no copy of a multi-copy slot holds undefined values.
void InitialiseSlot(StoredModel& m, StoredModelOrder& o) {
  ZeroBlockMembers(SlotMembers(m, o));
  m.AtomName.fill("    ");
  m.ResidueName.fill("    ");
  m.ElementSymbol.fill("    ");
  m.AtomLabel.fill(std::string(16, ' '));
  for (Array<char, 2>* a : {&m.AltLocation, &m.ChainId, &m.SecondaryMark, &m.InsertionCode}) a->fill(' ');
  m.RecordKind.fill(-1);
  for (long i = 1; i <= o.AtomOrder.size(); ++i) o.AtomOrder(i) = static_cast<int>(i);
  o.AtomOrderMark.fill(1);
  m.SpeciesCount = 0;
  m.ResidueNumbering = 0;
}

}  // namespace

bool StoredModelAllocated(int slot) { return SlotInModule(slot) && StoredModels(slot).AtomParameters.allocated(); }

int StoredModelAtomExtent(int slot) {
  return StoredModelAllocated(slot) ? static_cast<int>(StoredModels(slot).AtomParameters.size(2)) : 0;
}

int StoredModelCopyExtent(int slot) {
  const int copies = slot >= 1 && slot <= kMaxStoredModels ? ModelCopyCount(slot) : 1;
  return std::max(copies, 1);
}

void AllocKanuModelWork() {
  const long models = std::max(ModelCapacity, 0);
  if (!ModelAtomCount.allocated()) {
    const std::array<long, 1> counts{models};
    TryAllocateMissingMembers(PerModelMembers(), counts);
    ZeroBlockMembers(PerModelMembers());
    ModelScale.fill(-1.0f);
    ModelOverallB.fill(3.0f);
  }
  if (!StoredModels.allocated()) StoredModels.allocate(models);
  if (!StoredModelOrders.allocated()) StoredModelOrders.allocate(models);
}

void AllocKanuModelArrays(int& slot, int& status) {
  status = 0;
  if (!SlotInModule(slot)) {
    status = 1;
    return;
  }
  StoredModel& model = StoredModels(slot);
  StoredModelOrder& order = StoredModelOrders(slot);
  if (model.AtomParameters.allocated()) return;
  const long nat = ModelAtomCount.allocated() && slot <= ModelAtomCount.size() ? std::max(ModelAtomCount(slot), 0) : 0;
  const std::array<long, 2> counts{nat, StoredModelCopyExtent(slot)};
  const auto members = SlotMembers(model, order);
  status = TryAllocateMissingMembers(members, counts);
  if (status != 0) return;
  InitialiseSlot(model, order);
}

void FreeStoredModelRecord(int& slot, int& status) {
  status = 0;
  if (!SlotInModule(slot)) {
    status = 37;
    return;
  }
  for (const BlockMember& member : SlotMembers(StoredModels(slot), StoredModelOrders(slot))) {
    status += member.Allocated() ? TryReleaseMembers(std::span(&member, 1)) : 1;
  }
}

void AllocKanuModel(int& mode) {
  if (mode == 0) {
    AllocKanuModelWork();
    return;
  }
  if (mode == 1) {
    if (!StoredModels.allocated()) StopOnBlockFailure(kSequenceError);
    int status = 0;
    AllocKanuModelArrays(CurrentModel, status);
    if (status != 0) StopOnBlockFailure(kAllocationError);
    return;
  }
  int decisive = 0;
  if (ModelAtomCount.allocated()) decisive = TryReleaseMembers(PerModelMembers());
  if (StoredModels.allocated()) {
    for (long k = 1; k <= StoredModels.size(); ++k) {
      StoredModelOrder spare;
      StoredModelOrder& order = k <= StoredModelOrders.size() ? StoredModelOrders(k) : spare;
      ReleaseBlockMembers(SlotMembers(StoredModels(k), order));
    }
    const std::array<BlockMember, 2> vectors{BlockMember(StoredModels, {0}), BlockMember(StoredModelOrders, {0})};
    decisive = TryReleaseMembers(vectors);
  }
  if (decisive != 0) StopOnBlockFailure(kReleaseError);
}

}  // namespace ket
