#include "core/model/atoms/atom_queries.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "core/base/array_resize.hpp"
#include "core/base/text/label_lists.hpp"
#include "core/base/text/number_format.hpp"
#include "core/base/text/text.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/bond_upkeep.hpp"

namespace ket {

namespace {

// The elements that are not metals; boron, silicon, arsenic, selenium, tellurium and astatine
// are not among them.
constexpr std::array<int, 16> kNonMetals = {1, 2, 6, 7, 8, 9, 10, 15, 16, 17, 18, 35, 36, 53, 54, 86};

// A label as the uniqueness test sees it: its first 16 characters, upper case, trailing blanks
// dropped.
std::string LabelKey(std::string_view label) {
  return UpperCaseCopy(TrimmedText(label.substr(0, std::min<std::size_t>(label.size(), kAtomLabelLength))));
}

}  // namespace

int SpeciesOfCode(int code) {
  const int s = std::abs(code / kSpeciesCodeStep);
  return s <= kSpeciesTableSize ? s : 0;
}

std::string SpeciesSymbolOfCode(int code) {
  const int s = SpeciesOfCode(code);
  return FitText(s == 0 ? std::string_view("Q") : std::string_view(SpeciesSymbols(s)), kAtomSymbolLength);
}

std::string AtomElementSymbol(const ATOM_TYPE& atom) { return SpeciesSymbolOfCode(atom.spcode); }

bool AtomSymbolIs(const ATOM_TYPE& atom, std::string_view text) {
  return EqualNoCaseNoBlanks(text, AtomElementSymbol(atom));
}

bool AtomSymbolInList(const ATOM_TYPE& atom, std::span<const std::string> texts) {
  const std::string symbol = AtomElementSymbol(atom);
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return EqualNoCaseNoBlanks(t, symbol); });
}

int CountAtomsWithSymbol(const AtomArray& atoms, std::string_view text) {
  return static_cast<int>(std::count_if(atoms.begin(), atoms.end(), [&](const ATOM_TYPE& a) { return AtomSymbolIs(a, text); }));
}

int AtomicNumberOfAtom(const ATOM_TYPE& atom) {
  const int s = SpeciesOfCode(atom.spcode);
  return s == 0 ? 0 : SpeciesAtomicNumber(s);
}

bool AnyAtomWithAtomicNumber(const AtomArray& atoms, int z) {
  return std::any_of(atoms.begin(), atoms.end(), [z](const ATOM_TYPE& a) { return AtomicNumberOfAtom(a) == z; });
}

bool AtomIsHydrogen(const ATOM_TYPE& atom) { return AtomicNumberOfAtom(atom) == 1; }

bool ModelHasHydrogen(const AtomArray& atoms) { return AnyAtomWithAtomicNumber(atoms, 1); }

bool IsNonMetal(int z) { return std::find(kNonMetals.begin(), kNonMetals.end(), z) != kNonMetals.end(); }

bool AtomIsMetal(const ATOM_TYPE& atom) { return !IsNonMetal(AtomicNumberOfAtom(atom)); }

bool CellContentHasAtomicNumber(int z) {
  const int n = std::clamp(SpeciesCount, 0, kSpeciesTableSize);
  for (int s = 1; s <= n; ++s) {
    if (SpeciesAtomicNumber(s) == z) return true;
  }
  return false;
}

void AtomsWithElement(int n, const AtomArray& atoms, Array<int>& list, int& count) {
  count = static_cast<int>(std::count_if(atoms.begin(), atoms.end(), [n](const ATOM_TYPE& a) { return a.elem == n; }));
  if (count < 1) return;
  if (list.size() < count) ResizeArray4(list, count);
  int k = 0;
  for (long i = atoms.lbound(); i <= atoms.ubound(); ++i) {
    if (atoms(i).elem == n) list(++k) = static_cast<int>(i);
  }
}

