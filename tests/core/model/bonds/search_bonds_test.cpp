#include "core/model/bonds/search_bonds.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/base/text/text.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/bond_search.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/crystal_data.hpp"
#include "tests/core/crystal/site_symmetry_test_support.hpp"
#include "tests/core/listing_capture.hpp"
#include "tests/core/model/bond_pairs.hpp"
#include "tests/core/model/element_atoms.hpp"
#include "tests/core/model/published_model.hpp"

namespace ket {
namespace {

using test::PairsOf;
using test::TestAtom;
using test::TestAtomAtAngle;
using testing_species::AtomsOf;
using PairList = test::Pairs;

// Cartesian test atoms made fractional in a cubic 10 A cell.
const CellParameters kCube = {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};
AtomArray Fractional(AtomArray atoms) {
  TransformAtomCoords(atoms, FractMatrixCz(kCube));
  return atoms;
}

class SearchBondsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillBondLengthTable();
    test::SetTestSpecies();
  }
  const CELL_TYPE cube_ = BuildCell(kCube);
};

// The search on fractional coordinates and a cell finds what the pair search finds on the
// orthogonalised atoms (the bonds the authors list among the atoms of the first disorder
// component), and leaves the caller's atoms alone.
TEST_F(SearchBondsTest, PublishedModelsGiveThePairSearchBonds) {
  struct Case {
    const char* name;
    int bonds;
  };
  for (const auto& [name, count] : {Case{"sucrose_p21", 46}, Case{"sh2185_p212121", 51}, Case{"phos_p31c", 65},
                                    Case{"alga_p21c", 98}}) {
    SCOPED_TRACE(name);
    const test::PublishedModel model = test::ReadPublishedModel(name);
    ASSERT_GT(model.atoms.size(), 0);
    AtomArray atoms;
    for (int i = 1; i <= static_cast<int>(model.atoms.size()); ++i) {
      if (model.disorder_groups[static_cast<std::size_t>(i - 1)] > 1) continue;
      ATOM_TYPE atom = model.atoms(i);
      atom.spcode = test::TestSpeciesCode(model.elements[static_cast<std::size_t>(i - 1)]);
      ResizeAtomArray(atoms, static_cast<int>(atoms.size()) + 1);
      atoms(static_cast<int>(atoms.size())) = atom;
    }
    const AtomArray before = atoms;
    BondList bonds;
    SearchBonds(atoms, &bonds, BuildCell(model.cell), true);
    AtomArray cartesian = atoms;
    TransformAtomCoords(cartesian, OrthMatrixCz(model.cell));
    BondList reference;
    FindBondsByDistance(cartesian, reference);
    EXPECT_EQ(PairsOf(bonds), PairsOf(reference));
    EXPECT_EQ(BondCount(bonds), count);
    for (int i = 1; i <= static_cast<int>(atoms.size()); ++i) {
      EXPECT_EQ(std::vector<float>(atoms(i).xyz, atoms(i).xyz + 3), std::vector<float>(before(i).xyz, before(i).xyz + 3));
    }
  }
}

TEST_F(SearchBondsTest, TolerancesSpeciesAndMissingWindows) {
  struct Case {
    const char* what;
    const char* second;
    float max_tolerance;
    bool cartesian;
    int bonds;
  };
  const float cc_max = std::max({BondMaxDistance(1, 6, 6), BondMaxDistance(2, 6, 6), BondMaxDistance(3, 6, 6)});
  for (const Case& c : {Case{"C-C at 1.54", "C", 0.0f, false, 1}, Case{"the same, Cartesian", "C", 0.0f, true, 1},
                        Case{"every C-C maximum below 1.54", "C", 1.53f - cc_max, false, 0},
                        Case{"a peak", "Q", 0.0f, false, 0}}) {
    SCOPED_TRACE(c.what);
    AtomArray atoms = AtomsOf({TestAtom("C", 1, 1, 1), TestAtom(c.second, 2.54f, 1, 1)});
    if (!c.cartesian) atoms = Fractional(atoms);
    BondList bonds;
    SearchBonds(atoms, &bonds, cube_, false, 0.0f, c.max_tolerance, std::nullopt, false, 0, c.cartesian);
    ASSERT_EQ(BondCount(bonds), c.bonds);
    if (c.bonds == 1) {
      EXPECT_EQ(PairsOf(bonds), (PairList{{1, 2}}));
      EXPECT_NEAR(bonds(1).distance, 1.54f, 1e-5f);
      EXPECT_EQ(bonds(1).sigma, 0.3f);
      EXPECT_EQ(bonds(1).order, 0);
    }
  }
  // A pair with no tabulated range never bonds, however close.
  BondMaxDistance(1, 6, 8) = BondMaxDistance(1, 8, 6) = 0.0f;
  AtomArray close = Fractional(AtomsOf({TestAtom("C", 1, 1, 1), TestAtom("O", 1.3f, 1, 1)}));
  BondList bonds;
  SearchBonds(close, &bonds, cube_);
  EXPECT_EQ(BondCount(bonds), 0);
}

