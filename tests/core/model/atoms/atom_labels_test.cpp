#include "core/model/atoms/atom_labels.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace ket
