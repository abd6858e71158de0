#include "core/blocks/kanu_model.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "core/blocks/module_data.hpp"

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

// Copies element (..., i, c) or (..., i) of every leading index between two arrays that share
// their leading extents.
template <class T>
void CopyColumn(const Array<T, 3>& from, int fc, int fi, Array<T, 3>& to, int tc, int ti) {
  for (long k = 1; k <= from.size(1); ++k) to(k, ti, tc) = from(k, fi, fc);
}
template <class T>
void CopyColumn(const Array<T, 2>& from, int fi, Array<T, 2>& to, int ti) {
  for (long k = 1; k <= from.size(1); ++k) to(k, ti) = from(k, fi);
}

}  // namespace

void CopyStoredAtom(const StoredModel& from, int fc, int fi, StoredModel& to, int tc, int ti) {
  CopyColumn(from.AtomParameters, fc, fi, to.AtomParameters, tc, ti);
  CopyColumn(from.AuxCoordinates, fc, fi, to.AuxCoordinates, tc, ti);
  CopyColumn(from.OrthoCoordinates, fc, fi, to.OrthoCoordinates, tc, ti);
  CopyColumn(from.AnisoB, fc, fi, to.AnisoB, tc, ti);
  CopyColumn(from.CoordinateEsd, fc, fi, to.CoordinateEsd, tc, ti);
  CopyColumn(from.AnisoBEsd, fc, fi, to.AnisoBEsd, tc, ti);
  to.AtomCode(ti, tc) = from.AtomCode(fi, fc);
  to.IsoB(ti, tc) = from.IsoB(fi, fc);
  to.AtomName(ti, tc) = from.AtomName(fi, fc);
  to.ResidueName(ti, tc) = from.ResidueName(fi, fc);
  to.AltLocation(ti, tc) = from.AltLocation(fi, fc);
  to.ChainId(ti, tc) = from.ChainId(fi, fc);
  to.SecondaryMark(ti, tc) = from.SecondaryMark(fi, fc);
  to.InsertionCode(ti, tc) = from.InsertionCode(fi, fc);
  to.ResidueNumber(ti, tc) = from.ResidueNumber(fi, fc);
  to.DisplacementKind(ti, tc) = from.DisplacementKind(fi, fc);
  to.IsoBEsd(ti, tc) = from.IsoBEsd(fi, fc);
  to.RecordKind(ti, tc) = from.RecordKind(fi, fc);
  to.ElementSymbol(ti, tc) = from.ElementSymbol(fi, fc);
  to.ElementSerial(ti) = from.ElementSerial(fi);
  to.AtomStyle(ti) = from.AtomStyle(fi);
  to.AtomLabel(ti) = from.AtomLabel(fi);
  to.SiteComponents(ti) = from.SiteComponents(fi);
  CopyColumn(from.ComponentShare, fi, to.ComponentShare, ti);
  to.OccupancyEsd(ti) = from.OccupancyEsd(fi);
  CopyColumn(from.ComponentValue, fi, to.ComponentValue, ti);
  to.HydrogenParent(ti) = from.HydrogenParent(fi);
}

void ClearStoredAtom(StoredModel& m, StoredModelOrder& o, int i) {
  for (long c = 1; c <= m.AtomParameters.size(3); ++c) {
    for (Array<float, 3>* a : {&m.AtomParameters, &m.AuxCoordinates, &m.OrthoCoordinates, &m.AnisoB,
                               &m.CoordinateEsd, &m.AnisoBEsd}) {
      for (long k = 1; k <= a->size(1); ++k) (*a)(k, i, c) = 0.0f;
    }
    m.AtomCode(i, c) = 0;
    m.IsoB(i, c) = 0.0f;
    m.AtomName(i, c) = "    ";
    m.ResidueName(i, c) = "    ";
    m.ElementSymbol(i, c) = "    ";
    m.AltLocation(i, c) = ' ';
    m.ChainId(i, c) = ' ';
    m.SecondaryMark(i, c) = ' ';
    m.InsertionCode(i, c) = ' ';
    m.ResidueNumber(i, c) = 0;
    m.DisplacementKind(i, c) = 0;
    m.IsoBEsd(i, c) = 0.0f;
    m.RecordKind(i, c) = -1;
  }
  m.ElementSerial(i) = 0;
  m.AtomStyle(i) = 0;
  m.AtomLabel(i) = std::string(16, ' ');
  m.SiteComponents(i) = 0;
  m.OccupancyEsd(i) = 0.0f;
  m.HydrogenParent(i) = 0;
  for (long k = 1; k <= 4; ++k) {
    m.ComponentShare(k, i) = 0.0f;
    m.ComponentValue(k, i) = 0.0f;
  }
  o.AtomOrder(i) = i;
  o.AtomOrderMark(i) = 1;
}

