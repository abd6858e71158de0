#include "core/model/unit_cell.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/base/numerics/small_matrix.hpp"

namespace ket {
namespace {

// Reference values of real cells computed in double precision by gemmi (see the generator named
// in the included file). All matrices by columns.
struct CellReference {
  const char* name;
  std::array<float, 6> cell;
  std::array<double, 1> volume;
  std::array<double, 9> metric;
  std::array<double, 9> reciprocal_metric;
  std::array<double, 6> reciprocal_cell;
  std::array<double, 9> orth_ax;
  std::array<double, 9> fract_ax;
  std::array<double, 9> orth_cz;
  std::array<double, 9> fract_cz;
};
#include "tests/core/model/unit_cell_reference.inc"

// Agreement to single precision: each element within 4e-6 of the largest element's size. The
// program's degree factor moves right-angle cosines to about -1.6e-7, well inside this.
void ExpectMatrixNear(const Matrix33& m, const std::array<double, 9>& ref, const std::string& what) {
  double scale = 0.0;
  for (double r : ref) scale = std::max(scale, std::fabs(r));
  for (std::size_t k = 0; k < 9; ++k) {
    EXPECT_NEAR(m.flat(k), ref[k], 4e-6 * scale) << what << " element " << k;
  }
}

void ExpectIdentity(const Matrix33& a, const Matrix33& b, const std::string& what) {
  Matrix33 p;
  MatMul3(a, b, p);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(p(i, j), i == j ? 1.0f : 0.0f, 2e-6f) << what;
  }
}

TEST(UnitCell, RealCellsAgreeWithIndependentReference) {
  for (const CellReference& r : kCellReferences) {
    SCOPED_TRACE(r.name);
    EXPECT_NEAR(CellVolume(r.cell), r.volume[0], 2e-6 * r.volume[0]);
    ExpectMatrixNear(MetricTensor(r.cell), r.metric, "G");
    ExpectMatrixNear(ReciprocalMetricTensor(r.cell), r.reciprocal_metric, "G*");
    const std::array<float, 6> recip = ReciprocalCell(r.cell);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(recip[k], r.reciprocal_cell[k], 2e-6 * r.reciprocal_cell[k]);
    for (std::size_t k = 3; k < 6; ++k) EXPECT_NEAR(recip[k], r.reciprocal_cell[k], 1e-6);
    // a along x: the convention of gemmi's own matrices.
    ExpectMatrixNear(OrthMatrixAx(r.cell), r.orth_ax, "orth a along x");
    ExpectMatrixNear(FractMatrixAx(r.cell), r.fract_ax, "fract a along x");
    // c along z, y along b*: the convention kept in CELL_TYPE.
    ExpectMatrixNear(OrthMatrixCz(r.cell), r.orth_cz, "orth c along z");
    ExpectMatrixNear(FractMatrixCz(r.cell), r.fract_cz, "fract c along z");
    ExpectIdentity(FractMatrixAx(r.cell), OrthMatrixAx(r.cell), "a along x");
    ExpectIdentity(FractMatrixCz(r.cell), OrthMatrixCz(r.cell), "c along z");
    EXPECT_NEAR(Determinant3x3(OrthMatrixCz(r.cell)), r.volume[0], 4e-6 * r.volume[0]);

    const CELL_TYPE built = BuildCell(r.cell);
    EXPECT_EQ(built.CellGetParameters(), r.cell);
    EXPECT_EQ(built.CellGetMetricTensor(), MetricTensor(r.cell));
    EXPECT_EQ(built.CellGetOrthMatrix(), OrthMatrixCz(r.cell));
    EXPECT_EQ(built.CellGetFractMatrix(), FractMatrixCz(r.cell));
  }
}

// A triclinic cell, which none of the real cells above is.
TEST(UnitCell, TriclinicExample) {
  const std::array<float, 6> cell = {5, 7, 9, 80, 95, 110};
  EXPECT_NEAR(CellVolume(cell), 291.37f, 0.01f);
  const std::array<float, 6> expected = {0.21293f, 0.15385f, 0.11288f, -0.15365f, 0.03000f, 0.33320f};
  const std::array<float, 6> recip = ReciprocalCell(cell);
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(recip[k], expected[k], 1e-5f) << k;
  const Matrix33 cz = OrthMatrixCz(cell);
  const float cz_rows[3][3] = {{4.9810f, -2.2969f, 0}, {0, 6.4997f, 0}, {-0.4358f, 1.2155f, 9.0000f}};
  const Matrix33 ax = OrthMatrixAx(cell);
  const float ax_rows[3][3] = {{5.0000f, -2.3941f, -0.7844f}, {0, 6.5778f, 1.3776f}, {0, 0, 8.8593f}};
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      EXPECT_NEAR(cz(i, j), cz_rows[i - 1][j - 1], 1e-4f);
      EXPECT_NEAR(ax(i, j), ax_rows[i - 1][j - 1], 1e-4f);
    }
  }
  // Both frames describe the same cell: O^T O = G.
  Matrix33 ot;
  Matrix33 g;
  Transpose3x3(cz, ot);
  MatMul3(ot, cz, g);
  const Matrix33 metric = MetricTensor(cell);
  for (std::size_t k = 0; k < 9; ++k) EXPECT_NEAR(g.flat(k), metric.flat(k), 1e-4f);
}

