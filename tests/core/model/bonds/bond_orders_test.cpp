#include "core/model/bonds/bond_orders.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/model/bond_table.hpp"
#include "core/model/bonds/bonds_uncalled.hpp"
#include "core/model/bonds/rings.hpp"
#include "tests/core/model/bonds/molecule_fixtures.hpp"

namespace ket {
namespace {

using test::Label;
using test::Molecule;

constexpr float kPi = 3.14159265f;

// The order of every bond by its atoms' labels, "C1-C2" in bond order.
std::map<std::string, int> OrdersByLabel(const AtomArray& atoms, const BondList& bonds) {
  std::map<std::string, int> orders;
  for (const BOND_TYPE& b : bonds) orders[Label(atoms, b.atom1) + "-" + Label(atoms, b.atom2)] = b.order;
  return orders;
}

// "C1-C2=4 C2-C3=5" as a map.
std::map<std::string, int> Orders(const std::string& text) {
  std::map<std::string, int> orders;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    const std::size_t eq = word.find('=');
    orders[word.substr(0, eq)] = std::stoi(word.substr(eq + 1));
  }
  return orders;
}

// Three hydrogens of a methyl carbon at the origin whose other bond points along +x.
void AddMethylHydrogens(Molecule& m, const std::string& carbon, const std::string& prefix) {
  for (int k = 0; k < 3; ++k) {
    const float t = 2.0f * kPi * static_cast<float>(k) / 3.0f;
    const std::string label = prefix + std::to_string(k + 1);
    m.Add("H", -0.364f, 1.027f * std::cos(t), 1.027f * std::sin(t), label);
    m.Bond(carbon, label);
  }
}

// Atom at distance d from the atom labelled from, at angle degrees in the xy plane.
void AddAt(Molecule& m, const std::string& symbol, const std::string& label, const std::string& from, float d,
           float degrees) {
  const ATOM_TYPE& a = m.atoms[static_cast<std::size_t>(m.Index(from) - 1)];
  const float t = degrees * kPi / 180.0f;
  m.Add(symbol, a.xyz[0] + d * std::cos(t), a.xyz[1] + d * std::sin(t), a.xyz[2], label);
  m.Bond(from, label);
}

// Atom at distance d from the atom labelled from along tetrahedral direction k (0 to 3).
void AddTetrahedral(Molecule& m, const std::string& symbol, const std::string& label, const std::string& from, float d,
                    int k) {
  const ATOM_TYPE& a = m.atoms[static_cast<std::size_t>(m.Index(from) - 1)];
  const float s = d / std::sqrt(3.0f);
  const float x = k == 0 || k == 3 ? s : -s;
  const float y = k == 0 || k == 2 ? s : -s;
  const float z = k == 0 || k == 1 ? s : -s;
  m.Add(symbol, a.xyz[0] + x, a.xyz[1] + y, a.xyz[2] + z, label);
  m.Bond(from, label);
}

Molecule Ring(const std::vector<std::string>& symbols, const std::vector<std::string>& labels, float radius,
              const std::vector<std::pair<std::string, std::string>>& substituents, float d = 1.08f) {
  Molecule m;
  test::AddPolygon(m, symbols, labels, 0, 0, radius, 90);
  for (const auto& [symbol, from] : substituents) {
    test::AddOutward(m, symbol, symbol + from.substr(1), from, 0, 0, symbol == "H" ? d : 1.22f);
  }
  return m;
}

Molecule Nitromethane(float first_no) {
  Molecule m;
  m.Add("C", 0, 0, 0, "C1");
  AddMethylHydrogens(m, "C1", "H");
  AddAt(m, "N", "N1", "C1", 1.49f, 0);
  AddAt(m, "O", "O1", "N1", first_no, 60);
  AddAt(m, "O", "O2", "N1", 1.22f, -60);
  return m;
}

class BondOrders : public ::testing::Test {
 protected:
  void SetUp() override {
    FillBondLengthTable();
    test::SetMoleculeSpecies();
  }
  // Orders of a Cartesian molecule, placed in a cubic cell.
  static std::map<std::string, int> Assign(const Molecule& m) {
    const AtomArray atoms = m.Cartesian();
    BondList bonds = m.Bonds();
    AssignBondOrders(test::InCubicCell(atoms), bonds);
    return OrdersByLabel(atoms, bonds);
  }
};

TEST_F(BondOrders, IdealMolecules) {
  Molecule nitrile;
  nitrile.Add("C", 0, 0, 0, "C1");
  AddMethylHydrogens(nitrile, "C1", "H");
  AddAt(nitrile, "C", "C2", "C1", 1.46f, 0);
  AddAt(nitrile, "N", "N1", "C2", 1.16f, 0);

  Molecule diazo;  // H2C=N=N
  diazo.Add("C", 0, 0, 0, "C1");
  AddAt(diazo, "H", "H1", "C1", 1.08f, 120);
  AddAt(diazo, "H", "H2", "C1", 1.08f, -120);
  AddAt(diazo, "N", "N1", "C1", 1.30f, 0);
  AddAt(diazo, "N", "N2", "N1", 1.13f, 0);

  Molecule acid;  // CH3-C(=O)OH
  acid.Add("C", 0, 0, 0, "C1");
  AddMethylHydrogens(acid, "C1", "H");
  AddAt(acid, "C", "C2", "C1", 1.52f, 0);
  AddAt(acid, "O", "O2", "C2", 1.31f, -60);
  AddAt(acid, "O", "O1", "C2", 1.21f, 60);
  AddAt(acid, "H", "H4", "O2", 0.97f, 0);

  Molecule oxide;  // a tetrahedral FeO4 unit
  oxide.Add("Fe", 0, 0, 0, "Fe1");
  for (int k = 0; k < 4; ++k) {
    const float s = 1.9f / std::sqrt(3.0f);
    const float x = k == 1 || k == 2 ? -s : s;
    const float y = k == 2 || k == 3 ? -s : s;
    const float z = k == 1 || k == 3 ? -s : s;
    oxide.Add("O", x, y, z, "O" + std::to_string(k + 1));
    oxide.Bond("Fe1", "O" + std::to_string(k + 1));
  }

  Molecule crowded;  // a C-C bond short enough to be double between two four-connected carbons
  crowded.Add("C", 0, 0, 0, "C1");
  AddMethylHydrogens(crowded, "C1", "H");
  crowded.Add("C", 1.34f, 0, 0, "C2");
  crowded.Bond("C1", "C2");
  for (int k = 0; k < 3; ++k) {
    const float t = 2.0f * kPi * static_cast<float>(k) / 3.0f;
    const std::string label = "H" + std::to_string(k + 4);
    crowded.Add("H", 1.34f + 0.364f, 1.027f * std::cos(t), 1.027f * std::sin(t), label);
    crowded.Bond("C2", label);
  }

  Molecule amide;  // CH3-C(=O)NH2
  amide.Add("C", 0, 0, 0, "C1");
  AddMethylHydrogens(amide, "C1", "H");
  AddAt(amide, "C", "C2", "C1", 1.52f, 0);
  AddAt(amide, "N", "N1", "C2", 1.33f, -60);
  AddAt(amide, "O", "O1", "C2", 1.23f, 60);
  AddAt(amide, "H", "H4", "N1", 1.01f, 0);
  AddAt(amide, "H", "H5", "N1", 1.01f, -120);

  Molecule phosphate;  // CH3-O-PO3, the three outer P-O of slightly different lengths
  phosphate.Add("P", 0, 0, 0, "P1");
  AddTetrahedral(phosphate, "O", "O2", "P1", 1.51f, 1);
  AddTetrahedral(phosphate, "O", "O4", "P1", 1.60f, 0);
  AddTetrahedral(phosphate, "O", "O1", "P1", 1.49f, 2);
  AddTetrahedral(phosphate, "O", "O3", "P1", 1.52f, 3);
  AddTetrahedral(phosphate, "C", "C1", "O4", 1.43f, 0);
  for (int k = 1; k <= 3; ++k) AddTetrahedral(phosphate, "H", "H" + std::to_string(k), "C1", 1.09f, k);

  Molecule sulfonamide;  // CH3-SO2-NH2
  sulfonamide.Add("S", 0, 0, 0, "S1");
  AddTetrahedral(sulfonamide, "C", "C1", "S1", 1.77f, 0);
  AddTetrahedral(sulfonamide, "N", "N1", "S1", 1.63f, 1);
  AddTetrahedral(sulfonamide, "O", "O1", "S1", 1.44f, 2);
  AddTetrahedral(sulfonamide, "O", "O2", "S1", 1.44f, 3);
  for (int k = 1; k <= 3; ++k) AddTetrahedral(sulfonamide, "H", "H" + std::to_string(k), "C1", 1.09f, k);
  AddTetrahedral(sulfonamide, "H", "H4", "N1", 1.01f, 0);
  AddTetrahedral(sulfonamide, "H", "H5", "N1", 1.01f, 2);

  const std::vector<std::string> six = {"C1", "C2", "C3", "C4", "C5", "C6"};
  struct Case {
    const char* name;
    Molecule molecule;
    const char* expected;  // "C1-C2=4 ...": every bond by its atoms' labels in bond order
  };
  const std::vector<Case> cases = {
      {"benzene", test::Benzene(),
       "C1-C2=4 C2-C3=5 C3-C4=4 C4-C5=5 C5-C6=4 C6-C1=5 C1-H1=1 C2-H2=1 C3-H3=1 C4-H4=1 C5-H5=1 C6-H6=1"},
      {"pyridine",
       Ring({"N", "C", "C", "C", "C", "C"}, {"N1", "C2", "C3", "C4", "C5", "C6"}, 1.39f,
            {{"H", "C2"}, {"H", "C3"}, {"H", "C4"}, {"H", "C5"}, {"H", "C6"}}),
       "N1-C2=4 C2-C3=5 C3-C4=4 C4-C5=5 C5-C6=4 C6-N1=5 C2-H2=1 C3-H3=1 C4-H4=1 C5-H5=1 C6-H6=1"},
      {"pyrrole: the NH nitrogen gives single bonds of the system",
       Ring({"N", "C", "C", "C", "C"}, {"N1", "C2", "C3", "C4", "C5"}, 1.174f,
            {{"H", "N1"}, {"H", "C2"}, {"H", "C3"}, {"H", "C4"}, {"H", "C5"}}, 1.01f),
       "N1-C2=4 C2-C3=5 C3-C4=4 C4-C5=5 C5-N1=4 N1-H1=4 C2-H2=1 C3-H3=1 C4-H4=1 C5-H5=1"},
      {"naphthalene", test::Naphthalene(),
       "C1-C2=4 C2-C3=5 C3-C4=4 C4-C10=5 C10-C9=4 C9-C1=5 C5-C6=5 C6-C7=4 C7-C8=5 C8-C9=4 C10-C5=4 C1-H1=1 C2-H2=1 "
       "C3-H3=1 C4-H4=1 C5-H5=1 C6-H6=1 C7-H7=1 C8-H8=1"},
      {"p-benzoquinone: the carbonyl carbons' ring bonds single, the others alone and double",
       Ring({"C", "C", "C", "C", "C", "C"}, six, 1.39f,
            {{"O", "C1"}, {"H", "C2"}, {"H", "C3"}, {"O", "C4"}, {"H", "C5"}, {"H", "C6"}}),
       "C1-C2=1 C2-C3=5 C3-C4=1 C4-C5=1 C5-C6=5 C6-C1=1 C1-O1=2 C4-O4=2 C2-H2=1 C3-H3=1 C5-H5=1 C6-H6=1"},
      {"nitrile", nitrile, "C1-C2=1 C2-N1=3 C1-H1=1 C1-H2=1 C1-H3=1"},
      {"diazo group on a three-connected carbon", diazo, "C1-N1=2 N1-N2=2 C1-H1=1 C1-H2=1"},
      {"carboxylic acid: the shorter C-O double", acid, "C1-C2=1 C2-O1=2 C2-O2=1 O2-H4=1 C1-H1=1 C1-H2=1 C1-H3=1"},
      {"nitro group, both N-O at the double-bond length", Nitromethane(1.22f),
       "C1-N1=1 N1-O1=2 N1-O2=2 C1-H1=1 C1-H2=1 C1-H3=1"},
      {"nitro group, first N-O too long: decided by length", Nitromethane(1.45f),
       "C1-N1=1 N1-O1=1 N1-O2=5 C1-H1=1 C1-H2=1 C1-H3=1"},
      {"amide: third carbon try", amide, "C1-C2=1 C2-N1=1 C2-O1=2 N1-H4=1 N1-H5=1 C1-H1=1 C1-H2=1 C1-H3=1"},
      {"phosphate ester: the shortest outer P-O double", phosphate,
       "P1-O2=1 P1-O4=1 P1-O1=2 P1-O3=1 O4-C1=1 C1-H1=1 C1-H2=1 C1-H3=1"},
      {"sulfonamide", sulfonamide, "S1-C1=1 S1-N1=1 S1-O1=2 S1-O2=2 C1-H1=1 C1-H2=1 C1-H3=1 N1-H4=1 N1-H5=1"},
      {"metal oxide", oxide, "Fe1-O1=1 Fe1-O2=1 Fe1-O3=1 Fe1-O4=1"},
      {"short bond between four-connected carbons", crowded, "C1-C2=1 C1-H1=1 C1-H2=1 C1-H3=1 C2-H4=1 C2-H5=1 C2-H6=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Assign(c.molecule), Orders(c.expected));
  }
}

TEST_F(BondOrders, NothingToDoWithoutAtomsOrBonds) {
  const AtomArray atoms = test::InCubicCell(test::Benzene().Cartesian());
  BondList none;
  AssignBondOrders(atoms, none);
  EXPECT_FALSE(none.allocated());
  BondList bonds = test::Benzene().Bonds();
  for (BOND_TYPE& b : bonds) b.order = 7;
  AssignBondOrders(AtomArray{}, bonds);
  for (const BOND_TYPE& b : bonds) EXPECT_EQ(b.order, 7);
}

TEST_F(BondOrders, GeometryTestsOfOneBond) {
  // Ethylene-like C=C with flat (cis, trans) or twisted substituents, and a terminal atom on a
  // two-connected partner with a 120 or a 109 degree angle.
  struct Case {
    const char* name;
    float twist;  // degrees of the second carbon's substituents about the bond
    int expected;
  };
  for (const Case& c :
       {Case{"flat", 0, 2}, Case{"twisted 14", 14, 2}, Case{"twisted 40", 40, 1}, Case{"perpendicular", 90, 1}}) {
    SCOPED_TRACE(c.name);
    Molecule m;
    m.Add("C", 0, 0, 0, "C1");
    m.Add("C", 1.34f, 0, 0, "C2");
    m.Bond("C1", "C2");
    AddAt(m, "H", "H1", "C1", 1.08f, 120);
    AddAt(m, "H", "H2", "C1", 1.08f, -120);
    const float t = c.twist * kPi / 180.0f;
    for (int k = 0; k < 2; ++k) {
      const float s = k == 0 ? 1.0f : -1.0f;
      m.Add("H", 1.34f + 0.54f, s * 0.935f * std::cos(t), s * 0.935f * std::sin(t), "H" + std::to_string(k + 3));
      m.Bond("C2", "H" + std::to_string(k + 3));
    }
    NeighbourLists lists;
    const BondList bonds = m.Bonds();
    BuildNeighbourLists(static_cast<int>(m.atoms.size()), bonds, lists);
    EXPECT_EQ(MultipleBondGeometry(m.Cartesian(), bonds(1), lists), c.expected);
  }
  for (const auto& [angle, expected] : std::vector<std::pair<float, int>>{{120.0f, 2}, {122.5f, 2}, {109.5f, 1}}) {
    SCOPED_TRACE(angle);
    Molecule m;
    m.Add("O", 0, 0, 0, "O1");
    AddAt(m, "C", "C1", "O1", 1.25f, 0);
    AddAt(m, "C", "C2", "C1", 1.5f, 180.0f - angle);
    NeighbourLists lists;
    const BondList bonds = m.Bonds();
    BuildNeighbourLists(3, bonds, lists);
    EXPECT_EQ(MultipleBondGeometry(m.Cartesian(), bonds(1), lists), expected);
  }
  Molecule pair;
  pair.Add("C", 0, 0, 0, "C1");
  pair.Add("O", 1.13f, 0, 0, "O1");
  pair.Bond("C1", "O1");
  NeighbourLists lists;
  BuildNeighbourLists(2, pair.Bonds(), lists);
  EXPECT_EQ(MultipleBondGeometry(pair.Cartesian(), pair.Bonds()(1), lists), 0);
}

// The bonds of a ring, by position in the ring.
std::vector<int> RingOrders(const IndexList& ring, const BondList& bonds) {
  std::vector<int> orders;
  for (int k = 1; k <= ring.count; ++k) {
    orders.push_back(bonds(FindBond(bonds, ring.atoms(k), ring.atoms(k % ring.count + 1))).order);
  }
  return orders;
}

bool Alternates(const std::vector<int>& orders) {
  for (std::size_t k = 0; k < orders.size(); ++k) {
    const int next = orders[(k + 1) % orders.size()];
    if (!((orders[k] == 4 && next == 5) || (orders[k] == 5 && next == 4))) return false;
  }
  return true;
}

// Real molecules: isolated phenyl rings alternate 4 and 5 with single C-H bonds, saturated rings
// are single throughout.
TEST_F(BondOrders, PublishedModels) {
  struct Case {
    const char* name;
    std::vector<std::string> phenyls;    // a ring atom of each phenyl with only single bonds outside
    std::vector<std::string> saturated;  // a ring atom of each ring whose bonds are all single
  };
  const std::vector<Case> cases = {
      {"sucrose_p21", {}, {"C1", "C8"}},
      {"sh2185_p212121", {"C13", "C19"}, {"C1"}},
      {"phos_p31c", {"C6", "C17"}, {}},
      {"malbac_pd", {"C1", "C3", "C33"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RingModel model = test::LoadRingModel(c.name);
    for (int k = 0; k < 6; ++k) CurrentCell(k + 1) = model.cell[static_cast<std::size_t>(k)];
    AssignBondOrders(model.fractional, model.bonds);
    RingList rings;
    int count = 0;
    FindRings(model.cartesian, model.bonds, rings, count);
    const auto ring_of = [&](const std::string& label) -> const IndexList* {
      for (int r = 1; r <= count; ++r) {
        for (int k = 1; k <= rings(r).count; ++k) {
          if (Label(model.cartesian, rings(r).atoms(k)) == label) return &rings(r);
        }
      }
      return nullptr;
    };
    std::set<int> phenyl_atoms;
    for (const std::string& label : c.phenyls) {
      const IndexList* ring = ring_of(label);
      ASSERT_NE(ring, nullptr) << label;
      EXPECT_TRUE(Alternates(RingOrders(*ring, model.bonds))) << label;
      for (int k = 1; k <= ring->count; ++k) phenyl_atoms.insert(ring->atoms(k));
    }
    for (const std::string& label : c.saturated) {
      const IndexList* ring = ring_of(label);
      ASSERT_NE(ring, nullptr) << label;
      EXPECT_EQ(RingOrders(*ring, model.bonds), std::vector<int>(static_cast<std::size_t>(ring->count), 1)) << label;
    }
    for (const BOND_TYPE& b : model.bonds) {
      const bool hydrogen = Label(model.cartesian, b.atom1)[0] == 'H' || Label(model.cartesian, b.atom2)[0] == 'H';
      if (hydrogen && (phenyl_atoms.count(b.atom1) || phenyl_atoms.count(b.atom2))) {
        EXPECT_EQ(b.order, 1) << Label(model.cartesian, b.atom1) << "-" << Label(model.cartesian, b.atom2);
      }
    }
    if (c.saturated.size() == 2) {  // sucrose: no multiple bond anywhere
      for (const BOND_TYPE& b : model.bonds) EXPECT_EQ(b.order, 1);
    }
  }
}

}  // namespace
}  // namespace ket
