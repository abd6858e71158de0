#include "core/data/reflections/mtz_phases.hpp"

#include <cstdlib>
#include <new>
#include <vector>

#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/data/reflections/mtz_file.hpp"
#include "core/data/reflections/unique_reflections.hpp"
#include "core/data/normalisation/working_set.hpp"

namespace ket {

namespace {

float RequestedValue(int i) {
  const int c = MtzColumnLookup(i);
  return c >= 1 && c <= MtzRecord.size() ? MtzRecord(c) : 0.0f;
}

bool RequestedMissing(int i) {
  const int c = MtzColumnLookup(i);
  return c >= 1 && c <= MtzRecord.size() && IsNotANumber(MtzRecord(c));
}

}  // namespace

void ReadMTZPhases(int& status) {
  const bool extended = ExtendedReflectionCount > 0;
  const long hmax = std::labs(extended ? ExtendedMaxIndex(1) : MaxIndex(1));
  const long kmax = std::labs(extended ? ExtendedMaxIndex(2) : MaxIndex(2));
  const long lmax = std::labs(extended ? ExtendedMaxIndex(3) : MaxIndex(3));
  IndexGridRow = static_cast<int>(2 * lmax + 1);
  IndexGridPlane = static_cast<int>((2 * kmax + 1) * IndexGridRow);
  IndexGridOffset = static_cast<int>(hmax * IndexGridPlane + kmax * IndexGridRow + lmax);
  auto cell_of = [](long h, long k, long l) { return std::labs(h * IndexGridPlane + k * IndexGridRow + l); };

  // A grid of its own: the run's key table may be in use by the invariant procedures.
  std::vector<int> grid;
  try {
    grid.assign(static_cast<std::size_t>(IndexGridOffset) + 1, 0);
  } catch (const std::bad_alloc&) {
    status = -1;
    return;
  }
  status = 0;
  for (int j = 1; j <= nrefl && j <= RiflessiCapacity(); ++j) {
    const long c = cell_of(MillerIndices(1, j), MillerIndices(2, j), MillerIndices(3, j));
    if (c <= IndexGridOffset) grid[static_cast<std::size_t>(c)] = j;
  }

  const int p = KnownPhasesMode;
  while (true) {
    int flag = 0, h = 0, k = 0, l = 0;
    bool end = false;
    ReadMTZReflection(flag, h, k, l, end);
    if (end) break;
    bool missing = RequestedMissing(4) || RequestedMissing(5);
    for (int i = 8; i <= 9 && !missing; ++i) {
      if (MtzColumnLookup(i) == 0) break;
      missing = RequestedMissing(i);
    }
    float phase = 0.0f, fom = 0.0f, third = -999.0f;
    if (!missing) {
      phase = RequestedValue(6 + p);
      fom = RequestedValue(7 + p);
      third = RequestedValue(8 + p);
      missing = IsNotANumber(phase) || IsNotANumber(fom);
    }
    if (missing) {
      phase = 0.0f;
      fom = 0.0f;
      third = -999.0f;
    }
    int mode = 0, shift = 0, code = 0, sign = 1, unchanged = 0, beyond = 0;
    float rho = 0.0f;
    ReduceToUniqueReflection(mode, h, k, l, shift, code, sign, unchanged, rho, beyond);
    const long c = cell_of(h, k, l);
    if (c == 0 || c > IndexGridOffset) continue;
    const int j = grid[static_cast<std::size_t>(c)];
    if (j == 0) continue;
    int iphi = static_cast<int>(phase);
    if (!missing) {
      iphi = ((shift + iphi) * sign) % 360;
      if (iphi <= 0) iphi += 360;
    }
    Phase(j) = iphi;
    Weight(j) = fom;
    CalcAmplitude(j) = third;
  }
}

}  // namespace ket
