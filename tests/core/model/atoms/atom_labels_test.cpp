#include "core/model/atoms/atom_labels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

#include "core/model/bond_records.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"

namespace ket {
namespace {

using testing_species::AtomOf;
using testing_species::SetSpecies;

// Species 1 carbon (its symbol blank-padded as the tables keep it), 2 oxygen.
class AtomLabels : public ::testing::Test {
 protected:
  void SetUp() override { SetSpecies({{"C   ", 6}, {"O", 8}}); }
};

struct LabelledAtom {
  int species;
  const char* label;
};

AtomArray Model(const std::vector<LabelledAtom>& atoms) {
  AtomArray model(static_cast<long>(atoms.size()));
  for (std::size_t i = 0; i < atoms.size(); ++i) model(static_cast<long>(i) + 1) = AtomOf(atoms[i].species, atoms[i].label);
  return model;
}

std::vector<std::string> Labels(const AtomArray& atoms) {
  std::vector<std::string> labels;
  for (const ATOM_TYPE& a : atoms) labels.push_back(a.label.substr(0, a.label.find(' ')));
  return labels;
}

TEST_F(AtomLabels, EveryAtomNumberedPerSpecies) {
  AtomArray atoms = Model({{1, "X"}, {2, "X"}, {1, "X"}, {0, "X"}, {1, "X"}});
  RelabelAtoms(atoms);
  EXPECT_EQ(Labels(atoms), (std::vector<std::string>{"C1", "O1", "C2", "Q1", "C3"}));
  EXPECT_EQ(atoms(1).label, "C1              ");  // 16 characters, no blank before the number
}

TEST_F(AtomLabels, ListedAtomsContinueAfterTheOthers) {
  struct Case {
    const char* name;
    std::vector<LabelledAtom> model;
    std::vector<int> list;
    std::vector<std::string> labels;
  };
  const std::vector<Case> cases = {
      {"highest carbon number, any case",
       {{1, "C1"}, {1, "C7"}, {1, "c3"}, {1, "CA"}, {1, "C"}, {1, "new"}},
       {6},
       {"C1", "C7", "c3", "CA", "C", "C8"}},
      {"a suffix letter keeps the number", {{1, "C9A"}, {1, "new"}}, {2}, {"C9A", "C10"}},
      {"peaks after the highest Q, q5 counts", {{0, "q5"}, {0, "Q2"}, {0, "new"}}, {3}, {"q5", "Q2", "Q6"}},
      {"list order, per species", {{1, "C2"}, {2, "O4"}, {1, "a"}, {2, "b"}, {1, "c"}}, {5, 4, 3}, {"C2", "O4", "C4", "O5", "C3"}},
      // Oxygen labels do not count for carbon even when oxygen is not relabelled.
      {"other symbols ignored", {{2, "O9"}, {1, "new"}}, {2}, {"O9", "C1"}},
      {"positions outside the model skipped", {{1, "C1"}, {1, "new"}}, {0, 2, 7}, {"C1", "C2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AtomArray atoms = Model(c.model);
    RelabelAtoms(atoms, c.list);
    EXPECT_EQ(Labels(atoms), c.labels);
  }
}

// C1, C2 and O1 (fractional positions) with the bonds C1-C2 and C1-O1.
class DuplicateAtoms : public AtomLabels {
 protected:
  void SetUp() override {
    AtomLabels::SetUp();
    atoms = Model({{1, "C1"}, {1, "C2"}, {2, "O1"}});
    const float xyz[3][3] = {{0.1f, 0.2f, 0.3f}, {0.9f, 0.2f, 0.3f}, {0.15f, 0.3f, 0.95f}};
    for (int i = 1; i <= 3; ++i) std::copy(xyz[i - 1], xyz[i - 1] + 3, atoms(i).xyz);
    ResizeBondArray(bonds, 2);
    bonds(1) = BOND_TYPE{1, 2, 1.5f, 0.02f, 1};
    bonds(2) = BOND_TYPE{1, 3, 1.4f, 0.02f, 2};
    original = atoms;
  }

  // The copies keep the geometry of the atoms they copy and lie, as a group, in the cell.
  void ExpectShiftedCopies(const std::vector<int>& sources) {
    const long first = original.size() + 1;
    float centroid[3] = {0.0f, 0.0f, 0.0f};
    for (std::size_t k = 0; k < sources.size(); ++k) {
      const ATOM_TYPE& copy = atoms(first + static_cast<long>(k));
      for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(copy.xyz[j] - atoms(first).xyz[j], original(sources[k]).xyz[j] - original(sources[0]).xyz[j], 1e-5f);
        centroid[j] += copy.xyz[j] / static_cast<float>(sources.size());
      }
      EXPECT_EQ(copy.spcode, original(sources[k]).spcode);
    }
    for (int j = 0; j < 3; ++j) {
      EXPECT_GE(centroid[j], 0.0f);
      EXPECT_LT(centroid[j], 1.0f);
      // The shift, less whole cells, lies in [0, 0.5).
      const float d = atoms(first).xyz[j] - original(sources[0]).xyz[j];
      EXPECT_GE(d - std::floor(d), 0.0f);
      EXPECT_LT(d - std::floor(d), 0.5f + 1e-5f);
    }
    for (long i = 1; i <= original.size(); ++i) EXPECT_EQ(atoms(i), original(i));
  }

  AtomArray atoms;
  AtomArray original;
  BondList bonds;
};

TEST_F(DuplicateAtoms, WholeModelWithEveryBond) {
  DuplicateSelectedAtoms(atoms, bonds);
  ASSERT_EQ(atoms.size(), 6);
  ExpectShiftedCopies({1, 2, 3});
  EXPECT_EQ(Labels(atoms), (std::vector<std::string>{"C1", "C2", "O1", "C3", "C4", "O2"}));
  ASSERT_EQ(BondCount(bonds), 4);
  EXPECT_EQ(bonds(3), (BOND_TYPE{4, 5, 1.5f, 0.02f, 1}));
  EXPECT_EQ(bonds(4), (BOND_TYPE{4, 6, 1.4f, 0.02f, 2}));
}

TEST_F(DuplicateAtoms, ListedAtomsWithTheBondsAmongThem) {
  const std::vector<int> list = {3, 1, 9};  // 9 names no atom and adds none
  DuplicateSelectedAtoms(atoms, bonds, list);
  ASSERT_EQ(atoms.size(), 5);
  ExpectShiftedCopies({3, 1});
  EXPECT_EQ(Labels(atoms), (std::vector<std::string>{"C1", "C2", "O1", "O2", "C3"}));
  ASSERT_EQ(BondCount(bonds), 3);  // C1-C2 is not among the listed atoms
  EXPECT_EQ(bonds(3).atom1, 4);
  EXPECT_EQ(bonds(3).atom2, 5);
}

TEST_F(DuplicateAtoms, NothingToCopy) {
  AtomArray empty;
  DuplicateSelectedAtoms(empty, bonds);
  EXPECT_EQ(AtomCount(empty), 0);
  EXPECT_EQ(BondCount(bonds), 2);
  DuplicateSelectedAtoms(atoms, bonds, std::vector<int>{0, 4});
  EXPECT_EQ(atoms.size(), 3);
  EXPECT_EQ(BondCount(bonds), 2);
}

}  // namespace
}  // namespace ket
