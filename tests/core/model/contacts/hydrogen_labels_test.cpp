#include "core/model/contacts/hydrogen_labels.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/text/text.hpp"
#include "tests/core/model/element_atoms.hpp"

namespace ket {
namespace {

class HydrogenLabelsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::SetTestSpecies(); }

  // Tables from hydrogens with the given labels (and a carbon, which never counts).
  void TablesFrom(const std::vector<std::string>& existing) {
    AtomArray atoms(static_cast<long>(existing.size()) + 1);
    atoms(1) = test::TestAtom("C", 0, 0, 0, "H99");
    for (std::size_t i = 0; i < existing.size(); ++i) {
      atoms(static_cast<long>(i) + 2) = test::TestAtom("H", 0, 0, 0, existing[i]);
    }
    InitHydrogenLabelTables(atoms, used_, letters_);
  }

  std::vector<std::string> NewLabels(int number, bool letterMode, int count) {
    std::vector<std::string> labels;
    for (int k = 0; k < count; ++k) {
      ATOM_TYPE h;
      int n = number;
      LabelNewHydrogen(h, n, used_, letters_, letterMode);
      EXPECT_EQ(h.label.size(), 16u);
      labels.push_back(TrimmedText(h.label));
    }
    return labels;
  }

  HydrogenLabelTable used_;
  HydrogenLabelTable letters_;
};

TEST_F(HydrogenLabelsTest, NewNamesContinueTheSeriesOfTheModel) {
  struct Case {
    const char* what;
    std::vector<std::string> existing;
    int number;
    bool letterMode;
    std::vector<std::string> labels;
  };
  const std::vector<Case> cases = {
      {"methyl on a fresh number", {}, 12, false, {"H12", "H12A", "H12B"}},
      {"plain name taken", {"H7"}, 7, false, {"H7A", "H7B"}},
      {"letters taken, plain name free", {"H12A", "h12b"}, 12, false, {"H12", "H12C", "H12D"}},
      {"letter mode always adds a letter", {}, 5, true, {"H5A", "H5B"}},
      {"other numbers do not count", {"H1", "H1A", "H71"}, 7, false, {"H7", "H7A"}},
      {"parent without digits", {"H"}, -1, false, {"H", "HA", "HB"}},
      {"existing H marks number 0", {"H"}, 0, false, {"H0A"}},
  };
  for (const Case& c : cases) {
    TablesFrom(c.existing);
    EXPECT_EQ(NewLabels(c.number, c.letterMode, static_cast<int>(c.labels.size())), c.labels) << c.what;
  }
}

TEST_F(HydrogenLabelsTest, TheTwentySeventhLetterIsTheCharacterAfterZ) {
  TablesFrom({});
  const std::vector<std::string> labels = NewLabels(3, true, 27);
  EXPECT_EQ(labels[25], "H3Z");
  EXPECT_EQ(labels[26], "H3[");
}

TEST_F(HydrogenLabelsTest, LargeNumbersKeepTheirLeadingFourDigits) {
  TablesFrom({"H12345"});
  EXPECT_EQ(letters_(1234), kNoHydrogenLabelLetter);
  EXPECT_EQ(used_(1234), 1);
  ATOM_TYPE h;
  int number = 123456;
  LabelNewHydrogen(h, number, used_, letters_, false);
  EXPECT_EQ(number, 1234);
  EXPECT_EQ(TrimmedText(h.label), "H1234A");
  EXPECT_EQ(ReducedHydrogenLabelNumber(10000), 10000);
  EXPECT_EQ(ReducedHydrogenLabelNumber(10001), 1000);
  EXPECT_EQ(ReducedHydrogenLabelNumber(99999), 9999);
}

}  // namespace
}  // namespace ket
