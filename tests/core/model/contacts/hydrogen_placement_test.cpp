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

class HydrogenPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override { test::PrepareImport(); }
  void TearDown() override { ReleaseElementTable(); }
};

// Sucrose without its hydrogens gets back a hydrogen on every carbon and hydroxyl oxygen that had
// one: each right after its parent, at the table's X-H distance, methine hydrogens where the
// independent construction puts them; the ring and glycosidic oxygens and the quaternary carbon
// take none.
TEST_F(HydrogenPlacementTest, SucroseGetsItsHydrogensBack) {
  const test::PublishedModel full = test::ReadPublishedModel("sucrose_p21");
  test::ImportedModel model = test::ImportPublishedModel(WithoutHydrogens(full));
  const CELL_TYPE cell = BuildCell(full.cell);
  const int n = AtomCount(model.atoms);
  const int nb = BondCount(model.bonds);
  const auto oldBonds = BondLabels(model.atoms, model.bonds, nb);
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
}

}  // namespace
}  // namespace ket
