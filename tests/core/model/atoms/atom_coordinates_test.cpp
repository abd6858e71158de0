#include "core/model/atoms/atom_coordinates.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/text/text.hpp"
#include "core/crystal/site_symmetry.hpp"
#include "core/model/atoms/atoms_uncalled.hpp"
#include "tests/core/crystal/site_symmetry_test_support.hpp"

namespace ket {
namespace {

AtomArray AtomsAt(const std::vector<Vec3>& positions) {
  AtomArray atoms(static_cast<long>(positions.size()));
  for (int i = 1; i <= AtomCount(atoms); ++i) {
    const Vec3& p = positions[static_cast<std::size_t>(i - 1)];
    for (std::size_t k = 0; k < 3; ++k) atoms(i).xyz[k] = p[k];
    atoms(i).biso = static_cast<float>(i);
    atoms(i).label = "X" + std::to_string(i);
  }
  return atoms;
}

Vec3 PositionAt(const ATOM_TYPE& atom) { return {atom.xyz[0], atom.xyz[1], atom.xyz[2]}; }

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], tolerance) << what << " component " << k;
}

void SetUpGroup(const std::string& symbol, const std::array<float, 6>& cell) {
  ASSERT_EQ(test::SetUpGroupInCell(symbol, cell, std::string(KET_FILES_DIR) + "/Ket.spg"), 0) << symbol;
}

const std::array<float, 6> kMonoclinicCell = {7.0f, 9.0f, 11.0f, 90.0f, 104.0f, 90.0f};

TEST(AtomCoordinates, CartesianCopyKeepsTheDistancesAndComesBackToFractional) {
  const AtomArray frac = AtomsAt({{0.1f, 0.2f, 0.3f}, {0.35f, 0.1f, 0.45f}});
  AtomArray cart;
  CopyAtomsTransformed(frac, cart, OrthMatrixCz(kMonoclinicCell));
  ASSERT_EQ(AtomCount(cart), 2);
  EXPECT_NEAR(CartDistance(cart(1).xyz, cart(2).xyz),
              FracDistance(frac(1).xyz, frac(2).xyz, MetricTensor(kMonoclinicCell)), 1e-5f);
  EXPECT_EQ(cart(2).biso, 2.0f);
  EXPECT_EQ(cart(2).label, frac(2).label);

  TransformAtomCoordsAlt(cart, FractMatrixCz(kMonoclinicCell));
  for (int i = 1; i <= 2; ++i) ExpectNear(PositionAt(cart(i)), PositionAt(frac(i)), 1e-6f, "atom " + std::to_string(i));
}

TEST(AtomCoordinates, SharedMatrixAServesTheSharedTransform) {
  SharedMatrixA = FractMatrixCz(kMonoclinicCell);
  ATOM_TYPE atom = AtomsAt({{1.0f, 2.0f, 3.0f}})(1);
  EXPECT_EQ(TransformedAtomShared(atom), TransformedAtom(atom, FractMatrixCz(kMonoclinicCell)));
}

TEST(AtomCoordinates, AffineOperatorIsTheMatrixByColumnsThenTheTranslation) {
  // x' = y + 0.5, y' = -x, z' = z + 2x - 1: a matrix that differs from its transpose.
  const std::array<float, 12> a = {0.0f, -1.0f, 2.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.5f, 0.0f, -1.0f};
  Vec3 p = {0.1f, 0.2f, 0.3f};
  AffineTransformPoint(p, a);
  ExpectNear(p, {0.7f, -0.1f, -0.5f}, 1e-6f, "point");

  AtomArray atoms = AtomsAt({{0.1f, 0.2f, 0.3f}});
  AffineTransformAtoms(atoms, a);
  ExpectNear(PositionAt(atoms(1)), {0.7f, -0.1f, -0.5f}, 1e-6f, "atom");
  ShiftAtoms(atoms, Vec3{-0.7f, 1.1f, 1.5f});
  ExpectNear(PositionAt(atoms(1)), {0.0f, 1.0f, 1.0f}, 1e-6f, "shifted");
}

