#include "core/model/atoms/image_expansion.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/crystal/space_group_setup.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/atoms/atoms_uncalled.hpp"
#include "tests/core/crystal/site_symmetry_test_support.hpp"
#include "tests/core/model/atoms/image_list_values.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"
#include "tests/core/model/bond_list_values.hpp"
#include "tests/core/model/bond_pairs.hpp"

namespace ket {
namespace {

#include "tests/data/phos_images_reference.inc"

using test::Entries;
using test::Images;
using test::Pairs;
using test::PairsOf;
using testing_species::AtomOf;
using testing_species::SetSpecies;

constexpr int kPhosphorus = 1;
constexpr int kNitrogen = 2;
constexpr int kCarbon = 3;

std::vector<int> Codes(const ImageList& list, int from) {
  std::vector<int> codes;
  for (int k = from; k <= ImageCount(list); ++k) codes.push_back(list(k).symcode);
  return codes;
}

ATOM_TYPE CarbonAt(float x, float y, float z) {
  ATOM_TYPE a = AtomOf(kCarbon);
  a.xyz[0] = x;
  a.xyz[1] = y;
  a.xyz[2] = z;
  return a;
}

AtomArray Atoms(const std::vector<ATOM_TYPE>& list) {
  AtomArray atoms(static_cast<long>(list.size()));
  for (std::size_t k = 0; k < list.size(); ++k) atoms.flat(k) = list[k];
  return atoms;
}

class ImageExpansionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillBondLengthTable();
    SetSpecies({{"P", 15}, {"N", 7}, {"C", 6}});
  }

  // Sets up the group in the cell and returns that cell as a record.
  CELL_TYPE Group(const std::string& symbol, const std::array<float, 6>& cell) {
    EXPECT_EQ(test::SetUpGroupInCell(symbol, cell, std::string(KET_FILES_DIR) + "/Ket.spg"), 0) << symbol;
    CurrentMetricTensor = MetricTensor(cell);
    return BuildCell(cell);
  }

  // The displayed model made from the base model, grown once by BuildModelBonds.
  void Grow(const AtomArray& base, const CELL_TYPE& cell) {
    InitImageModel(base, BondList(), shown, bonds, images);
    BuildModelBonds(base, cell, shown, images, bonds);
  }

  AtomArray shown;
  BondList bonds;
  ImageList images;
};

// The operator of the current group with the rotation (row-major) and translation (modulo the
// lattice) given, 0 when there is none.
int OperatorNumber(const int (&r)[9], const double (&t)[3]) {
  for (int k = 1; k <= SymmetryData.FullOperatorCount; ++k) {
    bool same = true;
    for (int i = 1; i <= 3; ++i) {
      const double dt = SymmetryData.Translation(k, i) - t[i - 1];
      same = same && std::fabs(dt - std::round(dt)) < 1e-5;
      for (int j = 1; j <= 3; ++j) same = same && SymmetryData.Rotation(k, i, j) == r[3 * (i - 1) + (j - 1)];
    }
    if (same) return k;
  }
  return 0;
}

AtomArray PhosFragment() {
  AtomArray atoms(5);
  for (int i = 1; i <= 5; ++i) {
    const PhosAtom& p = kPhosAtoms[i - 1];
    atoms(i) = AtomOf(p.z == 15 ? kPhosphorus : p.z == 7 ? kNitrogen : kCarbon, p.label);
    for (int c = 0; c < 3; ++c) atoms(i).xyz[c] = static_cast<float>(p.xyz[c]);
    for (int c = 0; c < 6; ++c) atoms(i).aniso[c] = static_cast<float>(p.beta[c]);
  }
  return atoms;
}

// Fractional tensors turn as beta' = R beta R^T (x' = R x); for the threefold rotations of a
// hexagonal cell R^T beta R gives another, wrong, ellipsoid. Reference: cctbx's expansion to P1.
TEST_F(ImageExpansionTest, ImageDisplacementTensorsOfThePublishedModelUnderEveryOperator) {
  Group("p 3 1 c", {kPhosCell[0], kPhosCell[1], kPhosCell[2], kPhosCell[3], kPhosCell[4], kPhosCell[5]});
  for (const PhosOperator& op : kPhosOperators) {
    const int k = OperatorNumber(op.r, op.t);
    ASSERT_NE(k, 0);
    AtomArray atoms = PhosFragment();
    ImageList list;
    ResizePointArrayKeep(list, 5);
    for (int i = 1; i <= 5; ++i) list(i) = {i, k, 1000 * k + 555};
    TransformImageAniso(atoms, list);
    for (int i = 1; i <= 5; ++i) {
      for (int c = 0; c < 6; ++c) {
        EXPECT_NEAR(atoms(i).aniso[c], op.beta[i - 1][c], 2e-9) << kPhosAtoms[i - 1].label << " operator " << k
                                                                << " beta " << c;
      }
    }
  }
}

