// Working species tables set by hand for the atom tests: a list of (symbol, atomic number)
// becomes species 1, 2, ... in that order.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "core/blocks/atom_basic.hpp"
#include "core/crystal/species_tables.hpp"

namespace ket::testing_species {

inline void SetSpecies(std::initializer_list<std::pair<const char*, int>> species) {
  SpeciesCount = 0;
  for (const auto& [symbol, z] : species) {
    ++SpeciesCount;
    SpeciesSymbols(SpeciesCount) = symbol;
    SpeciesAtomicNumber(SpeciesCount) = z;
  }
}

// An atom of species s (0 a peak) with the given label.
inline ATOM_TYPE AtomOf(int s, const std::string& label = "") {
  ATOM_TYPE a;
  a.spcode = 10000 * s;
  a.label = label;
  a.label.resize(kAtomLabelLength, ' ');
  return a;
}

inline AtomArray AtomsOf(std::initializer_list<ATOM_TYPE> list) {
  AtomArray atoms(static_cast<long>(list.size()));
  long i = 0;
  for (const ATOM_TYPE& a : list) atoms(++i) = a;
  return atoms;
}

}  // namespace ket::testing_species
