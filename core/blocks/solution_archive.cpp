#include "core/blocks/solution_archive.hpp"

#include <algorithm>
#include <cstdlib>

#include "core/blocks/atomi.hpp"
#include "core/blocks/best_model.hpp"
#include "core/blocks/kanu_model.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/blocks/model_blocks.hpp"
#include "core/blocks/module_data.hpp"
#include "core/blocks/molcom.hpp"
#include "core/refinement/lsq_control.hpp"
#include "core/output/display_model.hpp"
#include "core/phasing/direct/phase_job_state.hpp"

namespace ket {

namespace {

// Largest bond count a bond list of the working atom list can hold.
long BondListRoom() { return AtomBondList.size() >= 1 ? (AtomBondList.size() - 1) / 3 : 0; }

void StoreAtoms(StoredModel& m, int count) {
  for (int i = 1; i <= count; ++i) {
    for (int k = 1; k <= 5; ++k) m.AtomParameters(k, i, 1) = AtomSite(k, i);
    m.AtomCode(i, 1) = AtomSpeciesCode(i);
    m.IsoB(i, 1) = AtomBiso(i);
    m.AtomLabel(i) = AtomLabelText(i);
    m.ElementSerial(i) = AtomSerial(i);
    m.AtomStyle(i) = i <= PointStyle.size() ? PointStyle(i) : 0;
    m.DisplacementKind(i, 1) = AtomAdpKind(i);
    for (int k = 1; k <= 6; ++k) {
      m.AnisoB(k, i, 1) = AtomAniso(k, i);
      m.AnisoBEsd(k, i, 1) = AtomAnisoEsd(k, i);
    }
    m.SiteComponents(i) = SiteComponentCount(i);
    for (int k = 1; k <= 4; ++k) {
      m.ComponentShare(k, i) = SiteComponentCode(k, i);
      m.ComponentValue(k, i) = SiteComponentEsd(k, i);
    }
    for (int k = 1; k <= 3; ++k) m.CoordinateEsd(k, i, 1) = AtomSiteEsd(k, i);
    m.OccupancyEsd(i) = AtomOccupancyEsd(i);
    m.IsoBEsd(i, 1) = AtomBisoEsd(i);
    m.HydrogenParent(i) = ParentAtom(i);
  }
}

void LoadAtoms(const StoredModel& m, int count) {
  for (int i = 1; i <= count; ++i) {
    for (int k = 1; k <= 5; ++k) AtomSite(k, i) = m.AtomParameters(k, i, 1);
    AtomSpeciesCode(i) = m.AtomCode(i, 1);
    if (i <= AtomSpeciesIndex.size()) AtomSpeciesIndex(i) = std::abs(m.AtomCode(i, 1)) / 10000;
    AtomBiso(i) = m.IsoB(i, 1);
    AtomLabelText(i) = m.AtomLabel(i);
    AtomSerial(i) = m.ElementSerial(i);
    if (i <= PointStyle.size()) PointStyle(i) = m.AtomStyle(i);
    for (int k = 1; k <= 6; ++k) {
      AtomAniso(k, i) = m.AnisoB(k, i, 1);
      AtomAnisoEsd(k, i) = m.AnisoBEsd(k, i, 1);
    }
    SiteComponentCount(i) = m.SiteComponents(i);
    for (int k = 1; k <= 4; ++k) {
      SiteComponentCode(k, i) = m.ComponentShare(k, i);
      SiteComponentEsd(k, i) = m.ComponentValue(k, i);
    }
    for (int k = 1; k <= 3; ++k) AtomSiteEsd(k, i) = m.CoordinateEsd(k, i, 1);
    AtomOccupancyEsd(i) = m.OccupancyEsd(i);
    AtomBisoEsd(i) = m.IsoBEsd(i, 1);
    ParentAtom(i) = m.HydrogenParent(i);
    // The kind of displacement follows the stored values: b11 > 0 is an anisotropic atom, whose
    // ellipsoid matrix is the symmetric matrix of its six b(ij).
    if (AtomAniso(1, i) > 0.0f) {
      AtomAdpKind(i) = 1;
      const float b11 = AtomAniso(1, i), b12 = AtomAniso(2, i), b13 = AtomAniso(3, i);
      const float b22 = AtomAniso(4, i), b23 = AtomAniso(5, i), b33 = AtomAniso(6, i);
      const float matrix[3][3] = {{b11, b12, b13}, {b12, b22, b23}, {b13, b23, b33}};
      for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c) EllipsoidAxes(r, c, i) = matrix[r - 1][c - 1];
      }
    } else {
      AtomAdpKind(i) = 2;
    }
  }
}

}  // namespace

