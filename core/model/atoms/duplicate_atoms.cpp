#include "core/model/atoms/duplicate_atoms.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/text/label_lists.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"
#include "core/model/neighbour_lists.hpp"

namespace ket {

namespace {

int AtomTotal(const AtomArray& atoms) { return atoms.allocated() ? static_cast<int>(atoms.size()) : 0; }

Position XyzOf(const ATOM_TYPE& atom) { return Position(atom.xyz); }

// The images of an atom under the full operator list: column k is operator k's image.
void AtomImages(const ATOM_TYPE& atom, Array<float, 2>& images) {
  const int nops = SymmetryData.FullOperatorCount;
  if (!images.allocated() || images.size(2) < nops) images.allocate(3, std::max(nops, 1));
  GenerateSymEquivalents(XyzOf(atom), images);
}

float DistanceToImage(const Array<float, 2>& images, int k, const ATOM_TYPE& atom) {
  const float image[3] = {images(1, k), images(2, k), images(3, k)};
  return NearestCellImageLength(Position(image), XyzOf(atom), CurrentMetricTensor);
}

// True when atom j lies within tolerance of one of the images of atom i (the identity included).
bool SameSite(const Array<float, 2>& images, const ATOM_TYPE& j, float tolerance) {
  for (int k = 1; k <= SymmetryData.FullOperatorCount; ++k)
    if (DistanceToImage(images, k, j) <= tolerance) return true;
  return false;
}

// The member of a group that stays (see the header).
int Survivor(const std::vector<int>& group, const NeighbourLists& lists) {
  auto coordination = [&](int a) { return lists(a).count; };
  const bool all_equal = std::all_of(group.begin(), group.end(),
                                     [&](int a) { return coordination(a) == coordination(group.front()); });
  if (!all_equal) {
    int best = group.front();
    for (int a : group)
      if (coordination(a) > coordination(best)) best = a;
    return best;
  }
  int best = group.front();
  int best_value = -1;
  for (int a : group) {
    if (coordination(a) == 0) continue;
    int least = coordination(lists(a).atoms(1));
    for (int m = 2; m <= lists(a).count; ++m) least = std::min(least, coordination(lists(a).atoms(m)));
    if (best_value < 0 || least < best_value) {
      best = a;
      best_value = least;
    }
  }
  return best;
}

std::vector<std::string> LabelsOf(const AtomArray& atoms) {
  std::vector<std::string> labels;
  labels.reserve(static_cast<std::size_t>(AtomTotal(atoms)));
  for (int i = 1; i <= AtomTotal(atoms); ++i) labels.push_back(atoms(i).label);
  return labels;
}

// Adds the overlaps among the atoms of members (atom indices) to their entries of sum, indexed
// by atom. Pairs (g, m) with m at or after g; the identity image of an atom with itself is left
// out, so an atom on a special position meets each of its other self-images once.
void AddOverlaps(const AtomArray& atoms, std::span<const int> members, float threshold, std::vector<float>& sum) {
  Array<float, 2> images;
  for (std::size_t g = 0; g < members.size(); ++g) {
    const int h = members[g];
    AtomImages(atoms(h), images);
    for (std::size_t m = g; m < members.size(); ++m) {
      const int u = members[m];
      if (atoms(u).spcode != atoms(h).spcode) continue;
      for (int k = (u == h ? 2 : 1); k <= SymmetryData.FullOperatorCount; ++k) {
        const float d = DistanceToImage(images, k, atoms(u));
        if (d >= threshold) continue;
        sum[static_cast<std::size_t>(h)] += threshold - d;
        if (u != h) sum[static_cast<std::size_t>(u)] += threshold - d;
      }
    }
  }
}

void SetOverlapFactors(AtomArray& atoms, std::span<const int> members, float threshold) {
  std::vector<float> sum(static_cast<std::size_t>(AtomTotal(atoms)) + 1, 1.0f);
  AddOverlaps(atoms, members, threshold, sum);
  for (int a : members) atoms(a).sitefac = 1.0f / sum[static_cast<std::size_t>(a)];
}

}  // namespace

void ReportDuplicateAtoms(const AtomArray& atoms, const BondList& bonds, float tolerance, IndexArray& duplicates,
                          int& count, int unit) {
  count = 0;
  const int n = AtomTotal(atoms);
  // The marks of the pairs i < j, kept as the marked partners j of each i (ascending): a dense
  // n x n table would not fit the largest models.
  std::vector<std::vector<int>> marked(static_cast<std::size_t>(n) + 1);
  bool any = false;
  Array<float, 2> images;
  for (int i = 1; i <= n - 1; ++i) {
    AtomImages(atoms(i), images);
    for (int j = i + 1; j <= n; ++j) {
      if (atoms(i).spcode != atoms(j).spcode) continue;
      if (!SameSite(images, atoms(j), tolerance)) continue;
      marked[static_cast<std::size_t>(i)].push_back(j);
      any = true;
    }
  }
  if (!any) return;

  if (!duplicates.allocated() || duplicates.size() < n) duplicates.allocate(n);
  duplicates.fill(0);
  NeighbourLists lists;
  BuildNeighbourLists(n, bonds, lists);
  std::vector<bool> is_duplicate(static_cast<std::size_t>(n) + 1, false);
  const std::vector<std::string> labels = LabelsOf(atoms);

  for (int l = 1; l <= n - 1; ++l) {
    if (is_duplicate[static_cast<std::size_t>(l)]) continue;
    std::vector<int> group{l};
    for (int p : marked[static_cast<std::size_t>(l)])
      if (!is_duplicate[static_cast<std::size_t>(p)]) group.push_back(p);
    if (group.size() < 2) continue;
    if (unit >= 0) {
      std::string names;
      LabelList(names, group, labels);
      UnitWriteLine(unit, " WARNING: The atoms " + names + " are in the same position");
    }
    const int kept = Survivor(group, lists);
    for (int a : group) {
      if (a == kept) continue;
      duplicates(++count) = a;
      is_duplicate[static_cast<std::size_t>(a)] = true;
    }
  }

  if (count > 0 && unit >= 0) {
    std::string names;
    LabelList(names, std::span<const int>(duplicates.data(), static_cast<std::size_t>(count)), labels);
    UnitWriteLine(unit, "");
    UnitWriteLine(unit, " List of duplicate atoms: " + names);
    UnitWriteLine(unit, " Choose 'Delete Duplicate Atoms' in the menu Modify to delete these atoms");
  }
}

void OverlapSiteFactors(AtomArray& atoms, float threshold) {
  std::vector<int> all(static_cast<std::size_t>(AtomTotal(atoms)));
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i) + 1;
  SetOverlapFactors(atoms, all, threshold);
}

void OverlapSiteFactorsOfList(AtomArray& atoms, float threshold, const IndexArray& list) {
  if (!list.allocated()) return;
  SetOverlapFactors(atoms, std::span<const int>(list.data(), static_cast<std::size_t>(list.size())), threshold);
}

}  // namespace ket
