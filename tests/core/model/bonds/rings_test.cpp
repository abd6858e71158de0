#include "core/model/bonds/rings.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/model/bond_table.hpp"
#include "tests/core/model/bonds/molecule_fixtures.hpp"

namespace ket {
namespace {

using test::Label;
using test::Molecule;

std::vector<int> Members(const IndexList& ring) {
  return std::vector<int>(ring.atoms.data(), ring.atoms.data() + ring.count);
}

// Every atom of each ring is bonded to the next, the last to the first, and no atom repeats.
void ExpectRingOrder(const RingList& rings, int count, const BondList& bonds) {
  for (int r = 1; r <= count; ++r) {
    const std::vector<int> ring = Members(rings(r));
    ASSERT_GE(ring.size(), 3u);
    EXPECT_EQ(std::set<int>(ring.begin(), ring.end()).size(), ring.size());
    for (std::size_t k = 0; k < ring.size(); ++k) {
      EXPECT_NE(FindBond(bonds, ring[k], ring[(k + 1) % ring.size()]), 0) << "ring " << r << " position " << k;
    }
  }
}

class Rings : public ::testing::Test {
 protected:
  void SetUp() override {
    FillBondLengthTable();
    test::SetMoleculeSpecies();
  }
};

// Real molecules: the rings found are the smallest set of smallest rings that an independent
// graph search finds, in ring order, and their flatness follows their mean torsion.
TEST_F(Rings, PublishedModelsGiveTheirSmallestRings) {
  struct Case {
    const char* name;
    std::set<std::set<std::string>> puckered;  // rings that are not flat
  };
  const auto reference = test::ReadRingReference();
  const std::vector<Case> cases = {
      {"sucrose_p21", {{"C1", "C2", "C3", "C4", "C5", "O1"}, {"C10", "C11", "C8", "C9", "O3"}}},
      {"sh2185_p212121", {{"C1", "C2", "C3", "C4", "C5", "C6"}}},
      {"phos_p31c", {}},
      {"malbac_pd", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::RingModel model = test::LoadRingModel(c.name);
    ASSERT_GT(BondCount(model.bonds), 0);
    RingList rings;
    int count = -1;
    FindRings(model.cartesian, model.bonds, rings, count);
    const std::vector<test::ReferenceRing>& expected = reference.at(c.name);
    ASSERT_EQ(count, static_cast<int>(expected.size()));
    ExpectRingOrder(rings, count, model.bonds);
    std::set<std::set<std::string>> found;
    for (int r = 1; r <= count; ++r) {
      std::set<std::string> labels;
      for (const int a : Members(rings(r))) labels.insert(Label(model.cartesian, a));
      found.insert(labels);
      const auto match = std::find_if(expected.begin(), expected.end(),
                                      [&](const test::ReferenceRing& e) { return e.labels == labels; });
      ASSERT_NE(match, expected.end()) << "ring " << r << " is not a reference ring";
      EXPECT_NEAR(RingMeanTorsion(model.cartesian, rings(r)), match->mean_torsion, 0.02);
      EXPECT_EQ(RingIsPlanar(model.cartesian, rings(r)), c.puckered.count(labels) == 0) << "ring " << r;
    }
    EXPECT_EQ(found.size(), expected.size());
  }
}

// Small molecules: which rings, where each starts, and what the steps that drop atoms and bridges
// leave.
TEST_F(Rings, IdealMolecules) {
  Molecule biphenyl;
  test::AddPolygon(biphenyl, std::vector<std::string>(6, "C"), {"C1", "C2", "C3", "C4", "C5", "C6"}, 0, 0, 1.39f, 0);
  test::AddPolygon(biphenyl, std::vector<std::string>(6, "C"), {"C7", "C8", "C9", "C10", "C11", "C12"}, 4.27f, 0, 1.39f,
                   180);
  biphenyl.Bond("C1", "C7");
  Molecule chain;
  for (int k = 1; k <= 5; ++k) chain.Add("C", 1.5f * k, 0.3f * (k % 2), 0, "C" + std::to_string(k));
  for (int k = 1; k < 5; ++k) chain.Bond("C" + std::to_string(k), "C" + std::to_string(k + 1));
  chain.Bond("C3", "C1");  // makes a three-membered ring C1-C2-C3 with a tail
  Molecule tree;
  tree.Add("C", 0, 0, 0, "C1");
  for (int k = 2; k <= 5; ++k) tree.Add("C", 1.5f * (k % 2 ? 1.0f : -1.0f), 0.7f * k, 0, "C" + std::to_string(k));
  for (int k = 2; k <= 5; ++k) tree.Bond("C1", "C" + std::to_string(k));

  struct Case {
    const char* name;
    Molecule molecule;
    std::vector<std::vector<std::string>> rings;  // in the order found, each from its first atom
  };
  const std::vector<Case> cases = {
      {"benzene with its hydrogens", test::Benzene(), {{"C1", "C2", "C3", "C4", "C5", "C6"}}},
      {"naphthalene",
       test::Naphthalene(),
       {{"C1", "C9", "C10", "C4", "C3", "C2"}, {"C5", "C10", "C9", "C8", "C7", "C6"}}},
      {"biphenyl: the bond between the rings is a bridge",
       biphenyl,
       {{"C1", "C2", "C3", "C4", "C5", "C6"}, {"C7", "C8", "C9", "C10", "C11", "C12"}}},
      {"three-membered ring with a tail", chain, {{"C1", "C2", "C3"}}},
      {"tree", tree, {}},
      {"no bonds", Molecule{{test::Benzene().atoms}, {}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AtomArray atoms = c.molecule.Cartesian();
    RingList rings;
    int count = -1;
    FindRings(atoms, c.molecule.Bonds(), rings, count);
    ASSERT_EQ(count, static_cast<int>(c.rings.size()));
    for (int r = 1; r <= count; ++r) {
      std::vector<std::string> labels;
      for (const int a : Members(rings(r))) labels.push_back(Label(atoms, a));
      // The direction round the ring is the search's; the start and the set are fixed.
      std::vector<std::string> reversed(labels.rbegin(), labels.rend() - 1);
      reversed.insert(reversed.begin(), labels.front());
      const auto& want = c.rings[static_cast<std::size_t>(r - 1)];
      EXPECT_TRUE(labels == want || reversed == want) << "ring " << r << " starts " << labels.front();
      EXPECT_TRUE(RingIsPlanar(atoms, rings(r)));
    }
  }
}

// As many rings as the molecule has independent rings, also around a metal with six chelate ring
// bonds (the count of three- and four-connected atoms alone would allow one ring there).
TEST_F(Rings, AsManyRingsAsIndependentRings) {
  Molecule cubane;  // eight carbons on the corners of a cube
  for (int k = 0; k < 8; ++k)
    cubane.Add("C", 1.55f * (k & 1), 1.55f * ((k >> 1) & 1), 1.55f * (k >> 2), "C" + std::to_string(k + 1));
  for (int a = 0; a < 8; ++a) {
    for (const int bit : {1, 2, 4}) {
      if ((a & bit) == 0) cubane.Bond("C" + std::to_string(a + 1), "C" + std::to_string((a | bit) + 1));
    }
  }
  Molecule spiro;  // two five-membered rings sharing C1
  spiro.Add("C", 0, 0, 0, "C1");
  for (int k = 2; k <= 9; ++k) spiro.Add("C", 1.5f * k, 0, 0, "C" + std::to_string(k));
  for (const auto& [a, b] : std::vector<std::pair<int, int>>{
           {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}, {1, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 1}}) {
    spiro.Bond("C" + std::to_string(a), "C" + std::to_string(b));
  }
  Molecule chelate;  // Fe with three N-C-C-N chelate rings
  chelate.Add("Fe", 0, 0, 0, "Fe1");
  for (int k = 1; k <= 3; ++k) {
    const std::string n1 = "N" + std::to_string(2 * k - 1);
    const std::string n2 = "N" + std::to_string(2 * k);
    const std::string c1 = "C" + std::to_string(2 * k - 1);
    const std::string c2 = "C" + std::to_string(2 * k);
    for (const std::string& label : {n1, c1, c2, n2}) chelate.Add(label.substr(0, 1), 1.5f * k, 0, 0, label);
    chelate.Bond("Fe1", n1);
    chelate.Bond(n1, c1);
    chelate.Bond(c1, c2);
    chelate.Bond(c2, n2);
    chelate.Bond(n2, "Fe1");
  }
  struct Case {
    const char* name;
    Molecule molecule;
    std::vector<int> sizes;
  };
  for (const Case& c : {Case{"cubane", cubane, {4, 4, 4, 4, 4}}, Case{"spiro", spiro, {5, 5}},
                        Case{"tris-chelate", chelate, {5, 5, 5}}}) {
    SCOPED_TRACE(c.name);
    const AtomArray atoms = c.molecule.Cartesian();
    const BondList bonds = c.molecule.Bonds();
    RingList rings;
    int count = 0;
    FindRings(atoms, bonds, rings, count);
    std::vector<int> sizes;
    for (int r = 1; r <= count; ++r) sizes.push_back(rings(r).count);
    EXPECT_EQ(sizes, c.sizes);
    ExpectRingOrder(rings, count, bonds);
    std::set<std::set<int>> distinct;
    for (int r = 1; r <= count; ++r)
      distinct.insert(std::set<int>(rings(r).atoms.data(), rings(r).atoms.data() + rings(r).count));
    EXPECT_EQ(distinct.size(), sizes.size());
  }
}

// A bond of an atom to itself or to an atom the model does not hold closes no ring.
TEST_F(Rings, BondsThatCloseNoRing) {
  const Molecule benzene = test::Benzene();
  const AtomArray atoms = benzene.Cartesian();
  const BondList six = benzene.Bonds();
  BondList bonds(BondCount(six) + 2);
  bonds(1) = BOND_TYPE{2, 2, 0.0f, 0.3f, 0};
  for (int k = 1; k <= BondCount(six); ++k) bonds(k + 1) = six(k);
  bonds(BondCount(six) + 2) = BOND_TYPE{4, AtomCount(atoms) + 5, 1.5f, 0.3f, 0};
  RingList rings;
  int count = 0;
  FindRings(atoms, bonds, rings, count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(rings(1).count, 6);
  ExpectRingOrder(rings, count, bonds);
}

TEST_F(Rings, FlatnessLimitsDependOnRingSize) {
  // A mean torsion of about 12 degrees: a six-membered ring puckered alternately up and down is
  // still flat, a five-membered envelope (one atom lifted) is not.
  struct Case {
    int size;
    float lift;  // six atoms: alternately up and down; five: the first atom only
    bool planar;
  };
  for (const Case& c :
       {Case{6, 0.0f, true}, Case{6, 0.044f, true}, Case{5, 0.272f, false}, Case{5, 0.0f, true}, Case{3, 0.0f, true}}) {
    Molecule m;
    for (int k = 0; k < c.size; ++k) {
      const double t = 2.0 * std::acos(-1.0) * k / c.size;
      const float z = c.size == 6 ? (k % 2 == 0 ? c.lift : -c.lift) : (k == 0 ? c.lift : 0.0f);
      const float r = c.size == 6 ? 1.45f : 1.2f;
      m.Add("C", r * static_cast<float>(std::cos(t)), r * static_cast<float>(std::sin(t)), z,
            "C" + std::to_string(k + 1));
    }
    IndexList ring;
    ring.atoms.allocate(c.size);
    for (int k = 1; k <= c.size; ++k) ring.atoms(k) = k;
    ring.count = c.size;
    const AtomArray atoms = m.Cartesian();
    const float torsion = RingMeanTorsion(atoms, ring);
    SCOPED_TRACE(torsion);
    if (c.lift > 0.0f) {
      ASSERT_NEAR(torsion, 12.0f, 0.5f);
    }
    EXPECT_EQ(RingIsPlanar(atoms, ring), c.planar);
  }
}

TEST_F(Rings, ChairCyclohexaneIsNotFlat) {
  const Molecule m = test::Chair();
  RingList rings;
  int count = 0;
  const AtomArray atoms = m.Cartesian();
  FindRings(atoms, m.Bonds(), rings, count);
  ASSERT_EQ(count, 1);
  EXPECT_NEAR(RingMeanTorsion(atoms, rings(1)), 55.0, 2.0);
  EXPECT_FALSE(RingIsPlanar(atoms, rings(1)));
}

}  // namespace
}  // namespace ket