TEST_F(ImageExpansionTest, IsotropicAtomsAndUnusedEntriesKeepTheirTensors) {
  Group("p 3 1 c", {kPhosCell[0], kPhosCell[1], kPhosCell[2], kPhosCell[3], kPhosCell[4], kPhosCell[5]});
  AtomArray atoms = PhosFragment();
  atoms(1).aniso[0] = 0.0f;
  const AtomArray before = atoms;
  ImageList list;
  ResizePointArrayKeep(list, 5);
  for (int i = 1; i <= 5; ++i) list(i) = {i, i == 1 ? 2 : 0, 0};
  TransformImageAniso(atoms, list);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(atoms(i), before(i)) << i;
}

// In the published model C3 bonds to C2 on the threefold axis; its images under the two threefold
// rotations bond to C2 too. C1 and C2 are their own images: their copies fall on them and are not
// made, though C1's would lie within bond range of C2.
TEST_F(ImageExpansionTest, BondedImagesOfThePublishedModel) {
  const CELL_TYPE cell =
      Group("p 3 1 c", {kPhosCell[0], kPhosCell[1], kPhosCell[2], kPhosCell[3], kPhosCell[4], kPhosCell[5]});
  const AtomArray base = PhosFragment();
  Grow(base, cell);
  const int expected = static_cast<int>(std::size(kPhosBondedImages));
  ASSERT_EQ(AtomCount(shown), 5 + expected);
  ASSERT_EQ(ImageCount(images), 5 + expected);
  ASSERT_EQ(BondCount(bonds), expected);
  for (int b = 1; b <= expected; ++b) {
    const PhosBondedImage& ref = kPhosBondedImages[b - 1];
    const int atom = 5 + b;
    const ImageTriplet& e = images(atom);
    EXPECT_EQ(e.src, ref.src);
    EXPECT_EQ(e.op, SymCodeOperator(e.symcode));
    // The code names the operator and translation that make the atom from its source.
    const LatticeShift t = SymCodeTranslation(e.symcode);
    for (int i = 1; i <= 3; ++i) {
      float x = SymmetryData.Translation(e.op, i) + static_cast<float>(t[static_cast<std::size_t>(i - 1)]);
      for (int j = 1; j <= 3; ++j) x += static_cast<float>(SymmetryData.Rotation(e.op, i, j)) * base(e.src).xyz[j - 1];
      EXPECT_NEAR(shown(atom).xyz[i - 1], x, 1e-6f);
      EXPECT_NEAR(shown(atom).xyz[i - 1], ref.xyz[i - 1], 1e-5);
    }
    EXPECT_EQ(shown(atom).label, base(e.src).label);
    EXPECT_EQ(bonds(b).atom1, atom);
    EXPECT_EQ(bonds(b).atom2, ref.partner);
    EXPECT_NEAR(bonds(b).distance, ref.distance, 2e-4);
    EXPECT_EQ(bonds(b).sigma, 0.3f);
    EXPECT_EQ(bonds(b).order, 0);
  }
}

// A single carbon in a cubic cell of 1.5 A edges bonds to its six lattice neighbours (the window
// of an identity list is one cell each way), made in the order of the translations, the first
// axis outermost; four new atoms per displayed atom end the search.
TEST_F(ImageExpansionTest, TheIdentityWindowAndTheCapOfFourNewAtomsPerDisplayedAtom) {
  const CELL_TYPE cell = Group("p 1", {1.5f, 1.5f, 1.5f, 90.0f, 90.0f, 90.0f});
  Grow(Atoms({CarbonAt(0.5f, 0.5f, 0.5f)}), cell);
  EXPECT_EQ(Codes(images, 2), (std::vector<int>{1455, 1545, 1554, 1556}));
  EXPECT_EQ(PairsOf(bonds), (Pairs{{2, 1}, {3, 1}, {4, 1}, {5, 1}}));
}

struct GrowthCase {
  const char* what;
  const char* group;
  std::array<float, 6> cell;
  std::vector<ATOM_TYPE> base;
  std::vector<ImageTriplet> shownImages;  // the displayed atoms as images of the base atoms
  std::vector<ImageTriplet> made;
  Pairs bonds;
};

