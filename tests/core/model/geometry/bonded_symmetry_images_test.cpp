#include "core/model/geometry/bonded_symmetry_images.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/base/text/text.hpp"
#include "core/base/services/bridge.hpp"
#include "core/blocks/atomi.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/model/geometry/bonded_neighbours.hpp"
#include "core/model/geometry/metric_geometry.hpp"
#include "core/model/working_atoms.hpp"
#include "tests/core/crystal/site_symmetry_test_support.hpp"
#include "tests/core/model/geometry/geom_bond_reference.hpp"
#include "tests/core/model/geometry/working_list_setup.hpp"

namespace ket {
namespace {

using test::GeomBondReference;
using test::kGeomBonds;

// Covalent radii (A); a pair bonds up to the sum plus 0.4 A.
const std::map<std::string, float> kCovalentRadius = {{"H", 0.32f}, {"C", 0.77f}, {"N", 0.75f},
                                                      {"O", 0.73f}, {"P", 1.10f}, {"Cl", 0.99f}};

// Disorder component 1 of a published model as the working list, the species' bond windows,
// and the neighbour table of the authors' bonds at identity.
void LoadWithBonds(const std::string& name) {
  const test::PublishedModel model = test::LoadComponentOne(name);
  std::map<int, std::string> element_of;
  for (long i = 1; i <= model.atoms.size(); ++i) element_of[model.atoms(i).spcode / 10000] = model.elements[static_cast<std::size_t>(i - 1)];
  for (const auto& [a, ea] : element_of)
    for (const auto& [b, eb] : element_of) SpeciesPairDistance(2, a, b) = kCovalentRadius.at(ea) + kCovalentRadius.at(eb) + 0.4f;
  int n = 0;
  for (const auto& [a, b] : model.bonds) {
    const int i = test::WorkingAtomNamed(a);
    const int j = test::WorkingAtomNamed(b);
    if (i == 0 || j == 0) continue;
    ++n;
    WorkingBondList(3 * n - 1) = i;
    WorkingBondList(3 * n) = j;
    WorkingBondList(3 * n + 1) = 0;
  }
  WorkingBondList(1) = n;
  int group = 0;
  BuildBondedNeighbourTable(group);
}

// The generated entries in the column of atom k whose source is atom j.
std::vector<int> ImagesOf(int k, int j) {
  std::vector<int> found;
  for (int r = 3; r < 3 + BondedNeighbourTable(2, k); ++r) {
    const int entry = BondedNeighbourTable(r, k);
    if (entry < 0 && PlaneItemSource(-entry) == j) found.push_back(-entry);
  }
  return found;
}

// On the threefold axis of P31c, C2 and C13 are bonded to the two other images of C3 and C14
// that the authors list with symmetry codes; the images come once each, at the published
// positions and distances.
TEST(GenerateBondedSymmetryImages, AtomsOnTheThreefoldAxisGetTheImagesOfTheirNeighbours) {
  LoadWithBonds("phos_p31c");
  GenerateBondedSymmetryImages(kImagesSkipHydrogens, 1);
  for (const auto& [centre, partner] : {std::pair{"C2", "C3"}, std::pair{"C13", "C14"}}) {
    SCOPED_TRACE(centre);
    const int k = test::WorkingAtomNamed(centre);
    const int j = test::WorkingAtomNamed(partner);
    const std::vector<int> entries = ImagesOf(k, j);
    ASSERT_EQ(entries.size(), 2u);
    for (const GeomBondReference& ref : kGeomBonds) {
      if (std::string(ref.model) != "phos_p31c" || ref.a != std::string(centre) || ref.b != std::string(partner)) continue;
      if (std::fabs(ref.x - AtomSite(1, j)) < 1e-4 && std::fabs(ref.y - AtomSite(2, j)) < 1e-4) continue;
      int matches = 0;
      for (int e : entries) {
        const Vec3 p = {PlaneItemSite(1, e), PlaneItemSite(2, e), PlaneItemSite(3, e)};
        const Vec3 c = {AtomSite(1, k), AtomSite(2, k), AtomSite(3, k)};
        if (std::fabs(p[0] - ref.x) < 1e-4 && std::fabs(p[1] - ref.y) < 1e-4 && std::fabs(p[2] - ref.z) < 1e-4) {
          ++matches;
          float d = 0.0f;
          MetricDistance(CellMetric.DirectMetric, c, p, d);
          EXPECT_NEAR(d, ref.distance, 1e-3);
          const int op = static_cast<int>(PlaneItemWeight(e)) / 1000;
          EXPECT_TRUE(op >= 2 && op <= SymmetryData.FullOperatorCount) << op;
          EXPECT_FLOAT_EQ(PlaneItemEsd(1, e), AtomSiteEsd(1, j));
        }
      }
      EXPECT_EQ(matches, 1) << ref.x << " " << ref.y << " " << ref.z;
    }
  }
  // C3 itself gets no image of C2: C2's images coincide with C2.
  EXPECT_TRUE(ImagesOf(test::WorkingAtomNamed("C3"), test::WorkingAtomNamed("C2")).empty());
}

// Atoms 1 and 2 joined by `times` copies of one bond, and the neighbour table built.
void TwoAtomsBonded(int times) {
  WorkingBondList(1) = times;
  for (int b = 1; b <= times; ++b) {
    WorkingBondList(3 * b - 1) = 1;
    WorkingBondList(3 * b) = 2;
    WorkingBondList(3 * b + 1) = 0;
  }
  int group = 0;
  BuildBondedNeighbourTable(group);
}

// A small cubic cell with one bonded pair; per case the group, the positions, and what the
// generation must give.
struct ImageCase {
  const char* group;
  float x1, y1, z1, x2, y2, z2;
  int generated;        // entries made
  int own_images;       // entries of atom 1's column that are images of atom 1
  bool hydrogen1 = false;  // atom 1 flagged as a hydrogen: no centre in the hydrogen mode
};

TEST(GenerateBondedSymmetryImages, SymmetryDecidesWhatIsGenerated) {
  const ImageCase cases[] = {
      {"P 1", 0.1f, 0.1f, 0.1f, 0.22f, 0.1f, 0.1f, 0, 0},     // no operator but the identity
      {"P -1", 0.05f, 0.0f, 0.0f, 0.17f, 0.0f, 0.0f, 1, 1},   // bonded to its own inverted image
      {"P -1", 0.0f, 0.0f, 0.0f, 0.12f, 0.0f, 0.0f, 1, 0},    // on the centre: its image is itself
      {"P -1", 0.05f, 0.0f, 0.0f, 0.17f, 0.0f, 0.0f, 0, 0, true},
  };
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(std::string(c.group) + " x1=" + std::to_string(c.x1));
    ASSERT_EQ(test::SetUpGroupInCell(c.group, {10, 10, 10, 90, 90, 90}, std::string(KET_FILES_DIR) + "/Ket.spg"), 0);
    SpeciesPairDistance(2, 1, 1) = 1.6f;
    EnsureAtomCapacity(2);
    const float xyz[2][3] = {{c.x1, c.y1, c.z1}, {c.x2, c.y2, c.z2}};
    for (int i = 1; i <= 2; ++i) {
      for (int k = 1; k <= 3; ++k) AtomSite(k, i) = xyz[i - 1][k - 1];
      AtomSpeciesCode(i) = 10000 + i;
    }
    TwoAtomsBonded(1);
    HydrogenAtomFlag.allocate(2);
    HydrogenAtomFlag(1) = c.hydrogen1 ? 1 : 0;
    GenerateBondedSymmetryImages(kImagesSkipHydrogens, 0);
    EXPECT_EQ(GeneratedImageCount, c.generated);
    EXPECT_EQ(static_cast<int>(ImagesOf(1, 1).size()), c.own_images);
  }
}

// A centre with ten neighbours keeps them; the image still enters the generated list. Mode 2
// stores new entries positive.
TEST(GenerateBondedSymmetryImages, FullColumnsAndPositiveEntries) {
  ASSERT_EQ(test::SetUpGroupInCell("P -1", {10, 10, 10, 90, 90, 90}, std::string(KET_FILES_DIR) + "/Ket.spg"), 0);
  SpeciesPairDistance(2, 1, 1) = 1.6f;
  for (int full : {0, 1}) {
    EnsureAtomCapacity(2);
    const float xyz[2][3] = {{0.05f, 0.0f, 0.0f}, {0.17f, 0.0f, 0.0f}};
    for (int i = 1; i <= 2; ++i) {
      for (int k = 1; k <= 3; ++k) AtomSite(k, i) = xyz[i - 1][k - 1];
      AtomSpeciesCode(i) = 10000 + i;
    }
    TwoAtomsBonded(full ? 10 : 1);
    GenerateBondedSymmetryImages(full ? kImagesSkipHydrogens : kImagesAllAtoms, 0);
    EXPECT_EQ(GeneratedImageCount, 1);
    EXPECT_EQ(BondedNeighbourTable(2, 1), full ? 10 : 2);
    if (!full) {
      EXPECT_EQ(BondedNeighbourTable(4, 1), 1);
    }
  }
}

// The generated list stops, with its warning, when it reaches the capacity of the run; what it
// made stays.
TEST(GenerateBondedSymmetryImages, StopsAtTheCapacityOfTheRun) {
  ASSERT_EQ(test::SetUpGroupInCell("P -1", {10, 10, 10, 90, 90, 90}, std::string(KET_FILES_DIR) + "/Ket.spg"), 0);
  SpeciesPairDistance(2, 1, 1) = 3.0f;
  EnsureAtomCapacity(2);
  const float xyz[2][3] = {{0.05f, 0.0f, 0.0f}, {0.15f, 0.0f, 0.0f}};  // four images within reach
  for (int i = 1; i <= 2; ++i) {
    for (int k = 1; k <= 3; ++k) AtomSite(k, i) = xyz[i - 1][k - 1];
    AtomSpeciesCode(i) = 10000 + i;
  }
  TwoAtomsBonded(1);
  GenerateBondedSymmetryImages(kImagesSkipHydrogens, AtomCapacity - 2);
  EXPECT_EQ(GeneratedImageCount, AtomCapacity);
  EXPECT_EQ(MessageText, " Too much atoms in equivalent position");
  EXPECT_EQ(PlaneItemSource(AtomCapacity - 1), 1);  // atom 1 own image, then atom 2 inverted
  EXPECT_EQ(PlaneItemSource(AtomCapacity), 2);
}

}  // namespace
}  // namespace ket
