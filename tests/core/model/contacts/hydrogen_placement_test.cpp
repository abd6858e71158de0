#include "core/model/contacts/hydrogen_placement.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/base/text/text.hpp"
#include "core/crystal/element_table.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/contacts/hydrogen_groups.hpp"
#include "core/model/contacts/hydrogen_normalisation.hpp"
#include "core/model/contacts/nearest_acceptor.hpp"
#include "core/model/molecules/bond_sides.hpp"
#include "core/model/neighbour_lists.hpp"
#include "core/model/geometry.hpp"
#include "tests/core/model/published_model_import.hpp"

namespace ket {
namespace {

// Cartesian length of the shortest lattice translate of b - a (fractional positions).
float LatticeDistance(const float* a, const float* b, const CELL_TYPE& cell) {
  float d[3];
  for (int k = 0; k < 3; ++k) d[k] = (b[k] - a[k]) - std::round(b[k] - a[k]);
  const float zero[3] = {0.0f, 0.0f, 0.0f};
  return OrthDifference(zero, d, cell.CellGetOrthMatrix());
}

// A published model without its hydrogens, through the import order.
test::PublishedModel WithoutHydrogens(const test::PublishedModel& full) {
  test::PublishedModel m = full;
  std::vector<long> kept;
  for (long i = 1; i <= full.atoms.size(); ++i) {
    if (full.elements[static_cast<std::size_t>(i - 1)] != "H") kept.push_back(i);
  }
  m.atoms.allocate(static_cast<long>(kept.size()));
  m.elements.clear();
  m.disorder_groups.clear();
  m.u.clear();
  m.uiso.clear();
  m.site_orders.clear();
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const std::size_t from = static_cast<std::size_t>(kept[k] - 1);
    m.atoms(static_cast<long>(k) + 1) = full.atoms(kept[k]);
    m.elements.push_back(full.elements[from]);
    m.disorder_groups.push_back(full.disorder_groups[from]);
    m.u.push_back(full.u[from]);
    m.uiso.push_back(full.uiso[from]);
    m.site_orders.push_back(full.site_orders[from]);
  }
  return m;
}

std::set<std::pair<std::string, std::string>> BondLabels(const AtomArray& atoms, const BondList& bonds, int count) {
  std::set<std::pair<std::string, std::string>> labels;
  for (int k = 1; k <= count; ++k) {
    labels.insert(std::minmax(TrimmedText(atoms(bonds(k).atom1).label), TrimmedText(atoms(bonds(k).atom2).label)));
  }
  return labels;
}

struct SiteInAngstrom {
  const char* label;
  const char* element;
  float x, y, z;
};

// A model in P1 in a 20 A cube, positions in Angstrom, through the import order.
test::ImportedModel SmallModel(const std::vector<SiteInAngstrom>& sites) {
  test::PublishedModel m;
  m.cell = {20.0f, 20.0f, 20.0f, 90.0f, 90.0f, 90.0f};
  m.space_group_number = 1;
  m.symbol = "P 1";
  m.operators = {"x,y,z"};
  m.atoms.allocate(static_cast<long>(sites.size()));
  for (std::size_t k = 0; k < sites.size(); ++k) {
    ATOM_TYPE& a = m.atoms(static_cast<long>(k) + 1);
    a.label = FitText(sites[k].label, kAtomLabelLength);
    a.xyz[0] = sites[k].x / 20.0f;
    a.xyz[1] = sites[k].y / 20.0f;
    a.xyz[2] = sites[k].z / 20.0f;
    m.elements.push_back(sites[k].element);
    m.disorder_groups.push_back(0);
    m.u.push_back({0, 0, 0, 0, 0, 0});
    m.uiso.push_back(0.02f);
    m.site_orders.push_back(1);
  }
  return test::ImportPublishedModel(m);
}

std::vector<std::string> Labels(const AtomArray& atoms) {
  std::vector<std::string> labels;
  for (int i = 1; i <= AtomCount(atoms); ++i) labels.push_back(TrimmedText(atoms(i).label));
  return labels;
}

class HydrogenPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override { test::PrepareImport(); }
  void TearDown() override { ReleaseElementTable(); }
};

