#include "core/maps/fft_grid.hpp"

#include <cmath>

#include "core/base/run_state_reset.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/model/unit_cell.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

FFT_GRID_SIZE_TYPE FFTGridSize;
float MapGridSpacing = 0.0f;
FFT_GRID_SWITCHES_TYPE FFTGridSwitches;
PEAK_SEARCH_METRIC_TYPE PeakSearchMetric;

long FFTGridPointCount() {
  if (FFTGridSize.nx < 1 || FFTGridSize.ny < 1 || FFTGridSize.nz < 1) return 0;
  return static_cast<long>(FFTGridSize.nx) * FFTGridSize.ny * FFTGridSize.nz;
}

std::array<long, 3> FFTGridExtents() { return {FFTGridSize.nx, FFTGridSize.ny, FFTGridSize.nz}; }

namespace {

constexpr float kThird = 1.0f / 3.0f;
constexpr float kMaxSpacing = 1.0f;
constexpr float kSpacingRaise = 0.03f;
constexpr float kVolumeEdge = 320.0f;
constexpr long kCostLimit = 1000000;

// True when dividing by 2, 3, 4 and 5 in turn, each while it divides, leaves exactly 1.
bool FactorsTwoThreeFive(int n) {
  if (n <= 1) return false;
  for (int f : {2, 3, 4, 5})
    while (n % f == 0) n /= f;
  return n == 1;
}

// Product of the prime factors times their sum, or -1 when a factor above 11 remains.
long SymmetryGridCost(int v) {
  long sum = 0;
  int n = v;
  for (int p : {2, 3, 5, 7, 11}) {
    while (n % p == 0) {
      n /= p;
      sum += p;
    }
  }
  if (n != 1) return -1;
  return static_cast<long>(v) * sum;
}

constexpr float kPeakSeparation = 0.85f;
constexpr int kFactoredLimit = 300;
constexpr float kFactoredRaise = 0.02f;

// The centre of a 3 x 3 x 3 block with its 6 face and 12 edge neighbours, layer by layer.
void WriteNeighbourOffsets() {
  std::size_t n = 0;
  for (int dz = -1; dz <= 1; ++dz)
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        // Corners (three offsets at once) are not neighbours.
        if ((dx != 0) + (dy != 0) + (dz != 0) <= 2) PeakSearchMetric.offsets[n++] = {dx, dy, dz};
      }
}

float MeanSpacing(const FFTGridInputs& in, const FFT_GRID_SIZE_TYPE& grid) {
  return (in.edges[0] / static_cast<float>(grid.nx) + in.edges[1] / static_cast<float>(grid.ny) +
          in.edges[2] / static_cast<float>(grid.nz)) /
         3.0f;
}

}  // namespace

FFTGridInputs CurrentFFTGridInputs() {
  FFTGridInputs in;
  for (int i = 0; i < 3; ++i) {
    in.edges[static_cast<std::size_t>(i)] = WorkingCell(i + 1);
    in.max_index[static_cast<std::size_t>(i)] = std::max(0, MaxIndex(i + 1));
  }
  in.resolution = DataResolution;
  in.s2max = HighResolutionLimit > 0.0f ? 0.25f / (HighResolutionLimit * HighResolutionLimit) : 0.0f;
  in.effective_resolution = FFTGridSwitches.effective_resolution;
  in.completeness = FFTGridSwitches.completeness;
  in.low_resolution = FFTGridSwitches.low_resolution;
  in.strategy = FFTGridSwitches.strategy;
  in.free_lunch = FFTGridSwitches.free_lunch;
  in.size_class = StructureType;
  in.data_kind = DataKind;
  for (int k = 1; k <= SymmetryData.OperatorCount; ++k) {
    for (int axis = 1; axis <= 3; ++axis) {
      const float t = SymmetryData.Translation(k, axis);
      if (t == 0.0f) continue;
      int& m = in.divisors[static_cast<std::size_t>(axis - 1)];
      m = std::max(m, Nint(1.0f / t));
    }
  }
  for (int& m : in.divisors)
    if (m % 2 != 0) m *= 2;
  return in;
}

int GridNumberFromSpacing(float edge, float spacing, int max_index, bool even) {
  int n = Nint(edge / spacing);
  if (n <= 2 * max_index) n = 2 * max_index + 1;
  if (even && n % 2 != 0) ++n;
  while (!FactorsTwoThreeFive(n)) n += even ? 2 : 1;
  return n;
}

int BestSymmetryGridNumber(const int& l, const int& m) {
  if (m <= 0) return 0;
  const int first = m * ((std::max(l, 0) + m - 1) / m);
  const int candidates = 1 + first / m;
  int best = 0;
  long best_cost = kCostLimit;
  for (int i = 0; i < candidates; ++i) {
    const int v = first + i * m;
    const long cost = SymmetryGridCost(v);
    if (v <= 0 || cost < 0 || cost >= best_cost) continue;
    best = v;
    best_cost = cost;
  }
  return best;
}

