// A fixed set of working species for model tests, so that atoms can be given an element through
// their species code: species s has the atomic number kTestSpecies[s - 1].
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/blocks/atom_basic.hpp"
#include "core/crystal/species_tables.hpp"

namespace ket::test {

struct TestSpecies {
  const char* symbol;
  int z;
};
inline constexpr std::array<TestSpecies, 10> kTestSpecies = {{
    {"H", 1}, {"C", 6}, {"N", 7}, {"O", 8}, {"F", 9}, {"Al", 13}, {"P", 15}, {"Cl", 17}, {"Fe", 26}, {"Ga", 31}}};

inline void SetTestSpecies() {
  SpeciesCount = static_cast<int>(kTestSpecies.size());
  for (int s = 1; s <= SpeciesCount; ++s) SpeciesAtomicNumber(s) = kTestSpecies[static_cast<std::size_t>(s - 1)].z;
}

// The species code of an element symbol of kTestSpecies; 0 (a peak) for any other symbol.
inline int TestSpeciesCode(std::string_view symbol) {
  for (std::size_t s = 0; s < kTestSpecies.size(); ++s) {
    if (symbol == kTestSpecies[s].symbol) return static_cast<int>(s + 1) * 10000;
  }
  return 0;
}

inline ATOM_TYPE TestAtom(std::string_view symbol, float x, float y, float z, std::string label = "") {
  ATOM_TYPE atom;
  atom.xyz[0] = x;
  atom.xyz[1] = y;
  atom.xyz[2] = z;
  atom.spcode = TestSpeciesCode(symbol);
  label.resize(kAtomLabelLength, ' ');
  atom.label = label;
  return atom;
}

}  // namespace ket::test
