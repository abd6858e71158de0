#include "core/model/atoms/atom_additions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/text/text.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"

namespace ket {
namespace {

using testing_species::AtomOf;

BondList OneBond(int a, int b) {
  BondList bonds(1);
  bonds(1).atom1 = a;
  bonds(1).atom2 = b;
  bonds(1).distance = 0.96f;
  bonds(1).sigma = 0.01f;
  bonds(1).order = 1;
  return bonds;
}

TEST(AppendAtomWithBonds, AtomAlwaysBondsOnlyWithBothLists) {
  ATOM_TYPE h = AtomOf(2, "H1");
  h.xyz[0] = 0.5f;
  AtomArray atoms;
  AppendAtomWithBonds(atoms, h);
  ASSERT_EQ(AtomCount(atoms), 1);
  EXPECT_EQ(atoms(1), h);

  BondList bonds = OneBond(1, 2);
  const BondList fresh = OneBond(3, 1);
  AppendAtomWithBonds(atoms, h, &bonds);
  AppendAtomWithBonds(atoms, h, nullptr, &fresh);
  EXPECT_EQ(AtomCount(atoms), 3);
  EXPECT_EQ(BondCount(bonds), 1);

  AppendAtomWithBonds(atoms, h, &bonds, &fresh);
  EXPECT_EQ(AtomCount(atoms), 4);
  ASSERT_EQ(BondCount(bonds), 2);
  EXPECT_EQ(bonds(2), fresh(1));  // atom numbers taken as they are
}

// Species 1 C, 2 H, 3 a second species with the symbol H; the new atom is the last one.
TEST(LabelNewAtom, NumberFollowsTheHighestOfItsSymbol) {
  testing_species::SetSpecies({{"C", 6}, {"H  ", 1}, {"H", 1}});
  ElementList elements;
  GrowElementList(elements, 3, false);
  for (int s = 1; s <= 3; ++s) elements(s).TableIndex = 100 + s;
  struct Case {
    const char* name;
    std::vector<std::string> others;
    int species;
    const char* label;
  };
  const std::vector<Case> cases = {
      {"gaps are not filled", {"H1", "H2", "H7", "C9"}, 2, "H8"},
      {"first of its species", {"C1", "C2"}, 2, "H1"},
      {"digits ending next-to-last count", {"H12A", "H3"}, 2, "H13"},
      {"two letters after the digits, or digits only, do not", {"H1AB", "12", "H2"}, 2, "H3"},
      {"letter case is ignored", {"h5", "H2"}, 2, "H6"},
      {"Q numbers count for peaks only", {"Q3", "H1"}, 2, "H2"},
      {"a peak continues the Q numbers", {"Q3", "q7", "H9"}, 0, "Q8"},
      {"a shared symbol counts for the lower species", {"H4"}, 3, "H1"},
      {"carbon is not searched past its own species", {"C4", "H6"}, 1, "C5"},
  };
  for (const Case& c : cases) {
    AtomArray atoms;
    for (const std::string& label : c.others) AppendAtomWithBonds(atoms, AtomOf(1, label));
    AppendAtomWithBonds(atoms, AtomOf(0, "X"));
    const int g = AtomCount(atoms);
    LabelNewAtom(g, atoms, c.species, elements);
    EXPECT_EQ(atoms(g).label, std::string(c.label) + std::string(16 - std::string(c.label).size(), ' ')) << c.name;
    EXPECT_EQ(atoms(g).spcode, 10000 * c.species) << c.name;
    EXPECT_EQ(atoms(g).elem, c.species == 0 ? 0 : 100 + c.species) << c.name;
    for (int i = 1; i < g; ++i) EXPECT_EQ(TrimmedText(atoms(i).label), c.others[static_cast<std::size_t>(i - 1)]);
  }
}

}  // namespace
}  // namespace ket
