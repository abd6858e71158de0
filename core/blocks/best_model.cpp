#include "core/blocks/best_model.hpp"

#include <algorithm>
#include <string>

#include "core/base/run_state_reset.hpp"
#include "core/blocks/atomi.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/blocks/molcom.hpp"
#include "core/refinement/diagonal_lsq_state.hpp"
#include "core/output/display_model.hpp"
#include "core/phasing/direct/phase_job_state.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/base/services/shared_records.hpp"

namespace ket {

FixedArray<float, 7> BestRunRecord;
FixedArray<float, 7> SavedBestRunRecord;
FixedArray<float, 3, 3> BestViewRotation;
FixedArray<float, 3, 3> SavedBestViewRotation;
int SavedBestAtomCount = 0;

namespace {

constexpr int kSavedBestModelFlag = 30;

// The five arrays of one copy of the atom list (the previous list has no serials).
struct AtomListCopy {
  Array<float, 2>& site;
  Array<int>& species_code;
  Array<int>* serial;
  Array<float>& biso;
  Array<std::string>& label;
};

AtomListCopy WorkingList() { return {AtomSite, AtomSpeciesCode, &AtomSerial, AtomBiso, AtomLabelText}; }
AtomListCopy BestList() { return {BestAtomSite, BestSpeciesCode, &BestSerial, BestBiso, BestAtomLabel}; }
AtomListCopy SavedBestList() {
  return {SavedBestAtomSite, SavedBestSpeciesCode, &SavedBestSerial, SavedBestBiso, SavedBestAtomLabel};
}
AtomListCopy PreviousList() { return {PreviousAtomSite, PreviousSpeciesCode, nullptr, PreviousBiso, PreviousAtomLabel}; }

// Atoms 1..count of one copy into another, within the extents of both.
void CopyAtoms(const AtomListCopy& from, const AtomListCopy& to, int count) {
  const long n = std::min({static_cast<long>(count), from.site.size(2), to.site.size(2)});
  for (long i = 1; i <= n; ++i) {
    for (long k = 1; k <= 5; ++k) to.site(k, i) = from.site(k, i);
    to.species_code(i) = from.species_code(i);
    if (from.serial != nullptr && to.serial != nullptr) (*to.serial)(i) = (*from.serial)(i);
    to.biso(i) = from.biso(i);
    to.label(i) = from.label(i);
  }
}

// Entries 1..3n + 1 of a bond list whose count n is 0 or more (a negative count is a marker and
// nothing is copied), within the extents of both lists.
void CopyBondList(const Array<int>& from, Array<int>& to) {
  if (from.size() < 1 || from(1) < 0) return;
  const long n = std::min({3L * from(1) + 1, from.size(), to.size()});
  std::copy_n(from.data(), n, to.data());
}

}  // namespace

void KeepBestModel(int& mode, int& bond_flag) {
  if (mode == 1) {
    BestRunRecord = {WorkingRFactor,
                     CycleStartB,
                     CycleScaleFactor,
                     static_cast<float>(WorkingTrialNumber),
                     static_cast<float>(bond_flag),
                     static_cast<float>(DlsqMode),
                     static_cast<float>(RunStageCode)};
    BestAtomCount = WorkingAtomCount;
    CopyAtoms(WorkingList(), BestList(), BestAtomCount);
    BestViewRotation = WorkingViewRotation;
    if (bond_flag == 1) CopyBondList(AtomBondList, BestBondList);
    LoadedDataStatus(data_flag::kStructuralModel) = 1;
    return;
  }
  WorkingRFactor = BestRunRecord(1);
  CycleStartB = BestRunRecord(2);
  CycleScaleFactor = BestRunRecord(3);
  WorkingTrialNumber = Nint(BestRunRecord(4));
  bond_flag = Nint(BestRunRecord(5));
  DlsqMode = Nint(BestRunRecord(6));
  RunStageCode = Nint(BestRunRecord(7));
  WorkingAtomCount = BestAtomCount;
  GuiControl.drawn_atom_count = BestAtomCount;
  CopyAtoms(BestList(), WorkingList(), BestAtomCount);
  const long points = std::min(static_cast<long>(BestAtomCount) + AuxiliaryPointCount, PointOrder.size());
  for (long i = 1; i <= points; ++i) PointOrder(i) = static_cast<int>(i);
  WorkingViewRotation = BestViewRotation;
  if (bond_flag == 1) CopyBondList(BestBondList, AtomBondList);
  if (BestAtomCount > 0) LoadedDataStatus(data_flag::kStructuralModel) = 1;
}

void RestoreBestModel(int& mode) {
  if (mode == 1) {
    SavedBestRunRecord = BestRunRecord;
    SavedBestAtomCount = BestAtomCount;
    CopyAtoms(BestList(), SavedBestList(), SavedBestAtomCount);
    SavedBestViewRotation = BestViewRotation;
    // The whole list, whatever its count says.
    if (Nint(BestRunRecord(5)) == 1) {
      std::copy_n(BestBondList.data(), std::min(BestBondList.size(), SavedBestBondList.size()),
                  SavedBestBondList.data());
    }
    LoadedDataStatus(kSavedBestModelFlag) = 1;
    return;
  }
  BestRunRecord = SavedBestRunRecord;
  BestAtomCount = SavedBestAtomCount;
  CopyAtoms(SavedBestList(), BestList(), BestAtomCount);
  BestViewRotation = SavedBestViewRotation;
  if (Nint(BestRunRecord(5)) == 1) CopyBondList(SavedBestBondList, BestBondList);
}

void BackupAtomParameters(int& count, int& trial, int& flag) {
  count = SavedBestAtomCount;
  trial = Nint(BestRunRecord(4));
  flag = Nint(BestRunRecord(5));
  CopyAtoms(SavedBestList(), PreviousList(), count);
}

namespace {
const StartValue kStartValues[] = {BestRunRecord, SavedBestRunRecord, BestViewRotation, SavedBestViewRotation,
                                   SavedBestAtomCount};
}  // namespace

void ResetBestModelRecords() { RestoreStartValues(kStartValues); }

}  // namespace ket