// Sucrose without its hydrogens gets back a hydrogen on every carbon and hydroxyl oxygen that had
// one: each right after its parent, at the table's X-H distance, methine hydrogens where the
// independent construction puts them; the ring and glycosidic oxygens and the quaternary carbon
// take none. Set to standard lengths afterwards, the X-H bonds take the normalised distances.
TEST_F(HydrogenPlacementTest, SucroseGetsItsHydrogensBack) {
  const test::PublishedModel full = test::ReadPublishedModel("sucrose_p21");
  test::ImportedModel model = test::ImportPublishedModel(WithoutHydrogens(full));
  const CELL_TYPE cell = BuildCell(full.cell);
  const int n = AtomCount(model.atoms);
  const int nb = BondCount(model.bonds);
  const auto oldBonds = BondLabels(model.atoms, model.bonds, nb);
  // The acceptor each hydroxyl oxygen would turn to, before anything moves.
  NeighbourLists lists;
  NeighbourLists sides;
  int sideCount = 0;
  BuildNeighbourLists(n, model.bonds, lists);
  BuildBondSideLists(model.atoms, lists, model.bonds, sideCount, sides);
  std::map<int, std::pair<Vec3, std::string>> acceptorOf;
  for (int i = 1; i <= n; ++i) {
    if (AtomicNumberOfAtom(model.atoms(i)) != 8) continue;
    BOND_TYPE found;
    ATOM_TYPE acceptor;
    NearestAcceptorImage(model.atoms, i, found, acceptor, lists, sides, sideCount);
    if (found.atom1 >= 1) acceptorOf[i] = {{acceptor.xyz[0], acceptor.xyz[1], acceptor.xyz[2]}, TrimmedText(acceptor.label)};
  }
  const AtomArray before = model.atoms;
  int status = -1;
  PlaceHydrogens(model.atoms, model.bonds, cell, nullptr, std::nullopt, status);
  EXPECT_EQ(status, 4);

  std::set<std::string> publishedParents;
  for (const auto& [a, b] : full.bonds) {
    if (a[0] == 'H') publishedParents.insert(b);
    if (b[0] == 'H') publishedParents.insert(a);
  }
  std::map<std::string, int> index;
  for (int i = 1; i <= AtomCount(model.atoms); ++i) index[TrimmedText(model.atoms(i).label)] = i;
  std::set<std::string> parents;
  for (int k = nb + 1; k <= BondCount(model.bonds); ++k) {
    const BOND_TYPE& b = model.bonds(k);
    const ATOM_TYPE& parent = model.atoms(b.atom1);
    const ATOM_TYPE& h = model.atoms(b.atom2);
    const std::string label = TrimmedText(parent.label);
    parents.insert(label);
    EXPECT_TRUE(AtomIsHydrogen(h));
    EXPECT_EQ(publishedParents.count(label), 1u) << label;
    // Only hydrogens stand between a parent and each of its hydrogens.
    for (int i = b.atom1 + 1; i < b.atom2; ++i) EXPECT_TRUE(AtomIsHydrogen(model.atoms(i))) << label;
    EXPECT_GT(b.atom2, b.atom1);
    const float expected = AtomicNumberOfAtom(parent) == 8 ? 0.82f : 0.93f;
    EXPECT_EQ(b.distance, expected) << label;
    EXPECT_NEAR(LatticeDistance(parent.xyz, h.xyz, cell), expected, 1e-4f) << label;
  }
  EXPECT_EQ(AtomCount(model.atoms), n + 22);
  EXPECT_EQ(parents.size(), 19u);
  for (const char* none : {"C8", "O1", "O2", "O3"}) EXPECT_EQ(parents.count(none), 0u) << none;
  EXPECT_EQ(BondLabels(model.atoms, model.bonds, nb), oldBonds);

  // Each hydroxyl hydrogen stands at the acceptor's torsion about the C-O bond; the two hydroxyls
  // with a published hydrogen bond turn to its acceptor.
  AtomArray cart;
  CopyAtomsTransformed(model.atoms, cart, cell.CellGetOrthMatrix());
  std::map<std::string, std::string> acceptorLabel;
  for (const auto& [o, acceptor] : acceptorOf) {
    const std::string label = TrimmedText(before(o).label);
    const int p = index.at(label);
    if (!AtomIsHydrogen(model.atoms(p + 1))) continue;
    std::vector<int> carbonSide;  // C, then another neighbour X of C
    for (int k = 1; k <= nb; ++k) {
      const BOND_TYPE& b = model.bonds(k);
      if (b.atom1 == p || b.atom2 == p) carbonSide.push_back(b.atom1 == p ? b.atom2 : b.atom1);
    }
    ASSERT_EQ(carbonSide.size(), 1u) << label;
    const int c = carbonSide[0];
    for (int k = 1; k <= nb && carbonSide.size() < 2; ++k) {
      const BOND_TYPE& b = model.bonds(k);
      if ((b.atom1 == c || b.atom2 == c) && b.atom1 != p && b.atom2 != p) carbonSide.push_back(b.atom1 == c ? b.atom2 : b.atom1);
    }
    ASSERT_EQ(carbonSide.size(), 2u) << label;
    const int x = carbonSide[1];
    float difference = TorsionAngle(cart(p + 1).xyz, cart(p).xyz, cart(c).xyz, cart(x).xyz) -
                       TorsionAngle(acceptor.first, cart(p).xyz, cart(c).xyz, cart(x).xyz);
    difference -= 360.0f * std::round(difference / 360.0f);
    EXPECT_LT(std::fabs(difference), 0.1f) << label;
    acceptorLabel[label] = acceptor.second;
  }
  EXPECT_EQ(acceptorLabel["O4"], "O6");
  EXPECT_EQ(acceptorLabel["O11"], "O1");

  // Methine hydrogens where the independent construction puts them.
  std::ifstream file(std::string(KET_TEST_DATA) + "/hydrogen_references/sucrose_methine.txt");
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string parent;
    float reference[3];
    words >> parent >> reference[0] >> reference[1] >> reference[2];
    const int p = index.at(parent);
    ASSERT_TRUE(AtomIsHydrogen(model.atoms(p + 1))) << parent;
    EXPECT_LT(LatticeDistance(model.atoms(p + 1).xyz, reference, cell), 0.001f) << parent;
  }

  // Normalised, the C-H bonds take 1.10 A and the O-H bonds 0.95 A, in the atoms and the bonds.
  NormaliseHydrogenDistances(model.atoms, model.bonds, cell, status);
  EXPECT_EQ(status, 0);
  for (int k = nb + 1; k <= BondCount(model.bonds); ++k) {
    const BOND_TYPE& b = model.bonds(k);
    const float expected = AtomicNumberOfAtom(model.atoms(b.atom1)) == 8 ? 0.95f : 1.10f;
    EXPECT_EQ(b.distance, expected) << TrimmedText(model.atoms(b.atom1).label);
    EXPECT_NEAR(LatticeDistance(model.atoms(b.atom1).xyz, model.atoms(b.atom2).xyz, cell), expected, 1e-4f);
  }
}

