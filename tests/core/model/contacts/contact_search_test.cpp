#include "core/model/contacts/contact_search.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/crystal/space_group_setup.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"
#include "tests/core/model/contacts/contact_fixture.hpp"

namespace ket {
namespace {

using Pairs = std::vector<std::pair<int, int>>;
using testing_species::AtomsOf;

class ContactSearchTest : public test::ContactModelTest {
 protected:
  void CarboxylDimer() { ContactModelTest::CarboxylDimer(model, bonds); }
  void Search(bool hb, bool keep, std::optional<bool> reset = std::nullopt, ContactSearchMode mode = {}) {
    SearchContacts(model, grown, bonds, grown_bonds, origins, cell, hb, &hbonds, false, nullptr, keep, mode, reset);
  }

  AtomArray model, grown;
  BondList bonds, grown_bonds, hbonds;
  ImageList origins;
};

TEST_F(ContactSearchTest, InversionDimerAppendsTheImageWithItsTwoHydrogenBonds) {
  CarboxylDimer();
  Search(true, false);
  ASSERT_EQ(AtomCount(grown), 6);
  EXPECT_EQ(hbonds.size(), 2);
  EXPECT_EQ(PairsOf(hbonds), (Pairs{{5, 3}, {6, 2}}));
  for (int k = 1; k <= BondCount(hbonds); ++k) EXPECT_NEAR(hbonds(k).distance, 2.65f, 1e-3f);
  // The image's own bonds, no link to the model.
  EXPECT_EQ(PairsOf(grown_bonds), (Pairs{{1, 2}, {1, 3}, {4, 5}, {4, 6}}));
  for (int i = 4; i <= 6; ++i) EXPECT_EQ(origins(i), (ImageTriplet{i - 3, 2, 2555})) << i;
}

TEST_F(ContactSearchTest, NoListAskedForAppendsOnlyLinkedImages) {
  CarboxylDimer();
  Search(false, false);
  EXPECT_EQ(AtomCount(grown), 3);
  EXPECT_EQ(ImageCount(origins), 3);
}

TEST_F(ContactSearchTest, ASecondKeptSearchAddsNoImageAlreadyThere) {
  CarboxylDimer();
  Search(true, false);
  Search(true, true, false);
  EXPECT_EQ(AtomCount(grown), 6);
  EXPECT_EQ(BondCount(hbonds), 2);
}

TEST_F(ContactSearchTest, AnEmptyModelEmptiesTheGrownAtomsAndKeepsTheLists) {
  CarboxylDimer();
  Search(true, false);
  model = AtomArray();
  Search(true, true);
  EXPECT_EQ(AtomCount(grown), 0);
  EXPECT_EQ(BondCount(hbonds), 2);
}

TEST_F(ContactSearchTest, AnImageOnItselfAcrossAMirrorIsNotAdded) {
  // Cl-C-O lying on the mirror y = 0: the mirror image bonds to the model but every atom of it
  // stands on an atom of the same source.
  Group("p 1 m 1", 10.0f, 10.0f, 10.0f);
  model = AtomsOf({At("Cl", 0.0f, 0.0f, 0.0f), At("C", 1.77f, 0.0f, 0.0f), At("O", 2.4f, 0.0f, 1.2f)});
  bonds = Bonds({{1, 2}, {2, 3}});
  ASSERT_EQ(SymmetryData.FullOperatorCount, 2);
  Search(false, false);
  EXPECT_EQ(AtomCount(grown), 3);
}

TEST_F(ContactSearchTest, AnExtendedFragmentKeepsOnlyItsLinkedImageAtoms) {
  // F1-Al-F2 without carbon, repeated along a (3.6 A): the image one cell on bonds its Al to F1,
  // the image one cell back its F1 to Al; nothing else of them is kept.
  Group("p 1", 3.6f, 10.0f, 10.0f);
  model = AtomsOf({At("Al", 0.0f, 0.0f, 0.0f), At("F", 1.8f, 0.0f, 0.0f), At("F", 0.0f, 1.8f, 0.0f)});
  bonds = Bonds({{1, 2}, {1, 3}});
  Search(false, false);
  ASSERT_EQ(AtomCount(grown), 5);
  EXPECT_EQ(origins(4), (ImageTriplet{2, 1, 1455}));
  EXPECT_EQ(origins(5), (ImageTriplet{1, 1, 1655}));
  EXPECT_EQ(PairsOf(grown_bonds), (Pairs{{1, 2}, {1, 3}, {4, 1}, {5, 2}}));
}

TEST_F(ContactSearchTest, AroundOneAtomOnlyImagesBondedToItAreAdded) {
  Group("p 1", 3.6f, 10.0f, 10.0f);
  model = AtomsOf({At("Al", 0.0f, 0.0f, 0.0f), At("F", 1.8f, 0.0f, 0.0f), At("F", 0.0f, 1.8f, 0.0f)});
  bonds = Bonds({{1, 2}, {1, 3}});
  Search(false, false, std::nullopt, ContactSearchMode{kContactSearchAroundAtom, 2});
  ASSERT_EQ(AtomCount(grown), 4);
  EXPECT_EQ(origins(4), (ImageTriplet{1, 1, 1655}));
  // Out of the grown model: nothing happens.
  Search(false, true, std::nullopt, ContactSearchMode{kContactSearchAroundAtom, 9});
  EXPECT_EQ(AtomCount(grown), 4);
}

}  // namespace
}  // namespace ket