TEST(AtomCoordinates, SymmetryImagesAreThoseOfTheGroupsOperators) {
  SetUpGroup("p 21 21 21", {5.0f, 6.0f, 7.0f, 90.0f, 90.0f, 90.0f});
  const Vec3 p = {0.1f, 0.2f, 0.3f};
  // x,y,z; 1/2-x,-y,1/2+z; 1/2+x,1/2-y,-z; -x,1/2+y,1/2-z
  std::vector<Vec3> expected = {{0.1f, 0.2f, 0.3f}, {0.4f, -0.2f, 0.8f}, {0.6f, 0.3f, -0.3f}, {-0.1f, 0.7f, 0.2f}};
  ASSERT_EQ(SymmetryData.OperatorCount, 4);
  std::vector<Vec3> images;
  for (int k = 1; k <= 4; ++k) images.push_back(SymOpImageOfPoint(k, p));
  for (const Vec3& e : expected) {
    const bool found = std::any_of(images.begin(), images.end(), [&](const Vec3& q) {
      return std::fabs(q[0] - e[0]) < 1e-6f && std::fabs(q[1] - e[1]) < 1e-6f && std::fabs(q[2] - e[2]) < 1e-6f;
    });
    EXPECT_TRUE(found) << e[0] << " " << e[1] << " " << e[2];
  }

  // Lists of atoms and of points take the same image; atoms keep their other fields.
  AtomArray atoms = AtomsAt({p});
  PointList points(1);
  points(1) = p;
  ApplySymOpToList(3, atoms);
  ApplySymOpToList(3, points);
  EXPECT_EQ(PositionAt(atoms(1)), images[2]);
  EXPECT_EQ(points(1), images[2]);
  EXPECT_EQ(atoms(1).biso, 1.0f);

  const AtomArray bare = SymOpImagesOfAtoms(3, AtomsAt({p}));
  ATOM_TYPE image;
  for (std::size_t k = 0; k < 3; ++k) image.xyz[k] = images[2][k];
  EXPECT_EQ(bare(1), image);

  // The texts of the equivalent positions: one per operator, in operator order.
  AtomArray named = AtomsAt({p});
  named(1).label = FitText("C1", kAtomLabelLength);
  const std::vector<std::string> texts = SymEquivalentPositionsText(named);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[1], " C1   2   0.40000  -0.20000   0.80000");
  EXPECT_TRUE(SymEquivalentPositionsText(named, std::vector<int>{2}).empty());
}

