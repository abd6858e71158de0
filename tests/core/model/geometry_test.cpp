#include "core/model/geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/crystal/cell_metric.hpp"
#include "core/base/numerics/small_matrix.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {
namespace {

struct DistanceReference {
  const char* a;
  const char* b;
  double distance;
};
struct AngleReference {
  const char* a;
  const char* b;
  const char* c;
  double angle;
};
struct TorsionReference {
  const char* a;
  const char* b;
  const char* c;
  const char* d;
  double angle;
};
// Reference values for the sucrose fragment, computed in double precision by gemmi and numpy.
#include "tests/core/model/geometry_reference.inc"

const std::array<float, 6> kSucroseCell = {7.7160f, 8.6638f, 10.8118f, 90.0f, 102.982f, 90.0f};

// Fractional positions of the atoms of tests/data/sucrose_fragment.res, by label.
std::map<std::string, Vec3> SucroseAtoms() {
  std::ifstream file(std::string(KET_TEST_DATA) + "/sucrose_fragment.res");
  std::map<std::string, Vec3> atoms;
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind("REM", 0) == 0 || line.rfind("CELL", 0) == 0 || line.rfind("SYMM", 0) == 0) continue;
    std::istringstream words(line);
    std::string label;
    int type = 0;
    Vec3 x{};
    if (words >> label >> type >> x[0] >> x[1] >> x[2]) atoms[label] = x;
  }
  return atoms;
}

Vec3 Orthogonal(const Matrix33& m, const Vec3& x) {
  Vec3 y;
  MatVecMul3(std::span<const float, 9>(m.data(), 9), x, y);
  return y;
}

class SucroseGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    atoms_ = SucroseAtoms();
    ASSERT_EQ(atoms_.size(), 11u);
  }
  // Cartesian positions, a along x as gemmi has them.
  Vec3 Cart(const std::string& label) const { return Orthogonal(OrthMatrixAx(kSucroseCell), atoms_.at(label)); }
  std::map<std::string, Vec3> atoms_;
  Matrix33 g_ = MetricTensor(kSucroseCell);
};

TEST_F(SucroseGeometry, DistancesAndAnglesInBothFrames) {
  const Matrix33 orth_cz = OrthMatrixCz(kSucroseCell);
  for (const DistanceReference& r : kSucroseDistances) {
    SCOPED_TRACE(std::string(r.a) + "-" + r.b);
    const Vec3& p = atoms_.at(r.a);
    const Vec3& q = atoms_.at(r.b);
    EXPECT_NEAR(FracDistance(p, q, g_), r.distance, 2e-5);
    EXPECT_NEAR(CartDistance(Cart(r.a), Cart(r.b)), r.distance, 2e-5);
    EXPECT_NEAR(OrthDifference(p, q, orth_cz), r.distance, 2e-5);
    EXPECT_NEAR(OrthDifference(p, q, OrthMatrixAx(kSucroseCell)), r.distance, 2e-5);
    EXPECT_NEAR(FracDistanceByCoefficients(p, q, MetricCoefficients(kSucroseCell)), r.distance, 2e-5);
  }
  for (const AngleReference& r : kSucroseAngles) {
    SCOPED_TRACE(std::string(r.a) + "-" + r.b + "-" + r.c);
    EXPECT_NEAR(FracAngle(atoms_.at(r.a), atoms_.at(r.b), atoms_.at(r.c), g_) * RadToDeg, r.angle, 1e-3);
    EXPECT_NEAR(CartAngle(Cart(r.a), Cart(r.b), Cart(r.c)) * RadToDeg, r.angle, 1e-3);
  }
}

