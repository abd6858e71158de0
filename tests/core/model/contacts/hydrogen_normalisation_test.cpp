#include "core/model/contacts/hydrogen_normalisation.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/model/contacts/hydrogen_groups.hpp"
#include "core/model/crystal_data.hpp"
#include "tests/core/model/element_atoms.hpp"

namespace ket {
namespace {

constexpr std::array<float, 6> kCube = {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};

struct KindBond {
  int a;
  int b;
  int kind;
};

class HydrogenNormalisationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::SetTestSpecies();
    SetCurrentCell(kCube);
  }

  // Atoms given in Angstrom in the 10 A cube.
  void Model(std::initializer_list<ATOM_TYPE> atoms, const std::vector<KindBond>& bonds) {
    atoms_ = testing_species::AtomsOf(atoms);
    for (int i = 1; i <= AtomCount(atoms_); ++i) {
      for (float& x : atoms_(i).xyz) x /= 10.0f;
    }
    bonds_.allocate(static_cast<long>(bonds.size()));
    for (std::size_t k = 0; k < bonds.size(); ++k) {
      bonds_(static_cast<long>(k) + 1) = BOND_TYPE{bonds[k].a, bonds[k].b, 1.0f, 0.3f, bonds[k].kind};
    }
  }

  float Distance(int i, int j) const { return OrthDifference(atoms_(i).xyz, atoms_(j).xyz, cell_.CellGetOrthMatrix()); }

  const CELL_TYPE cell_ = BuildCell(kCube);
  AtomArray atoms_;
  BondList bonds_;
  int status_ = -1;
};

// Each hydrogen (atom 2, on atom 1) moves along its bond to the entry of its heavy atom's group,
// judged without the X-H bonds and with the kinds the model holds.
TEST_F(HydrogenNormalisationTest, HydrogensMoveToTheEntryOfTheirGroup) {
  struct Case {
    const char* what;
    std::vector<const char*> elements;
    std::vector<KindBond> bonds;
    float distance;
  };
  const std::vector<Case> cases = {
      {"methyl", {"C", "H", "C"}, {{1, 2, 1}, {1, 3, 1}}, 1.10f},
      {"aromatic", {"C", "H", "C", "C"}, {{1, 2, 1}, {1, 3, 4}, {1, 4, 4}}, 1.08f},
      {"hydroxyl", {"O", "H", "C"}, {{1, 2, 1}, {1, 3, 1}}, 0.95f},
      {"kinds not assigned", {"C", "H", "C", "C"}, {{1, 2, 0}, {1, 3, 0}, {1, 4, 0}}, 1.10f},
      {"amine", {"N", "H", "C"}, {{1, 2, 1}, {1, 3, 1}}, 1.01f},
  };
  const float sites[4][3] = {{5, 5, 5}, {5, 5, 5.96f}, {6.4f, 5, 4.5f}, {3.6f, 5, 4.5f}};
  for (const Case& c : cases) {
    std::vector<ATOM_TYPE> atoms;
    for (std::size_t i = 0; i < c.elements.size(); ++i) {
      atoms.push_back(test::TestAtom(c.elements[i], sites[i][0], sites[i][1], sites[i][2]));
    }
    atoms_.allocate(static_cast<long>(atoms.size()));
    for (std::size_t i = 0; i < atoms.size(); ++i) {
      atoms_(static_cast<long>(i) + 1) = atoms[i];
      for (float& x : atoms_(static_cast<long>(i) + 1).xyz) x /= 10.0f;
    }
    bonds_.allocate(static_cast<long>(c.bonds.size()));
    for (std::size_t k = 0; k < c.bonds.size(); ++k) {
      bonds_(static_cast<long>(k) + 1) = BOND_TYPE{c.bonds[k].a, c.bonds[k].b, 0.96f, 0.3f, c.bonds[k].kind};
    }
    NormaliseHydrogenDistances(atoms_, bonds_, cell_, status_);
    ASSERT_EQ(status_, 0) << c.what;
    EXPECT_NEAR(Distance(1, 2), c.distance, 1e-5f) << c.what;
    EXPECT_EQ(bonds_(1).distance, c.distance) << c.what;
    EXPECT_EQ(bonds_(2).distance, 0.96f) << c.what;
    EXPECT_NEAR(atoms_(2).xyz[0], 0.5f, 1e-6f) << c.what;
    EXPECT_NEAR(atoms_(2).xyz[1], 0.5f, 1e-6f) << c.what;
  }
}

