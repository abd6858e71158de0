#include "core/model/cell_uncertainties.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/core/crystal/space_group_record_test_support.hpp"

namespace ket {
namespace {

#include "tests/core/model/esd_adp_reference.inc"

using testing_support::CapturedLines;
using Cell = std::array<float, 6>;

const Cell kSucrose = {7.716f, 8.664f, 10.812f, 90.0f, 102.982f, 90.0f};
const Cell kSucroseEsd = {0.003f, 0.002f, 0.004f, 0.0f, 0.009f, 0.0f};

TEST(OrthMatrixDerivatives, RightAngledCell) {
  // The degree factor 0.017453294 makes cos 90 about -1.6e-7, not 0.
  const OrthDerivativeSet d = OrthMatrixDerivatives(Cell{5, 7, 9, 90, 90, 90});
  EXPECT_EQ(d(1, 1, 1), 1.0f);
  EXPECT_NEAR(d(1, 2, 2), -1.6e-7f, 2e-8f);
  EXPECT_NE(d(1, 2, 2), 0.0f);
  EXPECT_NEAR(d(2, 2, 2), 1.0f, 1e-6f);
  EXPECT_NEAR(d(3, 3, 3), 1.0f, 1e-6f);
  EXPECT_NEAR(d(1, 3, 5), -9.0f, 1e-5f);
  EXPECT_EQ(d(3, 1, 4), 0.0f);
}

TEST(OrthMatrixDerivatives, MatchDifferencesOfTheOrthogonalisationMatrix) {
  // Central differences of the a-along-x matrix on a triclinic cell; steps large enough for the
  // single-precision matrices, small enough for the curvature.
  const Cell cell = {5, 7, 9, 80, 95, 110};
  const OrthDerivativeSet d = OrthMatrixDerivatives(cell);
  for (int k = 1; k <= 6; ++k) {
    const float h = k <= 3 ? 0.05f : 0.5f;
    Cell up = cell;
    Cell down = cell;
    up[static_cast<std::size_t>(k - 1)] += h;
    down[static_cast<std::size_t>(k - 1)] -= h;
    const Matrix33 mu = OrthMatrixAx(up);
    const Matrix33 md = OrthMatrixAx(down);
    const float per = k <= 3 ? 1.0f : 57.295776f;  // angles per radian
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) {
        EXPECT_NEAR(d(i, j, k), (mu(i, j) - md(i, j)) / (2 * h) * per, 5e-4f * std::fabs(d(i, j, k)) + 1e-4f) << i << j << k;
      }
    }
  }
}

// Distances in the a-along-x frame, as gemmi orthogonalises; single precision against double.
TEST(DistanceWithEsd, AgainstPropagationByGemmi) {
  const Matrix33 m = OrthMatrixAx(kSucrose);
  const OrthDerivativeSet d = OrthMatrixDerivatives(kSucrose);
  const std::array<float, 3> o1 = {0.369057f, 0.539308f, 0.378322f};
  const std::array<float, 3> c1 = {0.486188f, 0.579837f, 0.300127f};
  const std::array<float, 3> s1 = {0.00006f, 0.00005f, 0.00004f};
  const std::array<float, 3> s2 = {0.00007f, 0.00006f, 0.00005f};
  float dist = 0.0f;
  float esd = 0.0f;
  DistanceWithEsd(kSucroseEsd, m, d, o1, c1, s1, s2, dist, esd);
  EXPECT_NEAR(dist, kO1C1Distance, 2e-6);
  EXPECT_NEAR(esd, kO1C1DistanceEsd, 1e-3 * kO1C1DistanceEsd);
  const std::array<float, 3> zero = {0, 0, 0};
  DistanceWithEsd(Cell{}, m, d, o1, c1, zero, zero, dist, esd);
  EXPECT_EQ(esd, 0.0f);
}

