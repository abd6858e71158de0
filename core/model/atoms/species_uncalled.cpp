#include "core/model/atoms/species_uncalled.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/text/text.hpp"
#include "core/base/numerics/index_sort.hpp"
#include "core/base/text/label_lists.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/fractions.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/atoms/species_codes.hpp"

namespace ket {

bool AtomHasAtomicNumber(const ATOM_TYPE& atom, int z) { return AtomicNumberOfAtom(atom) == z; }

int CountAtomsWithAtomicNumber(const AtomArray& atoms, int z) {
  return static_cast<int>(
      std::count_if(atoms.begin(), atoms.end(), [z](const ATOM_TYPE& a) { return AtomicNumberOfAtom(a) == z; }));
}

int CountHydrogens(const AtomArray& atoms) { return CountAtomsWithAtomicNumber(atoms, 1); }

bool FirstAtomicNumberPresent(const AtomArray& atoms, std::span<const int> zlist, int& position) {
  for (std::size_t k = 0; k < zlist.size(); ++k) {
    if (AnyAtomWithAtomicNumber(atoms, zlist[k])) {
      position = static_cast<int>(k) + 1;
      return true;
    }
  }
  position = static_cast<int>(zlist.size()) + 1;
  return false;
}

// 1.6605438 converts daltons per cubic angstrom into grams per cubic centimetre.
float CrystalDensity(float mass, float volume, int z) { return static_cast<float>(z) * 1.6605438f * mass / volume; }

int IsolatedAtomHybridisation(int atom, const BondList& bonds, int z) {
  if (CountAtomBonds(bonds, atom) != 0) return 0;
  return (z == 5 || z == 6 || z == 7 || z == 8 || z == 16) ? 3 : 0;
}

bool LabelRepeatsEarlier(const AtomArray& atoms, int n) {
  if (n < 2) return false;
  for (int i = 1; i < n; ++i) {
    if (EqualNoCase(atoms(i).label, atoms(n).label)) return true;
  }
  return false;
}

int HighestLabelNumber(const AtomArray& atoms, std::optional<std::string_view> label, std::string_view text) {
  std::string prefix(text);
  if (label) {
    int number = 0;
    int status = 0;
    SplitLabelLettersDigits(*label, &prefix, number, status);
  }
  int highest = 0;
  for (const ATOM_TYPE& a : atoms) {
    std::string letters;
    int number = 0;
    int status = 0;
    SplitLabelLettersDigits(a.label, &letters, number, status);
    if (status == 0 && EqualNoCase(letters, prefix)) highest = std::max(highest, number);
  }
  return highest;
}

int ValueForKey(int value, std::span<const int> keys, std::span<const int> values) {
  for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
    if (keys[i] == value) return values[i];
  }
  return 0;
}

namespace {

int AtomicNumberOfRow(int row) { return row >= 1 && row <= ElementCount ? ElementTable(row).AtomicNumber : 0; }

}  // namespace

void CellContentFromAtoms(const AtomArray& atoms, ElementList& list) {
  // The atomic numbers stand in for table rows here, which picks the neutral element of an ion.
  std::vector<int> numbers;
  for (const ATOM_TYPE& a : atoms) numbers.push_back(AtomicNumberOfRow(a.elem));
  ElementListFromIndices(list, numbers);
  const int n = AllocatedExtent(list);
  if (n == 0) return;
  std::vector<float> counts(static_cast<std::size_t>(n), 0.0f);
  std::vector<float> occupancy(static_cast<std::size_t>(n), 1.0f);
  std::vector<int> denominators(static_cast<std::size_t>(n), 1);
  for (int k = 1; k <= n; ++k) {
    const auto j = static_cast<std::size_t>(k - 1);
    for (const ATOM_TYPE& a : atoms) {
      if (AtomicNumberOfRow(a.elem) != list(k).AtomicNumber) continue;
      counts[j] += a.sitefac;
      occupancy[j] *= a.occ;
    }
    denominators[j] = RealToFraction(counts[j]).Denominator;
  }
  const int lcm = LcmOfList(denominators);
  for (int k = 1; k <= n; ++k) {
    const auto j = static_cast<std::size_t>(k - 1);
    list(k).CellCount = counts[j] * static_cast<float>(lcm) * occupancy[j];
  }
}

