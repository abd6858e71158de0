#include "core/model/molecules/fragment_assembly.hpp"

#include <algorithm>
#include <cfloat>
#include <utility>
#include <vector>

#include "core/base/numerics/index_sort.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/crystal_data.hpp"

namespace ket {

namespace {

// The model atoms listed in members(1..m).
AtomArray MemberAtoms(const FRAGMENT_TYPE& fragment, const AtomArray& atoms) {
  AtomArray copy;
  const int m = static_cast<int>(fragment.members.size());
  if (m == 0) return copy;
  copy.allocate(m);
  for (int k = 1; k <= m; ++k) copy(k) = atoms(fragment.members(k));
  return copy;
}

void MoveByImage(const FRAGMENT_TYPE& fragment, AtomArray& atoms, int op, const Vec3& shift) {
  AtomArray moved = MemberAtoms(fragment, atoms);
  if (AtomCount(moved) == 0) return;
  ApplySymOpToList(op, moved);
  ShiftAtoms(moved, shift);
  for (int k = 1; k <= AtomCount(moved); ++k) atoms(fragment.members(k)) = moved(k);
}

bool IsFixed(const FRAGMENT_TYPE& fragment) {
  return fragment.refpos[0] <= 0 && fragment.refpos[1] <= 0 && fragment.refpos[2] <= 0;
}

}  // namespace

void AddFragmentToSet(const FRAGMENT_TYPE& fragment, FRAGMENT_TYPE& set) {
  const int m = static_cast<int>(fragment.members.size());
  const int s = static_cast<int>(set.members.size());
  Array<int, 1> members(m + s);
  for (int k = 1; k <= m; ++k) members(k) = fragment.members(k);
  for (int k = 1; k <= s; ++k) members(m + k) = set.members(k);
  const int ma = AtomCount(fragment.atoms);
  const int sa = AtomCount(set.atoms);
  AtomArray atoms(ma + sa);
  for (int k = 1; k <= ma; ++k) atoms(k) = fragment.atoms(k);
  for (int k = 1; k <= sa; ++k) atoms(ma + k) = set.atoms(k);
  set.members = std::move(members);
  set.atoms = std::move(atoms);
  set.natoms = fragment.natoms + set.natoms;
}

void FindBondedFragmentImage(const FRAGMENT_TYPE& set, const FRAGMENT_TYPE& candidate, const AtomArray& set_atoms,
                             const AtomArray& candidate_atoms, float& score, int& op, Vec3& shift,
                             std::optional<bool> bonded) {
  const bool use_bonds = bonded.value_or(true);
  const int n = std::min(set.natoms, AtomCount(set_atoms));
  const int m = std::min(candidate.natoms, AtomCount(candidate_atoms));
  score = FLT_MAX;
  op = 1;
  shift = {1.0f, 1.0f, 1.0f};
  bool bond_seen = false;
  int best_consensus = 0;
  std::vector<int> z_ref(static_cast<std::size_t>(n) + 1), z_cand(static_cast<std::size_t>(m) + 1);
  for (int r = 1; r <= n; ++r) z_ref[static_cast<std::size_t>(r)] = AtomicNumberOfAtom(set_atoms(r));
  for (int c = 1; c <= m; ++c) z_cand[static_cast<std::size_t>(c)] = AtomicNumberOfAtom(candidate_atoms(c));
  // Per reference atom: the best plain and bonded distances under the current operator (-10 for
  // none) and their images, the images kept across operators.
  std::vector<float> plain(static_cast<std::size_t>(n) + 1), bonded_best(static_cast<std::size_t>(n) + 1);
  std::vector<ImageKey> plain_key(static_cast<std::size_t>(n) + 1), bonded_key(static_cast<std::size_t>(n) + 1);
  std::vector<char> grouped(static_cast<std::size_t>(n) + 1);
  AtomArray image;
  for (int i = 1; i <= SymmetryData.FullOperatorCount; ++i) {
    image = candidate_atoms;
    ApplySymOpToList(i, image);
    int bonded_pairs = 0;
    for (int r = 1; r <= n; ++r) {
      const auto ru = static_cast<std::size_t>(r);
      plain[ru] = -10.0f;
      bonded_best[ru] = -10.0f;
      float plain_min = FLT_MAX;
      float bonded_min = FLT_MAX;
      const ATOM_TYPE& ref = set_atoms(r);
      for (int c = 1; c <= m; ++c) {
        const ATOM_TYPE& cand = image(c);
        float d = 0.0f;
        Vec3 v = {0.0f, 0.0f, 0.0f};
        NearestCellImageDistance(ref.xyz, cand.xyz, CurrentMetricTensor, d, v);
        const ImageKey key = {i, Nint(ref.xyz[0] + v[0] - cand.xyz[0]), Nint(ref.xyz[1] + v[1] - cand.xyz[1]),
                              Nint(ref.xyz[2] + v[2] - cand.xyz[2])};
        if (use_bonds) {
          int order = 0;
          float length = 0.0f;
          BondOrderFromDistance(z_ref[ru], z_cand[static_cast<std::size_t>(c)], d, order, length);
          if (order > 0) {
            ++bonded_pairs;
            bond_seen = true;
            if (d < bonded_min) {
              bonded_min = d;
              bonded_best[ru] = d;
              bonded_key[ru] = key;
            }
            continue;
          }
        }
        if (d < plain_min) {
          plain_min = d;
          plain[ru] = d;
          plain_key[ru] = key;
        }
      }
    }
    const std::vector<float>& D = bond_seen ? bonded_best : plain;
    const std::vector<ImageKey>& K = bond_seen ? bonded_key : plain_key;
    const auto take = [&](const ImageKey& key) {
      op = key.op;
      shift = {static_cast<float>(key.t1), static_cast<float>(key.t2), static_cast<float>(key.t3)};
    };
    if (n >= 10 && m >= 10) {
      // Consensus: the reference atoms that see the candidate through one image form a group; the
      // image seen by the most atoms at or below the group's mean distance (at most 4 A) wins.
      std::fill(grouped.begin(), grouped.end(), 0);
      for (int a = 1; a <= n; ++a) {
        const auto au = static_cast<std::size_t>(a);
        if (D[au] < 0.0f || grouped[au]) continue;
        std::vector<float> group = {D[au]};
        for (int b = a + 1; b <= n; ++b) {
          const auto bu = static_cast<std::size_t>(b);
          if (D[bu] >= 0.0f && K[bu] == K[au]) {
            group.push_back(D[bu]);
            grouped[bu] = 1;
          }
        }
        float sum = 0.0f;
        for (const float d : group) sum += d;
        const float threshold = std::min(sum / static_cast<float>(group.size()), 4.0f);
        int count = 0;
        float near_sum = 0.0f;
        for (const float d : group) {
          if (d <= threshold) {
            ++count;
            near_sum += d;
          }
        }
        if (count > best_consensus) {
          best_consensus = count;
          take(K[au]);
          score = near_sum / static_cast<float>(count);
        }
      }
      continue;
    }
    int nearest = 0;
    for (int r = 1; r <= n; ++r) {
      const float d = D[static_cast<std::size_t>(r)];
      if (d >= 0.0f && (nearest == 0 || d < D[static_cast<std::size_t>(nearest)])) nearest = r;
    }
    if (nearest == 0) continue;
    const float u = D[static_cast<std::size_t>(nearest)] - 0.2f * static_cast<float>(bonded_pairs);
    if (u < score) {
      score = u;
      take(K[static_cast<std::size_t>(nearest)]);
    }
  }
}

void FindNearestFragmentImage(const FRAGMENT_TYPE& reference, const FRAGMENT_TYPE& candidate,
                              const AtomArray& reference_atoms, const AtomArray& candidate_atoms, float& score,
                              int& op, Vec3& shift) {
  FindBondedFragmentImage(reference, candidate, reference_atoms, candidate_atoms, score, op, shift, false);
}

void AssembleFragments(FragmentVector& fragments, AtomArray& atoms, std::optional<bool> bonded) {
  const int n = FragmentCount(fragments);
  if (n == 0) return;
  // Largest first: the ascending index sort of the sizes, read backwards.
  std::vector<int> sizes(static_cast<std::size_t>(n)), index(static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) sizes[static_cast<std::size_t>(k - 1)] = fragments(k).natoms;
  indexx_int(sizes, index);
  // origin[p] is the entry position of the record now at sorted position p.
  std::vector<int> origin(static_cast<std::size_t>(n) + 1);
  FragmentVector sorted(n);
  for (int p = 1; p <= n; ++p) {
    origin[static_cast<std::size_t>(p)] = index[static_cast<std::size_t>(n - p)];
    sorted(p) = std::move(fragments(origin[static_cast<std::size_t>(p)]));
  }
  int first_fixed = 0;
  for (int p = 1; p <= n && first_fixed == 0; ++p) {
    if (IsFixed(sorted(p))) first_fixed = p;
  }
  if (first_fixed > 1) {
    SwapFragments(sorted(1), sorted(first_fixed));
    std::swap(origin[1], origin[static_cast<std::size_t>(first_fixed)]);
  }
  std::vector<char> placed(static_cast<std::size_t>(n) + 1, 0);
  placed[1] = 1;
  FRAGMENT_TYPE set;
  CopyFragment(sorted(1), set);
  if (first_fixed > 0) {
    for (int p = 2; p <= n; ++p) {
      if (!IsFixed(sorted(p))) continue;
      placed[static_cast<std::size_t>(p)] = 1;
      AddFragmentToSet(sorted(p), set);
    }
  }
  for (int pass = 2; pass <= n; ++pass) {
    int chosen = 0;
    float best = 0.0f;
    int best_op = 1;
    Vec3 best_shift = {0.0f, 0.0f, 0.0f};
    const AtomArray set_atoms = MemberAtoms(set, atoms);
    for (int p = 1; p <= n; ++p) {
      if (placed[static_cast<std::size_t>(p)]) continue;
      float score = 0.0f;
      int op = 1;
      Vec3 shift;
      FindBondedFragmentImage(set, sorted(p), set_atoms, MemberAtoms(sorted(p), atoms), score, op, shift, bonded);
      if (chosen == 0 || score < best) {
        chosen = p;
        best = score;
        best_op = op;
        best_shift = shift;
      }
    }
    if (chosen == 0) continue;
    MoveByImage(sorted(chosen), atoms, best_op, best_shift);
    placed[static_cast<std::size_t>(chosen)] = 1;
    AddFragmentToSet(sorted(chosen), set);
  }
  for (int p = 1; p <= n; ++p) fragments(origin[static_cast<std::size_t>(p)]) = std::move(sorted(p));
}

void MoveFragmentsOntoModel(const FragmentVector& first, const FragmentVector& second, const AtomArray& first_atoms,
                            AtomArray& second_atoms) {
  for (int u = 1; u <= FragmentCount(second); ++u) {
    const AtomArray candidate = MemberAtoms(second(u), second_atoms);
    float best = FLT_MAX;
    int best_op = 0;
    Vec3 best_shift = {0.0f, 0.0f, 0.0f};
    for (int i = 1; i <= FragmentCount(first); ++i) {
      float score = 0.0f;
      int op = 1;
      Vec3 shift;
      FindNearestFragmentImage(first(i), second(u), MemberAtoms(first(i), first_atoms), candidate, score, op, shift);
      if (score < best) {
        best = score;
        best_op = op;
        best_shift = shift;
      }
    }
    if (best_op > 0) MoveByImage(second(u), second_atoms, best_op, best_shift);
  }
}

}  // namespace ket