FFT_GRID_SIZE_TYPE GridFromResolution(const FFTGridInputs& inputs, float d) {
  std::array<int, 3> n{};
  for (std::size_t i = 0; i < 3; ++i) {
    const int steps = static_cast<int>(std::floor(inputs.edges[i] / d));
    const int lower = (inputs.free_lunch != 0 ? 3 : 2) * steps + 1;
    n[i] = BestSymmetryGridNumber(lower, inputs.divisors[i]);
  }
  return {n[0], n[1], n[2]};
}

void CheckGridSymmetry(const float& d) { FFTGridSize = GridFromResolution(CurrentFFTGridInputs(), d); }

void ChooseFFTGridFrom(FFTGridInputs& in, float& spacing, int sampling_mode, FFT_GRID_SIZE_TYPE& grid) {
  float s = 0.0f;
  const float d = in.resolution;
  if (spacing < 0.0f) {
    s = -spacing;
  } else {
    if (sampling_mode == 1) {
      s = d / 3.0f;
    } else if (sampling_mode == 2) {
      s = 0.5f;
    } else if (sampling_mode == 3) {
      s = d / 2.0f;
    } else {
      if (in.low_resolution != 0 && in.strategy == 0) {
        s = in.size_class >= 4 ? d / 3.0f : kThird;
      } else {
        s = in.effective_resolution > kEffectiveResolutionThreshold && in.completeness > 0.8f ? 0.25f : kThird;
      }
      const float volume = in.edges[0] * in.edges[1] * in.edges[2];
      while (volume > std::pow(kVolumeEdge * s, 3.0f)) s += kSpacingRaise;
    }
    s = std::min(s, kMaxSpacing);
  }
  if (in.data_kind != 0 && in.s2max > 0.0f) {
    in.resolution = 0.5f / std::sqrt(in.s2max);
    s = in.data_kind == 1 ? 0.9f : in.resolution / 3.0f;
  }
  spacing = s;
  if (in.data_kind == 2) {
    grid = GridFromResolution(in, in.resolution);
    spacing = MeanSpacing(in, grid);
    return;
  }
  grid.nx = GridNumberFromSpacing(in.edges[0], s, in.max_index[0], false);
  grid.ny = GridNumberFromSpacing(in.edges[1], s, in.max_index[1], false);
  grid.nz = GridNumberFromSpacing(in.edges[2], s, in.max_index[2], true);
}

void ChooseFFTGridFactored() {
  const FFTGridInputs in = CurrentFFTGridInputs();
  const float d = in.s2max > 0.0f ? 0.5f / std::sqrt(in.s2max) : in.resolution;
  if (FFTGridSwitches.grid_from_resolution != 0) {
    FFTGridSize = GridFromResolution(in, d);
    MapGridSpacing = MeanSpacing(in, FFTGridSize);
  } else {
    for (;;) {
      FFTGridSize.nx = GridNumberFromSpacing(in.edges[0], MapGridSpacing, in.max_index[0], false);
      FFTGridSize.ny = GridNumberFromSpacing(in.edges[1], MapGridSpacing, in.max_index[1], false);
      FFTGridSize.nz = GridNumberFromSpacing(in.edges[2], MapGridSpacing, in.max_index[2], true);
      if (FFTGridSize.nx <= kFactoredLimit) break;
      MapGridSpacing += kFactoredRaise;
    }
    FFTGridSize = GridFromResolution(in, d);
  }
  WriteNeighbourOffsets();
}

void SetScaledCellMetric(float& separation_squared) {
  MapGridSpacing = DataResolution / 3.0f;
  const float a = WorkingCell(1), b = WorkingCell(2), c = WorkingCell(3);
  const float alpha = WorkingCell(4) * DegreesToRadians, beta = WorkingCell(5) * DegreesToRadians,
              gamma = WorkingCell(6) * DegreesToRadians;
  auto& g = PeakSearchMetric.metric;
  g[0] = {a * a, a * b * std::cos(gamma), a * c * std::cos(beta)};
  g[1] = {a * b * std::cos(gamma), b * b, b * c * std::cos(alpha)};
  g[2] = {a * c * std::cos(beta), b * c * std::cos(alpha), c * c};
  const std::array<float, 6> cell{a, b, c, WorkingCell(4), WorkingCell(5), WorkingCell(6)};
  const float volume = CellVolume(cell);
  PeakSearchMetric.merge_limits = {kPeakSeparation * b * c * std::sin(alpha) / volume,
                                   kPeakSeparation * c * a * std::sin(beta) / volume,
                                   kPeakSeparation * a * b * std::sin(gamma) / volume};
  WriteNeighbourOffsets();
  separation_squared = kPeakSeparation * kPeakSeparation;
}

void ChooseFFTGrid() {
  FFTGridInputs inputs = CurrentFFTGridInputs();
  ChooseFFTGridFrom(inputs, MapGridSpacing, GridSpacingMode, FFTGridSize);
  if (inputs.data_kind != 0 && inputs.s2max > 0.0f) DataResolution = inputs.resolution;
}

namespace {
const StartValue kStartValues[] = {FFTGridSize, MapGridSpacing, FFTGridSwitches, PeakSearchMetric};
}  // namespace

void ResetFFTGrid() { RestoreStartValues(kStartValues); }

}  // namespace ket