// Convention: degrees go to radians with the 4-byte factor 0.017453294 (one unit in the last place
// above pi/180), so cos 90 is about -1.6e-7, never 0, and nothing rounds it away.
TEST(UnitCell, RightAnglesKeepTheDegreeFactorResidue) {
  const std::array<float, 6> cubic = {10, 10, 10, 90, 90, 90};
  const float cos90 = std::cos(90.0f * 0.017453294f);
  ASSERT_LT(cos90, -1.0e-7f);
  const Matrix33 g = MetricTensor(cubic);
  EXPECT_EQ(g(1, 2), 10.0f * 10.0f * cos90);
  EXPECT_EQ(g(2, 3), g(3, 2));
  EXPECT_NEAR(g(1, 2), -1.6e-5f, 0.1e-5f);
  EXPECT_NEAR(CellVolume(cubic), 1000.0f, 1e-3f);
  const Matrix33 f = FractMatrixCz(cubic);
  EXPECT_NE(f(3, 1), 0.0f);
  EXPECT_NEAR(f(3, 1), 0.0f, 1e-7f);
  const std::array<float, 6> recip = ReciprocalCell(cubic);
  for (std::size_t k = 3; k < 6; ++k) EXPECT_NEAR(recip[k], 0.0f, 1e-6f);
}

TEST(UnitCell, DefaultRecordAndRebuild) {
  CELL_TYPE fresh;
  const Matrix33 unit{1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(fresh.CellGetParameters(), (CellParameters{10, 10, 10, 90, 90, 90}));
  EXPECT_EQ(fresh.CellGetOrthMatrix(), unit);
  EXPECT_EQ(fresh.CellGetFractMatrix(), unit);
  EXPECT_EQ(fresh.CellGetMetricTensor(), unit);

  const CELL_TYPE built = BuildCell(fresh.params);
  EXPECT_NEAR(built.orth(1, 1), 10.0f, 1e-5f);
  EXPECT_NEAR(built.fract(2, 2), 0.1f, 1e-7f);
  EXPECT_EQ(built.spare, (std::array<std::int32_t, 6>{}));

  CELL_TYPE record = built;
  record.spare[2] = 77;
  const std::array<float, 6> other = {7.716f, 8.6638f, 10.8118f, 90, 102.982f, 90};
  record.CellSetParameters(other);
  EXPECT_EQ(record.spare[2], 77);
  EXPECT_EQ(record.metric, BuildCell(other).metric);
  EXPECT_EQ(record.params, BuildCell(other).params);
}

}  // namespace
}  // namespace ket