void RemoveStoredAtoms(int slot, const Array<int>& mask) {
  if (!StoredModelAllocated(slot) || !ModelAtomCount.allocated() || slot > ModelAtomCount.size()) return;
  StoredModel& m = StoredModels(slot);
  StoredModelOrder& o = StoredModelOrders(slot);
  const int count = std::clamp(ModelAtomCount(slot), 0, StoredModelAtomExtent(slot));
  const long copies = m.AtomParameters.size(3);
  int kept = 0;
  for (int i = 1; i <= count; ++i) {
    if (i <= mask.size() && mask(i) == 1) continue;
    ++kept;
    if (kept == i) continue;
    for (long c = 1; c <= copies; ++c) CopyStoredAtom(m, static_cast<int>(c), i, m, static_cast<int>(c), kept);
    o.AtomOrderMark(kept) = o.AtomOrderMark(i);
  }
  ModelAtomCount(slot) -= count - kept;
}

void ResizeStoredModel(int slot, int nat) {
  if (!StoredModelAllocated(slot) || !ModelAtomCount.allocated() || slot > ModelAtomCount.size()) return;
  StoredModel old = std::move(StoredModels(slot));
  StoredModelOrder old_order = std::move(StoredModelOrders(slot));
  StoredModels(slot) = StoredModel{};
  StoredModelOrders(slot) = StoredModelOrder{};
  const int count = ModelAtomCount(slot);
  ModelAtomCount(slot) = nat;
  int status = 0;
  AllocKanuModelArrays(slot, status);
  ModelAtomCount(slot) = count;
  if (status != 0) StopOnBlockFailure(kAllocationError);
  StoredModel& m = StoredModels(slot);
  StoredModelOrder& o = StoredModelOrders(slot);
  m.SpeciesA = old.SpeciesA;
  m.SpeciesB = old.SpeciesB;
  m.SpeciesC = old.SpeciesC;
  m.SpeciesDispersion = old.SpeciesDispersion;
  m.SpeciesAtomicNumber = old.SpeciesAtomicNumber;
  m.SpeciesCellCount = old.SpeciesCellCount;
  m.SpeciesSymbolCode = old.SpeciesSymbolCode;
  m.SpeciesCount = old.SpeciesCount;
  m.ResidueNumbering = old.ResidueNumbering;
  m.TrialNumber = old.TrialNumber;
  m.RFactor = old.RFactor;
  m.ViewRotation = old.ViewRotation;
  const long copies = std::min(old.AtomParameters.size(3), m.AtomParameters.size(3));
  for (long c = 1; c <= copies; ++c) m.CopyMark(c) = old.CopyMark(c);
  const long atoms = std::min(old.AtomParameters.size(2), m.AtomParameters.size(2));
  for (long i = 1; i <= atoms; ++i) {
    for (long c = 1; c <= copies; ++c) {
      CopyStoredAtom(old, static_cast<int>(c), static_cast<int>(i), m, static_cast<int>(c), static_cast<int>(i));
    }
    o.AtomOrder(i) = old_order.AtomOrder(i);
    o.AtomOrderMark(i) = old_order.AtomOrderMark(i);
  }
}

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

void AllocKanuModelArrays(int slot, int& status) {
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

void AllocKanuModel(int mode) {
  if (mode == kAllocateModule) {
    AllocKanuModelWork();
    return;
  }
  if (mode == kAllocate) {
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

namespace {
const StartValue kStartValues[] = {ModelCapacity, CurrentModel, ModelCopyCount, StoredModels, StoredModelOrders};
}  // namespace

void ResetKanuModel() { ResetBlock({PerModelMembers()}, kStartValues); }

}  // namespace ket
