#include "core/data/reflections/unobserved.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/number_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/reflection_file.hpp"
#include "core/data/reflections/reflection_merge.hpp"
#include "core/data/reflections/reflection_utils.hpp"
#include "core/data/reflections/reflection_work_file.hpp"
#include "core/data/reflections/unique_reflections.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/run_values.hpp"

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
namespace unobserved {
FixedArray<int, 3> GridBox;
}  // namespace unobserved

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

namespace {

long GridCellsOf(const FixedArray<int, 3>& box) {
  const long hmax = std::max(0, box(1));
  const long kmax = std::max(0, box(2));
  const long lmax = std::max(0, box(3));
  return std::max(1L, hmax * (2 * kmax + 1) * (2 * lmax + 1) + kmax * (2 * lmax + 1) + lmax);
}

long Megabytes(long bytes) { return (bytes + (1L << 20) - 1) >> 20; }

void ShowSearchError(const std::string& text, int& status) {
  MessageText = text;
  int answer = 0;
  ShowErrorBox("ERROR", MessageText, message_kind::kError, answer);
  status = -1;
}

std::string BoxText(const FixedArray<int, 3>& box) {
  return EditI(box(1), 0) + " " + EditI(box(2), 0) + " " + EditI(box(3), 0);
}

// Refuses a grid beyond the budget; what reaches it is named in the message.
bool GridWithinBudget(const FixedArray<int, 3>& box, const std::string& reached, int& status) {
  const long bytes = 4 * GridCellsOf(box);
  if (bytes <= kIndexSearchBudgetBytes) return true;
  ShowSearchError(" " + reached + " reach indices up to " + BoxText(box) + ":\n their index grid would take " +
                      EditI(Megabytes(bytes), 0) + " MB, beyond the budget of " +
                      EditI(Megabytes(kIndexSearchBudgetBytes), 0) +
                      " MB. Check the indices in the reflection file and the cell.",
                  status);
  return false;
}

void AllocateGridOf(const FixedArray<int, 3>& box) {
  unobserved::GridBox = {std::max(0, box(1)), std::max(0, box(2)), std::max(0, box(3))};
  const long hmax = unobserved::GridBox(1);
  const long kmax = unobserved::GridBox(2);
  const long lmax = unobserved::GridBox(3);
  GridMultiplierK = 2 * lmax + 1;
  GridMultiplierH = (2 * kmax + 1) * GridMultiplierK;
  GridSize = GridCellsOf(box);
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
    WriteListingLine(" The grid of indices up to h, k, l =" + EditI(static_cast<int>(hmax), 6) +
                     EditI(static_cast<int>(kmax), 6) + EditI(static_cast<int>(lmax), 6) + " needs " +
                     std::to_string(GridSize) +
                     " cells: the reflection indices, or the cell at this resolution, are too large");
    FatalStop("");
  }
}

}  // namespace

void AllocateIndexGrid() { AllocateGridOf(MaxIndex); }

void CheckIndexGridBudget(int& status) { GridWithinBudget(MaxIndex, "The reflections read", status); }

void AllocateSearchGrid(const FixedArray<int, 3>& measured, float rho_limit, bool generate, int& status) {
  // An index of a reflection inside the sphere of radius 1/d along axis i is at most 1/d times
  // the length of cell edge i.
  const float reciprocal_radius = 2.0f * std::sqrt(std::max(rho_limit, 0.0f));
  const std::string resolution = FormatReal(0.5f / std::sqrt(rho_limit), 3);
  FixedArray<int, 3> box;
  for (int i = 1; i <= 3; ++i) {
    const float reach = reciprocal_radius * WorkingCell(i);
    if (!(reach <= static_cast<float>(kMaxPackedIndex))) {
      ShowSearchError(" The cell and the resolution of " + resolution + " Angstrom give indices up to " +
                          EditI(Nint(reach), 0) + ",\n beyond the range of the program (-" +
                          EditI(kMaxPackedIndex, 0) + " to " + EditI(kMaxPackedIndex, 0) + ").",
                      status);
      return;
    }
    // One index more than the sphere reaches, against rounding.
    box(i) = std::max(measured(i), std::min(MaxIndex(i), static_cast<int>(reach) + 1));
  }
  if (!GridWithinBudget(box, "The reflections to " + resolution + " Angstrom", status)) return;
  if (generate) {
    // The reflections of the sphere up to symmetry: its lattice points (4 pi / 3) r^3 V, a
    // Friedel pair counted once, one of each centred set, one per operator of the point group.
    const double r = reciprocal_radius;
    const double points = 4.0 * Pi / 3.0 * r * r * r * CellMetric.Volume;
    const double unique = points / (2.0 * std::max(1, SymmetryData.OperatorCount) *
                                    std::max(1.0f, SymmetryData.LatticeMultiplicity));
    const double bytes = 4.0 * static_cast<double>(GridCellsOf(box)) + unique * kBytesPerListedReflection;
    if (bytes > static_cast<double>(kIndexSearchBudgetBytes)) {
      ShowSearchError(" Generating the unmeasured reflections to " + resolution + " Angstrom would take " +
                          EditI(Megabytes(static_cast<long>(std::min(bytes, 1e15))), 0) + " MB,\n beyond the budget of " +
                          EditI(Megabytes(kIndexSearchBudgetBytes), 0) +
                          " MB. Check the indices in the reflection file and the resolution asked for.",
                      status);
      return;
    }
  }
  AllocateGridOf(box);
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
  // Nothing beyond the grid's box lies inside rho_limit.
  const FixedArray<int, 3>& box = unobserved::GridBox;
  hmin = std::max(hmin, -box(1));
  hmax = std::min(hmax, box(1));
  kmin = std::max(kmin, -box(2));
  kmax = std::min(kmax, box(2));
  lmin = std::max(lmin, -box(3));
  lmax = std::min(lmax, box(3));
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

namespace {
const StartValue kStartValues[] = {
    unobserved::ShellLimits, ShellCountTable, unobserved::UnobservedCount, HklIndexGrid, GridMultiplierH,
    GridMultiplierK,         GridSize,        unobserved::GridBox};
}  // namespace

void ResetUnobserved() { RestoreStartValues(kStartValues); }

}  // namespace ket
