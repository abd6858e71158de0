// Species codes and element lists of atom lists. Structure-file readers know an atom's row of the
// element table; most of the core works with species codes (10000 x the species number of the
// working species tables). These operations translate code lists between the two, count the
// elements of an atom list, and classify a model's composition.
#pragma once

#include <span>

#include "core/blocks/atom_basic.hpp"
#include "core/crystal/element_list.hpp"

namespace ket {

// Composition classes of a model.
namespace composition_class {
constexpr int kInorganic = 0;     // no carbon, or a large inorganic part
constexpr int kOrganic = 1;       // only C, H, B, N, O, P, S, F, Cl, Br, I
constexpr int kMetalOrganic = 2;  // organic with a small inorganic part
}  // namespace composition_class

// In these translations the output may be the input array itself.
// codes(i) = 10000 x the first species with atomic number numbers(i), 0 when none.
void SpeciesCodesOfAtomicNumbers(std::span<int> codes, std::span<const int> numbers);
// codes(i) = 10000 x the first species s (1..SpeciesCount) whose record s of the species list
// came from element-table row indices(i); 0 when none, when the index names no element, and
// for every atom when the list is not allocated.
void MatchSpeciesCodes(std::span<int> codes, std::span<const int> indices, const ElementList& species);
// indices(i) = element-table row of the symbol of species code codes(i), 0 when the table lacks
// it (a peak included).
void ElementIndicesOfSpecies(std::span<int> indices, std::span<const int> codes);
// The elements of the atoms' species, in table order, each with the number of atoms naming it.
// Peaks and symbols missing from the table do not enter.
void AtomElementList(const AtomArray& atoms, ElementList& list);
// Some standard uncertainty of the fractional coordinates is set.
bool AtomHasCoordinateSU(const ATOM_TYPE& atom);

// Classifies a model by the elements of its atoms (composition_class codes). An inorganic part
// of less than a fifth of all atoms, counting the oxygens that its atoms bind, makes a carbon
// model metal-organic.
int ModelCompositionClass(const AtomArray& atoms);
// The same classification of an element list with integer counts, one per entry.
int ElementListClass(const ElementList& list, std::span<const int> counts);

}  // namespace ket
