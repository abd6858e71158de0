// Molecules for the ring and bond-order tests: the published models (atoms of disorder component
// 0 or 1, hydrogens kept, bonds found by distance) with the reference rings that
// tests/data/make_ring_reference.py found independently, and small molecules built from ideal
// geometries.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/base/text/text.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/bond_search.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"
#include "core/model/unit_cell.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"
#include "tests/core/model/element_atoms.hpp"
#include "tests/core/model/published_model.hpp"

namespace ket::test {

inline void SetMoleculeSpecies() {
  testing_species::SetSpecies(
      {{"H", 1}, {"C", 6}, {"N", 7}, {"O", 8}, {"F", 9}, {"P", 15}, {"S", 16}, {"Cl", 17}, {"Fe", 26}, {"Pd", 46}});
}

inline std::string Label(const AtomArray& atoms, int a) { return TrimmedText(atoms(a).label); }

// A published model with Cartesian and fractional atoms and the bonds found between them.
struct RingModel {
  std::array<float, 6> cell = {};
  AtomArray cartesian;
  AtomArray fractional;
  BondList bonds;
};

inline RingModel LoadRingModel(const std::string& name) {
  const PublishedModel model = ReadPublishedModel(name);
  RingModel result;
  result.cell = model.cell;
  std::vector<ATOM_TYPE> kept;
  for (int i = 1; i <= static_cast<int>(model.atoms.size()); ++i) {
    if (model.disorder_groups[static_cast<std::size_t>(i - 1)] > 1) continue;
    ATOM_TYPE atom = model.atoms(i);
    atom.spcode = TestSpeciesCode(model.elements[static_cast<std::size_t>(i - 1)]);
    kept.push_back(atom);
  }
  result.fractional.allocate(static_cast<long>(kept.size()));
  for (std::size_t i = 0; i < kept.size(); ++i) result.fractional(static_cast<long>(i) + 1) = kept[i];
  result.cartesian = result.fractional;
  TransformAtomCoords(result.cartesian, OrthMatrixCz(result.cell));
  FindBondsByDistance(result.cartesian, result.bonds);
  return result;
}

struct ReferenceRing {
  int size = 0;
  std::array<double, 3> centre = {};  // fractional
  double mean_torsion = 0.0;
  std::set<std::string> labels;
};

// The rings of tests/data/ring_reference.txt by model name.
inline std::map<std::string, std::vector<ReferenceRing>> ReadRingReference() {
  std::map<std::string, std::vector<ReferenceRing>> result;
  std::ifstream file(std::string(KET_TEST_DATA) + "/ring_reference.txt");
  std::string line;
  std::string model;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "model") {
      words >> model;
      result[model];
    } else if (key == "ring") {
      ReferenceRing ring;
      words >> ring.size >> ring.centre[0] >> ring.centre[1] >> ring.centre[2] >> ring.mean_torsion;
      std::string label;
      while (words >> label) ring.labels.insert(label);
      result[model].push_back(ring);
    }
  }
  return result;
}

// A small molecule in Cartesian coordinates (Angstrom), its bonds given by label.
struct Molecule {
  std::vector<ATOM_TYPE> atoms;
  std::vector<std::pair<int, int>> bonds;

  int Add(const std::string& symbol, float x, float y, float z, const std::string& label) {
    atoms.push_back(TestAtom(symbol, x, y, z, label));
    return static_cast<int>(atoms.size());
  }
  int Index(const std::string& label) const {
    for (std::size_t i = 0; i < atoms.size(); ++i) {
      if (TrimmedText(atoms[i].label) == label) return static_cast<int>(i) + 1;
    }
    ADD_FAILURE() << "no atom " << label;
    return 0;
  }
  void Bond(const std::string& a, const std::string& b) { bonds.emplace_back(Index(a), Index(b)); }

  AtomArray Cartesian() const {
    AtomArray result(static_cast<long>(atoms.size()));
    for (std::size_t i = 0; i < atoms.size(); ++i) result(static_cast<long>(i) + 1) = atoms[i];
    return result;
  }
  // Bond records with their Cartesian lengths, order 0.
  BondList Bonds() const {
    BondList result;
    if (bonds.empty()) return result;
    result.allocate(static_cast<long>(bonds.size()));
    for (std::size_t k = 0; k < bonds.size(); ++k) {
      const auto [i, j] = bonds[k];
      const float d = CartDistance(Position(atoms[static_cast<std::size_t>(i - 1)].xyz),
                                   Position(atoms[static_cast<std::size_t>(j - 1)].xyz));
      result(static_cast<long>(k) + 1) = BOND_TYPE{i, j, d, 0.3f, 0};
    }
    return result;
  }
};