void SetDefaultBiso(ATOM_TYPE& atom, std::optional<int> z) {
  const int zz = z.value_or(AtomicNumberOfAtom(atom));
  if (zz == 1) {
    atom.biso = 6.0f;
  } else if (IsNonMetal(zz)) {
    atom.biso = 3.0f;
  } else {
    atom.biso = 1.0f;
  }
}

void SetAtomZCode(ATOM_TYPE& atom) { atom.zcode = static_cast<float>(kSpeciesCodeStep * AtomicNumberOfAtom(atom)); }

float VolumePerAtom(const AtomArray& atoms, int mult, float volume) {
  float s = 0.0f;
  for (const ATOM_TYPE& a : atoms) {
    if (!AtomIsHydrogen(a)) s += a.sitefac * a.occ;
  }
  return s > 0.0f ? volume / (static_cast<float>(mult) * s) : 0.0f;
}

float VolumePerCellContentAtom(std::span<const std::string> symbols, std::span<const int> counts, float volume) {
  int s = 0;
  for (std::size_t i = 0; i < symbols.size() && i < counts.size(); ++i) {
    if (!EqualNoCase(symbols[i], "H")) s += counts[i];
  }
  return s > 0 ? volume / static_cast<float>(s) : 0.0f;
}

float ExpectedAtomBondDistance(const ATOM_TYPE& atom1, const ATOM_TYPE& atom2) {
  return BondLengthOrRadiusSum(AtomicNumberOfAtom(atom1), AtomicNumberOfAtom(atom2));
}

void AtomPairBondOrder(const ATOM_TYPE& atom1, const ATOM_TYPE& atom2, int* order, float* length, float* deviation) {
  const float dx = atom1.xyz[0] - atom2.xyz[0];
  const float dy = atom1.xyz[1] - atom2.xyz[1];
  const float dz = atom1.xyz[2] - atom2.xyz[2];
  const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  int found = 0;
  float tabulated = 0.0f;
  float off = 0.0f;
  BondOrderFromDistance(AtomicNumberOfAtom(atom1), AtomicNumberOfAtom(atom2), d, found, tabulated, &off);
  if (order) *order = found;
  if (deviation) *deviation = off;
  if (length) *length = found >= 1 ? tabulated : d;
}

int LabelNumber(const ATOM_TYPE& atom) {
  int number = 0;
  int status = 0;
  SplitLabelLettersDigits(atom.label, nullptr, number, status);
  return status == 0 ? number : -1;
}

void MakeLabelsUnique(AtomArray& atoms) {
  // The highest number per letters part over all labels, kept up to date as labels change. A
  // repeated label leaves its twin among the earlier atoms, so replacing it never lowers a
  // highest number: the table gives what a scan of every label would, once per model instead of
  // once per repeat (protein models repeat CA, N, C and O thousands of times).
  std::unordered_map<std::string, int> highest;
  auto record = [&highest](std::string_view label) {
    std::string letters;
    int number = 0;
    int status = 0;
    SplitLabelLettersDigits(label, &letters, number, status);
    if (status != 0) return;
    int& h = highest[LabelKey(letters)];
    h = std::max(h, number);
  };
  for (const ATOM_TYPE& a : atoms) record(a.label);

  std::unordered_set<std::string> earlier;
  for (long i = atoms.lbound(); i <= atoms.ubound(); ++i) {
    if (earlier.insert(LabelKey(atoms(i).label)).second) continue;
    std::string prefix;
    int number = 0;
    int status = 0;
    SplitLabelLettersDigits(atoms(i).label, &prefix, number, status);
    const auto found = highest.find(LabelKey(prefix));
    const int m = found == highest.end() ? 0 : found->second;
    atoms(i).label = FitText(TrimmedText(prefix) + FormatInteger(m + 1), kAtomLabelLength);
    record(atoms(i).label);
    earlier.insert(LabelKey(atoms(i).label));
  }
}

}  // namespace ket
