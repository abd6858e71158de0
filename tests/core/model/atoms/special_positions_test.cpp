#include "core/model/atoms/special_positions.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/blocks/atomi.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "tests/core/model/atoms/published_model_setup.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"

namespace ket {
namespace {

// The species of a published model in the order of the fixture's species codes.
void SetModelSpecies(const test::PublishedModel& model) {
  static const std::map<std::string, int> kAtomicNumber = {{"H", 1},   {"C", 6},   {"N", 7},   {"O", 8},
                                                           {"P", 15},  {"Cl", 17}, {"In", 49}, {"Sn", 50},
                                                           {"Cs", 55}, {"Pd", 46}};
  SpeciesCount = 0;
  for (const std::string& e : model.elements) {
    bool known = false;
    for (int s = 1; s <= SpeciesCount; ++s) known = known || SpeciesSymbols(s) == e;
    if (known) continue;
    ++SpeciesCount;
    SpeciesSymbols(SpeciesCount) = e;
    SpeciesAtomicNumber(SpeciesCount) = kAtomicNumber.at(e);
  }
}

// Site factors equal 1 / the site-symmetry order of the authors' CIFs (1/3 on the threefold axes
// of P31c, 1/48 and 1/16 in Pm-3m); the atoms are not moved, and the working list receives them.
TEST(PrepareWorkingAtoms, PublishedModelsSiteFactorsAndWorkingList) {
  for (const char* name : {"phos_p31c", "cssncl3_pm3m"}) {
    test::PublishedModel model = test::ReadModelWithSpecies(name);
    test::MakeCurrent(model);
    SetModelSpecies(model);
    AtomArray atoms = model.atoms;
    const int n = AtomCount(atoms);
    for (int i = 1; i <= n; ++i) atoms(i).occ = 0.5f;
    EnsureAtomCapacity(n);
    PrepareWorkingAtoms(atoms);
    ASSERT_EQ(WorkingAtomCount, n);
    std::map<int, int> serial;
    for (int i = 1; i <= n; ++i) {
      const ATOM_TYPE& a = atoms(i);
      const int order = model.site_orders[static_cast<std::size_t>(i - 1)];
      const int z = AtomicNumberOfAtom(a);
      EXPECT_EQ(a.sitefac, 1.0f / static_cast<float>(order)) << name << " " << model.atoms(i).label;
      for (int k = 0; k < 3; ++k) EXPECT_EQ(a.xyz[k], model.atoms(i).xyz[k]);
      EXPECT_EQ(a.occ, 1.0f);
      EXPECT_EQ(a.biso, z == 1 ? 6.0f : (IsNonMetal(z) ? 3.0f : 1.0f)) << a.label;
      EXPECT_EQ(a.zcode, static_cast<float>(z) * 10000.0f);
      const std::string expected_label = model.elements[static_cast<std::size_t>(i - 1)] +
                                         std::to_string(++serial[a.spcode]);
      EXPECT_EQ(a.label, expected_label + std::string(16 - expected_label.size(), ' '));
      EXPECT_EQ(AtomSite(5, i), a.sitefac);
      EXPECT_EQ(AtomSite(4, i), a.zcode);
      EXPECT_EQ(AtomLabelText(i), a.label);
      EXPECT_EQ(AtomOccupancy(i), 1.0f);
    }
  }
}

TEST(PrepareWorkingAtoms, FlagsOffKeepOccupancyAndB) {
  test::PublishedModel model = test::ReadModelWithSpecies("cssncl3_pm3m");
  test::MakeCurrent(model);
  SetModelSpecies(model);
  AtomArray atoms = model.atoms;
  atoms(1).occ = 0.25f;
  atoms(1).biso = 7.5f;
  EnsureAtomCapacity(AtomCount(atoms));
  PrepareWorkingAtoms(atoms, false, false);
  EXPECT_EQ(atoms(1).occ, 0.25f);
  EXPECT_EQ(atoms(1).biso, 7.5f);
  EXPECT_EQ(atoms(1).sitefac, 1.0f / 48.0f);
  EXPECT_EQ(atoms(1).zcode, 550000.0f);
  EXPECT_EQ(atoms(1).label, "Cs1             ");
}

// P 1 2 1 in a 10 A cube; species C, O.
class MergeEdited : public ::testing::Test {
 protected:
  void SetUp() override {
    test::PublishedModel group;
    group.symbol = "P 1 2 1";
    group.cell = {10, 10, 10, 90, 90, 90};
    test::MakeCurrent(group);
    testing_species::SetSpecies({{"C", 6}, {"O", 8}});
    model_ = testing_species::AtomsOf({testing_species::AtomOf(1, "C1"), testing_species::AtomOf(2, "O1")});
    for (int i = 1; i <= 2; ++i) {
      model_(i).xyz[0] = 0.3f;
      model_(i).xyz[1] = 0.2f * static_cast<float>(i);
      model_(i).xyz[2] = 0.4f;
      model_(i).biso = 3.0f;
      model_(i).zcode = i == 1 ? 60000.0f : 80000.0f;
    }
  }
  // The editor's view of the model: atomic numbers in place of species codes.
  EditedAtomArray Edited() const {
    EditedAtomArray edited = model_;
    for (int i = 1; i <= 2; ++i) edited(i).spcode = AtomicNumberOfAtom(model_(i));
    return edited;
  }
  AtomArray model_;
};

TEST_F(MergeEdited, ChangesCountedByField) {
  struct Case {
    const char* name;
    void (*edit)(EditedAtom&);
    int changes;
  };
  const std::vector<Case> cases = {
      {"x off by 5e-6 is no change", [](EditedAtom& e) { e.xyz[0] += 5.0e-6f; }, 0},
      {"x off by 2e-5 is one", [](EditedAtom& e) { e.xyz[0] += 2.0e-5f; }, 1},
      {"x and y moved count two", [](EditedAtom& e) { e.xyz[0] = 0.31f; e.xyz[1] = 0.25f; }, 2},
      {"occupancy 0.9995 is not taken", [](EditedAtom& e) { e.occ = 0.9995f; }, 0},
      {"occupancy 0.998 is", [](EditedAtom& e) { e.occ = 0.998f; }, 1},
      {"B changed", [](EditedAtom& e) { e.biso = 4.0f; }, 1},
      {"trailing blanks of a label", [](EditedAtom& e) { e.label = "C1"; }, 0},
      {"letter case of a label", [](EditedAtom& e) { e.label = "c1              "; }, 1},
      {"element carbon to oxygen", [](EditedAtom& e) { e.spcode = 8; }, 1},
      {"element not in the cell content", [](EditedAtom& e) { e.spcode = 26; }, 1},
  };
  for (const Case& c : cases) {
    AtomArray atoms = model_;
    EditedAtomArray edited = Edited();
    c.edit(edited(1));
    int changes = -1;
    MergeEditedAtoms(atoms, edited, changes);
    EXPECT_EQ(changes, c.changes) << c.name;
    // What was counted was copied; what was not stayed.
    EXPECT_EQ(atoms(1).xyz[0], c.changes > 0 && edited(1).xyz[0] != model_(1).xyz[0] ? edited(1).xyz[0] : 0.3f)
        << c.name;
    EXPECT_EQ(atoms(1).occ, edited(1).occ == 0.998f ? 0.998f : 1.0f) << c.name;
    EXPECT_EQ(atoms(1).label, std::string(c.name) == "letter case of a label" ? "c1              " : model_(1).label)
        << c.name;
    EXPECT_EQ(atoms(2), model_(2)) << c.name;
  }
}

TEST_F(MergeEdited, ElementChangeSetsSpeciesOnly) {
  AtomArray atoms = model_;
  EditedAtomArray edited = Edited();
  edited(1).spcode = 8;
  edited(2).spcode = 26;
  int changes = 0;
  MergeEditedAtoms(atoms, edited, changes);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(atoms(1).spcode, 20000);
  EXPECT_EQ(atoms(1).zcode, 60000.0f);  // the old element's code stays
  EXPECT_EQ(atoms(2).spcode, 0);
}

TEST_F(MergeEdited, AddedAtomGoesOntoTheTwofoldAxis) {
  AtomArray atoms = model_;
  EditedAtomArray edited;
  edited.allocate(3);
  edited(1) = Edited()(1);
  edited(2) = Edited()(2);
  // 0.2 A from the twofold axis along b, so its image lies 0.4 A away, within the site tolerance.
  edited(3).xyz[0] = 0.02f;
  edited(3).xyz[1] = 0.4f;
  edited(3).xyz[2] = 0.0f;
  edited(3).occ = 0.7f;
  edited(3).spcode = 8;
  edited(3).label = "O2              ";
  int changes = 0;
  MergeEditedAtoms(atoms, edited, changes);
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(AtomCount(atoms), 3);
  const ATOM_TYPE& added = atoms(3);
  EXPECT_NEAR(added.xyz[0], 0.0f, 1e-7f);
  EXPECT_FLOAT_EQ(added.xyz[1], 0.4f);
  EXPECT_NEAR(added.xyz[2], 0.0f, 1e-7f);
  EXPECT_EQ(added.sitefac, 0.5f);
  EXPECT_EQ(added.occ, 1.0f);
  EXPECT_EQ(added.spcode, 20000);
  EXPECT_EQ(added.zcode, 80000.0f);
  EXPECT_EQ(added.label, "O2              ");
  EXPECT_EQ(atoms(1), model_(1));
}

TEST_F(MergeEdited, ShorterListLeavesTheRestAndEmptyModelTakesAll) {
  AtomArray atoms = model_;
  EditedAtomArray edited;
  edited.allocate(1);
  edited(1) = Edited()(1);
  edited(1).biso = 9.0f;
  int changes = 0;
  MergeEditedAtoms(atoms, edited, changes);
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(AtomCount(atoms), 2);
  EXPECT_EQ(atoms(2), model_(2));

  AtomArray empty;
  MergeEditedAtoms(empty, Edited(), changes);
  EXPECT_EQ(changes, 2);
  ASSERT_EQ(AtomCount(empty), 2);
  EXPECT_EQ(empty(2).spcode, 20000);
}

}  // namespace
}  // namespace ket
