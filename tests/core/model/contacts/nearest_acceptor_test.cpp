#include "core/model/contacts/nearest_acceptor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/model/molecules/bond_sides.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"
#include "tests/core/model/contacts/contact_fixture.hpp"

namespace ket {
namespace {

using testing_species::AtomsOf;

class NearestAcceptorTest : public test::ContactModelTest {
 protected:
  // O1, a chain of `links` carbons, and an oxygen 2.7 A from O1 at its end; a branch on the first
  // carbon puts the whole chain into one side list.
  void Chain(int links) {
    Group("p 1", 20.0f, 20.0f, 20.0f);
    model = AtomsOf({At("O", 0, 0, 0), At("C", 0, 0, 8)});
    Pairs pairs = {{1, 2}};
    for (int c = 2; c <= links; ++c) {
      ATOM_TYPE carbon = At("C", static_cast<float>(c), 6, 8);
      ResizeAtomArray(model, AtomCount(model) + 1);
      model(AtomCount(model)) = carbon;
      pairs.emplace_back(AtomCount(model) - 1, AtomCount(model));
    }
    ResizeAtomArray(model, AtomCount(model) + 2);
    model(AtomCount(model) - 1) = At("O", 2.7f, 0, 0);
    model(AtomCount(model)) = At("C", 9, 9, 9);
    pairs.emplace_back(AtomCount(model) - 2, AtomCount(model) - 1);
    pairs.emplace_back(2, AtomCount(model));
    bonds = Bonds(pairs);
    BuildNeighbourLists(AtomCount(model), bonds, neighbours);
    BuildBondSideLists(model, neighbours, bonds, side_count, sides);
  }
  using Pairs = std::vector<std::pair<int, int>>;
  AtomArray model;
  BondList bonds;
  NeighbourLists neighbours, sides;
  int side_count = 0;
};

TEST_F(NearestAcceptorTest, AnAcceptorInItsOwnPositionMustBeFiveBondsAway) {
  struct Case {
    int links;  // carbons between the two oxygens
    bool found;
  };
  for (const Case c : {Case{3, false}, Case{4, true}, Case{5, true}}) {
    Chain(c.links);
    const int acceptor_index = AtomCount(model) - 1;
    BOND_TYPE result;
    ATOM_TYPE acceptor;
    SharedMatrixB = Matrix33{};  // whatever an earlier caller left
    NearestAcceptorImage(model, 1, result, acceptor, neighbours, sides, side_count);
    if (c.found) {
      EXPECT_EQ(result.atom1, 1) << c.links;
      EXPECT_EQ(result.atom2, acceptor_index) << c.links;
      EXPECT_NEAR(result.distance, 2.7f, 1e-4f) << c.links;
      EXPECT_NEAR(acceptor.xyz[0], 2.7f, 1e-4f) << c.links;  // Cartesian
      EXPECT_EQ(acceptor.spcode, model(acceptor_index).spcode);
    } else {
      EXPECT_EQ(result, (BOND_TYPE{0, 0, std::numeric_limits<float>::max(), 0.3f, 0})) << c.links;
      EXPECT_EQ(acceptor, ATOM_TYPE{}) << c.links;
    }
  }
}

TEST_F(NearestAcceptorTest, ATranslatedImageOfABondedAcceptorIsFound) {
  // O1-C2-O3: O3 in place is two bonds from O1 and never counts; its image one cell back along a
  // does when the cell brings it into the window.
  Group("p 1", 6.0f, 20.0f, 20.0f);
  model = AtomsOf({At("O", 0, 0, 0), At("C", 0, 1.4f, 0), At("O", 2.3f, 1.4f, 0)});
  bonds = Bonds({{1, 2}, {2, 3}});
  BuildNeighbourLists(3, bonds, neighbours);
  BuildBondSideLists(model, neighbours, bonds, side_count, sides);
  BOND_TYPE result;
  ATOM_TYPE acceptor;
  NearestAcceptorImage(model, 1, result, acceptor, neighbours, sides, side_count);
  // In a 6 A cell O3's image at (-3.7, 1.4) and O1's own images are too far: nothing.
  EXPECT_EQ(result.atom1, 0);
  // A 4.5 A cell brings O3's image to (-2.2, 1.4).
  Group("p 1", 4.5f, 20.0f, 20.0f);
  model = AtomsOf({At("O", 0, 0, 0), At("C", 0, 1.4f, 0), At("O", 2.3f, 1.4f, 0)});
  NearestAcceptorImage(model, 1, result, acceptor, neighbours, sides, side_count);
  EXPECT_EQ(result.atom2, 3);
  EXPECT_NEAR(result.distance, std::hypot(2.2f, 1.4f), 1e-3f);
}

}  // namespace
}  // namespace ket
