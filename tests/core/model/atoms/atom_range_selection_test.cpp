#include "core/model/atoms/atom_range_selection.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "tests/core/blocks/atom_model_fixture.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"

namespace ket {
namespace {

// Six working atoms: C1 C2 O1 H1 C3 and an atom labelled O whose species is N; the species
// Cl has no atom.
class AtomRangeSelection : public testing_support::AtomModelTest {
 protected:
  void SetUp() override {
    testing_species::SetSpecies({{"C", 6}, {"O", 8}, {"H", 1}, {"N", 7}, {"Cl", 17}});
    const std::vector<std::pair<std::string, int>> atoms = {{"C1", 1}, {"C2", 1}, {"O1", 2},
                                                            {"H1", 3}, {"C3", 1}, {"O", 4}};
    AllocateForAtoms(static_cast<int>(atoms.size()));
    for (int i = 1; i <= WorkingAtomCount; ++i) {
      AtomLabelText(i) = FitText(atoms[static_cast<std::size_t>(i - 1)].first, kAtomLabelLength);
      AtomSpeciesCode(i) = 10000 * atoms[static_cast<std::size_t>(i - 1)].second + i;
      AtomSelection(i) = 0;
    }
  }

  static std::string Selected() {
    std::string labels;
    for (int i = 1; i <= WorkingAtomCount; ++i) {
      if (AtomSelection(i) == 1) labels += (labels.empty() ? "" : " ") + TrimmedText(AtomLabelText(i));
    }
    return labels;
  }
};

TEST_F(AtomRangeSelection, ItemsRangesAndSpecies) {
  struct Case {
    const char* text;
    int mode;
    const char* selected;
    int status;
    int position;  // read position afterwards
  };
  const Case cases[] = {
      {"", 0, "C1 C2 O1 H1 C3 O", 0, 1},
      {"c2", 0, "C2", 0, 3},
      {"C2 UNTIL H1", 0, "C2 O1 H1", 0, 12},
      {"o1 unti", 0, "O1 H1 C3 O", 0, 8},
      {"firs unti c2", 0, "C1 C2", 0, 13},
      {"c3 unti last", 0, "C3 O", 0, 13},
      {"o", 0, "O1", 0, 2},  // the species, not the atom labelled O
      {"h c1", 0, "C1 H1", 0, 5},
      {"c2 o1 c3", 1, "C2", 0, 3},  // one item; the rest stays to be read
      {"  c2 unti o1 h1", 1, "C2 O1", 0, 13},
      {"cl", 0, "", 2, 1},
      {"c1 x9", 0, "", 1, 1},  // a failed text selects nothing
      {"unti c2", 0, "", 1, 1},
      {"c1 unti unti", 0, "", 1, 1},
      {"c3 unti c1", 0, "", 1, 1},  // no C1 after C3
      {"c2 unti o", 0, "", 1, 1},   // a species cannot end a range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (int i = 1; i <= WorkingAtomCount; ++i) AtomSelection(i) = 0;
    AtomRangeInstruction.Text = c.text;
    AtomRangeInstruction.Position = 1;
    int status = -9;
    ParseAtomRangeKeywords(c.mode, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_EQ(AtomRangeInstruction.Position, c.position);
  }
}

TEST_F(AtomRangeSelection, MarksAddToEarlierOnesFromTheReadPosition) {
  AtomSelection(6) = 1;
  AtomRangeInstruction.Text = "atom c1 h1";
  AtomRangeInstruction.Position = 5;
  int status = -9;
  ParseAtomRangeKeywords(1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Selected(), "C1 O");
  ParseAtomRangeKeywords(1, status);
  EXPECT_EQ(Selected(), "C1 H1 O");
  EXPECT_EQ(AtomRangeInstruction.Position, 11);
}

TEST_F(AtomRangeSelection, FindAtomByName) {
  struct Case {
    const char* word;
    int code;
    const char* tidied;
  };
  for (const Case& c : {Case{"first", 1, "first"}, Case{" LAST", 6, "last"}, Case{"Until", -1, "until"},
                        Case{"CL", -2, "cl"}, Case{"h1", 4, "h1"}, Case{"c4", 0, "c4"}}) {
    std::string word = c.word;
    EXPECT_EQ(FindAtomByName(word), c.code) << c.word;
    EXPECT_EQ(TrimmedText(word), c.tidied);
  }
}

}  // namespace
}  // namespace ket