TEST(AtomCoordinates, CentroidAndRadius) {
  const AtomArray atoms = AtomsAt({{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 0.0f}});
  EXPECT_EQ(PointCentroid(atoms), (Vec3{1.0f, 1.0f, 0.0f}));
  float radius = 0.0f;
  Vec3 centre{};
  AtomCentreAndRadius(atoms, radius, &centre);
  EXPECT_EQ(centre, (Vec3{1.0f, 1.0f, 0.0f}));
  EXPECT_FLOAT_EQ(radius, 2.0f);
  AtomCentreAndRadius(AtomsAt({{4.0f, 5.0f, 6.0f}}), radius);
  EXPECT_EQ(radius, 0.0f);
  // Nothing to average: the origin, not a division by zero.
  radius = 7.0f;
  AtomCentreAndRadius(AtomArray(), radius, &centre);
  EXPECT_EQ(radius, 0.0f);
  EXPECT_EQ(centre, (Vec3{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(PointCentroid(PointList()), (Vec3{0.0f, 0.0f, 0.0f}));
}

TEST(MoveModelIntoCell, LatticeTranslationOfTheCentroid) {
  struct Case {
    std::vector<Vec3> positions;  // centroid in the comment
    Vec3 shift;
  };
  const Case cases[] = {
      {{{1.0f, -0.75f, 0.25f}, {1.5f, -0.25f, 0.75f}}, {-1.0f, 1.0f, 0.0f}},  // (1.25, -0.5, 0.5)
      {{{0.0f, 0.999f, 0.5f}}, {0.0f, 0.0f, 0.0f}},                        // inside, on the lower face
      {{{2.5f, 3.5f, -4.5f}}, {-2.0f, -3.0f, 5.0f}},                       // several cells away
      {{{0.5f, 0.5f, 1.0f}}, {0.0f, 0.0f, -1.0f}},                         // the upper face is outside
      {{}, {0.0f, 0.0f, 0.0f}},                                            // no atoms
  };
  for (const Case& c : cases) {
    AtomArray atoms = AtomsAt(c.positions);
    Vec3 shift = {9.0f, 9.0f, 9.0f};
    MoveModelIntoCell(atoms, &shift);
    ExpectNear(shift, c.shift, 1e-6f, "shift");
    for (int i = 1; i <= AtomCount(atoms); ++i) {
      const Vec3& p = c.positions[static_cast<std::size_t>(i - 1)];
      ExpectNear(PositionAt(atoms(i)), {p[0] + c.shift[0], p[1] + c.shift[1], p[2] + c.shift[2]}, 1e-6f, "moved");
    }
  }
}

TEST(ApplySiteSymmetry, SiteFactorsAndMovesOntoTheSpecialPosition) {
  SetUpGroup("p 1 2 1", {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
  // On the twofold axis, 0.2 A from it, and in a general position.
  const std::vector<Vec3> positions = {{0.0f, 0.3f, 0.0f}, {0.02f, 0.3f, 0.0f}, {0.1f, 0.2f, 0.3f}};

  AtomArray atoms = AtomsAt(positions);
  ApplySiteSymmetry(atoms, false);
  EXPECT_EQ(atoms(1).sitefac, 0.5f);
  EXPECT_EQ(atoms(2).sitefac, 0.5f);
  EXPECT_EQ(atoms(3).sitefac, 1.0f);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(PositionAt(atoms(i)), positions[static_cast<std::size_t>(i - 1)]) << i;

  atoms = AtomsAt(positions);
  ApplySiteSymmetry(atoms);
  ExpectNear(PositionAt(atoms(2)), {0.0f, 0.3f, 0.0f}, 1e-6f, "moved onto the axis");
  EXPECT_EQ(PositionAt(atoms(3)), positions[2]);

  // A tighter tolerance holds for the call only.
  const float tolerance = SpecialPositionTolerance;
  atoms = AtomsAt(positions);
  ApplySiteSymmetry(atoms, true, 0.1f);
  EXPECT_EQ(atoms(2).sitefac, 1.0f);
  EXPECT_EQ(PositionAt(atoms(2)), positions[1]);
  EXPECT_EQ(SpecialPositionTolerance, tolerance);
}

TEST(NormaliseAngle, IntoTheHalfOpenCircle) {
  const std::array<std::array<float, 2>, 7> cases = {
      {{190.0f, -170.0f}, {-190.0f, 170.0f}, {180.0f, 180.0f}, {-180.0f, 180.0f}, {540.0f, 180.0f}, {0.0f, 0.0f},
       {-725.0f, -5.0f}}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(NormaliseAngle(c[0]), c[1]) << c[0];
}

TEST(CellLimits, CentroidAndPointsOutsideTheCell) {
  EXPECT_TRUE(CentroidOutsideCell(AtomsAt({{0.5f, 0.5f, 1.0f}})));
  EXPECT_FALSE(CentroidOutsideCell(AtomsAt({{0.0f, 0.5f, 0.999f}})));

  struct Case {
    Vec3 p;
    bool outside;
  };
  for (const Case& c : {Case{{1.0000002f, 0.5f, 0.5f}, false}, Case{{-4.8e-7f, 0.5f, 0.5f}, true},
                        Case{{0.5f, 1.0000005f, 0.5f}, true}, Case{{0.5f, 0.5f, -4.0e-7f}, false}}) {
    PointList points(1);
    points(1) = c.p;
    EXPECT_EQ(AllPointsOutsideCell(points), c.outside) << c.p[0] << " " << c.p[1] << " " << c.p[2];
  }
  // One point inside is enough to make the list not wholly outside.
  EXPECT_FALSE(AllPointsOutsideCell(AtomsAt({{2.0f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}})));
  EXPECT_TRUE(AllPointsOutsideCell(AtomsAt({{2.0f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}})));
}

}  // namespace
}  // namespace ket