// A regular polygon of atoms in the xy plane around (cx, cy): radius r, first vertex at angle
// start (degrees), labels prefix1, prefix2, ... and ring bonds; each atom's substituent (an
// element other than "") sits outward at distance d.
inline void AddPolygon(Molecule& m, const std::vector<std::string>& symbols, const std::vector<std::string>& labels,
                       float cx, float cy, float r, double start) {
  const std::size_t n = symbols.size();
  for (std::size_t k = 0; k < n; ++k) {
    const double t = (start + 360.0 * static_cast<double>(k) / static_cast<double>(n)) * std::acos(-1.0) / 180.0;
    m.Add(symbols[k], cx + r * static_cast<float>(std::cos(t)), cy + r * static_cast<float>(std::sin(t)), 0.0f,
          labels[k]);
  }
  for (std::size_t k = 0; k < n; ++k) m.Bond(labels[k], labels[(k + 1) % n]);
}

// Adds an atom bonded to the atom labelled from, at distance d along the direction from (cx, cy)
// through that atom (outward from a ring centre).
inline void AddOutward(Molecule& m, const std::string& symbol, const std::string& label, const std::string& from,
                       float cx, float cy, float d) {
  const ATOM_TYPE& a = m.atoms[static_cast<std::size_t>(m.Index(from) - 1)];
  const float dx = a.xyz[0] - cx;
  const float dy = a.xyz[1] - cy;
  const float len = std::sqrt(dx * dx + dy * dy);
  m.Add(symbol, a.xyz[0] + d * dx / len, a.xyz[1] + d * dy / len, a.xyz[2], label);
  m.Bond(from, label);
}

// Benzene: C1..C6 (radius 1.39 A), each with its hydrogen H1..H6 (1.09 A), the hydrogen listed
// before its carbon.
inline Molecule Benzene() {
  Molecule m;
  for (int k = 0; k < 6; ++k) {
    const double t = 60.0 * k * std::acos(-1.0) / 180.0;
    const auto c = static_cast<float>(std::cos(t));
    const auto s = static_cast<float>(std::sin(t));
    m.Add("H", 2.48f * c, 2.48f * s, 0.0f, "H" + std::to_string(k + 1));
    m.Add("C", 1.39f * c, 1.39f * s, 0.0f, "C" + std::to_string(k + 1));
  }
  for (int k = 1; k <= 6; ++k) {
    m.Bond("C" + std::to_string(k), "C" + std::to_string(k % 6 + 1));
    m.Bond("C" + std::to_string(k), "H" + std::to_string(k));
  }
  return m;
}

// Naphthalene: two hexagons of side 1.40 A sharing C9-C10, hydrogens on the eight outer carbons.
inline Molecule Naphthalene() {
  Molecule m;
  const float r = 1.40f;
  const float h = r * std::sqrt(3.0f) / 2.0f;
  // Outer carbons in ring order around the molecule, then the two shared ones.
  const std::vector<std::array<float, 2>> c = {{h, 1.5f * r},   {2 * h, r / 2},   {2 * h, -r / 2}, {h, -1.5f * r},
                                               {-h, -1.5f * r}, {-2 * h, -r / 2}, {-2 * h, r / 2}, {-h, 1.5f * r},
                                               {0, r / 2},      {0, -r / 2}};
  for (std::size_t k = 0; k < c.size(); ++k) m.Add("C", c[k][0], c[k][1], 0.0f, "C" + std::to_string(k + 1));
  for (const auto& [a, b] : std::vector<std::pair<int, int>>{
           {1, 2}, {2, 3}, {3, 4}, {4, 10}, {10, 9}, {9, 1}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {10, 5}}) {
    m.Bond("C" + std::to_string(a), "C" + std::to_string(b));
  }
  for (int k = 1; k <= 8; ++k) {
    const float cx = k <= 4 ? h : -h;
    AddOutward(m, "H", "H" + std::to_string(k), "C" + std::to_string(k), cx, 0.0f, 1.09f);
  }
  return m;
}

// Cyclohexane in the chair form: alternate carbons 0.23 A above and below the mean plane, ring
// torsions about 55 degrees.
inline Molecule Chair() {
  Molecule m;
  for (int k = 0; k < 6; ++k) {
    const double t = std::acos(-1.0) * k / 3.0;
    m.Add("C", 1.44f * static_cast<float>(std::cos(t)), 1.44f * static_cast<float>(std::sin(t)),
          k % 2 == 0 ? 0.23f : -0.23f, "C" + std::to_string(k + 1));
  }
  for (int k = 1; k <= 6; ++k) m.Bond("C" + std::to_string(k), "C" + std::to_string(k % 6 + 1));
  return m;
}

// A model in a cubic cell of edge 30 A: the fractional positions of Cartesian ones (shifted to
// the cell's middle), with CurrentCell set to that cell.
inline AtomArray InCubicCell(const AtomArray& cartesian) {
  constexpr float kEdge = 30.0f;
  for (int k = 0; k < 6; ++k) CurrentCell(k + 1) = k < 3 ? kEdge : 90.0f;
  AtomArray fractional = cartesian;
  for (ATOM_TYPE& a : fractional) {
    for (float& x : a.xyz) x = x / kEdge + 0.5f;
  }
  return fractional;
}

}  // namespace ket::test