// Cells of 1.5 or 2 A along a and 10 A across, so that only images along a can bond; a displayed
// atom is placed from its image entry.
TEST_F(ImageExpansionTest, WhichImagesAreMade) {
  const std::array<float, 6> narrow = {1.5f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};
  const std::array<float, 6> two = {2.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};
  const std::vector<GrowthCase> cases = {
      {"the window follows the displayed translations", "p 1", narrow, {CarbonAt(0.5f, 0.5f, 0.5f)},
       {{1, 1, 1555}, {1, 1, 1655}}, {{1, 1, 1455}, {1, 1, 1755}}, {{3, 1}, {4, 2}}},
      {"an image is not made again where one of its base atom stands", "p -1", narrow,
       {CarbonAt(0.0f, 0.5f, 0.5f)}, {{1, 1, 1555}}, {{1, 1, 1455}, {1, 1, 1655}}, {{2, 1}, {3, 1}}},
      {"an image on an atom of another base atom is made when it bonds", "p 1", narrow,
       {CarbonAt(0.5f, 0.5f, 0.5f), CarbonAt(0.5f, 0.5f, 0.5f)}, {{1, 1, 1555}, {2, 1, 1655}},
       {{1, 1, 1455}, {1, 1, 1655}, {1, 1, 1755}, {2, 1, 1455}, {2, 1, 1555}, {2, 1, 1755}},
       {{3, 1}, {4, 1}, {5, 2}, {6, 1}, {7, 2}, {8, 2}}},
      {"an image bonded to two displayed atoms is made once", "p 1", two,
       {CarbonAt(0.25f, 0.5f, 0.5f), CarbonAt(0.75f, 0.62f, 0.5f)}, {{1, 1, 1555}, {1, 1, 1655}},
       {{2, 1, 1455}, {2, 1, 1555}, {2, 1, 1655}}, {{3, 1}, {4, 1}, {4, 2}, {5, 2}}},
      {"images beyond 4 A of the model's extent are not made", "p 1", {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f},
       {CarbonAt(0.5f, 0.5f, 0.5f), CarbonAt(0.5f, 0.5f, 0.65f)}, {{1, 1, 1555}, {2, 1, 1555}}, {}, {}},
  };
  for (const GrowthCase& c : cases) {
    const CELL_TYPE cell = Group(c.group, c.cell);
    const AtomArray base = Atoms(c.base);
    std::vector<ATOM_TYPE> displayed;
    for (const ImageTriplet& e : c.shownImages) {
      ATOM_TYPE a = base(e.src);
      const LatticeShift t = SymCodeTranslation(e.symcode);
      for (std::size_t i = 0; i < 3; ++i) a.xyz[i] += static_cast<float>(t[i]);
      displayed.push_back(a);
    }
    shown = Atoms(displayed);
    bonds = BondList();
    images = Images(c.shownImages);
    BuildModelBonds(base, cell, shown, images, bonds);
    std::vector<ImageTriplet> made = Entries(images);
    made.erase(made.begin(), made.begin() + static_cast<long>(c.shownImages.size()));
    EXPECT_EQ(made, c.made) << c.what;
    EXPECT_EQ(PairsOf(bonds), c.bonds) << c.what;
    EXPECT_EQ(AtomCount(shown), static_cast<int>(c.shownImages.size() + c.made.size())) << c.what;
  }
}

