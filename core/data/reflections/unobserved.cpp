#include "core/data/reflections/unobserved.hpp"

#include <cmath>
#include <cstdlib>
#include <new>

#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/reflection_file.hpp"
#include "core/data/reflections/reflection_merge.hpp"
#include "core/data/reflections/reflection_utils.hpp"
#include "core/data/reflections/reflection_work_file.hpp"
#include "core/data/reflections/unique_reflections.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "core/base/services/bridge.hpp"

namespace ket {

namespace unobserved {
FixedArray<float, 25> ShellLimits;
}  // namespace unobserved
FixedArray<int, 4, 25> ShellCountTable;
namespace unobserved {
int UnobservedCount = 0;
}  // namespace unobserved
Array<int> HklIndexGrid;
long GridMultiplierH = 0;
long GridMultiplierK = 0;
long GridSize = 0;

void SetShellLimits() {
  const float limits[25] = {10.0f, 8.0f, 6.0f, 5.0f, 4.0f, 3.0f, 2.5f, 2.0f, 1.8f, 1.6f, 1.4f, 1.3f, 1.2f,
                            1.1f,  1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.001f};
  for (int i = 1; i <= 25; ++i) unobserved::ShellLimits(i) = limits[i - 1];
}

int ShellOfSpacing(float d) {
  for (int i = 1; i <= 25; ++i)
    if (unobserved::ShellLimits(i) < d) return i;
  return 0;
}

// The largest grid the merging may allocate (cells of 4 bytes): 2^31 - 1 cells.
constexpr long kMaxGridCells = 2147483647L;

void AllocateIndexGrid() {
  const long hmax = std::max(0, MaxIndex(1));
  const long kmax = std::max(0, MaxIndex(2));
  const long lmax = std::max(0, MaxIndex(3));
  GridMultiplierK = 2 * lmax + 1;
  GridMultiplierH = (2 * kmax + 1) * GridMultiplierK;
  GridSize = std::max(1L, hmax * GridMultiplierH + kmax * GridMultiplierK + lmax);
  bool failed = GridSize > kMaxGridCells;
  if (!failed) {
    try {
      HklIndexGrid.allocate(GridSize);
    } catch (const std::bad_alloc&) {
      failed = true;
    }
  }
  if (failed) {
    WriteListDirected(OutputUnit, {std::string_view("ibig Allocation error")});
    WriteListingLine(" The grid of indices up to h, k, l =" + EditI(hmax, 6) + EditI(kmax, 6) + EditI(lmax, 6) +
                     " needs " + std::to_string(GridSize) +
                     " cells: the reflection indices, or the cell at this resolution, are too large");
    FatalStop("");
  }
}

void ReleaseIndexGrid() { HklIndexGrid.deallocate(); }

long GridCell(int h, int k, int l) {
  return std::labs(static_cast<long>(h) * GridMultiplierH + static_cast<long>(k) * GridMultiplierK + l);
}

void MarkObservedReflections() {
  for (long i = 1; i <= GridSize; ++i) HklIndexGrid(i) = 0;
  int n = 0;
  for (int r = 1; r <= WorkBlocksFor(nrefl) && n < nrefl; ++r) {
    ReadWorkBlock(r);
    for (int e = 1; e <= RecordsPerBlock && n < nrefl; ++e) {
      ++n;
      if (WorkWordReal(e, 4) < 0.0f) continue;
      int h = 0;
      int k = 0;
      int l = 0;
      UnpackMillerIndex(WorkWordInt(e, 1), h, k, l);
      const long cell = GridCell(h, k, l);
      if (cell >= 1 && cell <= GridSize) HklIndexGrid(cell) = 1;
    }
  }
}

void CheckUnobservedReflections(float rho_limit, float generation_limit) {
  const float saved_rho_limit = RhoLimit;
  if (generation_limit > 0.0f) RhoLimit = 0.25f / (generation_limit * generation_limit);
  SetShellLimits();
  ShellCountTable = FixedArray<int, 4, 25>();
  unobserved::UnobservedCount = 0;

  int stored = nrefl;
  const int q = stored % RecordsPerBlock;
  int next_block = stored / RecordsPerBlock + 1;
  ClearWorkBlockBuffer();
  WorkBlockFill = 0;
  if (q > 0) {
    ReadWorkBlock(next_block);
    WorkBlockFill = q;
  }
  WorkBlockCounter = next_block - 1;

  int hmin = 0;
  int hmax = 0;
  int kmin = 0;
  int kmax = 0;
  int lmin = 0;
  int lmax = 0;
  HalfIndexRanges(hmin, hmax, kmin, kmax, lmin, lmax);
  const int family = SymmetryData.FamilyCode;

  const bool generate = GenerateUnobservedSetting >= 0;
  for (int h = hmin; h <= hmax; ++h)
    for (int k = kmin; k <= kmax; ++k)
      for (int l = lmin; l <= lmax; ++l) {
        if (h == 0 && k == 0 && l == 0) continue;
        if (family == 6 && h > k && k > l) continue;
        if (family == 5 && k < 0 && std::abs(h) < std::abs(k)) continue;
        const long cell = GridCell(h, k, l);
        if (cell > GridSize || HklIndexGrid(cell) != 0) continue;
        if (IsSystematicallyAbsent(h, k, l) != 0) continue;
        int hu = h;
        int ku = k;
        int lu = l;
        int shift = 0;
        int code = 0;
        int sign = 1;
        int unchanged = 0;
        int beyond = 0;
        float rho = 0.0f;
        int mode = 0;
        ReduceToUniqueReflection(mode, hu, ku, lu, shift, code, sign, unchanged, rho, beyond);
        if (rho > rho_limit) continue;
        if (std::abs(hu) > MaxIndex(1) || std::abs(ku) > MaxIndex(2) || std::abs(lu) > MaxIndex(3)) continue;
        const long unique_cell = GridCell(hu, ku, lu);
        if (unique_cell > GridSize || HklIndexGrid(unique_cell) != 0) continue;
        HklIndexGrid(unique_cell) = -10;
        if (!generate) ++unobserved::UnobservedCount;
        const float d = 0.5f / std::sqrt(rho);
        const int shell = ShellOfSpacing(d);
        if (shell > 0) ++ShellCountTable(2, shell);
        if (generate && d >= generation_limit) {
          if (shell > 0) {
            ++ShellCountTable(3, shell);
            if (d >= HighResolutionLimit) ++ShellCountTable(4, shell);
          }
          const int e = NextWorkEntry();
          SetWorkWordInt(e, 1, PackMillerIndex(hu, ku, lu));
          SetWorkWordInt(e, 2, code);
          SetWorkWordReal(e, 3, rho);
          SetWorkWordReal(e, 4, 0.0f);
          SetWorkWordReal(e, 5, -1.0f);
          ++unobserved::UnobservedCount;
          ++stored;
        }
      }

  if (WorkBlockFill > 0) FinishWorkFile();
  if (generate) {
    nrefl = stored;
    ExtendedReflectionCount = unobserved::UnobservedCount;
  } else {
    ExtendedReflectionCount = 0;
  }
  RhoLimit = saved_rho_limit;
  RhoMax = rho_limit;
}

}  // namespace ket
