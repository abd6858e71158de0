// The map grids of the core: the density maps and their transform grid (Mappa), four work grids
// (Maptest), the Fourier-synthesis pair (Maps), the skeleton (Skeleton), the clustering work
// vectors (ClusterArrays), and the general grid allocator AllocMap3D.
//
// Grids are indexed from 0 with the first index fastest, in storage from FFTW's aligned
// allocator, so that the map FFTs take them as they are: a real grid on (nx, ny, nz) is
// nx x ny x nz reals, a half-complex grid nx/2+1 x ny x nz complex numbers (the row-major planner
// is handed (nz, ny, nx)). A grid number of 0 or less gives an empty dimension.
#pragma once

#include <algorithm>
#include <complex>
#include <cstddef>
#include <utility>

#include "core/base/arrays.hpp"

namespace ket {

// Aligned storage for the grids; nullptr when memory runs out (or a simulated failure is due).
void* AllocateGridStorage(std::size_t bytes);
void FreeGridStorage(void* p);
// For tests: the n-th grid allocation from now on fails as if memory had run out (0 or less
// switches this off).
void SimulateGridAllocationFailure(int n);

template <class T>
class MapGrid {
 public:
  MapGrid() = default;
  ~MapGrid() { deallocate(); }
  MapGrid(const MapGrid&) = delete;
  MapGrid& operator=(const MapGrid&) = delete;

  // Index ranges 0..n1-1, 0..n2-1, 0..n3-1, elements zero. false (and not allocated) when memory
  // runs out.
  bool allocate(long n1, long n2, long n3) {
    deallocate();
    const long e[3] = {std::max(n1, 0L), std::max(n2, 0L), std::max(n3, 0L)};
    const std::size_t count = static_cast<std::size_t>(e[0]) * static_cast<std::size_t>(e[1]) * static_cast<std::size_t>(e[2]);
    void* p = AllocateGridStorage(std::max<std::size_t>(count, 1) * sizeof(T));
    if (p == nullptr) return false;
    data_ = static_cast<T*>(p);
    for (int d = 0; d < 3; ++d) ext_[d] = e[d];
    count_ = count;
    fill(T{});
    return true;
  }
  void deallocate() {
    if (data_ != nullptr) FreeGridStorage(data_);
    data_ = nullptr;
    ext_[0] = ext_[1] = ext_[2] = 0;
    count_ = 0;
  }
  bool allocated() const { return data_ != nullptr; }
  long size() const { return static_cast<long>(count_); }
  long size(int dim) const { return ext_[dim - 1]; }
  bool has_extents(long n1, long n2, long n3) const {
    return ext_[0] == std::max(n1, 0L) && ext_[1] == std::max(n2, 0L) && ext_[2] == std::max(n3, 0L);
  }

  T& operator()(long i, long j, long k) { return data_[offset(i, j, k)]; }
  const T& operator()(long i, long j, long k) const { return data_[offset(i, j, k)]; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  void fill(const T& v) {
    for (std::size_t n = 0; n < count_; ++n) data_[n] = v;
  }

 private:
  std::size_t offset(long i, long j, long k) const {
#ifdef KET_BOUNDS_CHECK
    const long idx[3] = {i, j, k};
    for (int d = 0; d < 3; ++d)
      if (idx[d] < 0 || idx[d] >= ext_[d]) detail::ArrayIndexFault(d + 1, idx[d], 0, ext_[d] - 1);
#endif
    return static_cast<std::size_t>(i + ext_[0] * (j + ext_[1] * k));
  }

  T* data_ = nullptr;
  long ext_[3] = {0, 0, 0};
  std::size_t count_ = 0;
};

using RealGrid = MapGrid<float>;
// Complex numbers as FFTW stores them: real part, then imaginary part.
using ComplexGrid = MapGrid<std::complex<float>>;

// Mappa: the density maps on the FFT grid and their half-complex transform grid.
extern RealGrid DensityMap;
extern RealGrid SecondDensityMap;
extern RealGrid EdmWorkMap;
extern ComplexGrid MapTransform;
extern RealGrid AuxiliaryMap;  // only in automatic grid mode, or made by its own users

// Maptest: four work grids on the FFT grid.
extern RealGrid TestMap1;
extern RealGrid TestMap2;
extern RealGrid TestMap3;
extern RealGrid TestMap4;

// Maps: the Fourier-synthesis map and its transform grid, on FourierGridSize.
extern RealGrid FourierMap;
extern ComplexGrid FourierTransform;

// Skeleton: one entry per grid point of the FFT grid, and the skeleton grid itself.
extern Array<int, 1> SkeletonPoints;
extern RealGrid SkeletonGrid;

// ClusterArrays for n items: the n-1 joining steps and the per-item work values.
extern Array<double, 1> ClusterStepDistance;
extern Array<int, 1> ClusterStepFirst;
extern Array<int, 1> ClusterStepSecond;
extern Array<int, 1> ClusterItemIndex;
extern Array<double, 1> ClusterItemValue;

// Mode 1 brings the four grids to the current FFT grid (a grid of another grid is made anew),
// the auxiliary map too in automatic grid mode, sets them to 0 and drops the cached FFT plans;
// any other mode releases every grid that exists.
void AllocMappa(int mode);
// Mode 1 brings the four work grids to the current FFT grid and sets them to 0; any other mode
// releases them.
void AllocMaptest(int mode);
// Mode 1 allocates the pair on FourierGridSize and sets it to 0, unless FourierMap exists (then
// nothing changes); any other mode releases the pair when FourierMap exists.
void AllocMaps(int mode);
// Mode 1 allocates what is absent on the current FFT grid; any other mode releases both.
void AllocSkeleton(int mode);
// Mode 1 allocates the vectors that are absent for n items and sets all five to 0; any other
// mode releases them.
void AllocClusterArrays(int mode, int n);
// Mode 1 allocates grid on 0..e1-1, 0..e2-1, 0..e3-1 when it does not exist (not cleared beyond
// the zeros of a new grid); any other mode releases it.
void AllocMap3D(RealGrid& grid, int e1, int e2, int e3, int mode);
// Every grid and vector of this header released, and no simulated failure due.
void ResetMapGrids();

}  // namespace ket
