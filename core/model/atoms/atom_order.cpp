#include "core/model/atoms/atom_order.hpp"

#include <string>
#include <vector>

#include "core/base/array_resize.hpp"
#include "core/base/numerics/index_sort.hpp"
#include "core/base/text/label_lists.hpp"
#include "core/base/text/number_format.hpp"
#include "core/base/text/printed_columns.hpp"
#include "core/base/text/text.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

void SortAtomsByElement(AtomArray& atoms, BondList& bonds, Array<int>* map) {
  const int n = AtomCount(atoms);
  if (n == 0) return;
  std::vector<int> keys(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    int number = 0;
    int status = 0;
    SplitLabelLettersDigits(atoms(i).label, nullptr, number, status);
    keys[static_cast<std::size_t>(i - 1)] = 1000 * AtomicNumberOfAtom(atoms(i)) - number;
  }
  std::vector<int> index(keys.size());
  indexx_int(keys, index);
  std::vector<int> newPosition(keys.size());
  AtomArray sorted(n);
  for (int k = 1; k <= n; ++k) {
    const int old = index[static_cast<std::size_t>(n - k)];
    sorted(k) = std::move(atoms(old));
    newPosition[static_cast<std::size_t>(old - 1)] = k;
  }
  atoms = std::move(sorted);
  for (BOND_TYPE& b : bonds) {
    b.atom1 = newPosition[static_cast<std::size_t>(b.atom1 - 1)];
    b.atom2 = newPosition[static_cast<std::size_t>(b.atom2 - 1)];
  }
  AtomArray cartesian;
  CopyAtomsTransformed(atoms, cartesian, OrthMatrixCz(std::span<const float, 6>(CurrentCell.data(), 6)));
  for (BOND_TYPE& b : bonds) b.distance = CartDistance(cartesian(b.atom1).xyz, cartesian(b.atom2).xyz);
  if (map) {
    if (!map->allocated() || map->size() < n) ResizeArray4(*map, n);
    for (int i = 1; i <= n; ++i) (*map)(i) = newPosition[static_cast<std::size_t>(i - 1)];
  }
}

void RenumberAtomLabels(AtomArray& atoms, std::span<const int> list, std::string_view prefix, int start,
                        Array<int>* clashes, int* clashCount) {
  std::vector<std::string> labels;
  for (const ATOM_TYPE& a : atoms) labels.push_back(a.label);
  std::vector<int> found;
  const std::string stem = TrimmedText(prefix);
  for (std::size_t k = 0; k < list.size(); ++k) {
    ATOM_TYPE& atom = atoms(list[k]);
    const int species = SpeciesOfCode(atom.spcode);
    if (species < 1) continue;
    const std::string label =
        (stem.empty() ? TrimmedText(SpeciesSymbols(species)) : stem) + FormatInteger(start + static_cast<int>(k));
    if (label.size() > static_cast<std::size_t>(kAtomLabelLength)) continue;
    atom.label = FitText(label, kAtomLabelLength);
    if (FindTextIndexExcluding(atom.label, labels, list) > 0) found.push_back(list[k]);
  }
  if (!clashes || !clashCount) return;
  *clashCount = static_cast<int>(found.size());
  if (found.empty()) return;
  if (!clashes->allocated() || clashes->size() < *clashCount) ResizeArray4(*clashes, *clashCount);
  for (int k = 1; k <= *clashCount; ++k) (*clashes)(k) = found[static_cast<std::size_t>(k - 1)];
}

}  // namespace ket
