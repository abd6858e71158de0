// The group constructions on published models, with the hydrogens taken away and the heavy-atom
// bonds the authors list: methine hydrogens equal an independent computation of the construction
// (tests/data/make_hydrogen_references.py) and lie near the authors' riding positions, methylene
// pairs follow the riding directions, and aromatic hydrogens of an ordered phenyl ring follow the
// refined ones.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/contacts/hydrogen_positions.hpp"
#include "tests/core/model/contacts/cartesian_checks.hpp"
#include "tests/core/model/element_atoms.hpp"
#include "tests/core/model/published_model.hpp"

namespace ket {
namespace {

using test::At;

// Angle (degrees) between the directions from p to a and from p to b.
float DirectionAngle(const Vec3& p, const Vec3& a, const Vec3& b) { return test::AngleDegrees(a, p, b); }

// A published model as Cartesian heavy atoms with their listed bonds, and the authors' hydrogens
// by parent label.
struct HeavyModel {
  CELL_TYPE cell;
  AtomArray atoms;  // Cartesian
  NeighbourLists neighbours;
  std::map<std::string, int> index;                   // heavy-atom label -> index
  std::map<std::string, std::vector<Vec3>> hydrogens;  // parent label -> Cartesian hydrogens
};

HeavyModel StripHydrogens(const std::string& name) {
  const test::PublishedModel model = test::ReadPublishedModel(name);
  HeavyModel m;
  m.cell = BuildCell(model.cell);
  const Matrix33 orth = m.cell.CellGetOrthMatrix();
  std::map<std::string, Vec3> hydrogenAt;
  std::vector<ATOM_TYPE> heavy;
  for (long i = 1; i <= model.atoms.size(); ++i) {
    const std::string label = TrimmedText(model.atoms(i).label);
    const ATOM_TYPE c = TransformedAtom(model.atoms(i), orth);
    if (model.elements[static_cast<std::size_t>(i - 1)] == "H") {
      hydrogenAt[label] = At(c);
      continue;
    }
    if (m.index.count(label) != 0) continue;  // a second disorder component keeps the first
    heavy.push_back(test::TestAtom(model.elements[static_cast<std::size_t>(i - 1)], c.xyz[0], c.xyz[1], c.xyz[2], label));
    m.index[label] = static_cast<int>(heavy.size());
  }
  m.atoms.allocate(static_cast<long>(heavy.size()));
  for (std::size_t k = 0; k < heavy.size(); ++k) m.atoms(static_cast<long>(k) + 1) = heavy[k];
  std::vector<BOND_TYPE> bonds;
  std::set<std::pair<int, int>> listed;  // disorder components list some bonds twice
  for (const auto& [a, b] : model.bonds) {
    if (m.index.count(a) != 0 && m.index.count(b) != 0) {
      const std::pair<int, int> pair = std::minmax(m.index[a], m.index[b]);
      if (listed.insert(pair).second) bonds.push_back(BOND_TYPE{pair.first, pair.second, 1.5f, 0.3f, 0});
    } else if (m.index.count(a) != 0 && hydrogenAt.count(b) != 0) {
      m.hydrogens[a].push_back(hydrogenAt[b]);
    } else if (m.index.count(b) != 0 && hydrogenAt.count(a) != 0) {
      m.hydrogens[b].push_back(hydrogenAt[a]);
    }
  }
  BondList list(static_cast<long>(bonds.size()));
  for (std::size_t k = 0; k < bonds.size(); ++k) list(static_cast<long>(k) + 1) = bonds[k];
  BuildNeighbourLists(AtomCount(m.atoms), list, m.neighbours);
  return m;
}

class PublishedHydrogenPositionsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::SetTestSpecies(); }
};

TEST_F(PublishedHydrogenPositionsTest, SucroseMethineHydrogensMatchTheIndependentConstruction) {
  const HeavyModel m = StripHydrogens("sucrose_p21");
  std::ifstream file(std::string(KET_TEST_DATA) + "/hydrogen_references/sucrose_methine.txt");
  std::string line;
  int checked = 0;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string parent;
    ATOM_TYPE reference;
    float riding = 0.0f;
    words >> parent >> reference.xyz[0] >> reference.xyz[1] >> reference.xyz[2] >> riding;
    const int p = m.index.at(parent);
    AtomArray h;
    BondList b;
    int status = -1;
    PlaceMethineH(h, b, p, m.atoms, m.neighbours, 0.93f, m.cell, true, status);
    ASSERT_EQ(status, 0) << parent;
    const Vec3 expected = At(TransformedAtom(reference, m.cell.CellGetOrthMatrix()));
    EXPECT_LT(CartDistance(At(h(1)), expected), 0.001f) << parent;
    EXPECT_NEAR(CartDistance(At(h(1)), At(m.atoms(p))), 0.93f, 1e-5f) << parent;
    ASSERT_EQ(m.hydrogens.at(parent).size(), 1u) << parent;
    const float angle = DirectionAngle(At(m.atoms(p)), At(h(1)), m.hydrogens.at(parent)[0]);
    EXPECT_LT(angle, 15.0f) << parent;
    EXPECT_NEAR(angle, riding, 0.05f) << parent;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// Methylene pairs on sucrose and aromatic hydrogens on the ordered phenyl ring of the second model
// follow the published directions.
TEST_F(PublishedHydrogenPositionsTest, MethyleneAndAromaticHydrogensFollowThePublishedDirections) {
  struct Case {
    const char* model;
    std::vector<std::string> parents;
    HydrogenPlacer* place;
    float distance;
    float tolerance;  // degrees
  };
  const std::vector<Case> cases = {
      {"sucrose_p21", {"C6", "C7", "C12"}, &PlaceMethyleneH, 0.93f, 1.0f},
      {"sh2185_p212121", {"C20", "C21", "C22", "C23", "C24"}, &PlaceAromaticH, 0.98f, 2.0f},
  };
  for (const Case& c : cases) {
    const HeavyModel m = StripHydrogens(c.model);
    for (const std::string& parent : c.parents) {
      const int p = m.index.at(parent);
      AtomArray h;
      BondList b;
      int status = -1;
      c.place(h, b, p, m.atoms, m.neighbours, c.distance, m.cell, true, status);
      ASSERT_EQ(status, 0) << parent;
      const std::vector<Vec3>& published = m.hydrogens.at(parent);
      ASSERT_EQ(static_cast<std::size_t>(AtomCount(h)), published.size()) << parent;
      for (int j = 1; j <= AtomCount(h); ++j) {
        float best = 180.0f;
        for (const Vec3& q : published) best = std::min(best, DirectionAngle(At(m.atoms(p)), At(h(j)), q));
        EXPECT_LT(best, c.tolerance) << c.model << " " << parent << " H" << j;
        EXPECT_NEAR(CartDistance(At(h(j)), At(m.atoms(p))), c.distance, 1e-5f) << parent;
      }
    }
  }
}

}  // namespace
}  // namespace ket
