#include "core/model/bond_search_uncalled.hpp"

#include <cmath>
#include <vector>

#include "core/model/atoms/atom_queries.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"

namespace ket {

void BondsAtTargetDistance(const AtomArray& atoms, float target, BondList& bonds, std::optional<float> tolerance,
                           std::optional<int> first_element, std::optional<int> second_element) {
  const int n = static_cast<int>(atoms.size());
  const float e = tolerance.value_or(0.3f);
  auto qualifies = [&](int zi, int zj) {
    if (first_element && second_element) {
      return (zi == *first_element && zj == *second_element) || (zi == *second_element && zj == *first_element);
    }
    if (first_element || second_element) {
      const int z = first_element ? *first_element : *second_element;
      return zi == z && zj == z;
    }
    return true;
  };
  // The marked pairs are kept as a list in row order rather than an n x n table: large models
  // would need hundreds of megabytes for a table that is almost all zero.
  struct Pair {
    int i;
    int j;
    float d;
  };
  std::vector<Pair> pairs;
  for (int i = 1; i <= n - 1; ++i) {
    const int zi = AtomicNumberOfAtom(atoms(i));
    for (int j = i + 1; j <= n; ++j) {
      if (!qualifies(zi, AtomicNumberOfAtom(atoms(j)))) continue;
      const float d = FracDistance(atoms(i).xyz, atoms(j).xyz, CurrentMetricTensor);
      if (std::fabs(d - target) <= e) pairs.push_back({i, j, d});
    }
  }
  ResizeBondArray(bonds, static_cast<int>(pairs.size()), false);
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    bonds(static_cast<int>(k) + 1) = BOND_TYPE{pairs[k].i, pairs[k].j, pairs[k].d, 0.03f, 0};
  }
}

}  // namespace ket