float ElementWeightedMean(const AtomArray& atoms, float f) {
  ElementList list;
  AtomElementList(atoms, list);
  float sum = 0.0f;
  float weighted = 0.0f;
  for (int k = 1; k <= AllocatedExtent(list); ++k) {
    float present = 0.0f;
    for (const ATOM_TYPE& a : atoms) {
      if (a.elem == list(k).TableIndex) present += a.occ * a.sitefac;
    }
    const float weight = present * list(k).AtomicWeight;
    sum += weight;
    weighted += weight * list(k).AnomalousMo(3);
  }
  return sum > 0.0f ? f * weighted / sum : 0.0f;
}

void AssignElementsByKey(AtomArray& atoms, const ElementList& list, int mode) {
  const int natoms = static_cast<int>(atoms.size());
  if (natoms == 0) return;
  const int nlist = AllocatedExtent(list);
  if (nlist == 0) {
    for (ATOM_TYPE& a : atoms) a.spcode = 0;
    return;
  }
  auto element_key = [mode](const ElementRecord& r) {
    if (mode == 0) return static_cast<float>(r.AtomicNumber);
    return mode == 1 ? std::fabs(r.NeutronLength) : r.ElectronPower;
  };
  ElementList sorted;
  CopyElementList(sorted, list);
  SortElementList(sorted, mode, -1);
  // By atomic number the hydrogens, last in the sorted list, are never seen as peaks; a list of
  // hydrogen alone keeps it, so that one entry always takes part.
  const int m = (mode == 0 && nlist > 1 && sorted(nlist).AtomicNumber == 1) ? nlist - 1 : nlist;

  std::vector<float> keys(static_cast<std::size_t>(natoms));
  for (int i = 1; i <= natoms; ++i) keys[static_cast<std::size_t>(i - 1)] = mode == 1 ? std::fabs(atoms(i).zcode) : atoms(i).zcode;
  std::vector<int> order(static_cast<std::size_t>(natoms));
  indexx(keys, order);
  const float top = element_key(sorted(1));
  const float scale = top != 0.0f ? keys[static_cast<std::size_t>(order.back() - 1)] / top : 1.0f;

  std::vector<float> remaining(static_cast<std::size_t>(m));
  for (int k = 1; k <= m; ++k) remaining[static_cast<std::size_t>(k - 1)] = sorted(k).CellCount;
  std::vector<float> differences(static_cast<std::size_t>(m));
  std::vector<int> nearest(static_cast<std::size_t>(m));
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    ATOM_TYPE& atom = atoms(*it);
    const float a = keys[static_cast<std::size_t>(*it - 1)];
    for (int k = 1; k <= m; ++k) differences[static_cast<std::size_t>(k - 1)] = std::fabs(element_key(sorted(k)) * scale - a);
    indexx(differences, nearest);
    int chosen = m;
    int previous = 0;
    for (const int k : nearest) {
      if (remaining[static_cast<std::size_t>(k - 1)] > 0.0f && k > previous) {
        chosen = k;
        break;
      }
      previous = k;
    }
    atom.elem = sorted(chosen).TableIndex;
    remaining[static_cast<std::size_t>(chosen - 1)] -= static_cast<float>(SymmetryData.FullOperatorCount) * atom.sitefac;
  }

  std::vector<int> rows;
  for (const ATOM_TYPE& a : atoms) rows.push_back(a.elem);
  std::vector<int> codes(rows.size());
  MatchSpeciesCodes(codes, rows, list);
  for (int i = 1; i <= natoms; ++i) atoms(i).spcode = codes[static_cast<std::size_t>(i - 1)];
}

}  // namespace ket
