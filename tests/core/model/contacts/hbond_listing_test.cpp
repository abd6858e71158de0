#include "core/model/contacts/hbond_listing.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/base/text/text.hpp"
#include "core/model/contacts/hbond_rules.hpp"
#include "tests/core/model/atoms/published_model_setup.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"
#include "tests/core/model/contacts/contact_fixture.hpp"

namespace ket {
namespace {

struct HydrogenBondReference {
  const char* donor;
  const char* hydrogen;
  const char* acceptor;  // label, with ".N_lmn" for a symmetry image
  float dh, ha, da, angle;
};
#include "tests/core/model/geometry/hbond_reference.inc"

using Pairs = std::vector<std::pair<int, int>>;
using testing_species::AtomsOf;

class HBondListingTest : public test::ContactModelTest {
 protected:
  void CarboxylDimer() { ContactModelTest::CarboxylDimer(model, bonds); }
  void List(bool hb, bool ct, ContactSearchMode mode = {}, bool keep = false) {
    ListHBondsAndContacts(model, bonds, hbonds, contacts, grown, grown_bonds, origins, keep, mode, hb, ct);
  }
  AtomArray model, grown;
  BondList bonds, grown_bonds, hbonds, contacts;
  ImageList origins;
};

TEST_F(HBondListingTest, SucroseGivesThePublishedHydrogenBondsOfItsHydroxylGroups) {
  test::PublishedModel published = test::ReadModelWithSpecies("sucrose_p21");
  test::MakeCurrent(published);
  SetCurrentCell(published.cell);
  testing_species::SetSpecies({{"O", 8}, {"C", 6}, {"H", 1}});
  ASSERT_EQ(published.elements[0], "O");
  ASSERT_EQ(published.elements[1], "C");
  ASSERT_EQ(published.elements[2], "H");
  model = published.atoms;
  auto atom = [&](const std::string& label) {
    for (int i = 1; i <= AtomCount(model); ++i) {
      if (TrimmedText(model(i).label) == label) return i;
    }
    return 0;
  };
  Pairs pairs;
  for (const auto& [a, b] : published.bonds) pairs.emplace_back(atom(a), atom(b));
  bonds = Bonds(pairs);
  List(true, false);
  // The acceptor of each O-H...O row of the authors' loop, found with the D...A they publish.
  const HydrogenBondReference& o4 = kSucroseHydrogenBonds[2];
  const HydrogenBondReference& o11 = kSucroseHydrogenBonds[3];
  ASSERT_EQ(std::string(o4.acceptor), "O6.2_656");
  ASSERT_EQ(std::string(o11.acceptor), "O1");
  auto listed = [&](int d, int a, bool image) {
    for (int k = 1; k <= BondCount(hbonds); ++k) {
      const ImageTriplet& p = origins(hbonds(k).atom1);
      const ImageTriplet& q = origins(hbonds(k).atom2);
      const bool pair = (p.src == d && q.src == a) || (p.src == a && q.src == d);
      const bool crosses = p.symcode != q.symcode;
      if (pair && crosses == image) return hbonds(k).distance;
    }
    return 0.0f;
  };
  EXPECT_NEAR(listed(atom("O4"), atom("O6"), true), o4.da, 1e-3f);
  EXPECT_NEAR(listed(atom("O11"), atom("O1"), false), o11.da, 1e-3f);
}

TEST_F(HBondListingTest, NeitherRequestChangesNothing) {
  CarboxylDimer();
  List(false, false);
  EXPECT_FALSE(grown.allocated());
  EXPECT_FALSE(hbonds.allocated());
  EXPECT_FALSE(contacts.allocated());
}

TEST_F(HBondListingTest, WithoutIntermolecularBondsTheModelKeepsItsOwnOnly) {
  // The carboxyl's oxygens share no side list (their carbon has no third bond): always listed.
  CarboxylDimer();
  HBondSettings.Intermolecular = 0;
  hbonds = Bonds({{7, 8}});
  List(true, false);
  EXPECT_EQ(AtomCount(grown), 3);
  EXPECT_EQ(ImageCount(origins), 3);
  EXPECT_EQ(PairsOf(hbonds), (Pairs{{2, 3}}));
}

TEST_F(HBondListingTest, TheDimerIsFoundForTheWholeModelAndAroundAnAtomOnce) {
  CarboxylDimer();
  List(true, false);
  EXPECT_EQ(AtomCount(grown), 6);
  // The two oxygens of one carboxyl share no side list (their carbon has no third bond), so
  // each copy of the model lists its own pair too, once.
  EXPECT_EQ(PairsOf(hbonds), (Pairs{{2, 6}, {3, 5}, {2, 3}, {5, 6}}));
  // Around O1 nothing is linked by symmetry: the model stays as it is, however often asked.
  hbonds = BondList();
  InitImageModel(model, bonds, grown, grown_bonds, origins);
  for (int call = 1; call <= 2; ++call) {
    List(true, false, ContactSearchMode{kContactSearchAroundAtom, 2}, true);
    EXPECT_EQ(AtomCount(grown), 3) << call;
  }
}

TEST_F(HBondListingTest, ContactsAloneLeaveNoHydrogenBonds) {
  CarboxylDimer();
  List(false, true);
  EXPECT_EQ(PairsOf(contacts), (Pairs{{2, 6}, {3, 5}}));
  EXPECT_EQ(BondCount(hbonds), 0);
}

}  // namespace
}  // namespace ket
