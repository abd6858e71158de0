#include "core/model/bond_search.hpp"

#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"
#include "core/model/angle_lists.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/bond_deletion.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/geometry.hpp"

namespace ket {
namespace {

constexpr float kDefaultBondSigma = 0.3f;

std::vector<int> AtomicNumbers(const AtomArray& atoms) {
  const int n = static_cast<int>(atoms.size());
  std::vector<int> z(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 1; i <= n; ++i) z[static_cast<std::size_t>(i)] = AtomicNumberOfAtom(atoms(i));
  return z;
}

bool SamePair(int a, int b, int c, int d) { return (a == c && b == d) || (a == d && b == c); }

// The narrow-angle pruning of one bond list: the angle entries, which of them are spent, and the
// deletions with their report line.
class AnglePruning {
 public:
  AnglePruning(const AtomArray& atoms, BondList& bonds, float limit, int print_level)
      : atoms_(atoms), bonds_(bonds), print_level_(print_level) {
    BuildBondAngleList(bonds, atoms, angles_, limit, true);
    spent_.assign(static_cast<std::size_t>(AngleCount(angles_)) + 1, false);
    if (limit > kMetalAngleScreen) ScreenMetals();
    if (AngleCount(angles_) > 0 && print_level_ >= 1) UnitWriteLine(kStandardOutput, "");
  }

  // A bond that is the same side of two narrow angles: each such bond goes once, and every
  // entry that named it is spent.
  void DeleteSharedBonds() {
    const int n = AngleCount(angles_);
    for (int i = 1; i <= n - 1; ++i) {
      if (Spent(i)) continue;
      const ANGLE_TYPE& e = angles_(i);
      bool first = false;
      bool second = false;
      for (int j = i + 1; j <= n; ++j) {
        if (Spent(j)) continue;
        const ANGLE_TYPE& f = angles_(j);
        if (SamePair(f.atom1, f.centre, e.atom1, e.centre)) {
          Spend(j);
          first = true;
        } else if (SamePair(f.centre, f.atom3, e.centre, e.atom3)) {
          Spend(j);
          second = true;
        }
      }
      if (first || second) Spend(i);
      if (first) DeleteBond(e.atom1, e.centre, e);
      if (second) DeleteBond(e.centre, e.atom3, e);
    }
  }

  // One decision per remaining angle: the bond to the outer atom with fewer bonds goes; on a tie
  // the bond whose length deviates more from its element pair's tabulated length.
  void DecideRemainingAngles() {
    for (int i = 1; i <= AngleCount(angles_); ++i) {
      if (Spent(i)) continue;
      const ANGLE_TYPE& e = angles_(i);
      const int na = CountAtomBonds(bonds_, e.atom1);
      const int nb = CountAtomBonds(bonds_, e.atom3);
      if (na > nb) {
        DeleteBond(e.centre, e.atom3, e);
      } else if (na < nb) {
        DeleteBond(e.centre, e.atom1, e);
      } else if (LengthDeviation(e.centre, e.atom1) > LengthDeviation(e.centre, e.atom3)) {
        DeleteBond(e.centre, e.atom1, e);
      } else {
        DeleteBond(e.centre, e.atom3, e);
      }
    }
  }

 private:
  bool Spent(int i) const { return spent_[static_cast<std::size_t>(i)]; }
  void Spend(int i) { spent_[static_cast<std::size_t>(i)] = true; }

  void ScreenMetals() {
    for (int i = 1; i <= AngleCount(angles_); ++i) {
      const ANGLE_TYPE& e = angles_(i);
      if (e.angle > kMetalAngleScreen &&
          (AtomIsMetal(atoms_(e.atom1)) || AtomIsMetal(atoms_(e.centre)) || AtomIsMetal(atoms_(e.atom3)))) {
        Spend(i);
      }
    }
  }

  float LengthDeviation(int c, int a) const {
    int order = 0;
    float length = 0.0f;
    float deviation = 0.0f;
    BondOrderFromDistance(AtomicNumberOfAtom(atoms_(c)), AtomicNumberOfAtom(atoms_(a)),
                          CartDistance(atoms_(c).xyz, atoms_(a).xyz), order, length, &deviation);
    return deviation;
  }

  std::string Label(int i) const { return TrimmedText(atoms_(i).label); }

  // Removes the first bond x-y and reports it against the angle that caused it.
  void DeleteBond(int x, int y, const ANGLE_TYPE& cause) {
    const int before = BondCount(bonds_);
    RemoveBondBetween(bonds_, x, y);
    if (BondCount(bonds_) == before || print_level_ < 1) return;
    UnitWriteLine(kStandardOutput, "  Bond " + Label(x) + "-" + Label(y) + " was deleted because the angle " +
                                       Label(cause.atom1) + "-" + Label(cause.centre) + "-" + Label(cause.atom3) +
                                       " is " + TrimmedBothEnds(EditF(cause.angle, 12, 2)));
  }