TEST_F(HydrogenNormalisationTest, ModelsWithoutXHBondsStayAsTheyAre) {
  Model({test::TestAtom("C", 5, 5, 5), test::TestAtom("C", 5, 5, 6.5f), test::TestAtom("H", 1, 1, 1)}, {{1, 2, 1}});
  const AtomArray before = atoms_;
  NormaliseHydrogenDistances(atoms_, bonds_, cell_, status_);
  EXPECT_EQ(status_, kNormalisedNoHydrogenBond);
  EXPECT_EQ(atoms_(3), before(3));
  EXPECT_EQ(bonds_(1).distance, 1.0f);
  bonds_.deallocate();
  NormaliseHydrogenDistances(atoms_, bonds_, cell_, status_);
  EXPECT_EQ(status_, kNormalisedNoBonds);
}

// A hydrogen on top of its heavy atom has no direction to move in: it stays, and nothing becomes
// NaN.
TEST_F(HydrogenNormalisationTest, HydrogenOnItsParentStays) {
  Model({test::TestAtom("C", 5, 5, 5), test::TestAtom("H", 5, 5, 5)}, {{1, 2, 1}});
  NormaliseHydrogenDistances(atoms_, bonds_, cell_, status_);
  EXPECT_EQ(status_, 0);
  for (const float x : atoms_(2).xyz) EXPECT_EQ(x, 0.5f);
}

TEST_F(HydrogenNormalisationTest, SnapshotRestoresOnlyTheHydrogens) {
  Model({test::TestAtom("C", 5, 5, 5, "C1"), test::TestAtom("H", 5, 5, 6, "H1"), test::TestAtom("O", 6, 5, 5, "O1"),
         test::TestAtom("H", 6, 5, 6, "H2")},
        {});
  AtomArray snapshot;
  CollectHydrogenAtoms(atoms_, snapshot);
  ASSERT_EQ(AtomCount(snapshot), 2);
  EXPECT_EQ(snapshot(2), atoms_(4));
  const AtomArray before = atoms_;
  for (int i = 1; i <= 4; ++i) atoms_(i).xyz[2] = 0.9f;
  RestoreHydrogenAtoms(atoms_, snapshot);
  EXPECT_EQ(atoms_(2), before(2));
  EXPECT_EQ(atoms_(4), before(4));
  EXPECT_EQ(atoms_(1).xyz[2], 0.9f);

  // A snapshot shorter than the model's hydrogens restores what it holds and stops.
  AtomArray shorter(1);
  shorter(1) = before(2);
  for (int i = 1; i <= 4; ++i) atoms_(i).xyz[2] = 0.9f;
  RestoreHydrogenAtoms(atoms_, shorter);
  EXPECT_EQ(atoms_(2), before(2));
  EXPECT_EQ(atoms_(4).xyz[2], 0.9f);

  // A model without hydrogens leaves an unallocated snapshot, and restoring from it changes nothing.
  Model({test::TestAtom("C", 5, 5, 5, "C1")}, {});
  CollectHydrogenAtoms(atoms_, snapshot);
  EXPECT_FALSE(snapshot.allocated());
  const AtomArray carbon = atoms_;
  RestoreHydrogenAtoms(atoms_, snapshot);
  EXPECT_EQ(atoms_(1), carbon(1));
}

}  // namespace
}  // namespace ket