// Whatever the order of the selection, each parent is followed by its own hydrogens, named after
// it: a methyl C12 with H12A and H12B taken gets H12, H12C, H12D; a terminal =CH2 is always
// lettered; a carbon with four neighbours takes none.
TEST_F(HydrogenPlacementTest, HydrogensFollowTheirParentsWithTheirNames) {
  test::ImportedModel model = SmallModel({
      {"C12", "C", 10.0f, 10.0f, 10.0f},       // methyl on C2
      {"C2", "C", 10.0f, 10.0f, 11.53f},       // quaternary
      {"C3", "C", 11.44f, 10.0f, 12.04f},      // methyl on C2
      {"C4", "C", 9.28f, 11.25f, 12.04f},      // =CH on C2
      {"C5", "C", 9.28f, 11.25f, 13.37f},      // terminal =CH2
      {"C6", "C", 9.28f, 8.75f, 12.04f},       // methyl on C2
      {"H12A", "H", 5.0f, 5.0f, 5.0f},
      {"H12B", "H", 5.0f, 15.0f, 5.0f},
  });
  const CELL_TYPE cell = BuildCell(std::array<float, 6>{20.0f, 20.0f, 20.0f, 90.0f, 90.0f, 90.0f});
  Array<int> selection(2);
  selection(1) = 2;
  selection(2) = 1;
  int status = -1;
  PlaceHydrogens(model.atoms, model.bonds, cell, &selection, std::nullopt, status);
  EXPECT_EQ(status, 1);
  Array<int> terminal(1);
  terminal(1) = 8;
  PlaceHydrogens(model.atoms, model.bonds, cell, &terminal, kHydrogenGroupTerminalMethylene, status);
  EXPECT_EQ(status, 0);
  const std::vector<std::string> expected = {"C12", "H12", "H12C", "H12D", "C2", "C3",  "C4",
                                             "C5",  "H5A", "H5B",  "C6",   "H12A", "H12B"};
  EXPECT_EQ(Labels(model.atoms), expected);
  EXPECT_EQ(model.atoms(2).biso, 1.5f * model.atoms(1).biso);
  EXPECT_EQ(model.atoms(9).biso, 1.2f * model.atoms(8).biso);
}

