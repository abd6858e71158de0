#include "core/model/atoms/species_codes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/base/numerics/rounding.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/model/atoms/atom_queries.hpp"

namespace ket {

namespace {

// The elements an organic model may hold.
constexpr std::array<int, 11> kOrganicElements = {6, 1, 5, 7, 8, 15, 16, 9, 17, 35, 53};

bool IsOrganicElement(int z) {
  return std::find(kOrganicElements.begin(), kOrganicElements.end(), z) != kOrganicElements.end();
}

int SpeciesInUse() { return std::clamp(SpeciesCount, 0, kSpeciesTableSize); }

}  // namespace

void SpeciesCodesOfAtomicNumbers(std::span<int> codes, std::span<const int> numbers) {
  const int n = SpeciesInUse();
  // Each input is read before its code is written, so the two may be one array.
  for (std::size_t i = 0; i < codes.size(); ++i) {
    int code = 0;
    for (int s = 1; i < numbers.size() && s <= n; ++s) {
      if (SpeciesAtomicNumber(s) == numbers[i]) {
        code = kSpeciesCodeStep * s;
        break;
      }
    }
    codes[i] = code;
  }
}

void MatchSpeciesCodes(std::span<int> codes, std::span<const int> indices, const ElementList& species) {
  const int n = species.allocated() ? std::min(SpeciesInUse(), AllocatedExtent(species)) : 0;
  // Each index is read before its code is written, so that a reader's index column can become
  // the code column in place.
  for (std::size_t i = 0; i < codes.size(); ++i) {
    int code = 0;
    // Row 0 is the peak placeholder: a species whose symbol the table lacks carries it too, and
    // an atom without element must not become that species.
    const int index = i < indices.size() ? indices[i] : 0;
    for (int s = 1; index > 0 && s <= n; ++s) {
      if (species(s).TableIndex == index) {
        code = kSpeciesCodeStep * s;
        break;
      }
    }
    codes[i] = code;
  }
}

void ElementIndicesOfSpecies(std::span<int> indices, std::span<const int> codes) {
  for (std::size_t i = 0; i < codes.size() && i < indices.size(); ++i) {
    indices[i] = ElementIndexBySymbol(SpeciesSymbolOfCode(codes[i]));
  }
}

void AtomElementList(const AtomArray& atoms, ElementList& list) {
  std::vector<int> codes;
  codes.reserve(static_cast<std::size_t>(atoms.size()));
  for (const ATOM_TYPE& a : atoms) codes.push_back(a.spcode);
  std::vector<int> indices(codes.size());
  ElementIndicesOfSpecies(indices, codes);
  ElementListFromIndices(list, indices);
}

bool AtomHasCoordinateSU(const ATOM_TYPE& atom) {
  return std::fabs(atom.sxyz[0]) > 0.0f || std::fabs(atom.sxyz[1]) > 0.0f || std::fabs(atom.sxyz[2]) > 0.0f;
}

int ModelCompositionClass(const AtomArray& atoms) {
  ElementList list;
  AtomElementList(atoms, list);
  const int n = AllocatedExtent(list);
  if (n == 0) return composition_class::kInorganic;
  std::vector<int> counts(static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) counts[static_cast<std::size_t>(k - 1)] = Nint(list(k).CellCount);
  return ElementListClass(list, counts);
}

int ElementListClass(const ElementList& list, std::span<const int> counts) {
  const int n = std::min(AllocatedExtent(list), static_cast<int>(counts.size()));
  auto z = [&](int k) { return list(k).AtomicNumber; };
  auto count = [&](int k) { return counts[static_cast<std::size_t>(k - 1)]; };
  bool carbon = false;
  int inorganic = 0;
  int total = 0;
  for (int k = 1; k <= n; ++k) {
    carbon = carbon || z(k) == 6;
    if (!IsOrganicElement(z(k))) inorganic += count(k);
    total += count(k);
  }
  if (!carbon) return composition_class::kInorganic;
  if (inorganic == 0) return composition_class::kOrganic;
  // The oxygens bound to the inorganic atoms (and to phosphorus) count with them: about 0.7 of
  // each such atom's default valence, up to the oxygens there are.
  for (int k = 1; k <= n; ++k) {
    if (z(k) != 8) continue;
    if (count(k) > 0) {
      int bound = 0;
      for (int j = 1; j <= n; ++j) {
        if (!IsOrganicElement(z(j)) || z(j) == 15) bound += Nint(0.7f * static_cast<float>(DefaultValence(list(j)))) * count(j);
      }
      inorganic += std::min(bound, count(k));
    }
    break;
  }
  if (total <= 0) return composition_class::kInorganic;
  return (100 * inorganic) / total < 21 ? composition_class::kMetalOrganic : composition_class::kInorganic;
}

}  // namespace ket
