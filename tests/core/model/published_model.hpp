// Test-side reader of the published-model fixtures of tests/data/published_models (format in the
// README there): the cell, the atoms with fractional coordinates, their elements and disorder
// groups, and the bonds that the authors list at identity symmetry.
#pragma once

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/blocks/atom_basic.hpp"
#include "core/model/unit_cell.hpp"

namespace ket::test {

struct PublishedModel {
  std::array<float, 6> cell = {};
  int space_group_number = 0;
  std::string symbol;                  // Hermann-Mauguin symbol with blanks ("P m -3 m")
  std::vector<std::string> operators;  // "x,y,z" form
  AtomArray atoms;                     // label, fractional xyz and their s.u., occ, biso = 0
  std::vector<std::string> elements;   // per atom, from 0
  std::vector<int> disorder_groups;    // per atom, from 0; 0 for none
  std::vector<std::array<float, 6>> u; // U11 U22 U33 U12 U13 U23 per atom (zeros when isotropic)
  std::vector<float> uiso;             // Uiso or Ueq per atom
  std::vector<int> site_orders;        // order of the site-symmetry group per atom (1 general)
  std::vector<std::pair<std::string, std::string>> bonds;  // labels, as listed
};

// Reads a fixture file; an unreadable file gives an empty model.
inline PublishedModel ReadPublishedModelFile(const std::string& path) {
  PublishedModel model;
  std::ifstream file(path);
  std::vector<ATOM_TYPE> atoms;
  std::string line;
  auto section = [&](int count, auto&& take) {
    for (int k = 0; k < count && std::getline(file, line); ++k) {
      std::istringstream words(line);
      take(words);
    }
  };
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    int count = 0;
    if (key == "cell") {
      for (float& v : model.cell) words >> v;
    } else if (key == "spacegroup") {
      words >> model.space_group_number;
      std::getline(words >> std::ws, model.symbol);
    } else if (key == "symop") {
      model.operators.emplace_back();
      words >> model.operators.back();
    } else if (key == "atoms" && (words >> count)) {
      section(count, [&](std::istringstream& w) {
        ATOM_TYPE atom;
        std::string label, element, adp;
        float uiso = 0.0f;
        int group = 0;
        std::array<float, 6> u = {};
        w >> label >> element >> atom.xyz[0] >> atom.sxyz[0] >> atom.xyz[1] >> atom.sxyz[1] >> atom.xyz[2] >>
            atom.sxyz[2] >> uiso >> adp >> atom.occ >> group;
        for (float& v : u) w >> v;
        int order = 1;
        if (!(w >> order)) order = 1;
        label.resize(kAtomLabelLength, ' ');
        atom.label = label;
        atoms.push_back(atom);
        model.elements.push_back(element);
        model.disorder_groups.push_back(group);
        model.u.push_back(u);
        model.uiso.push_back(uiso);
        model.site_orders.push_back(order);
      });
    } else if (key == "bonds" && (words >> count)) {
      section(count, [&](std::istringstream& w) {
        std::string a, b;
        w >> a >> b;
        model.bonds.emplace_back(a, b);
      });
    }
  }
  if (!atoms.empty()) model.atoms.allocate(static_cast<long>(atoms.size()));
  for (std::size_t i = 0; i < atoms.size(); ++i) model.atoms(static_cast<long>(i) + 1) = atoms[i];
  return model;
}

// Reads tests/data/published_models/<name>.txt.
inline PublishedModel ReadPublishedModel(const std::string& name) {
  return ReadPublishedModelFile(std::string(KET_TEST_DATA) + "/published_models/" + name + ".txt");
}

}  // namespace ket::test