// n carbons in a chain 1.5 A apart along x.
AtomArray Chain(int n) {
  AtomArray atoms(n);
  for (int i = 1; i <= n; ++i) atoms(i) = TestAtom("C", 1.0f + 1.5f * static_cast<float>(i - 1), 1, 1);
  return Fractional(atoms);
}

TEST_F(SearchBondsTest, AtomListsAppendAndWholeSearchesReplace) {
  const BOND_TYPE old{7, 9, 1.0f, 0.3f, 2};
  AtomArray atoms = Chain(5);
  BondList bonds(1);
  bonds(1) = old;
  Array<int> five(1);
  five(1) = 5;
  SearchBonds(atoms, &bonds, cube_, false, 0.0f, 0.0f, std::nullopt, false, 0, false, &five);
  EXPECT_EQ(PairsOf(bonds), (PairList{{7, 9}, {5, 4}}));
  EXPECT_EQ(bonds(1), old);

  SearchBonds(atoms, &bonds, cube_);
  EXPECT_EQ(PairsOf(bonds), (PairList{{1, 2}, {2, 3}, {3, 4}, {4, 5}}));

  // Two listed atoms within bonding distance: their bond once, from the first listed.
  BondList listed;
  Array<int> pair(2);
  pair(1) = 3;
  pair(2) = 4;
  SearchBonds(atoms, &listed, cube_, false, 0.0f, 0.0f, std::nullopt, false, 0, false, &pair);
  EXPECT_EQ(PairsOf(listed), (PairList{{3, 2}, {3, 4}, {4, 5}}));

  // A group number per atom: only pairs within a group, or with an atom of no group.
  Array<int> groups(5);
  const int numbers[] = {1, 1, 2, 0, 2};
  for (int i = 1; i <= 5; ++i) groups(i) = numbers[i - 1];
  BondList grouped;
  SearchBonds(atoms, &grouped, cube_, false, 0.0f, 0.0f, std::nullopt, false, 0, false, &groups, 2);
  EXPECT_EQ(PairsOf(grouped), (PairList{{1, 2}, {3, 4}, {4, 5}}));

  // One atom, or none: the bonds are emptied when no list is given, kept when one is.
  for (int n : {1, 0}) {
    AtomArray few = Chain(n);
    SearchBonds(few, &listed, cube_, false, 0.0f, 0.0f, std::nullopt, false, 0, false, &pair);
    EXPECT_EQ(BondCount(listed), 3);
    BondList whole = listed;
    SearchBonds(few, &whole, cube_);
    EXPECT_EQ(BondCount(whole), 0);
  }
  // Without a bond list the search still runs (for its listing) and changes nothing.
  SearchBonds(atoms, nullptr, cube_);
}

