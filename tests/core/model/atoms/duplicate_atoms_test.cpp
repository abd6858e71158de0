#include "core/model/atoms/duplicate_atoms.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/crystal/space_group_setup.hpp"
#include "core/model/atoms/atoms_uncalled.hpp"
#include "core/model/crystal_data.hpp"
#include "tests/core/listing_capture.hpp"
#include "tests/core/model/atoms/published_model_setup.hpp"

namespace ket {
namespace {

constexpr std::array<float, 6> kCube10 = {10, 10, 10, 90, 90, 90};

// P 2 (twofold along b) in a 10 Angstrom cube.
void SetUpP2() {
  test::PublishedModel model;
  model.symbol = "P 1 2 1";
  model.cell = kCube10;
  test::MakeCurrent(model);
  ASSERT_EQ(SymmetryData.FullOperatorCount, 2);
}

ATOM_TYPE Atom(const std::string& label, int spcode, float x, float y, float z) {
  ATOM_TYPE a;
  a.label = label;
  a.label.resize(kAtomLabelLength, ' ');
  a.spcode = spcode;
  a.xyz[0] = x;
  a.xyz[1] = y;
  a.xyz[2] = z;
  return a;
}

AtomArray Atoms(const std::vector<ATOM_TYPE>& list) {
  AtomArray atoms;
  atoms.allocate(static_cast<long>(list.size()));
  for (std::size_t i = 0; i < list.size(); ++i) atoms(static_cast<int>(i) + 1) = list[i];
  return atoms;
}

BondList Bonds(const std::vector<std::array<int, 2>>& pairs) {
  BondList bonds;
  if (pairs.empty()) return bonds;
  bonds.allocate(static_cast<long>(pairs.size()));
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    bonds(static_cast<int>(k) + 1).atom1 = pairs[k][0];
    bonds(static_cast<int>(k) + 1).atom2 = pairs[k][1];
  }
  return bonds;
}

std::vector<int> Listed(const IndexArray& list, int count) {
  std::vector<int> v;
  for (int i = 1; i <= count; ++i) v.push_back(list(i));
  return v;
}

constexpr int kC = 10000;
constexpr int kO = 20000;
constexpr int kN = 30000;

// Atoms 1 and 2 are the carbons 0.1 A apart; 3..6 are their neighbours, bonded as each case says.
struct SurvivorCase {
  const char* name;
  std::vector<std::array<int, 2>> bonds;
  std::vector<int> duplicates;
};

TEST(ReportDuplicateAtoms, SurvivorOfTwoCoincidentCarbons) {
  SetUpP2();
  const std::vector<SurvivorCase> cases = {
      // Both carbons once bonded; the neighbour of C2 (atom 4) has fewer bonds than that of C1.
      {"equal coordination, least coordinated neighbours win", {{1, 3}, {3, 5}, {3, 6}, {2, 4}}, {1}},
      {"equal coordination, tie keeps the earlier", {{1, 3}, {2, 4}}, {2}},
      {"no neighbours at all keeps the first", {}, {2}},
      {"the better bonded one stays", {{1, 3}, {2, 4}, {2, 5}}, {1}},
  };
  for (const auto& c : cases) {
    const AtomArray atoms = Atoms({Atom("C1", kC, 0.20f, 0.20f, 0.20f), Atom("C2", kC, 0.21f, 0.20f, 0.20f),
                                   Atom("N1", kN, 0.30f, 0.20f, 0.20f), Atom("N2", kN, 0.10f, 0.20f, 0.20f),
                                   Atom("N3", kN, 0.30f, 0.40f, 0.20f), Atom("N4", kN, 0.30f, 0.20f, 0.40f)});
    IndexArray duplicates;
    int count = -1;
    ReportDuplicateAtoms(atoms, Bonds(c.bonds), 0.5f, duplicates, count, -1);
    EXPECT_EQ(Listed(duplicates, count), c.duplicates) << c.name;
  }
}

TEST(ReportDuplicateAtoms, GroupsThroughSymmetryAndSpeciesOnly) {
  SetUpP2();
  // A, B, C coincide (B through the twofold axis, C one cell on); the oxygen sits exactly on the
  // twofold image of a carbon but is another species; D stands alone.
  const AtomArray atoms = Atoms({Atom("CA", kC, 0.30f, 0.10f, 0.20f), Atom("CB", kC, -0.30f, 0.10f, -0.20f),
                                 Atom("CC", kC, 1.30f, 0.10f, 0.20f), Atom("O1", kO, 0.70f, 0.50f, 0.40f),
                                 Atom("CD", kC, 0.30f, 0.50f, 0.60f)});
  IndexArray duplicates;
  int count = 0;
  test::ListingCapture listing;
  ReportDuplicateAtoms(atoms, BondList(), 0.5f, duplicates, count, 6);
  EXPECT_EQ(Listed(duplicates, count), (std::vector<int>{2, 3}));
  EXPECT_EQ(listing.Text(),
            " WARNING: The atoms CA,CB,CC are in the same position\n"
            "\n"
            " List of duplicate atoms: CB,CC\n"
            " Choose 'Delete Duplicate Atoms' in the menu Modify to delete these atoms\n");
}

TEST(ReportDuplicateAtoms, NoCoincidenceWritesNothing) {
  SetUpP2();
  const AtomArray atoms = Atoms({Atom("C1", kC, 0.1f, 0.1f, 0.1f), Atom("C2", kC, 0.3f, 0.1f, 0.1f)});
  IndexArray duplicates;
  int count = -1;
  test::ListingCapture listing;
  ReportDuplicateAtoms(atoms, BondList(), 0.5f, duplicates, count, 6);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(listing.Text(), "");
  ReportDuplicateAtoms(AtomArray(), BondList(), 0.5f, duplicates, count, 6);
  EXPECT_EQ(count, 0);
}

TEST(OverlapSiteFactors, NearTwofoldAxisAndCloseNeighbours) {
  SetUpP2();
  // C1 lies 0.2 A from its own twofold image; C2 and C3 are 0.4 A apart; the oxygen sits on C3
  // but is another species; C4 is far from everything.
  AtomArray atoms = Atoms({Atom("C1", kC, 0.01f, 0.3f, 0.0f), Atom("C2", kC, 0.30f, 0.3f, 0.25f),
                           Atom("C3", kC, 0.34f, 0.3f, 0.25f), Atom("O1", kO, 0.34f, 0.3f, 0.25f),
                           Atom("C4", kC, 0.60f, 0.8f, 0.70f)});
  OverlapSiteFactors(atoms, 1.0f);
  EXPECT_NEAR(atoms(1).sitefac, 1.0f / 1.8f, 1e-5f);
  EXPECT_NEAR(atoms(2).sitefac, 1.0f / 1.6f, 1e-5f);
  EXPECT_NEAR(atoms(3).sitefac, 1.0f / 1.6f, 1e-5f);
  EXPECT_EQ(atoms(4).sitefac, 1.0f);
  EXPECT_EQ(atoms(5).sitefac, 1.0f);

  // Over a list, atoms outside it are neither changed nor counted.
  for (int i = 1; i <= 5; ++i) atoms(i).sitefac = 0.25f;
  IndexArray list;
  list.allocate(2);
  list(1) = 2;
  list(2) = 1;
  OverlapSiteFactorsOfList(atoms, 1.0f, list);
  EXPECT_NEAR(atoms(1).sitefac, 1.0f / 1.8f, 1e-5f);
  EXPECT_EQ(atoms(2).sitefac, 1.0f);
  EXPECT_EQ(atoms(3).sitefac, 0.25f);
}

// Site factors on special positions of published structures equal 1 / the site-symmetry order
// that the authors' CIFs give, both by counting distinct images and by the overlap of an atom with
// its own images.
TEST(SiteFactors, PublishedSiteSymmetryOrders) {
  for (const char* name : {"cssncl3_pm3m", "phos_p31c", "malbac_pd"}) {
    test::PublishedModel model = test::ReadModelWithSpecies(name);
    test::MakeCurrent(model);
    AtomArray counted = model.atoms;
    MultiplicitySiteFactors(counted, 0.1f);
    for (int i = 1; i <= static_cast<int>(counted.size()); ++i) {
      const float expected = 1.0f / static_cast<float>(model.site_orders[static_cast<std::size_t>(i - 1)]);
      EXPECT_FLOAT_EQ(counted(i).sitefac, expected) << name << " " << counted(i).label;
      // Each atom alone, so that disorder partners of the same element do not overlap it.
      AtomArray one;
      one.allocate(1);
      one(1) = model.atoms(i);
      OverlapSiteFactors(one, 1.0f);
      EXPECT_NEAR(one(1).sitefac, expected, 1e-3f) << name << " " << counted(i).label;
    }
  }
}

}  // namespace
}  // namespace ket
