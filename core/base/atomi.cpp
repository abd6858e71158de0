#include "core/base/atomi.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "core/base/kanu_model.hpp"
#include "core/base/model_blocks.hpp"
#include "core/base/molcom.hpp"
#include "core/base/module_data.hpp"
#include "core/base/run_parameters.hpp"
#include "core/base/space_group_setup.hpp"
#include "core/base/species_tables.hpp"
#include "core/base/window_handover.hpp"
#include "core/maps/grid_choice.hpp"
#include "core/run/shared_records.hpp"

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

// Members without the optional groups, in allocation order.
std::span<const BlockMember> CoreMembers() {
  static const std::array<BlockMember, 72> members{
      BlockMember(AtomSite, {5, kAtoms}),
      BlockMember(AtomSiteEsd, {3, kAtoms}),
      BlockMember(AtomSpeciesCode, {kAtoms}),
      BlockMember(AtomAtomicNumber, {kAtoms}),
      BlockMember(AtomSerial, {kAtoms}),
      BlockMember(AtomBiso, {kAtoms}),
      BlockMember(AtomBisoEsd, {kAtoms}),
      BlockMember(AtomMark, {kAtoms}),
      BlockMember(AtomAniso, {6, kAtoms}),
      BlockMember(SiteComponentCode, {4, kAtoms}),
      BlockMember(AtomAnisoEsd, {6, kAtoms}),
      BlockMember(AtomDrawValue, {kAtoms}),
      BlockMember(AtomBondList, {kBondList}),
      BlockMember(NewBondList, {kBondList}),
      BlockMember(BestBondList, {kBondList}),
      BlockMember(SavedBestBondList, {kBondList}),
      BlockMember(FourierBondList, {kBondList}),
      BlockMember(DisplayBondList, {kDisplayBondList}),
      BlockMember(PreviousBondList, {kBondList}),
      BlockMember(HybridisationClass, {kAtoms}),
      BlockMember(AtomLsqBlock, {kAtoms}),
      BlockMember(AtomLsqParam, {kAtoms}),
      BlockMember(AtomSelection, {kAtoms}),
      BlockMember(GeometryIndex, {kAtoms}),
      BlockMember(AtomHybridisation, {kAtoms}),
      BlockMember(ParentAtom, {kAtoms}),
      BlockMember(SiteComponentCount, {kAtoms}),
      BlockMember(AtomLabelText, {kAtoms}),
      BlockMember(PreviousAtomSite, {5, kAtoms}),
      BlockMember(PreviousSpeciesCode, {kAtoms}),
      BlockMember(PreviousBiso, {kAtoms}),
      BlockMember(PreviousAtomLabel, {kAtoms}),
      BlockMember(BestAtomSite, {5, kAtoms}),
      BlockMember(BestSpeciesCode, {kAtoms}),
      BlockMember(BestSerial, {kAtoms}),
      BlockMember(BestBiso, {kAtoms}),
      BlockMember(BestAtomLabel, {kAtoms}),
      BlockMember(SavedBestAtomSite, {5, kAtoms}),
      BlockMember(SavedBestSpeciesCode, {kAtoms}),
      BlockMember(SavedBestSerial, {kAtoms}),
      BlockMember(SavedBestBiso, {kAtoms}),
      BlockMember(SavedBestAtomLabel, {kAtoms}),
      BlockMember(AtomOccupancyEsd, {kAtoms}),
      BlockMember(SiteComponentEsd, {4, kAtoms}),
      BlockMember(TrialRefineWork, {kAtoms}),
      BlockMember(SavedSpeciesCode, {kAtoms}),
      BlockMember(ListMergeValue, {kAtoms}),
      BlockMember(FourierSavedBiso, {kAtoms}),
      BlockMember(PeakAtomMatch, {kAtoms}),
      BlockMember(AtomWorkValue, {kAtoms}),
      BlockMember(AtomSpeciesRank, {kAtoms}),
      BlockMember(NeighbourWalkMark, {kAtoms}),
      BlockMember(AtomDisplayState, {kAtoms}),
      BlockMember(AtomDisplayFlag, {kAtoms}),
      BlockMember(AtomAdpKind, {kAtoms}),
      BlockMember(EllipsoidAxes, {3, 3, kAtoms}),
      BlockMember(EllipsoidLengths, {3, kAtoms}),
      BlockMember(EllipsoidMatrix, {3, 3, kAtoms}),
      BlockMember(MapPeakList, {5, kAtoms}),
      BlockMember(AtomOccupancy, {kAtoms}),
      BlockMember(AtomSpeciesIndex, {kSpeciesIndexExtent}),
      BlockMember(GeometryAtomLabel, {kAtoms}),
      BlockMember(GeometryAtomWork, {kAtoms}),
      BlockMember(GeometryAtomSite, {5, kAtoms}),
      BlockMember(GeometryAtomEsd, {3, kAtoms}),
      BlockMember(GeometryAtomSource, {kAtoms}),
      BlockMember(ModelAtomWork, {kAtoms}),
      BlockMember(PlaneItemLabel, {kAtoms}),
      BlockMember(PlaneItemWeight, {kAtoms}),
      BlockMember(PlaneItemSite, {5, kAtoms}),
      BlockMember(PlaneItemEsd, {3, kAtoms}),
      BlockMember(PlaneItemSource, {kAtoms}),
  };
  return members;
}

