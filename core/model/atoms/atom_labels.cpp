#include "core/model/atoms/atom_labels.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/text/label_lists.hpp"
#include "core/base/text/number_format.hpp"
#include "core/base/text/text.hpp"
#include "core/crystal/species_tables.hpp"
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

}  // namespace ket
