#include "core/model/molecules/fragment_placement.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/model/atoms/atom_coordinates.hpp"
#include "tests/core/crystal/space_group_record_test_support.hpp"
#include "tests/core/model/molecules/sucrose_published.hpp"

namespace ket {
namespace {

using testing_support::CapturedLines;

AtomArray Labelled(const std::vector<std::string>& labels) {
  AtomArray atoms(static_cast<long>(labels.size()));
  for (std::size_t i = 0; i < labels.size(); ++i) {
    ATOM_TYPE& a = atoms(static_cast<long>(i) + 1);
    a.label = labels[i];
    a.label.resize(kAtomLabelLength, ' ');
    a.xyz[0] = 0.1f * static_cast<float>(i);
    a.xyz[1] = 0.05f * static_cast<float>(i * i);
    a.xyz[2] = -0.2f;
  }
  return atoms;
}

FRAGMENT_TYPE FragmentOf(const AtomArray& atoms, std::vector<int> members) {
  FRAGMENT_TYPE f;
  f.natoms = static_cast<int>(members.size());
  f.members.allocate(f.natoms);
  f.atoms.allocate(f.natoms);
  for (int k = 1; k <= f.natoms; ++k) {
    f.members(k) = members[static_cast<std::size_t>(k - 1)];
    f.atoms(k) = atoms(f.members(k));
  }
  return f;
}

std::vector<std::string> ReadLines(const std::string& name) {
  std::ifstream file(std::string(KET_TEST_DATA) + "/fragments/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

const std::string kRule = "  " + std::string(80, '-');
const std::vector<std::string> kHeading = {"", kRule, "               List of fragments", "",
                                           "     n.  Refined DOFs              atoms", kRule};

// The published sucrose molecule and its lone atoms: the member list of the molecule runs past
// 100 characters and ends after its last comma within them, then "...".
TEST(PrintDOFList, ListsTheSucroseFragmentsAsTheGoldenListing) {
  test::SucroseForTorsions sucrose = test::ReadSucroseForTorsions();
  FragmentVector fragments;
  int nfrag = 0;
  GroupAtomsIntoFragments(sucrose.atoms, sucrose.bonds, nfrag, fragments);
  ASSERT_EQ(nfrag, 1);
  const auto lines = CapturedLines([&](int u) { PrintDOFList(fragments, sucrose.atoms, u); });
  EXPECT_EQ(lines, ReadLines("sucrose_dofs.lis"));
}

TEST(PrintDOFList, CountsTheRefinedEntriesAndCutsLongMemberLists) {
  // Labels of 7 characters: the comma after the 12th is at position 96 and the next at 104, so
  // a list of 14 ends after the 12th comma; 12 of them followed by O1 and N fill exactly 100
  // characters and are printed whole.
  std::vector<std::string> labels = {"C1", "C2", "C3", "C4", "C5", "C6", "O1"};
  for (int k = 1; k <= 14; ++k) labels.push_back("Clabel" + std::string(1, static_cast<char>('a' + k - 1)));
  labels.push_back("N");
  const AtomArray atoms = Labelled(labels);
  FragmentVector fragments(5);
  fragments(1) = FragmentOf(atoms, {1, 2, 3, 4, 5, 6});
  fragments(1).refpos = {1, 1, 1};
  fragments(1).refrot = {1, 1, 1};
  fragments(2) = FragmentOf(atoms, {7});
  fragments(2).refpos = {1, 1, 1};
  // The annealing keeps parameter numbers here: three of them refine, 0 and -1 do not.
  fragments(3) = FragmentOf(atoms, {1, 7});
  fragments(3).refpos = {4, 0, 12};
  fragments(3).refrot = {-1, 7, 0};
  std::vector<int> long_list;
  for (int k = 8; k <= 21; ++k) long_list.push_back(k);
  fragments(4) = FragmentOf(atoms, long_list);
  std::vector<int> exact;
  for (int k = 8; k <= 19; ++k) exact.push_back(k);
  exact.push_back(7);
  exact.push_back(22);
  fragments(5) = FragmentOf(atoms, exact);
  const std::string twelve =
      "Clabela,Clabelb,Clabelc,Clabeld,Clabele,Clabelf,Clabelg,Clabelh,Clabeli,Clabelj,Clabelk,Clabell,";
  // Number in columns 2-6, the count in 12-14, the members from column 30.
  const std::string to30(15, ' ');
  std::vector<std::string> expected = kHeading;
  expected.push_back("     1       6" + to30 + "C1,C2,C3,C4,C5,C6");
  expected.push_back("     2       3" + to30 + "O1");
  expected.push_back("     3       3" + to30 + "C1,O1");
  expected.push_back("     4       0" + to30 + twelve + "...");
  expected.push_back("     5       0" + to30 + twelve + "O1,N");
  ASSERT_EQ(twelve.size(), 96u);
  ASSERT_EQ((twelve + "O1,N").size(), 100u);
  const auto lines = CapturedLines([&](int u) { PrintDOFList(fragments, atoms, u); });
  EXPECT_EQ(lines, expected);

  EXPECT_TRUE(CapturedLines([&](int u) { PrintDOFList(FragmentVector(), atoms, u); }).empty());
}

TEST(PlaceFragmentAt, PutsTheCentroidAtThePointAndUpdatesTheRecordOnlyWhenAsked) {
  for (const bool update : {true, false}) {
    SCOPED_TRACE(update);
    AtomArray atoms = Labelled({"C1", "C2", "C3", "C4"});
    const AtomArray start = atoms;
    FRAGMENT_TYPE f = FragmentOf(atoms, {2, 4});
    f.centre = {7.0f, 7.0f, 7.0f};
    const FRAGMENT_TYPE before = f;
    const Vec3 point = {0.25f, -0.5f, 1.75f};
    PlaceFragmentAt(f, point, atoms, update);
    AtomArray moved(2);
    moved(1) = atoms(2);
    moved(2) = atoms(4);
    const Vec3 c = PointCentroid(moved);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(c[i], point[i], 1e-6f);
    EXPECT_EQ(atoms(1), start(1));
    EXPECT_EQ(atoms(3), start(3));
    // The shape of the fragment is kept.
    EXPECT_NEAR(atoms(4).xyz[0] - atoms(2).xyz[0], start(4).xyz[0] - start(2).xyz[0], 1e-6f);
    if (update) {
      EXPECT_EQ(f.centre, point);
      EXPECT_EQ(f.atoms(1), atoms(2));
      EXPECT_EQ(f.atoms(2), atoms(4));
    } else {
      EXPECT_EQ(f.centre, before.centre);
      EXPECT_EQ(f.atoms(2), before.atoms(2));
      FragmentVector vector(1);
      vector(1) = f;
      CopyAtomsIntoFragments(vector, atoms);
      EXPECT_EQ(vector(1).atoms(2), atoms(4));
      for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(vector(1).centre[i], point[i], 1e-6f);
    }
  }
  AtomArray atoms = Labelled({"C1"});
  const AtomArray start = atoms;
  FRAGMENT_TYPE empty;
  PlaceFragmentAt(empty, Vec3{0.5f, 0.5f, 0.5f}, atoms);
  EXPECT_EQ(atoms(1), start(1));
}

TEST(CopyAtomsIntoFragments, RefreshesCopiesCentreAndOrientationOnly) {
  AtomArray atoms = Labelled({"C1", "C2", "C3"});
  FragmentVector fragments(1);
  fragments(1) = FragmentOf(atoms, {1, 3});
  fragments(1).orient = {0.3f, 0.2f, 0.1f};
  fragments(1).refpos = {5, 6, 7};
  ShiftAtoms(atoms, Vec3{1.0f, 2.0f, 3.0f});
  CopyAtomsIntoFragments(fragments, atoms);
  EXPECT_EQ(fragments(1).atoms(2), atoms(3));
  EXPECT_FLOAT_EQ(fragments(1).centre[0], (atoms(1).xyz[0] + atoms(3).xyz[0]) / 2.0f);
  EXPECT_EQ(fragments(1).orient, (Vec3{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(fragments(1).refpos, (std::array<int, 3>{5, 6, 7}));
  EXPECT_EQ(fragments(1).natoms, 2);
}

}  // namespace
}  // namespace ket
