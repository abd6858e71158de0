#include "core/blocks/atomi.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <new>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "core/blocks/kanu_model.hpp"
#include "core/blocks/model_blocks.hpp"
#include "core/blocks/molcom.hpp"
#include "core/blocks/module_data.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/blocks/window_handover.hpp"
#include "core/maps/grid_choice.hpp"
#include "core/base/services/shared_records.hpp"

namespace ket {

int WorkingAtomCount = 0;
int AtomCapacity = 0;
int BondCapacity = 0;
int BestAtomCount = 0;
int MolcomCapacity = 0;

Array<float, 2> AtomSite;
Array<float, 2> AtomSiteEsd;
Array<int> AtomSpeciesCode;
Array<int> AtomAtomicNumber;
Array<int> AtomSerial;
Array<float> AtomBiso;
Array<float> AtomBisoEsd;
Array<int> AtomMark;
Array<float, 2> AtomAniso;
Array<float, 2> SiteComponentCode;
Array<float, 2> AtomAnisoEsd;
Array<int> AtomDrawValue;
Array<int> AtomBondList;
Array<int> NewBondList;
Array<int> BestBondList;
Array<int> SavedBestBondList;
Array<int> FourierBondList;
Array<int> DisplayBondList;
Array<int> PreviousBondList;
Array<int> HybridisationClass;
Array<int> AtomLsqBlock;
Array<int> AtomLsqParam;
Array<int> AtomSelection;
Array<int> GeometryIndex;
Array<int> AtomHybridisation;
Array<int> ParentAtom;
Array<int> SiteComponentCount;
Array<std::string> AtomLabelText;
Array<float, 2> PreviousAtomSite;
Array<int> PreviousSpeciesCode;
Array<float> PreviousBiso;
Array<std::string> PreviousAtomLabel;
Array<float, 2> BestAtomSite;
Array<int> BestSpeciesCode;
Array<int> BestSerial;
Array<float> BestBiso;
Array<std::string> BestAtomLabel;
Array<float, 2> SavedBestAtomSite;
Array<int> SavedBestSpeciesCode;
Array<int> SavedBestSerial;
Array<float> SavedBestBiso;
Array<std::string> SavedBestAtomLabel;
Array<float> AtomOccupancyEsd;
Array<float, 2> SiteComponentEsd;
Array<float> TrialRefineWork;
Array<int> SavedSpeciesCode;
Array<float> ListMergeValue;
Array<float> FourierSavedBiso;
Array<float> PeakAtomMatch;
Array<float> AtomWorkValue;
Array<int> AtomSpeciesRank;
Array<int> NeighbourWalkMark;
Array<int> AtomDisplayState;
Array<int> AtomDisplayFlag;
Array<int> AtomAdpKind;
Array<float, 3> EllipsoidAxes;
Array<float, 2> EllipsoidLengths;
Array<float, 3> EllipsoidMatrix;
Array<float, 2> MapPeakList;
Array<float> AtomOccupancy;
Array<int> AtomSpeciesIndex;
Array<std::string> GeometryAtomLabel;
Array<float> GeometryAtomWork;
Array<float, 2> GeometryAtomSite;
Array<float, 2> GeometryAtomEsd;
Array<int> GeometryAtomSource;
Array<float> ModelAtomWork;
Array<std::string> PlaneItemLabel;
Array<float> PlaneItemWeight;
Array<float, 2> PlaneItemSite;
Array<float, 2> PlaneItemEsd;
Array<int> PlaneItemSource;
Array<float, 2> DlsqWork1, DlsqWork2, DlsqWork3, DlsqWork4, DlsqWork5;
Array<float, 2> NeutronAtomSite;

namespace {

constexpr BlockMessage kAllocationError{"Atomi Allocation Error"};
constexpr BlockMessage kReleaseError{"Atomi DeAllocation Error"};

// Sizing counts of the allocation pass: atoms, bond-list length + 1, bond-list length, and the
// extent of AtomSpeciesIndex.
constexpr Extent kAtoms = Extent::Count(0);
constexpr Extent kBondList = Extent::Count(1);
constexpr Extent kDisplayBondList = Extent::Count(2);
constexpr Extent kSpeciesIndexExtent = Extent::Count(3);

// The largest capacity whose bond lists (27 entries per atom) still fit a 4-byte count.
constexpr long kMaxAtomCapacity = (INT_MAX - 1) / 27;

// Every array of the block is visited as v(array, last extent, leading extents...): the atom
// index (or the list entry) is the last index, the leading extents are fixed. In allocation order.
template <class Visit>
void VisitCoreArrays(Visit&& v) {
  v(AtomSite, kAtoms, 5);
  v(AtomSiteEsd, kAtoms, 3);
  v(AtomSpeciesCode, kAtoms);
  v(AtomAtomicNumber, kAtoms);
  v(AtomSerial, kAtoms);
  v(AtomBiso, kAtoms);
  v(AtomBisoEsd, kAtoms);
  v(AtomMark, kAtoms);
  v(AtomAniso, kAtoms, 6);
  v(SiteComponentCode, kAtoms, 4);
  v(AtomAnisoEsd, kAtoms, 6);
  v(AtomDrawValue, kAtoms);
  v(AtomBondList, kBondList);
  v(NewBondList, kBondList);
  v(BestBondList, kBondList);
  v(SavedBestBondList, kBondList);
  v(FourierBondList, kBondList);
  v(DisplayBondList, kDisplayBondList);
  v(PreviousBondList, kBondList);
  v(HybridisationClass, kAtoms);
  v(AtomLsqBlock, kAtoms);
  v(AtomLsqParam, kAtoms);
  v(AtomSelection, kAtoms);
  v(GeometryIndex, kAtoms);
  v(AtomHybridisation, kAtoms);
  v(ParentAtom, kAtoms);
  v(SiteComponentCount, kAtoms);
  v(AtomLabelText, kAtoms);
  v(PreviousAtomSite, kAtoms, 5);
  v(PreviousSpeciesCode, kAtoms);
  v(PreviousBiso, kAtoms);
  v(PreviousAtomLabel, kAtoms);
  v(BestAtomSite, kAtoms, 5);
  v(BestSpeciesCode, kAtoms);
  v(BestSerial, kAtoms);
  v(BestBiso, kAtoms);
  v(BestAtomLabel, kAtoms);
  v(SavedBestAtomSite, kAtoms, 5);
  v(SavedBestSpeciesCode, kAtoms);
  v(SavedBestSerial, kAtoms);
  v(SavedBestBiso, kAtoms);
  v(SavedBestAtomLabel, kAtoms);
  v(AtomOccupancyEsd, kAtoms);
  v(SiteComponentEsd, kAtoms, 4);
  v(TrialRefineWork, kAtoms);
  v(SavedSpeciesCode, kAtoms);
  v(ListMergeValue, kAtoms);
  v(FourierSavedBiso, kAtoms);
  v(PeakAtomMatch, kAtoms);
  v(AtomWorkValue, kAtoms);
  v(AtomSpeciesRank, kAtoms);
  v(NeighbourWalkMark, kAtoms);
  v(AtomDisplayState, kAtoms);
  v(AtomDisplayFlag, kAtoms);
  v(AtomAdpKind, kAtoms);
  v(EllipsoidAxes, kAtoms, 3, 3);
  v(EllipsoidLengths, kAtoms, 3);
  v(EllipsoidMatrix, kAtoms, 3, 3);
  v(MapPeakList, kAtoms, 5);
  v(AtomOccupancy, kAtoms);
  v(AtomSpeciesIndex, kSpeciesIndexExtent);
  v(GeometryAtomLabel, kAtoms);
  v(GeometryAtomWork, kAtoms);
  v(GeometryAtomSite, kAtoms, 5);
  v(GeometryAtomEsd, kAtoms, 3);
  v(GeometryAtomSource, kAtoms);
  v(ModelAtomWork, kAtoms);
  v(PlaneItemLabel, kAtoms);
  v(PlaneItemWeight, kAtoms);
  v(PlaneItemSite, kAtoms, 5);
  v(PlaneItemEsd, kAtoms, 3);
  v(PlaneItemSource, kAtoms);
}

// Allocated only while GridSpacingMode is 0.
template <class Visit>
void VisitDlsqArrays(Visit&& v) {
  v(DlsqWork1, kAtoms, 5);
  v(DlsqWork2, kAtoms, 5);
  v(DlsqWork3, kAtoms, 5);
  v(DlsqWork4, kAtoms, 5);
  v(DlsqWork5, kAtoms, 5);
}

// Allocated only for neutron data.
template <class Visit>
void VisitNeutronArrays(Visit&& v) {
  v(NeutronAtomSite, kAtoms, 5);
}

// The member table of a visited group.
struct MemberCollector {
  std::vector<BlockMember>& members;
  template <class T, int R, class... Lead>
  void operator()(Array<T, R>& array, Extent last, Lead... lead) const {
    static_assert(sizeof...(Lead) == R - 1);
    members.push_back(BlockMember(array, {Extent(lead)..., last}));
  }
};

template <class VisitGroup>
std::vector<BlockMember> MemberTable(VisitGroup visit_group) {
  std::vector<BlockMember> members;
  visit_group(MemberCollector{members});
  return members;
}

std::span<const BlockMember> CoreMembers() {
  static const std::vector<BlockMember> members = MemberTable([](auto v) { VisitCoreArrays(v); });
  return members;
}
std::span<const BlockMember> DlsqMembers() {
  static const std::vector<BlockMember> members = MemberTable([](auto v) { VisitDlsqArrays(v); });
  return members;
}
std::span<const BlockMember> NeutronMembers() {
  static const std::vector<BlockMember> members = MemberTable([](auto v) { VisitNeutronArrays(v); });
  return members;
}

// Enlarges the last extent of an allocated array to n, keeping every element: with the last
// index varying slowest, the old elements are the leading part of the new storage.
template <class T, int R>
void GrowLastExtent(Array<T, R>& array, long n) {
  if (!array.allocated() || array.size(R) >= n) return;
  std::array<Bounds, R> bounds;
  for (int d = 1; d < R; ++d) bounds[d - 1] = Bounds(array.size(d));
  bounds[R - 1] = Bounds(n);
  Array<T, R> grown;
  try {
    grown.allocate_bounds(bounds);
  } catch (const std::bad_alloc&) {
    StopOnBlockFailure(kAllocationError);
  }
  std::copy(array.begin(), array.end(), grown.begin());
  array = std::move(grown);
}

// True when some allocated array of the block is shorter than the counts ask.
struct ShortArrayFinder {
  std::span<const long> counts;
  bool& found;
  template <class T, int R, class... Lead>
  void operator()(Array<T, R>& array, Extent last, Lead...) const {
    if (array.allocated() && array.size(R) < last.Resolve(counts)) found = true;
  }
};

// The sizing counts of the pass for the bond-list length L.
std::array<long, 4> PassCounts(int bond_length) {
  return {AtomCapacity, bond_length + 1L, bond_length, std::max(kMolcomMinCapacity, AtomCapacity)};
}

// Brings every allocated array of the block up to the extents of the counts, keeping contents.
struct ContentKeepingGrowth {
  std::span<const long> counts;
  template <class T, int R, class... Lead>
  void operator()(Array<T, R>& array, Extent last, Lead...) const {
    GrowLastExtent(array, last.Resolve(counts));
  }
};

// A member in a release group; its shape plays no part in a release.
template <class T, int R>
BlockMember Released(Array<T, R>& array) {
  if constexpr (R == 1) {
    return BlockMember(array, {0});
  } else if constexpr (R == 2) {
    return BlockMember(array, {0, 0});
  } else {
    return BlockMember(array, {0, 0, 0});
  }
}

// The release groups of a release call, in order. A group ends at its first failure; failures of
// the first two groups are not reported (a procedure may have released AtomSite on its own).
const std::vector<std::vector<BlockMember>>& ReleaseGroups() {
  static const std::vector<std::vector<BlockMember>> groups{
      {Released(AtomSite), Released(AtomSpeciesCode)},
      {Released(AtomSerial), Released(AtomBiso)},
      {Released(AtomMark), Released(AtomAniso), Released(AtomDrawValue), Released(AtomBondList)},
      {Released(NewBondList), Released(BestBondList), Released(SavedBestBondList), Released(PreviousBondList)},
      {Released(FourierBondList), Released(DisplayBondList)},
      {Released(AtomSiteEsd), Released(AtomAnisoEsd), Released(AtomBisoEsd)},
      {Released(HybridisationClass), Released(AtomLabelText), Released(PreviousAtomSite),
       Released(PreviousSpeciesCode), Released(PreviousBiso)},
      {Released(PreviousAtomLabel), Released(BestAtomSite), Released(BestSpeciesCode), Released(BestSerial)},
      {Released(BestBiso), Released(BestAtomLabel), Released(SavedBestAtomSite), Released(SavedBestSpeciesCode)},
      {Released(SavedBestSerial), Released(SavedBestBiso), Released(SavedBestAtomLabel), Released(TrialRefineWork)},
      {Released(SavedSpeciesCode), Released(ListMergeValue), Released(FourierSavedBiso), Released(PeakAtomMatch),
       Released(AtomWorkValue)},
      {Released(AtomSpeciesRank), Released(NeighbourWalkMark), Released(AtomDisplayState)},
      {Released(AtomDisplayFlag)},
      {Released(AtomAdpKind), Released(EllipsoidAxes), Released(EllipsoidLengths), Released(EllipsoidMatrix),
       Released(MapPeakList)},
      {Released(SiteComponentCode)},
      {Released(ParentAtom), Released(AtomSelection), Released(AtomHybridisation)},
      {Released(GeometryIndex), Released(AtomOccupancyEsd), Released(SiteComponentEsd)},
      {Released(AtomOccupancy), Released(AtomSpeciesIndex), Released(AtomAtomicNumber)},
      {Released(SiteComponentCount), Released(AtomLsqBlock), Released(AtomLsqParam)},
      {Released(GeometryAtomLabel), Released(GeometryAtomWork), Released(GeometryAtomSite)},
      {Released(GeometryAtomEsd), Released(GeometryAtomSource)},
      {Released(ModelAtomWork)},
      {Released(PlaneItemLabel), Released(PlaneItemWeight), Released(PlaneItemSite)},
      {Released(PlaneItemEsd), Released(PlaneItemSource)},
      {Released(DlsqWork1), Released(DlsqWork2), Released(DlsqWork3), Released(DlsqWork4), Released(DlsqWork5)},
      {Released(NeutronAtomSite)},
  };
  return groups;
}
constexpr std::size_t kUnreportedReleaseGroups = 2;

// The two arrays the window layer reads in place: handed over when allocated, taken back (null)
// when released.
void HandOverSiteComponents() { PassArrayToWindow(SiteComponentCount, 4, AtomCapacity); }
void HandOverSpeciesIndex() { PassArrayToWindow(AtomSpeciesIndex, 3, MolcomCapacity); }

// Starting values written by every allocating call over entries 1..AtomCapacity (bond lists
// 1..L, AtomSpeciesIndex over its extent). Entries beyond AtomCapacity keep what they hold.
void ResetStartingValues(int bond_length) {
  const auto upto = [](const auto& array, long n) { return std::min<long>(n, array.size(array.rank)); };
  const auto zero_columns = [&](auto& array) {
    const long n = upto(array, AtomCapacity);
    long per_atom = 1;
    for (int d = 1; d < array.rank; ++d) per_atom *= array.size(d);
    std::fill_n(array.data(), n * per_atom, 0.0f);
  };
  const auto zero_entries = [&](Array<int>& array, long n) { std::fill_n(array.data(), upto(array, n), 0); };
  const auto zero_reals = [&](Array<float>& array) { std::fill_n(array.data(), upto(array, AtomCapacity), 0.0f); };

  for (Array<float, 2>* a : {&AtomSite, &AtomSiteEsd, &AtomAniso, &AtomAnisoEsd, &SiteComponentCode,
                             &SiteComponentEsd}) {
    zero_columns(*a);
  }
  for (Array<int>* a : {&AtomSpeciesCode, &AtomAtomicNumber, &AtomSerial, &AtomLsqBlock, &AtomLsqParam,
                        &AtomSelection, &GeometryIndex, &AtomHybridisation, &ParentAtom, &SiteComponentCount,
                        &BestSerial, &SavedBestSerial}) {
    zero_entries(*a, AtomCapacity);
  }
  for (Array<float>* a : {&AtomBiso, &AtomBisoEsd, &AtomOccupancyEsd}) zero_reals(*a);
  for (Array<int>* a : {&AtomBondList, &NewBondList, &BestBondList, &SavedBestBondList, &FourierBondList,
                        &DisplayBondList, &PreviousBondList}) {
    zero_entries(*a, bond_length);
  }
  std::fill_n(AtomAdpKind.data(), upto(AtomAdpKind, AtomCapacity), 2);
  std::fill_n(AtomOccupancy.data(), upto(AtomOccupancy, AtomCapacity), 1.0f);
  std::fill_n(AtomLabelText.data(), upto(AtomLabelText, AtomCapacity), std::string(kAtomLabelLength, ' '));
  AtomSpeciesIndex.fill(0);
}

void ReleaseAtomi() {
  WorkingAtomCount = 0;
  GuiControl.drawn_atom_count = 0;
  if (AtomSite.allocated() || AtomBiso.allocated()) {
    AtomCapacity = 0;
    bool reported_failure = false;
    const auto& groups = ReleaseGroups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if (TryReleaseMembers(groups[g]) != 0 && g >= kUnreportedReleaseGroups) reported_failure = true;
    }
    // The window layer must not be left holding the released arrays.
    if (!SiteComponentCount.allocated()) HandOverSiteComponents();
    if (!AtomSpeciesIndex.allocated()) HandOverSpeciesIndex();
    AllocMolcom(kRelease);
    if (reported_failure) StopOnBlockFailure(kReleaseError);
  }
  AllocMolcom(kRelease);
}

// Atoms per asymmetric unit of the cell content and the hydrogens of species 1 per asymmetric
// unit (0 unless species 1 is hydrogen).
void CellContentPerAsymmetricUnit(float& atoms, float& hydrogens) {
  atoms = 0.0f;
  hydrogens = 0.0f;
  const float positions = SymmetryData.FullOperatorCountReal;
  if (positions <= 0.0f) return;  // no space group yet: nothing to divide
  const int n = std::clamp(SpeciesCount, 0, kSpeciesTableSize);
  float cell = 0.0f;
  for (int k = 1; k <= n; ++k) cell += static_cast<float>(SpeciesCellCount(k));
  atoms = cell / positions;
  if (n >= 1 && SpeciesAtomicNumber(1) == 1) hydrogens = static_cast<float>(SpeciesCellCount(1)) / positions;
}

// Growth, or arrays that a procedure released or re-created on its own (with extents of its own):
// the pass grows and re-creates them, so every array again holds AtomCapacity atoms.
bool NeedsPass(int bond_length) {
  if (AtomSite.size(2) < AtomCapacity || !BlockMembersAllocated(CoreMembers())) return true;
  const std::array<long, 4> counts = PassCounts(bond_length);
  bool found = false;
  VisitCoreArrays(ShortArrayFinder{counts, found});
  return found;
}

}  // namespace

