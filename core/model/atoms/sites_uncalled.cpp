#include "core/model/atoms/sites_uncalled.hpp"

#include <array>
#include <string>
#include <vector>

#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"

namespace ket {

void MultiplicitySiteFactors(AtomArray& atoms, float tolerance) {
  const int n = atoms.allocated() ? static_cast<int>(atoms.size()) : 0;
  const int nops = SymmetryData.FullOperatorCount;
  if (nops < 1) return;
  Array<float, 2> images(3, nops);
  auto column = [&](int k) {
    return std::array<float, 3>{images(1, k), images(2, k), images(3, k)};
  };
  for (int a = 1; a <= n; ++a) {
    GenerateSymEquivalents(Position(atoms(a).xyz), images);
    std::vector<bool> distinct(static_cast<std::size_t>(nops) + 1, true);
    for (int i = 1; i <= nops - 1; ++i) {
      if (!distinct[static_cast<std::size_t>(i)]) continue;
      const auto p = column(i);
      for (int m = i + 1; m <= nops; ++m) {
        if (!distinct[static_cast<std::size_t>(m)]) continue;
        const auto q = column(m);
        if (NearestCellImageLength(Position(p), Position(q), CurrentMetricTensor) <= tolerance)
          distinct[static_cast<std::size_t>(m)] = false;
      }
    }
    int count = 0;
    for (int k = 1; k <= nops; ++k)
      if (distinct[static_cast<std::size_t>(k)]) ++count;
    atoms(a).sitefac = static_cast<float>(count) / static_cast<float>(nops);
    const std::string name = "OCC." + TrimmedText(atoms(a).label);
    WriteListDirected(0, {std::string_view(name), atoms(a).sitefac});
  }
}

}  // namespace ket