std::span<const BlockMember> DlsqMembers() {
  static const std::array<BlockMember, 5> members{
      BlockMember(DlsqWork1, {5, kAtoms}), BlockMember(DlsqWork2, {5, kAtoms}),
      BlockMember(DlsqWork3, {5, kAtoms}), BlockMember(DlsqWork4, {5, kAtoms}),
      BlockMember(DlsqWork5, {5, kAtoms}),
  };
  return members;
}

std::span<const BlockMember> NeutronMembers() {
  static const std::array<BlockMember, 1> members{BlockMember(NeutronAtomSite, {5, kAtoms})};
  return members;
}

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

// Releases every array but AtomSpeciesIndex, which keeps its entries, its storage and so its
// hand-over; used when the block is allocated again with a larger capacity. Nothing is reported.
void ReleaseForGrowth() {
  Array<int> species_index = std::move(AtomSpeciesIndex);
  ReleaseBlockMembers(CoreMembers());
  ReleaseBlockMembers(DlsqMembers());
  ReleaseBlockMembers(NeutronMembers());
  AtomSpeciesIndex = std::move(species_index);
}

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
  int release = 2;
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
    AllocMolcom(release);
    if (reported_failure) StopOnBlockFailure(kReleaseError);
  }
  AllocMolcom(release);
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

void AllocAtomiArrays(int& bond_length, int& grid_spacing_mode, int& radiation_kind) {
  MolcomCapacity = std::max(kMolcomMinCapacity, AtomCapacity);
  // A species index shorter than the list it indexes is made anew (and handed over anew).
  if (AtomSpeciesIndex.allocated() && AtomSpeciesIndex.size() < MolcomCapacity) AtomSpeciesIndex.deallocate();
  const bool new_site_components = !SiteComponentCount.allocated();
  const bool new_species_index = !AtomSpeciesIndex.allocated();
  const std::array<long, 4> counts{AtomCapacity, bond_length + 1L, bond_length, MolcomCapacity};
  int failures = TryAllocateMissingMembers(CoreMembers(), counts);
  if (grid_spacing_mode == 0) failures += TryAllocateMissingMembers(DlsqMembers(), counts);
  if (radiation_kind == 1) failures += TryAllocateMissingMembers(NeutronMembers(), counts);
  if (new_site_components && SiteComponentCount.allocated()) HandOverSiteComponents();
  if (new_species_index && AtomSpeciesIndex.allocated()) HandOverSpeciesIndex();
  if (failures != 0) StopOnBlockFailure(kAllocationError);
  BestAtomSite.fill(0.0f);
  BestSpeciesCode.fill(0);
  BestBiso.fill(0.0f);
  BestAtomCount = 0;
}

void AllocAtomi(int& mode) {
  if (mode >= 2) {
    ReleaseAtomi();
    return;
  }
  AtomCapacity = EstimateAtomCapacity(mode);
  BondCapacity = BondCapacityFor(AtomCapacity, GridSpacingMode);
  int bond_length = 3 * BondCapacity;
  int allocate = 1;
  int release = 2;
  if (!AtomSite.allocated()) {
    // Arrays that a procedure left behind when it released AtomSite alone are sized anew with
    // the rest, so that every per-atom array has the one capacity.
    ReleaseForGrowth();
    AllocAtomiArrays(bond_length, GridSpacingMode, RadiationKind);
    AllocMolcom(allocate);
    if (!ModelAtomCount.allocated()) AllocKanuModelWork();
    if (!ModelBondCount.allocated()) {
      int connectivity_mode = 0;
      AllocConnectivity(connectivity_mode);
    }
    ModelAtomCount.fill(AtomCapacity);
  } else if (AtomSite.size(2) < AtomCapacity) {
    ReleaseForGrowth();
    AllocMolcom(release);
    AllocAtomiArrays(bond_length, GridSpacingMode, RadiationKind);
    AllocMolcom(allocate);
  }
  ResetStartingValues(bond_length);
}

void EnsureAtomCapacity(int count) {
  const bool fits = AtomSite.allocated() && AtomSite.size(2) >= count && AtomCapacity >= count;
  WorkingAtomCount = count;
  if (fits) return;
  int mode = -1;
  AllocAtomi(mode);
}

}  // namespace ket