TEST_F(SucroseGeometry, RingTorsionsPlaneAndInternalCoordinates) {
  for (const TorsionReference& r : kSucroseTorsions) {
    SCOPED_TRACE(std::string(r.a) + "-" + r.b + "-" + r.c + "-" + r.d);
    EXPECT_NEAR(TorsionAngle(Cart(r.a), Cart(r.b), Cart(r.c), Cart(r.d)), r.angle, 2e-3);
  }

  const char* ring[] = {"O1", "C1", "C2", "C3", "C4", "C5"};
  Array<float, 2> points(3, 6);
  for (int k = 1; k <= 6; ++k) {
    const Vec3 x = Cart(ring[k - 1]);
    for (int i = 1; i <= 3; ++i) points(i, k) = x[static_cast<std::size_t>(i - 1)];
  }
  std::array<float, 4> plane{};
  FitLSQPlane(points, plane);
  const float sign = plane[2] * kSucroseRingPlane[2] < 0.0f ? -1.0f : 1.0f;
  for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(sign * plane[k], kSucroseRingPlane[k], 2e-5f) << k;
  for (int i = 1; i <= 3; ++i) {
    float sum = 0.0f;
    for (int k = 1; k <= 6; ++k) sum += points(i, k);
    EXPECT_NEAR(sum, 0.0f, 1e-5f) << "points are returned centred";
  }

  // C3 relative to C2, C1, O1, and placed back: the placement measures -tau.
  std::array<float, 3> internal{};
  InternalCoordinates(internal, Cart("C3"), Cart("C2"), Cart("C1"), Cart("O1"));
  EXPECT_NEAR(internal[0], 1.52452225f, 2e-5f);
  EXPECT_NEAR(internal[1], 110.802947f, 1e-3f);
  EXPECT_NEAR(internal[2], 55.2675938f, 2e-3f);
  const std::array<float, 3> placing = {internal[0], internal[1], -internal[2]};
  Vec3 placed{};
  PlaceAtomFromInternal(placing, placed, Cart("C2"), Cart("C1"), Cart("O1"));
  EXPECT_NEAR(CartDistance(placed, Cart("C3")), 0.0f, 1e-4f);
}

TEST_F(SucroseGeometry, NearestLatticeAndSymmetryImages) {
  float distance = 0.0f;
  Vec3 difference{};
  NearestCellImageDistance(atoms_.at("O4"), atoms_.at("C1"), g_, distance, difference);
  EXPECT_NEAR(distance, kO4C1Lattice, 2e-5f);
  EXPECT_EQ(NearestCellImageLength(atoms_.at("O4"), atoms_.at("C1"), g_), distance);

  // P21 expanded: x, y, z and -x, y + 1/2, -z. The hydrogen bond O4-H4A...O6 goes to the image
  // of O6 under -x + 1, y + 1/2, -z + 1.
  SymmetryData = SYMMETRY_DATA_TYPE();
  SymmetryData.OperatorCount = 2;
  SymmetryData.FullOperatorCount = 2;
  SymmetryData.LatticePointCount = 1;
  for (int i = 1; i <= 3; ++i) {
    SymmetryData.Rotation(1, i, i) = 1;
    SymmetryData.Rotation(2, i, i) = i == 2 ? 1 : -1;
  }
  SymmetryData.Translation(2, 2) = 0.5f;
  Vec3 image{};
  NearestSymmetryImage(atoms_.at("O4"), atoms_.at("O6"), g_, distance, image);
  EXPECT_NEAR(distance, kO4O6Image[0], 2e-5f);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(image[i], kO4O6Image[i + 1], 1e-6f);

  Array<float, 2> equivalents(3, 2);
  GenerateSymEquivalents(atoms_.at("O6"), equivalents);
  EXPECT_EQ(equivalents(1, 2), -atoms_.at("O6")[0]);
  EXPECT_EQ(equivalents(2, 2), atoms_.at("O6")[1] + 0.5f);
  SymmetryData = SYMMETRY_DATA_TYPE();
}

// The order of the eight candidates decides ties; whole translations of any size are removed.
TEST(NearestCellImage, CandidatesAndTies) {
  const Matrix33 g = MetricTensor(std::array<float, 6>{10, 10, 10, 90, 90, 90});
  struct Case {
    float dx;
    float expected;
  };
  const Case cases[] = {{0.8f, 0.8f - 1.0f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.0f, 0.0f}, {-2.3f, -2.3f + 2.0f}};
  for (const Case& c : cases) {
    const Vec3 p1 = {0.1f, 0.1f, 0.1f};
    const Vec3 p2 = {0.1f + c.dx, 0.1f, 0.1f};
    float distance = 0.0f;
    Vec3 w{};
    NearestCellImageDistance(p1, p2, g, distance, w);
    const float reduced = (p2[0] - p1[0]) - std::trunc(p2[0] - p1[0]);
    const float expected = c.dx == 0.8f ? reduced - 1.0f : reduced;
    EXPECT_EQ(w[0], expected) << c.dx;
    EXPECT_NEAR(w[0], c.expected, 1e-6f) << c.dx;
    EXPECT_EQ(w[1], 0.0f);
    EXPECT_NEAR(distance, 10.0f * std::fabs(c.expected), 1e-4f);
  }
}

