#include "core/model/atoms/atom_labels.hpp"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core/base/text/label_lists.hpp"
#include "core/base/text/number_format.hpp"
#include "core/base/text/text.hpp"
#include "core/base/numerics/random_stats.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/bond_list_ops.hpp"
#include "core/model/atoms/atom_queries.hpp"

namespace ket {

namespace {

// The symbol a label starts with: the species symbol without its blanks, "Q" for a peak.
std::string LabelSymbol(int s) { return s == 0 ? std::string("Q") : TrimmedText(SpeciesSymbols(s)); }

// Gives the atom the next serial number of its species.
void NextLabel(ATOM_TYPE& atom, std::vector<int>& counters) {
  const int s = SpeciesOfCode(atom.spcode);
  const int serial = ++counters[static_cast<std::size_t>(s)];
  atom.label = FitText(LabelSymbol(s) + FormatInteger(serial), kAtomLabelLength);
}

}  // namespace

void RelabelAtoms(AtomArray& atoms, std::optional<std::span<const int>> list) {
  const long n = atoms.size();
  if (!list) {
    int smax = 0;
    for (const ATOM_TYPE& a : atoms) smax = std::max(smax, SpeciesOfCode(a.spcode));
    std::vector<int> counters(static_cast<std::size_t>(smax) + 1, 0);
    for (ATOM_TYPE& a : atoms) NextLabel(a, counters);
    return;
  }

  std::vector<char> listed(static_cast<std::size_t>(n) + 1, 0);
  int smax = 0;
  for (const int i : *list) {
    if (i < 1 || i > n) continue;
    listed[static_cast<std::size_t>(i)] = 1;
    smax = std::max(smax, SpeciesOfCode(atoms(i).spcode));
  }
  std::vector<int> counters(static_cast<std::size_t>(smax) + 1, 0);

  // The numbers the other atoms already bear, per species symbol.
  for (long i = 1; i <= n; ++i) {
    if (listed[static_cast<std::size_t>(i)]) continue;
    std::string letters;
    int number = 0;
    int status = 0;
    SplitLabelLettersDigits(atoms(i).label, &letters, number, status);
    if (status != 0) continue;
    if (EqualNoCase(letters, "Q")) {
      counters[0] = std::max(counters[0], number);
      continue;
    }
    for (int m = 1; m <= smax; ++m) {
      if (EqualNoCase(letters, SpeciesSymbols(m))) {
        counters[static_cast<std::size_t>(m)] = std::max(counters[static_cast<std::size_t>(m)], number);
        break;
      }
    }
  }

  for (const int i : *list) {
    if (i >= 1 && i <= n) NextLabel(atoms(i), counters);
  }
}

void DuplicateSelectedAtoms(AtomArray& atoms, BondList& bonds, std::optional<std::span<const int>> list) {
  const int n = AtomCount(atoms);
  if (n == 0) return;
  // A position outside the model names no atom: copying it would add a blank atom at the origin.
  std::vector<int> chosen;
  if (list) {
    std::copy_if(list->begin(), list->end(), std::back_inserter(chosen), [n](int i) { return i >= 1 && i <= n; });
  } else {
    chosen.resize(static_cast<std::size_t>(n));
    std::iota(chosen.begin(), chosen.end(), 1);
  }
  const int c = static_cast<int>(chosen.size());
  if (c == 0) return;

  AtomArray copies(c);
  for (int k = 1; k <= c; ++k) copies(k) = atoms(chosen[static_cast<std::size_t>(k - 1)]);
  // One shift for all copies keeps their geometry; moving them together keeps it too.
  Array<float> shift(3);
  FillRandomUniform(shift, 3, 0.0f, 0.5f);
  ShiftAtoms(copies, Vec3{shift(1), shift(2), shift(3)});
  MoveModelIntoCell(copies);

  const int nb = BondCount(bonds);
  if (!list) {
    // Every bond has its copy, with its length, uncertainty and order.
    if (nb > 0) {
      ResizeBondArray(bonds, 2 * nb);
      for (int k = 1; k <= nb; ++k) bonds(nb + k) = ShiftedBondRecord(bonds(k), n);
    }
  } else if (nb > 0) {
    BondList among;
    int count = 0;
    BondsWithinSubset(bonds, chosen, among, count);
    AppendBonds(bonds, among, n);
  }

  ResizeAtomArray(atoms, n + c);
  for (int k = 1; k <= c; ++k) atoms(n + k) = copies(k);
  std::vector<int> fresh(static_cast<std::size_t>(c));
  std::iota(fresh.begin(), fresh.end(), n + 1);
  RelabelAtoms(atoms, std::span<const int>(fresh));
}

}  // namespace ket