int EstimateAtomCapacity(int mode) {
  float x = 0.0f;
  if (mode >= 0) {
    float atoms = 0.0f;
    float hydrogens = 0.0f;
    CellContentPerAsymmetricUnit(atoms, hydrogens);
    x = 1.5f * atoms + hydrogens;
  } else {
    int extra = 0;
    if (WorkingAtomCount < 3000) {
      const int n = std::clamp(SpeciesCount, 0, kSpeciesTableSize);
      for (int k = 1; k <= n; ++k) {
        const int z = SpeciesAtomicNumber(k);
        if (z >= 6 && z <= 8) extra += SpeciesCellCount(k);
      }
      extra *= 2;
    }
    x = 1.5f * static_cast<float>(WorkingAtomCount + extra);
  }
  const long v = std::lround(std::max(x, 0.0f));
  const long capacity = StructureType <= 3 ? 3 * v + 60 : v + 20;
  return static_cast<int>(std::min(capacity, kMaxAtomCapacity));
}

int BondCapacityFor(int atom_capacity, int grid_spacing_mode) {
  const int product = 9 * atom_capacity;
  return product > 9800 && grid_spacing_mode != 1 ? product : 9800;
}

void AllocAtomiArrays(int bond_length, int grid_spacing_mode, int radiation_kind) {
  MolcomCapacity = std::max(kMolcomMinCapacity, AtomCapacity);
  const std::array<long, 4> counts = PassCounts(bond_length);
  // Arrays already allocated keep their contents; those shorter than the counts grow (so a
  // growth keeps the saved best model and the previous list), the absent ones are allocated.
  const int* site_components = SiteComponentCount.allocated() ? SiteComponentCount.data() : nullptr;
  const int* species_index = AtomSpeciesIndex.allocated() ? AtomSpeciesIndex.data() : nullptr;
  const ContentKeepingGrowth growth{counts};
  VisitCoreArrays(growth);
  VisitDlsqArrays(growth);
  VisitNeutronArrays(growth);
  int failures = TryAllocateMissingMembers(CoreMembers(), counts);
  if (grid_spacing_mode == 0) failures += TryAllocateMissingMembers(DlsqMembers(), counts);
  if (radiation_kind == 1) failures += TryAllocateMissingMembers(NeutronMembers(), counts);
  // The window layer gets the arrays whose storage is new.
  if (SiteComponentCount.allocated() && SiteComponentCount.data() != site_components) HandOverSiteComponents();
  if (AtomSpeciesIndex.allocated() && AtomSpeciesIndex.data() != species_index) HandOverSpeciesIndex();
  if (failures != 0) StopOnBlockFailure(kAllocationError);
  BestAtomSite.fill(0.0f);
  BestSpeciesCode.fill(0);
  BestBiso.fill(0.0f);
  BestAtomCount = 0;
}