TEST(NearestCellImage, FirstOperatorWinsEqualDistances) {
  // Two identical operators: the image is that of the first, whatever the second's translation.
  SymmetryData = SYMMETRY_DATA_TYPE();
  SymmetryData.FullOperatorCount = 2;
  for (int k = 1; k <= 2; ++k) {
    for (int i = 1; i <= 3; ++i) SymmetryData.Rotation(k, i, i) = 1;
  }
  SymmetryData.Translation(2, 1) = 1.0f;  // the same image one cell on
  const Matrix33 g = MetricTensor(std::array<float, 6>{10, 10, 10, 90, 90, 90});
  float distance = 0.0f;
  Vec3 image{};
  NearestSymmetryImage(Vec3{0.1f, 0.1f, 0.1f}, Vec3{0.3f, 0.1f, 0.1f}, g, distance, image);
  EXPECT_NEAR(distance, 2.0f, 1e-5f);
  EXPECT_NEAR(image[0], 0.3f, 1e-6f);

  SymmetryData.FullOperatorCount = 0;
  NearestSymmetryImage(Vec3{0.1f, 0.2f, 0.3f}, Vec3{0.3f, 0.1f, 0.1f}, g, distance, image);
  EXPECT_EQ(distance, 3.4028235e38f);
  EXPECT_EQ(image, (Vec3{0.1f, 0.2f, 0.3f}));
  SymmetryData = SYMMETRY_DATA_TYPE();
}

TEST(UniqueSymEquivalents, SpecialPositionKeepsOne) {
  // P-1 at the origin: the inverted image coincides.
  SymmetryData = SYMMETRY_DATA_TYPE();
  CellMetric = CELL_METRIC_TYPE();
  SymmetryData.LatticeType = 1;
  SymmetryData.OperatorCount = 1;
  SymmetryData.Centrosymmetric = 1;
  for (int i = 1; i <= 3; ++i) SymmetryData.Rotation(1, i, i) = 1;
  CellRecord record;
  for (int i = 1; i <= 6; ++i) record(i) = i <= 3 ? 10.0f : 90.0f;
  SetCellFromRecord(record);
  SetCellMetric();
  Array<float, 2> positions(3, 2);
  int count = 0;
  UniqueSymEquivalents(Vec3{0, 0, 0}, positions, count);
  EXPECT_EQ(count, 1);
  UniqueSymEquivalents(Vec3{0.2f, 0.1f, 0.1f}, positions, count);
  EXPECT_EQ(count, 2);
  EXPECT_NEAR(positions(1, 2), -0.2f, 1e-6f);
  SymmetryData = SYMMETRY_DATA_TYPE();
  CellMetric = CELL_METRIC_TYPE();
}

// Convention: angles through the run's factors 0.017453294 and 57.295776.
TEST(Angles, CollinearArmsClampToStraight) {
  const Matrix33 g = MetricTensor(std::array<float, 6>{7, 9, 11, 90, 100, 90});
  EXPECT_FLOAT_EQ(FracAngle(Vec3{0, 0, 0}, Vec3{0.25f, 0.125f, 0.25f}, Vec3{0.5f, 0.25f, 0.5f}, g),
                  std::acos(-1.0f));
  EXPECT_FLOAT_EQ(CartAngle(Vec3{-1.3f, 0, 0}, Vec3{0, 0, 0}, Vec3{2.7f, 0, 0}), std::acos(-1.0f));
  EXPECT_FLOAT_EQ(LatticeDirectionAngle(std::array<int, 3>{1, 0, 0}, std::array<int, 3>{-1, 0, 0}, g),
                  std::acos(-1.0f) * 57.295776f);
  EXPECT_TRUE(std::isnan(CartAngle(Vec3{1, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0})));
}

