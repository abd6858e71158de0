// Element and species operations of atom lists that the core offers but does not call yet. Each
// keeps the behaviour its users will expect; the line above it says what it is for.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/crystal/element_list.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// Element tests of single atoms and counts over a model, for restraint and report code to come.
bool AtomHasAtomicNumber(const ATOM_TYPE& atom, int z);
int CountAtomsWithAtomicNumber(const AtomArray& atoms, int z);
int CountHydrogens(const AtomArray& atoms);
// Walks zlist in order to the first atomic number some atom has: true and its position, or false
// and the size of zlist + 1. For choosing the heaviest present element of a preference list.
bool FirstAtomicNumberPresent(const AtomArray& atoms, std::span<const int> zlist, int& position);

// Density in g/cm^3 of z formula units of the given mass (daltons) in the volume (A^3).
float CrystalDensity(float mass, float volume, int z);

// 3 (sp3) for an unbonded B, C, N, O or S atom (z 5, 6, 7, 8, 16), else 0: the guess for an
// isolated atom before hydrogens are placed.
int IsolatedAtomHybridisation(int atom, const BondList& bonds, int z);

// Label of atom n repeats (letter case ignored) the label of an atom before it.
bool LabelRepeatsEarlier(const AtomArray& atoms, int n);

// Largest number among the labels made of the prefix and a number (letter case ignored); the
// prefix is the letters part of label when it is given, else text. 0 when none. For numbering a
// new atom by hand.
int HighestLabelNumber(const AtomArray& atoms, std::optional<std::string_view> label, std::string_view text = {});

// values(i) of the first i with keys(i) = value, 0 when none: a small look-up table.
int ValueForKey(int value, std::span<const int> keys, std::span<const int> values);

// A cell content derived from the atoms' element-table rows: per element the sum of the site
// factors, brought to whole numbers by the least common multiple of their denominators and
// multiplied by the product of the occupancies. For proposing a cell content from a model.
void CellContentFromAtoms(const AtomArray& atoms, ElementList& list);
// f x the mean of the elements' mass attenuation coefficients, weighted by the mass the atoms
// contribute (occ x sitefac x atomic weight). For an absorption estimate from a model.
float ElementWeightedMean(const AtomArray& atoms, float f);
// Gives Fourier peaks elements of a cell content by height: the peaks in descending order of
// zcode take the element whose scaled key (mode 0 atomic number, 1 |neutron length|, 2
// effective scattering power) lies nearest, while the cell content has atoms of it left; then
// the species codes follow from the list. For interpreting a map without a model.
void AssignElementsByKey(AtomArray& atoms, const ElementList& list, int mode);

}  // namespace ket