void AllocAtomi(int mode) {
  if (mode >= kRelease) {
    ReleaseAtomi();
    return;
  }
  AtomCapacity = EstimateAtomCapacity(mode);
  BondCapacity = BondCapacityFor(AtomCapacity, GridSpacingMode);
  int bond_length = 3 * BondCapacity;
  if (!AtomSite.allocated()) {
    AllocAtomiArrays(bond_length, GridSpacingMode, RadiationKind);
    AllocMolcom(kAllocate);
    if (!ModelAtomCount.allocated()) AllocKanuModelWork();
    if (!ModelBondCount.allocated()) AllocConnectivity(kAllocateModule);
    // Empty slots are sized with the new list; the counts of stored models stay theirs.
    for (int slot = 1; slot <= ModelAtomCount.size(); ++slot) {
      if (!StoredModelAllocated(slot)) ModelAtomCount(slot) = AtomCapacity;
    }
  } else if (NeedsPass(bond_length)) {
    AllocMolcom(kRelease);
    AllocAtomiArrays(bond_length, GridSpacingMode, RadiationKind);
    AllocMolcom(kAllocate);
  }
  ResetStartingValues(bond_length);
}

void EnsureAtomCapacity(int count) {
  const bool fits = AtomSite.allocated() && AtomSite.size(2) >= count && AtomCapacity >= count;
  WorkingAtomCount = count;
  if (fits) return;
  AllocAtomi(kAllocateFromWorkingList);
}

namespace {
const StartValue kStartValues[] = {WorkingAtomCount, AtomCapacity, BondCapacity, BestAtomCount, MolcomCapacity};
}  // namespace

void ResetAtomi() { ResetBlock({CoreMembers(), DlsqMembers(), NeutronMembers()}, kStartValues); }

}  // namespace ket