TEST_F(HydrogenPlacementTest, ModelWithoutCarbonIsLeftAlone) {
  test::ImportedModel model = SmallModel({{"N1", "N", 10.0f, 10.0f, 10.0f}, {"O1", "O", 10.0f, 10.0f, 11.4f}});
  const CELL_TYPE cell = BuildCell(std::array<float, 6>{20.0f, 20.0f, 20.0f, 90.0f, 90.0f, 90.0f});
  int status = -1;
  PlaceHydrogens(model.atoms, model.bonds, cell, nullptr, kHydrogenGroupHydroxyl, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(AtomCount(model.atoms), 2);
}

// Without an acceptor in reach a hydroxyl hydrogen is trans to the carbon's one other substituent,
// and halfway between two that are 120 degrees apart.
TEST_F(HydrogenPlacementTest, HydroxylWithoutAcceptorIsStaggered) {
  struct Case {
    const char* what;
    std::vector<SiteInAngstrom> sites;
    float torsionToFirst;  // |torsion H-O-C-first substituent|
  };
  const std::vector<Case> cases = {
      {"one substituent",
       {{"O1", "O", 10.0f, 10.0f, 10.0f}, {"C1", "C", 10.0f, 10.0f, 11.43f}, {"C2", "C", 11.44f, 10.0f, 11.94f}},
       180.0f},
      {"two substituents",
       {{"O1", "O", 10.0f, 10.0f, 10.0f},
        {"C1", "C", 10.0f, 10.0f, 11.43f},
        {"C2", "C", 11.44f, 10.0f, 11.94f},
        {"C3", "C", 9.28f, 11.25f, 11.94f}},
       60.0f},
  };
  const CELL_TYPE cell = BuildCell(std::array<float, 6>{20.0f, 20.0f, 20.0f, 90.0f, 90.0f, 90.0f});
  for (const Case& c : cases) {
    test::ImportedModel model = SmallModel(c.sites);
    Array<int> selection(1);
    selection(1) = 1;
    int status = -1;
    PlaceHydrogens(model.atoms, model.bonds, cell, &selection, std::nullopt, status);
    ASSERT_EQ(status, 0) << c.what;
    ASSERT_TRUE(AtomIsHydrogen(model.atoms(2))) << c.what;
    AtomArray cart;
    CopyAtomsTransformed(model.atoms, cart, cell.CellGetOrthMatrix());
    const float torsion = TorsionAngle(cart(2).xyz, cart(1).xyz, cart(3).xyz, cart(4).xyz);
    EXPECT_NEAR(std::fabs(torsion), c.torsionToFirst, 1.0f) << c.what;
    EXPECT_NEAR(CartAngle(cart(2).xyz, cart(1).xyz, cart(3).xyz) * 57.29578f, 109.47f, 0.01f) << c.what;
  }
}

// A terminal B-H (only ever imposed) goes on the line from the centroid of the boron's neighbours
// through the boron; neighbours balanced about the boron leave no direction, and no hydrogen.
TEST_F(HydrogenPlacementTest, TerminalBoronHydrogenNeedsUnbalancedNeighbours) {
  struct Case {
    const char* what;
    float baseHeight;  // of the four neighbours' square below the boron
    int status;
  };
  const std::vector<Case> cases = {{"pyramid", -0.6f, 0}, {"square plane", 0.0f, 1}};
  const CELL_TYPE cell = BuildCell(std::array<float, 6>{20.0f, 20.0f, 20.0f, 90.0f, 90.0f, 90.0f});
  for (const Case& c : cases) {
    const float z = 10.0f + c.baseHeight;
    test::ImportedModel model = SmallModel({{"B1", "B", 10.0f, 10.0f, 10.0f},
                                            {"C1", "C", 11.5f, 10.0f, z},
                                            {"C2", "C", 8.5f, 10.0f, z},
                                            {"C3", "C", 10.0f, 11.5f, z},
                                            {"C4", "C", 10.0f, 8.5f, z}});
    Array<int> selection(1);
    selection(1) = 1;
    int status = -1;
    PlaceHydrogens(model.atoms, model.bonds, cell, &selection, kHydrogenGroupTerminalBH, status);
    EXPECT_EQ(status, c.status) << c.what;
    if (c.status != 0) {
      EXPECT_EQ(AtomCount(model.atoms), 5) << c.what;
      continue;
    }
    ASSERT_TRUE(AtomIsHydrogen(model.atoms(2))) << c.what;
    AtomArray cart;
    CopyAtomsTransformed(model.atoms, cart, cell.CellGetOrthMatrix());
    EXPECT_NEAR(cart(2).xyz[0], 10.0f, 1e-4f);
    EXPECT_NEAR(cart(2).xyz[1], 10.0f, 1e-4f);
    EXPECT_NEAR(cart(2).xyz[2], 11.10f, 1e-4f);
  }
}

// A group imposed on a peak still gives hydrogens a hydrogen's element code, not 0 / 0.
TEST_F(HydrogenPlacementTest, HydrogensOnAPeakGetTheHydrogenCode) {
  test::ImportedModel model = SmallModel({{"C1", "C", 10.0f, 10.0f, 10.0f}, {"Q1", "C", 10.0f, 10.0f, 11.53f}});
  model.atoms(2).spcode = 0;
  model.atoms(2).zcode = 0.0f;
  model.atoms(2).elem = 0;
  const CELL_TYPE cell = BuildCell(std::array<float, 6>{20.0f, 20.0f, 20.0f, 90.0f, 90.0f, 90.0f});
  Array<int> selection(1);
  selection(1) = 2;
  int status = -1;
  PlaceHydrogens(model.atoms, model.bonds, cell, &selection, kHydrogenGroupMethyl, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(AtomCount(model.atoms), 5);
  for (int i = 3; i <= 5; ++i) EXPECT_EQ(model.atoms(i).zcode, 10000.0f);
}

}  // namespace
}  // namespace ket