void ArchiveSolution() {
  if (!StoredModels.allocated()) {
    AllocKanuModel(kAllocateModule);
    ModelAtomCount.fill(AtomCapacity);
  }
  const int slot = CurrentModel;
  if (!StoredModelAllocated(slot)) AllocKanuModel(kAllocate);
  // The working list may have grown since the slot was sized.
  if (StoredModelAtomExtent(slot) < WorkingAtomCount) ResizeStoredModel(slot, std::max(WorkingAtomCount, AtomCapacity));
  if (!ModelBondLists.allocated()) {
    AllocConnectivity(kAllocateModule);
    ModelBondCount.fill(BondCapacity);
  }
  StoredModel& m = StoredModels(slot);
  m.RFactor = WorkingRFactor;
  m.TrialNumber = WorkingTrialNumber;
  m.ViewRotation = WorkingViewRotation;
  ModelAtomCount(slot) = WorkingAtomCount;
  ModelScale(slot) = WorkingScale;
  ModelOverallB(slot) = WorkingOverallB;
  ModelExtinction(slot) = WorkingExtinction;
  ModelPolarity(slot) = WorkingPolarity;
  ModelTwinning(slot) = WorkingTwinning;
  for (int k = 1; k <= 5; ++k) ModelOverallEsd(k, slot) = WorkingOverallEsd(k);
  StoreAtoms(m, std::min<int>(WorkingAtomCount, static_cast<int>(AtomSite.size(2))));

  StoreModelBonds(AtomBondList);
  LoadedDataStatus(data_flag::kStructuralModel) = 1;
}

void LoadArchivedSolution() {
  const int slot = CurrentModel;
  if (!StoredModelAllocated(slot)) return;
  const int count = std::clamp(ModelAtomCount(slot), 0, StoredModelAtomExtent(slot));
  // The working list may be too small for the slot.
  EnsureAtomCapacity(count);

  const StoredModel& m = StoredModels(slot);
  WorkingViewRotation = m.ViewRotation;
  WorkingTrialNumber = m.TrialNumber;
  WorkingRFactor = m.RFactor;
  WorkingScale = ModelScale(slot);
  WorkingOverallB = ModelOverallB(slot);
  WorkingExtinction = ModelExtinction(slot);
  WorkingPolarity = ModelPolarity(slot);
  WorkingTwinning = ModelTwinning(slot);
  for (int k = 1; k <= 5; ++k) WorkingOverallEsd(k) = ModelOverallEsd(k, slot);
  WorkingAtomCount = count;
  LoadAtoms(m, count);

  // Bond values come back truncated to integers; a count of 0 or less (a marker) is taken as it
  // is, a larger one only as far as bonds were stored and the list has room.
  int bonds = slot <= ModelBondCount.size() ? ModelBondCount(slot) : 0;
  if (bonds > 0) {
    const Array<float, 2>* columns = nullptr;
    if (ModelBondLists.allocated() && slot <= ModelBondLists.size()) columns = &ModelBondLists(slot).ModelBonds;
    const long available = columns != nullptr && columns->allocated() ? columns->size(2) : 0;
    bonds = static_cast<int>(std::min({static_cast<long>(bonds), available, BondListRoom()}));
    for (int k = 1; k <= bonds; ++k) {
      for (int v = 1; v <= 3; ++v) AtomBondList(3 * k - 2 + v) = static_cast<int>((*columns)(v, k));
    }
  }
  if (AtomBondList.size() >= 1) AtomBondList(1) = bonds;
  LoadedDataStatus(data_flag::kStructuralModel) = 1;
}

void ArchiveSolutionRBC() {
  const int current = CurrentModel;
  if (ModelAtomCount.allocated() && ModelAtomCount.size() >= 2) ModelAtomCount(2) = ModelAtomCount(1);
  CurrentModel = 2;
  ArchiveSolution();
  CurrentModel = current;
}

void PushPopSolution(int& mode) {
  if (mode == 1) {
    ++CurrentModel;
    if (ModelAtomCount.allocated() && CurrentModel <= ModelAtomCount.size()) ModelAtomCount(CurrentModel) = AtomCapacity;
    ArchiveSolution();
    ModelAtomCount(CurrentModel) = WorkingAtomCount;
    --CurrentModel;
    LoadedDataStatus(data_flag::kSavedModel) = 1;
    return;
  }
  const int trial = WorkingTrialNumber;
  ++CurrentModel;
  LoadArchivedSolution();
  if (VldSwitch == 1 && WorkingTrialNumber != trial) {
    WorkingTrialNumber = trial;
    WorkingRFactor = 9999.0f;
  }
  int keep = 1;
  int with_bonds = 1;
  KeepBestModel(keep, with_bonds);
  --CurrentModel;
  LoadedDataStatus(data_flag::kStructuralModel) = 1;
}

void RestoreModelFromSlotTwo() {
  CurrentModel = 2;
  if (ModelAtomCount.allocated() && ModelAtomCount.size() >= 2) ModelAtomCount(1) = ModelAtomCount(2);
  LoadArchivedSolution();
  CurrentModel = 1;
  ArchiveSolution();
}

}  // namespace ket
