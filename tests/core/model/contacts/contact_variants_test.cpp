#include "core/model/contacts/contact_variants.hpp"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/model/atoms/image_expansion.hpp"
#include "core/model/contacts/contact_search.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"
#include "tests/core/model/contacts/contact_fixture.hpp"

namespace ket {
namespace {

using testing_species::AtomsOf;
// (first atom, second atom, flag) of every record.
using Records = std::vector<std::tuple<int, int, int>>;

Records RecordsOf(const BondList& list) {
  Records r;
  for (int k = 1; k <= BondCount(list); ++k) r.emplace_back(list(k).atom1, list(k).atom2, list(k).order);
  return r;
}

class ContactVariantsTest : public test::ContactModelTest {
 protected:
  void CarboxylDimer() { ContactModelTest::CarboxylDimer(model, bonds); }
  AtomArray model, grown;
  BondList bonds, grown_bonds, hbonds, contacts;
  ImageList origins;
};

TEST_F(ContactVariantsTest, ImagesPartneringAGrownAtomAreAddedAndFlagged) {
  CarboxylDimer();
  SearchHBondsFromList(model, grown, bonds, grown_bonds, origins, hbonds, 0);
  EXPECT_EQ(RecordsOf(hbonds), (Records{{3, 4, 1}, {2, 5, 1}}));
  ASSERT_EQ(AtomCount(grown), 5);
  EXPECT_EQ(origins(4), (ImageTriplet{2, 2, 2555}));
  EXPECT_EQ(origins(5), (ImageTriplet{3, 2, 2555}));
  EXPECT_NEAR(hbonds(1).distance, 2.65f, 1e-3f);
}

TEST_F(ContactVariantsTest, AGrownModelIsSearchedPairByPairWithoutRepeatingItsImages) {
  CarboxylDimer();
  SearchContacts(model, grown, bonds, grown_bonds, origins, cell, true, &hbonds, false, nullptr, false, {});
  ASSERT_EQ(AtomCount(grown), 6);
  SearchHBondsFromList(model, grown, bonds, grown_bonds, origins, hbonds, 1);
  EXPECT_EQ(RecordsOf(hbonds), (Records{{2, 6, 0}, {3, 5, 0}}));
  EXPECT_EQ(AtomCount(grown), 6);
  // The contact search with hydrogen bonds off finds the same pairs as contacts, and its
  // hydrogen-bond list comes back released.
  SearchContactsFromList(model, grown, bonds, grown_bonds, origins, contacts, hbonds, 0, 1);
  EXPECT_EQ(RecordsOf(contacts), (Records{{2, 6, 0}, {3, 5, 0}}));
  EXPECT_FALSE(hbonds.allocated());
}

TEST_F(ContactVariantsTest, AFullListEndsTheSearchKeepingWhatWasFound) {
  // One oxygen in a 2.8 A cube: six translations lie inside the window, room is four.
  Group("p 1", 2.8f, 2.8f, 2.8f);
  model = AtomsOf({At("O", 0.0f, 0.0f, 0.0f)});
  SearchHBondsFromList(model, grown, bonds, grown_bonds, origins, hbonds, 0);
  EXPECT_EQ(BondCount(hbonds), 4);
  EXPECT_EQ(AtomCount(grown), 5);
  EXPECT_EQ(ImageCount(origins), 5);
}

TEST_F(ContactVariantsTest, ASearchFromListedAtomsKeepsEarlierRecordsInFront) {
  CarboxylDimer();
  // More earlier records than the room of one search (4 x 3): none is lost.
  ResizeBondArray(hbonds, 20);
  for (int k = 1; k <= 20; ++k) hbonds(k) = BOND_TYPE{k, k, 9.0f, 0.3f, 0};
  InitImageModel(model, bonds, grown, grown_bonds, origins);
  const std::vector<int> listed = {3};
  const std::span<const int> index(listed);
  SearchHBondsSubset(model, grown, bonds, grown_bonds, origins, hbonds, 1, &index);
  ASSERT_EQ(BondCount(hbonds), 21);
  for (int k = 1; k <= 20; ++k) EXPECT_EQ(hbonds(k).atom1, k);
  EXPECT_EQ(std::get<0>(RecordsOf(hbonds)[20]), 3);
}

TEST_F(ContactVariantsTest, FlagsOfPartnersLinkedLaterAreCleared) {
  BondList list = Bonds({{1, 4}, {2, 5}});
  list(1).order = kAddedPartnerFlag;
  list(2).order = kAddedPartnerFlag;
  ClearBondedHangingFlags(list, Bonds({{5, 7}}));
  EXPECT_EQ(RecordsOf(list), (Records{{1, 4, 1}, {2, 5, 0}}));
}

}  // namespace
}  // namespace ket