TEST_F(SearchBondsTest, AngleCheckSparesMetalsAndUsesItsOwnLimit) {
  struct Case {
    const char* what;
    const char* centre;
    const char* outer;
    float r;
    double angle;
    std::optional<float> limit;
    int bonds;
  };
  const std::vector<Case> cases = {
      {"25 degrees at a carbon", "C", "O", 1.43f, 25.0, 38.0f, 1},
      {"35 degrees at a metal", "Fe", "O", 2.0f, 35.0, 38.0f, 2},
      {"25 degrees at a metal", "Fe", "O", 2.0f, 25.0, 38.0f, 1},
      {"45 degrees at a carbon, default limit", "C", "H", 1.09f, 45.0, std::nullopt, 2},
      {"45 degrees at a carbon, limit 55", "C", "H", 1.09f, 45.0, 55.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AtomArray atoms = AtomsOf({TestAtom(c.centre, 0, 0, 0, "X1"), TestAtomAtAngle(c.outer, c.r, 0.0, "A1"),
                             TestAtomAtAngle(c.outer, c.r, c.angle, "A2")});
    BondList bonds;
    SearchBonds(atoms, &bonds, cube_, true, 0.0f, 0.0f, c.limit, false, 0, true);
    int centre_bonds = 0;
    for (int k = 1; k <= BondCount(bonds); ++k) centre_bonds += bonds(k).atom1 == 1 ? 1 : 0;
    EXPECT_EQ(centre_bonds, c.bonds);
  }
}

TEST_F(SearchBondsTest, ListingOfTheSearch) {
  AtomArray atoms = AtomsOf({TestAtom("C", 1, 1, 1, "C1"), TestAtom("C", 2.5f, 1, 1, "C2")});
  BondList bonds;
  std::string text;
  {
    test::ListingCapture listing;
    SearchBonds(atoms, &bonds, cube_, true, -0.25f, 0.1f, std::nullopt, false, 1, true);
    text = listing.Text();
  }
  const std::string rule = " " + std::string(79, '=') + "\n";
  const std::string header = rule + std::string(30, ' ') + "Creating Connectivity\n" +
                             "  Bond distance range\n"
                             "    distance >= mindist - .250\n"
                             "    distance <= maxdist + .100\n"
                             "  Angle checking            : angle < 38.00 will be rejected\n"
                             "  Regroup                   : disabled\n"
                             "\n"
                             "  1 bonds were found\n";
  EXPECT_EQ(text.substr(0, header.size()), header);
  EXPECT_NE(text.find("C1"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - rule.size() - 1), "\n" + rule);

  test::ListingCapture quiet;
  SearchBonds(atoms, &bonds, cube_, false, std::nullopt, std::nullopt, std::nullopt, false, 1, true);
  const std::string plain = quiet.Text();
  EXPECT_NE(plain.find("    distance >= mindist + .000\n"), std::string::npos);
  EXPECT_NE(plain.find("  Angle checking            : disabled\n"), std::string::npos);
}

// P 1 21 1 (operator 2: -x, y + 1/2, -z) in the cubic 10 A cell.
class SearchBondsRegroup : public SearchBondsTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(test::SetUpGroupInCell("P 1 21 1", kCube, std::string(KET_FILES_DIR) + "/Ket.spg"), 0);
    CurrentMetricTensor = MetricTensor(kCube);
    SearchBondsTest::SetUp();
  }
  // The position whose image under operator 2 and a lattice translation is (x, y, z).
  static ATOM_TYPE ImageSource(float x, float y, float z) { return TestAtom("C", 1.0f - x, y - 0.5f, 1.0f - z); }
};

TEST_F(SearchBondsRegroup, FragmentsComeTogetherAndBondAgain) {
  // Two C-C pairs 1.4 A long; the image of the first pair lies bonded to the second.
  AtomArray atoms = AtomsOf({ImageSource(0.79f, 0.5f, 0.5f), ImageSource(0.93f, 0.5f, 0.5f),
                             TestAtom("C", 0.5f, 0.5f, 0.5f), TestAtom("C", 0.64f, 0.5f, 0.5f)});
  BondList bonds;
  SearchBonds(atoms, &bonds, cube_);
  EXPECT_EQ(PairsOf(bonds), (PairList{{1, 2}, {3, 4}}));
  SearchBonds(atoms, &bonds, cube_, false, 0.0f, 0.0f, std::nullopt, true);
  EXPECT_EQ(PairsOf(bonds), (PairList{{1, 2}, {1, 4}, {3, 4}}));
  EXPECT_NEAR(atoms(1).xyz[0], 0.79f, 2e-6f);
  EXPECT_NEAR(atoms(2).xyz[0], 0.93f, 2e-6f);
  EXPECT_EQ(atoms(3).xyz[0], 0.5f);
}

TEST_F(SearchBondsRegroup, OneFragmentMovesOnlyIntoTheCell) {
  struct Case {
    const char* what;
    float x;
    float shift;
  };
  for (const Case& c : {Case{"inside", 0.3f, 0.0f}, Case{"one cell along +a", 1.3f, -1.0f},
                        Case{"two cells along -a", -1.7f, 2.0f}}) {
    SCOPED_TRACE(c.what);
    AtomArray atoms = AtomsOf({TestAtom("C", c.x, 0.5f, 0.5f), TestAtom("C", c.x + 0.15f, 0.5f, 0.5f)});
    const AtomArray before = atoms;
    BondList bonds;
    SearchBonds(atoms, &bonds, cube_, false, 0.0f, 0.0f, std::nullopt, true);
    EXPECT_EQ(PairsOf(bonds), (PairList{{1, 2}}));
    for (int i = 1; i <= 2; ++i) {
      EXPECT_NEAR(atoms(i).xyz[0], before(i).xyz[0] + c.shift, 1e-6f);
      EXPECT_EQ(atoms(i).xyz[1], before(i).xyz[1]);
    }
  }
}

}  // namespace
}  // namespace ket
