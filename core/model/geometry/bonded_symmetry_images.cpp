#include "core/model/geometry/bonded_symmetry_images.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "core/base/numerics/cell_translation.hpp"
#include "core/base/numerics/small_matrix.hpp"
#include "core/base/services/bridge.hpp"
#include "core/blocks/atomi.hpp"
#include "core/blocks/hydrogen_arrays.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/geometry/bonded_neighbours.hpp"

namespace ket {

Array<int> HydrogenAtomFlag;
Array<int> AutoHydrogenFlag;
int GeneratedImageCount = 0;
int HybridisationExcludedCount = 0;

namespace {

// Two images closer than this (Angstrom) are one position.
constexpr float kSameImage = 0.1f;
// An image closer than this to the centre is the centre itself.
constexpr float kSameAtom = 0.001f;

int FlagOf(const Array<int>& flags, int atom) {
  return flags.allocated() && atom <= flags.size() ? flags(atom) : 0;
}

float ReducedLength(FixedArray<float, 3>& v) {
  FixedArray<float, 3> t;
  ReduceToNearestCell(std::span<float, 3>(v.data(), 3), std::span<float, 3>(t.data(), 3));
  float s2 = 0.0f;
  return MetricLength(CellMetric.DirectMetric, v, s2);
}

// Appends image e to the column of centre k: it takes the place of an entry naming its source j
// as a symmetry neighbour, or joins the neighbours while there is room. An atom without bonds
// gets nothing.
void EnterNeighbour(int k, int j, int e, int sign) {
  const int count = BondedNeighbourTable(2, k);
  if (count < 1 || count > kMaxBondedNeighbours) return;
  for (int r = 3; r < 3 + count; ++r) {
    if (BondedNeighbourTable(r, k) == -j) {
      BondedNeighbourTable(r, k) = -e;
      return;
    }
  }
  if (count == kMaxBondedNeighbours) return;
  BondedNeighbourTable(3 + count, k) = sign * e;
  BondedNeighbourTable(2, k) = count + 1;
  BondedNeighbourTable(1, k) = k;
}

// True, after the warning, when the generated list has reached the capacity of the run.
bool ListIsFull(int capacity) {
  if (GeneratedImageCount < capacity) return false;
  MessageText = " Too much atoms in equivalent position";
  int answer = 0;
  ShowErrorBox("Warning", MessageText, message_kind::kWarning, answer);
  return true;
}

}  // namespace

void GenerateBondedSymmetryImages(int mode, int startCount) {
  const int n = WorkingAtomCount;
  if (mode == kImagesAllAtoms) {
    if (HydrogenAtomFlag.allocated()) HydrogenAtomFlag.fill(0);
    if (HydroBondLength.allocated()) HydroBondLength.fill(0.0f);
  }
  const bool skip_hydrogens = mode != kImagesAllAtoms;
  const int sign = skip_hydrogens ? -1 : 1;
  GeneratedImageCount = startCount;
  HybridisationExcludedCount = 0;
  const int capacity = AtomCapacity;
  const int operators = std::min(SymmetryData.FullOperatorCount, 192);

  std::vector<std::array<float, 3>> images;
  for (int k = 1; k <= n; ++k) {
    const int species_k = SpeciesOfCode(AtomSpeciesCode(k));
    if (species_k == 0) continue;
    if (skip_hydrogens && FlagOf(HydrogenAtomFlag, k) == 1) continue;
    for (int j = 1; j <= n; ++j) {
      const int species_j = SpeciesOfCode(AtomSpeciesCode(j));
      if (species_j == 0) continue;
      if (skip_hydrogens && FlagOf(HydrogenAtomFlag, j) == 1 && FlagOf(AutoHydrogenFlag, j) == 1) continue;
      const float longest = SpeciesPairDistance(2, species_j, species_k);
      FixedArray<float, 3> xj;
      for (int i = 1; i <= 3; ++i) xj(i) = AtomSite(i, j);
      images.assign(1, {xj(1), xj(2), xj(3)});
      // Operator 1 starts the record of images that lets later operators report a repeat.
      FixedArray<float, 3> image;
      int flag = 0;
      ApplySymOpToPoint(1, xj, image, flag);
      for (int s = 2; s <= operators; ++s) {
        flag = 0;
        ApplySymOpToPoint(s, xj, image, flag);
        if (flag == 1) continue;
        const bool duplicate = std::any_of(images.begin(), images.end(), [&](const std::array<float, 3>& q) {
          FixedArray<float, 3> d;
          for (int i = 1; i <= 3; ++i) d(i) = image(i) - q[static_cast<std::size_t>(i - 1)];
          return ReducedLength(d) < kSameImage;
        });
        if (duplicate) continue;
        images.push_back({image(1), image(2), image(3)});

        FixedArray<float, 3> d;
        FixedArray<float, 3> t;
        for (int i = 1; i <= 3; ++i) d(i) = AtomSite(i, k) - image(i);
        ReduceToNearestCell(std::span<float, 3>(d.data(), 3), std::span<float, 3>(t.data(), 3));
        float s2 = 0.0f;
        const float distance = MetricLength(CellMetric.DirectMetric, d, s2);
        if (distance < kSameAtom || distance > longest) continue;

        if (ListIsFull(capacity)) return;
        const int e = GeneratedImageCount + 1;
        for (int i = 1; i <= 5; ++i) PlaneItemSite(i, e) = AtomSite(i, j);
        for (int i = 1; i <= 3; ++i) PlaneItemSite(i, e) = image(i) + t(i);
        for (int i = 1; i <= 3; ++i) PlaneItemEsd(i, e) = AtomSiteEsd(i, j);
        PlaneItemSource(e) = j;
        PlaneItemWeight(e) = 1000.0f * static_cast<float>(s) + EncodeCellTranslation(std::span<const float, 3>(t.data(), 3));
        GeneratedImageCount = e;
        EnterNeighbour(k, j, e, sign);
        if (ListIsFull(capacity)) return;
      }
    }
  }
}

void ResetBondedSymmetryImages() {
  HydrogenAtomFlag.deallocate();
  AutoHydrogenFlag.deallocate();
  GeneratedImageCount = 0;
  HybridisationExcludedCount = 0;
}

}  // namespace ket