  const AtomArray& atoms_;
  BondList& bonds_;
  int print_level_;
  AngleList angles_;
  std::vector<bool> spent_;
};

}  // namespace

bool DistanceInBondWindows(int z1, int z2, float distance, float lower, float upper) {
  if (!BondMaxDistance.allocated() || z1 < 1 || z2 < 1 || z1 > kBondTableElements || z2 > kBondTableElements) {
    return false;
  }
  if (BondMaxDistance(1, z1, z2) <= 0.0f) return false;
  for (int order = 1; order <= kBondTableOrders && BondMaxDistance(order, z1, z2) > 0.0f; ++order) {
    if (BondMinDistance(order, z1, z2) + lower <= distance && distance <= BondMaxDistance(order, z1, z2) + upper) {
      return true;
    }
  }
  return false;
}

void FindBondsByDistance(const AtomArray& atoms, BondList& bonds, std::optional<bool> check_angles,
                         std::optional<float> lower_tolerance, std::optional<float> upper_tolerance,
                         std::optional<float> angle_limit, std::optional<int> print_level, const Array<int>* groups,
                         std::optional<int> group_mode) {
  const int n = static_cast<int>(atoms.size());
  if (n < 2) return;
  const std::vector<int> z = AtomicNumbers(atoms);
  const float lower = lower_tolerance.value_or(0.0f);
  const float upper = upper_tolerance.value_or(0.0f);

  // The list starts at one slot per atom and grows by half the atom count.
  int capacity = n;
  ResizeBondArray(bonds, capacity, true);
  int count = 0;
  auto try_pair = [&](int j, int k) {
    const int zj = z[static_cast<std::size_t>(j)];
    const int zk = z[static_cast<std::size_t>(k)];
    if (zj == 0 || zk == 0) return;
    const float d = CartDistance(atoms(j).xyz, atoms(k).xyz);
    if (!DistanceInBondWindows(zj, zk, d, lower, upper)) return;
    if (++count > capacity) {
      capacity += n / 2;
      ResizeBondArray(bonds, capacity, true);
    }
    bonds(count) = BOND_TYPE{j, k, d, kDefaultBondSigma, 0};
  };

  if (groups && group_mode.value_or(1) == 1) {
    std::vector<bool> listed(static_cast<std::size_t>(n) + 1, false);
    for (long p = groups->lbound(); p <= groups->ubound(); ++p) {
      const int g = (*groups)(p);
      listed[static_cast<std::size_t>(g)] = true;
      for (int k = 1; k <= n; ++k) {
        if (!listed[static_cast<std::size_t>(k)]) try_pair(g, k);
      }
    }
  } else {
    for (int j = 1; j <= n - 1; ++j) {
      for (int k = j + 1; k <= n; ++k) {
        if (groups && (*groups)(j) >= 1 && (*groups)(k) >= 1 && (*groups)(j) != (*groups)(k)) continue;
        try_pair(j, k);
      }
    }
  }

  ResizeBondArray(bonds, count, true);
  if (count > 0 && check_angles.value_or(false)) {
    DeleteNarrowAngleBonds(atoms, bonds, angle_limit.value_or(kNarrowBondAngle), print_level);
  }
}

void DeleteNarrowAngleBonds(const AtomArray& atoms, BondList& bonds, float angle_limit,
                            std::optional<int> print_level) {
  AnglePruning pruning(atoms, bonds, angle_limit, print_level.value_or(0));
  pruning.DeleteSharedBonds();
  pruning.DecideRemainingAngles();
}

void CountBadCoordinationAngles(int centre, std::span<const int> neighbours, const AtomArray& atoms, int& count) {
  count = 0;
  const int m = static_cast<int>(neighbours.size());
  if (m < 2) return;
  BondList bonds(m);
  for (int i = 1; i <= m; ++i) {
    bonds(i).atom1 = centre;
    bonds(i).atom2 = neighbours[static_cast<std::size_t>(i - 1)];
  }
  // Limits by coordination number, degrees; a maximum of 0 means none.
  float low = 60.0f;
  float high = 0.0f;
  if (m == 2) {
    low = 55.0f;
  } else if (m == 3) {
    low = 100.0f;
    high = 140.0f;
  } else if (m <= 5) {
    high = 150.0f;
  }
  AngleList angles;
  BuildBondAngleList(bonds, atoms, angles, std::nullopt, true);
  for (int i = 1; i <= AngleCount(angles); ++i) {
    const float a = angles(i).angle;
    if (a < low || (high > 0.0f && a > high)) ++count;
  }
}

}  // namespace ket
