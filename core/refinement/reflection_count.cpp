#include "core/refinement/reflection_count.hpp"

#include <cstdlib>

#include "core/blocks/module_data.hpp"
#include "core/blocks/reflection_keys.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/data/reflections/reflection_file.hpp"
#include "core/data/reflections/reflection_utils.hpp"
#include "core/data/reflections/unique_reflections.hpp"

namespace ket {

namespace {
constexpr int kTrigonalHexagonal = 5;
constexpr int kCubic = 6;
}  // namespace

int CountUniqueReflections(float& d_min) {
  const int big_h = std::max(MaxIndex(1), 0), big_k = std::max(MaxIndex(2), 0), big_l = std::max(MaxIndex(3), 0);
  // A box whose keys would not fit 32 bits has no table: nothing can be counted in it.
  if (!SetReflectionKeyLimits(big_h, big_k, big_l)) return 0;
  AllocIsr(kRelease);
  AllocIsr(kAllocate);
  ReflectionKeyTable.fill(0);
  BuildAbsenceTables();
  int hmin = 0, hmax = 0, kmin = 0, kmax = 0, lmin = 0, lmax = 0;
  HalfIndexRanges(hmin, hmax, kmin, kmax, lmin, lmax);
  const float limit = 0.25f / (d_min * d_min);
  const int family = SymmetryData.FamilyCode;
  int count = 0;
  for (int h = hmin; h <= hmax; ++h) {
    for (int k = kmin; k <= kmax; ++k) {
      for (int l = lmin; l <= lmax; ++l) {
        if (h == 0 && k == 0 && l == 0) continue;
        if (family == kTrigonalHexagonal && k < 0 && std::abs(h) < std::abs(k)) continue;
        if (family == kCubic && l < k && k < h) continue;
        // The mark goes on the representative of all the equivalents, not only on the Friedel
        // mate: the half ranges of a Laue class still hold equivalent pairs (h0l and h0-l in 2/m).
        int mode = 0, rh = h, rk = k, rl = l, shift = 0, code = 0, sign = 0, unchanged = 0, beyond = 0;
        float rho = 0.0f;
        ReduceToUniqueReflection(mode, rh, rk, rl, shift, code, sign, unchanged, rho, beyond);
        int key = std::abs(PackedReflectionKey(rh, rk, rl));
        if (beyond == 1 || std::abs(rh) > big_h || std::abs(rk) > big_k || std::abs(rl) > big_l) {
          key = std::abs(PackedReflectionKey(h, k, l));
        }
        if (key > ReflectionKeyCount || ReflectionKeyTable(key) > 0) continue;
        if (IsSystematicallyAbsent(h, k, l) == 1) continue;
        if (rho > limit) continue;
        if (std::abs(h) > big_h || std::abs(k) > big_k || std::abs(l) > big_l) continue;
        ReflectionKeyTable(key) = 1;
        ++count;
      }
    }
  }
  return count;
}

}  // namespace ket
