// Atoms of given elements at given positions for the bond and distance tests: a fixed set of
// working species, and atoms whose species code names one of them by its symbol.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "core/base/text/text.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/crystal/species_tables.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"

namespace ket::test {

inline void SetTestSpecies() {
  testing_species::SetSpecies(
      {{"H", 1}, {"C", 6}, {"N", 7}, {"O", 8}, {"F", 9}, {"Al", 13}, {"P", 15}, {"Cl", 17}, {"Fe", 26}, {"Ga", 31}});
}

// The species code of a symbol among the working species; 0 (a peak) for any other symbol.
inline int TestSpeciesCode(std::string_view symbol) {
  for (int s = 1; s <= SpeciesCount; ++s) {
    if (TrimmedText(SpeciesSymbols(s)) == symbol) return 10000 * s;
  }
  return 0;
}

inline ATOM_TYPE TestAtom(std::string_view symbol, float x, float y, float z, const std::string& label = "") {
  ATOM_TYPE atom = testing_species::AtomOf(TestSpeciesCode(symbol) / 10000, label);
  atom.xyz[0] = x;
  atom.xyz[1] = y;
  atom.xyz[2] = z;
  return atom;
}

// An atom at distance r from the origin in the xy plane, at angle degrees from x.
inline ATOM_TYPE TestAtomAtAngle(std::string_view symbol, float r, double degrees, const std::string& label = "") {
  const double t = degrees * std::acos(-1.0) / 180.0;
  return TestAtom(symbol, r * static_cast<float>(std::cos(t)), r * static_cast<float>(std::sin(t)), 0.0f, label);
}

}  // namespace ket::test