TEST(DistanceWithEsd, AlongAOnlyTheUncertaintyOfA) {
  const Cell cell = {5, 7, 9, 80, 95, 110};
  const std::array<float, 3> p1 = {0.2f, 0.3f, 0.4f};
  const std::array<float, 3> p2 = {1.2f, 0.3f, 0.4f};
  const std::array<float, 3> zero = {0, 0, 0};
  float dist = 0.0f;
  float esd = 0.0f;
  DistanceWithEsd(Cell{0.01f, 0, 0, 0, 0, 0}, OrthMatrixAx(cell), OrthMatrixDerivatives(cell), p1, p2, zero, zero,
                  dist, esd);
  EXPECT_NEAR(dist, 5.0f, 1e-5f);
  EXPECT_NEAR(esd, 0.01f, 1e-7f);
}

TEST(VolumeEsd, AgainstPropagationByGemmi) {
  struct Case {
    Cell cell, esd;
    double v, sv;
  };
  const std::vector<Case> cases = {
      {kSucrose, kSucroseEsd, kSucroseVolume, kSucroseVolumeEsd},
      {{13.1195f, 8.5260f, 13.8032f, 90.0f, 116.903f, 90.0f},
       {0.0007f, 0.0003f, 0.0007f, 0.0f, 0.006f, 0.0f},
       kCuoacVolume,
       kCuoacVolumeEsd},
      {{5, 7, 9, 80, 95, 110}, {0.002f, 0.003f, 0.004f, 0.02f, 0.03f, 0.05f}, kTriclinicVolume, kTriclinicVolumeEsd},
  };
  for (const Case& c : cases) {
    const float v = CellVolume(c.cell);
    EXPECT_NEAR(v, c.v, 1e-6 * c.v);
    EXPECT_NEAR(VolumeEsd(v, c.cell, c.esd), c.sv, 1e-4 * c.sv);
  }
  // Zero angle uncertainties: V times the relative length uncertainties in quadrature.
  const Cell cell = {5, 7, 9, 80, 95, 110};
  const float v = CellVolume(cell);
  const float expected = v * std::sqrt(0.0004f * 0.0004f + 0.0002f * 0.0002f + 0.0001f * 0.0001f);
  EXPECT_NEAR(VolumeEsd(v, cell, Cell{0.002f, 0.0014f, 0.0009f, 0, 0, 0}), expected, 1e-5f * expected);
}

TEST(PrintLatticeParameters, BlockWithoutUncertainties) {
  const auto lines = CapturedLines([](int u) {
    PrintLatticeParameters(Cell{10, 10, 10, 90, 90, 90}, std::nullopt, "CU", u);
  });
  const std::vector<std::string> expected = {
      " Lattice parameters",
      "         a         10.0000000",
      "         b         10.0000000",
      "         c         10.0000000",
      "         alpha     90.0000",
      "         beta      90.0000",
      "         gamma     90.0000",
  };
  EXPECT_EQ(lines, expected);
}

TEST(PrintLatticeParameters, CompactReportByCrystalSystem) {
  const Cell esd = kSucroseEsd;
  const auto report = [&](std::optional<std::string_view> code) {
    return CapturedLines([&](int u) { PrintLatticeParameters(kSucrose, esd, code, u); });
  };
  // Pairs from columns 5, 30 and 50, labels right-justified in eight columns.
  EXPECT_EQ(report("MO"), (std::vector<std::string>{
                              "         a= 7.716(3)              b= 8.664(2)         c= 10.812(4)",
                              "      beta= 102.982(9)       Volume= 704.3(4)",
                          }));
  EXPECT_EQ(report("CU"), (std::vector<std::string>{"         a= 7.716(3)         Volume= 704.3(4)"}));
  EXPECT_EQ(report("TE").size(), 1u);
  EXPECT_EQ(report("OR").size(), 2u);
  // The code is compared exactly: lower case prints all six parameters.
  const auto all = report("te");
  ASSERT_EQ(all.size(), 3u);
  // A value without uncertainty fills its 13 characters; the record keeps them.
  EXPECT_EQ(all[1], "     alpha= 90.000             beta= 102.982(9)   gamma= 90.000       ");
  EXPECT_EQ(report(std::nullopt), all);
}

}  // namespace
}  // namespace ket
