#include "core/model/working_atoms.hpp"

#include "core/base/services/shared_records.hpp"
#include "core/base/services/window_services.hpp"
#include "core/blocks/atomi.hpp"
#include "core/blocks/kanu_model.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/blocks/solution_archive.hpp"
#include "core/model/annealing_model.hpp"
#include "core/model/bond_list_ops.hpp"

namespace ket {

namespace {

// Release and allocation modes of the working-list blocks.
constexpr int kReleaseBlock = 2;
constexpr int kAllocateFromCount = -1;

// The fields of every atom into the working arrays, atoms 1..WorkingAtomCount.
void CopyAtomsIntoWorkingArrays(const AtomArray& atoms) {
  AtomsToWorkingList(atoms);
  for (int i = 1; i <= WorkingAtomCount; ++i) {
    const ATOM_TYPE& atom = atoms(i);
    if (AtomAniso.allocated()) {
      const AnisoGroup u = AnisoToWorkingOrder(atom.aniso);
      for (int k = 1; k <= 6; ++k) AtomAniso(k, i) = u[static_cast<std::size_t>(k - 1)];
    }
    if (AtomSiteEsd.allocated()) {
      for (int k = 1; k <= 3; ++k) AtomSiteEsd(k, i) = atom.sxyz[k - 1];
    }
  }
}

// Row r of a (rows, N) working array, atoms 1..n.
Array<float> WorkingRow(const Array<float, 2>& a, int r, int n) {
  Array<float> row(n);
  for (int i = 1; i <= n; ++i) row(i) = a(r, i);
  return row;
}

}  // namespace

AnisoGroup AnisoToRecordOrder(std::span<const float, 6> u) {
  return {u[0], u[3], u[5], u[1] / 2.0f, u[2] / 2.0f, u[4] / 2.0f};
}

AnisoGroup AnisoToWorkingOrder(std::span<const float, 6> u) {
  return {u[0], 2.0f * u[3], 2.0f * u[4], u[1], 2.0f * u[5], u[2]};
}

Array<float, 2> ConvertAnisoColumns(const Array<float, 2>& a, AnisoGroup (*convert)(std::span<const float, 6>)) {
  const long m = a.size(2);
  Array<float, 2> result(6, m);
  for (long j = 1; j <= m; ++j) {
    const long column = a.lbound(2) + j - 1;
    AnisoGroup u;
    for (int k = 0; k < 6; ++k) u[static_cast<std::size_t>(k)] = a(a.lbound(1) + k, column);
    const AnisoGroup converted = convert(u);
    for (int k = 1; k <= 6; ++k) result(k, j) = converted[static_cast<std::size_t>(k - 1)];
  }
  return result;
}

Array<float, 2> AnisoArrayToRecordOrder(const Array<float, 2>& a) { return ConvertAnisoColumns(a, AnisoToRecordOrder); }

void LoadAtomsFromModel(const AtomArray& atoms, const BondList* bonds) {
  const int n = AtomCount(atoms);
  if (n < 1) return;
  const int c = WorkingAtomCount;
  if (c >= 1 && c != n) {
    AllocAtomi(kReleaseBlock);
    AllocKanuModel(kReleaseBlock);
  }
  if (c < 1 || c != n) {
    WorkingAtomCount = n;
    AllocAtomi(kAllocateFromCount);
  }
  WorkingAtomCount = n;
  CopyAtomsIntoWorkingArrays(atoms);
  if (bonds) {
    PackBondList(*bonds, AtomBondList);
  } else {
    // The bonds of the model the list held before belong to other atoms.
    AtomBondList(1) = 0;
  }
  for (int i = 1; i <= n; ++i) SavedSpeciesCode(i) = AtomSpeciesCode(i);

  AssignAtomArray(AnnealingModel, atoms);
  if (bonds) {
    CopyBonds(AnnealingBonds, *bonds);
  } else {
    ResizeBondArray(AnnealingBonds, 0);
  }
  ClearSpeciesCopyTail(n);
  ArchiveSolution();
  LoadedDataStatus(data_flag::kAtomModel) = 1;
  ActiveWindowServices().refresh_display_state(GuiControl.draw_style, 1);
}

void LoadAtomsIntoWorkingList(const AtomArray& atoms, const BondList* bonds) {
  WorkingAtomCount = AtomCount(atoms);
  CopyAtomsIntoWorkingArrays(atoms);
  if (bonds) PackBondList(*bonds, AtomBondList);
}

void StoreAtomsInModel(AtomArray& atoms) {
  const int n = WorkingAtomCount;
  Array<float, 2> coords(3, n);
  for (int i = 1; i <= n; ++i) {
    for (int k = 1; k <= 3; ++k) coords(k, i) = AtomSite(k, i);
  }
  const Array<float> zcode = WorkingRow(AtomSite, 4, n);
  const Array<float> sitefac = WorkingRow(AtomSite, 5, n);
  const Array<float, 2> aniso = AnisoArrayToRecordOrder(AtomAniso);
  AtomsFromArrays(atoms, coords, AtomBiso.allocated() ? &AtomBiso : nullptr, AtomAniso.allocated() ? &aniso : nullptr,
                  &sitefac, AtomOccupancy.allocated() ? &AtomOccupancy : nullptr,
                  AtomSpeciesCode.allocated() ? &AtomSpeciesCode : nullptr,
                  AtomLabelText.allocated() ? &AtomLabelText : nullptr, &zcode);
  if (AtomSiteEsd.allocated()) {
    for (int i = 1; i <= n; ++i) {
      for (int k = 1; k <= 3; ++k) atoms(i).sxyz[k - 1] = AtomSiteEsd(k, i);
    }
  }
}

void ClearSpeciesCopyTail(int n) {
  for (long i = n + 1; i <= SavedSpeciesCode.ubound(); ++i) SavedSpeciesCode(i) = 0;
}

}  // namespace ket