TEST(Torsions, SignsAndDegenerateCases) {
  const Vec3 p1{1, 0, 0}, p2{0, 0, 0}, p3{0, 0, 1};
  EXPECT_NEAR(TorsionAngle(p1, p2, p3, Vec3{0, 1, 1}), 90.0f, 1e-4f);
  EXPECT_NEAR(TorsionAngle(p1, p2, p3, Vec3{0, -1, 1}), -90.0f, 1e-4f);
  EXPECT_EQ(TorsionAngle(p1, p2, p3, Vec3{-1, 0, 1}), 180.0f);
  EXPECT_EQ(TorsionAngle(Vec3{2, 0, 0}, p1, p2, Vec3{0, 1, 1}), 0.0f);

  std::array<float, 3> internal{};
  InternalCoordinates(internal, Vec3{-1, 0, 1}, p3, p2, p1);
  EXPECT_EQ(internal[2], 180.0f);
  InternalCoordinates(internal, Vec3{0, 0, 2}, p3, p2, p1);
  EXPECT_EQ(internal[1], std::acos(-1.0f) * RadToDeg);

  // Placing with tau = 60 is measured back as -60.
  const Vec3 a{0, 0, 0}, b{1.5f, 0, 0}, c{2.0f, 1.4f, 0.3f};
  Vec3 p{};
  PlaceAtomFromInternal(std::array<float, 3>{1.2f, 110.0f, 60.0f}, p, a, b, c);
  EXPECT_NEAR(CartDistance(p, a), 1.2f, 1e-5f);
  EXPECT_NEAR(CartAngle(p, a, b) * RadToDeg, 110.0f, 1e-3f);
  EXPECT_NEAR(TorsionAngle(p, a, b, c), -60.0f, 1e-3f);
}

TEST(Planes, ThreePointsAndLeastSquares) {
  EXPECT_EQ(PlaneFromThreePoints(Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}), (std::array<float, 4>{0, 0, 1, 0}));
  EXPECT_EQ(PlaneFromThreePoints(Vec3{0, 0, 0}, Vec3{2, 0, 0}, Vec3{0, 2, 0}, 0), (std::array<float, 4>{0, 0, 4, 0}));
  const std::array<float, 4> offset = PlaneFromThreePoints(Vec3{0, 0, 3}, Vec3{1, 0, 3}, Vec3{0, 1, 3});
  EXPECT_EQ(offset[3], -3.0f);

  Array<float, 2> points(3, 4);
  const float xy[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1.5f, 2}};
  for (int k = 1; k <= 4; ++k) {
    points(1, k) = xy[k - 1][0];
    points(2, k) = xy[k - 1][1];
    points(3, k) = 2.0f;
  }
  std::array<float, 4> plane{};
  FitLSQPlane(points, plane);
  EXPECT_NEAR(std::fabs(plane[2]), 1.0f, 1e-6f);
  EXPECT_NEAR(plane[3] * plane[2], -2.0f, 1e-5f);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(points(3, k), 0.0f);
}

TEST(Rotations, UniformAndAxisAngle) {
  const Matrix33 r0 = UniformRotationMatrix(0, 0, 0);
  EXPECT_EQ(r0, (Matrix33{-1, 0, 0, 0, -1, 0, 0, 0, 1}));
  for (float x1 : {0.1f, 0.45f, 0.9f}) {
    for (float x2 : {0.0f, 0.3f, 0.77f}) {
      for (float x3 : {0.05f, 0.5f, 0.99f}) {
        const Matrix33 r = UniformRotationMatrix(x1, x2, x3);
        EXPECT_NEAR(Determinant3x3(r), 1.0f, 1e-5f);
        Matrix33 rt;
        Matrix33 p;
        Transpose3x3(r, rt);
        MatMul3(rt, r, p);
        for (int i = 1; i <= 3; ++i)
          for (int j = 1; j <= 3; ++j) EXPECT_NEAR(p(i, j), i == j ? 1.0f : 0.0f, 1e-5f);
      }
    }
  }
  // The right-handed rotation by minus the angle: x goes to -y.
  const Matrix33 q = AxisAngleRotationMatrix(0, 0, 1, std::acos(-1.0f) / 2);
  const float rows[2][3] = {{0, 1, 0}, {-1, 0, 0}};
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(q(i, j), rows[i - 1][j - 1], 1e-6f);
}

}  // namespace
}  // namespace ket
