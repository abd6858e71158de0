#include "core/model/atoms/atom_sphere.hpp"

#include <span>
#include <vector>

#include "core/base/array_resize.hpp"
#include "core/base/numerics/index_sort.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/model/atoms/atom_images.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/crystal_data.hpp"

namespace ket {

namespace {

struct Hits {
  Array<int>* indices = nullptr;
  Array<float>* distances = nullptr;
  Array<int>* codes = nullptr;
  int count = 0;

  bool stored() const { return indices != nullptr; }

  void Resize(int n) {
    ResizeArray4(*indices, n);
    ResizeArray4B(*distances, n);
    ResizeArray4(*codes, n);
  }

  // Appends a hit; the capacity grows by grow elements when it is full.
  void Add(int atom, float d, int code, int grow) {
    ++count;
    if (!stored()) return;
    if (count > static_cast<int>(indices->size())) Resize(static_cast<int>(indices->size()) + grow);
    (*indices)(count) = atom;
    (*distances)(count) = d;
    (*codes)(count) = code;
  }

  // The hits, in increasing distance.
  void Sort() {
    if (!stored() || count < 1) return;
    Resize(count);
    std::vector<int> order(static_cast<std::size_t>(count));
    indexx(std::span<const float>(distances->data(), order.size()), order);
    const Array<int> i0 = *indices;
    const Array<float> d0 = *distances;
    const Array<int> c0 = *codes;
    for (int k = 1; k <= count; ++k) {
      const int from = order[static_cast<std::size_t>(k - 1)];
      (*indices)(k) = i0(from);
      (*distances)(k) = d0(from);
      (*codes)(k) = c0(from);
    }
  }
};

Vec3 Shifted(const Vec3& p, int a, int b, int e) {
  return {p[0] + static_cast<float>(a), p[1] + static_cast<float>(b), p[2] + static_cast<float>(e)};
}

}  // namespace

void FindAtomsInSphere(const AtomArray& atoms, int centre, float radius, int mode, int& count, Array<int>* indices,
                       Array<float>* distances, Array<int>* codes) {
  const int n = atoms.allocated() ? static_cast<int>(atoms.size()) : 0;
  Hits hits{indices, distances, codes, 0};
  count = 0;
  if (hits.stored()) hits.Resize(n);
  const Position c(atoms(centre).xyz);
  const Matrix33& g = CurrentMetricTensor;
  const int nops = SymmetryData.FullOperatorCount;

  if (mode == kSphereAtoms) {
    for (int l = 1; l <= n; ++l) {
      if (l == centre) continue;
      const float d = FracDistance(c, Position(atoms(l).xyz), g);
      if (d <= radius) hits.Add(l, d, kIdentitySymCode, n);
    }
  } else if (mode == kSphereAllImages) {
    for (int l = 1; l <= n; ++l) {
      for (int k = 1; k <= nops; ++k) {
        const Vec3 q = SymOpImageOfPoint(k, Position(atoms(l).xyz));
        // The image moved next to the centre first, so that 27 translations cover the sphere.
        const LatticeShift u = {Nint(c[0] - q[0]), Nint(c[1] - q[1]), Nint(c[2] - q[2])};
        for (int a = -1; a <= 1; ++a) {
          for (int b = -1; b <= 1; ++b) {
            for (int e = -1; e <= 1; ++e) {
              const std::optional<int> code = PackSymOpCode(k, {u[0] + a, u[1] + b, u[2] + e});
              if (!code || (l == centre && *code == kIdentitySymCode)) continue;
              const Vec3 p = Shifted(q, u[0] + a, u[1] + b, u[2] + e);
              const float d = FracDistance(c, p, g);
              if (d <= radius) hits.Add(l, d, *code, n);
            }
          }
        }
      }
    }
  } else if (mode == kSphereNearestImages) {
    for (int l = 1; l <= n; ++l) {
      float best = 0.0f;
      int bestCode = 0;
      for (int k = 1; k <= nops; ++k) {
        const Vec3 q = SymOpImageOfPoint(k, Position(atoms(l).xyz));
        for (int a = -2; a <= 2; ++a) {
          for (int b = -2; b <= 2; ++b) {
            for (int e = -2; e <= 2; ++e) {
              const int code = *PackSymOpCode(k, {a, b, e});
              if (l == centre && code == kIdentitySymCode) continue;
              const float d = FracDistance(c, Shifted(q, a, b, e), g);
              if (d <= radius && (bestCode == 0 || d < best)) {
                best = d;
                bestCode = code;
              }
            }
          }
        }
      }
      if (bestCode != 0) hits.Add(l, best, bestCode, n);
    }
  }
  count = hits.count;
  hits.Sort();
}

ATOM_TYPE SymmetryImageAtom(int k, Position p) {
  ATOM_TYPE atom;
  const Vec3 y = SymOpImageOfPoint(k, p);
  for (std::size_t i = 0; i < 3; ++i) atom.xyz[i] = y[i];
  return atom;
}

}  // namespace ket