TEST(MatchBondRange, WindowsOfTheElementPair) {
  FillBondLengthTable();
  struct Case {
    int z1;
    int z2;
    float d;
    float lower;
    float upper;
    bool bonded;
  };
  // C-C: single 1.23-1.83, double 1.08-1.68, triple 0.90-1.50 A.
  const Case cases[] = {
      {6, 6, 1.5f, 0.0f, 0.0f, true},   {6, 6, 1.83f, 0.0f, 0.0f, true},  {6, 6, 1.1f, 0.0f, 0.0f, true},
      {6, 6, 0.95f, 0.0f, 0.0f, true},  {6, 6, 0.85f, 0.0f, 0.0f, false}, {6, 6, 1.9f, 0.0f, 0.0f, false},
      {6, 6, 1.9f, 0.0f, 0.1f, true},   {6, 6, 1.45f, 0.6f, 0.0f, false},  {0, 6, 1.5f, 0.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    const Vec3 p = {0.0f, 0.0f, 0.0f};
    const Vec3 q = {0.0f, 0.0f, c.d};
    const BOND_TYPE bond = MatchBondRange(7, 3, p, q, c.z1, c.z2, c.lower, c.upper);
    if (c.bonded) {
      EXPECT_EQ(bond, (BOND_TYPE{7, 3, c.d, 0.3f, 0})) << c.z1 << "-" << c.z2 << " at " << c.d;
    } else {
      EXPECT_EQ(bond, BOND_TYPE{}) << c.z1 << "-" << c.z2 << " at " << c.d;
    }
  }
  // A pair without a single-bond window never bonds, whatever its other windows say.
  BondMinDistance(1, 6, 8) = BondMinDistance(1, 8, 6) = 0.0f;
  BondMaxDistance(1, 6, 8) = BondMaxDistance(1, 8, 6) = 0.0f;
  BondMinDistance(2, 6, 8) = BondMinDistance(2, 8, 6) = 1.1f;
  BondMaxDistance(2, 6, 8) = BondMaxDistance(2, 8, 6) = 1.4f;
  const Vec3 p = {0.0f, 0.0f, 0.0f};
  const Vec3 q = {0.0f, 0.0f, 1.2f};
  EXPECT_EQ(MatchBondRange(2, 1, p, q, 6, 8, 0.0f, 0.0f), BOND_TYPE{});
}

class ExpandBondImagesTest : public ImageExpansionTest {};

TEST_F(ExpandBondImagesTest, BondsBetweenImagesOfOneCode) {
  Group("p 3 1 c", {kPhosCell[0], kPhosCell[1], kPhosCell[2], kPhosCell[3], kPhosCell[4], kPhosCell[5]});
  const AtomArray atoms = PhosFragment();
  const ImageList list = Images({{1, 1, 1555}, {2, 1, 1555}, {1, 2, 2555}, {2, 2, 2555}, {2, 3, 3556}});
  BondList base = Bonds({{1, 2}});
  base(1).distance = 1.62f;
  BondList out = Bonds({{9, 9}});
  ExpandBondImages(atoms, list, base, out);
  EXPECT_EQ(PairsOf(out), (Pairs{{1, 2}, {3, 4}}));
  EXPECT_EQ(out(2), (BOND_TYPE{3, 4, 1.62f, 0.3f, 0}));

  base = Bonds({{3, 4}});
  ExpandBondImages(atoms, list, base, out);
  EXPECT_FALSE(out.allocated());

  out = Bonds({{9, 9}});
  ExpandBondImages(atoms, list, BondList(), out);
  EXPECT_EQ(PairsOf(out), (Pairs{{9, 9}}));
}

TEST_F(ImageExpansionTest, TransformedCopyOfSelectedAtoms) {
  Group("p 1", {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
  AtomArray atoms = Atoms({CarbonAt(0.1f, 0.2f, 0.3f), CarbonAt(0.2f, 0.2f, 0.3f), CarbonAt(0.3f, 0.2f, 0.3f)});
  BondList list = Bonds({{1, 2}, {2, 3}});
  ImageList entries;
  ResetImageList(entries, 3);
  // The inversion through (0.25, 0, 0): x' = -x + (0.5, 0, 0).
  const std::array<float, 12> inversion = {-1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.5f, 0.0f, 0.0f};
  const std::vector<int> selected = {3, 2};
  ASSERT_TRUE(AppendTransformedCopy(atoms, list, entries, 2, inversion, {1, 0, -1}, selected));
  ASSERT_EQ(AtomCount(atoms), 5);
  EXPECT_FLOAT_EQ(atoms(4).xyz[0], -0.3f + 0.5f + 1.0f);
  EXPECT_FLOAT_EQ(atoms(4).xyz[2], -0.3f - 1.0f);
  EXPECT_FLOAT_EQ(atoms(5).xyz[0], -0.2f + 0.5f + 1.0f);
  EXPECT_EQ(PairsOf(list), (Pairs{{1, 2}, {2, 3}, {4, 5}}));
  EXPECT_EQ(entries(4), (ImageTriplet{3, 2, 2654}));
  EXPECT_EQ(entries(5), (ImageTriplet{2, 2, 2654}));

  // A translation that the code cannot hold adds nothing.
  EXPECT_FALSE(AppendTransformedCopy(atoms, list, entries, 1, inversion, {5, 0, 0}));
  EXPECT_EQ(AtomCount(atoms), 5);
  EXPECT_EQ(ImageCount(entries), 5);
}

TEST(ImageListCopies, InitCopyAndDropUnused) {
  AtomArray base(2);
  AtomArray atoms;
  BondList bonds;
  ImageList list;
  InitImageModel(base, Bonds({{1, 2}}), atoms, bonds, list);
  EXPECT_EQ(AtomCount(atoms), 2);
  EXPECT_EQ(PairsOf(bonds), (Pairs{{1, 2}}));
  EXPECT_EQ(Entries(list), (std::vector<ImageTriplet>{{1, 1, 1555}, {2, 1, 1555}}));
  InitImageModel(AtomArray(), BondList(), atoms, bonds, list);
  EXPECT_FALSE(atoms.allocated());
  EXPECT_FALSE(bonds.allocated());
  EXPECT_FALSE(list.allocated());

  CopyImageList(list, Images({{1, 1, 1555}, {2, 0, 0}, {3, 2, 2555}}));
  DropUnusedImageEntries(list);
  EXPECT_EQ(Entries(list), (std::vector<ImageTriplet>{{1, 1, 1555}, {3, 2, 2555}}));
  CopyImageList(list, ImageList());
  EXPECT_FALSE(list.allocated());
}

}  // namespace
}  // namespace ket
