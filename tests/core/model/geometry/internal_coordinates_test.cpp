#include "core/model/geometry/internal_coordinates.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "core/blocks/atomi.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/model/geometry/local_atom_frame.hpp"
#include "core/model/geometry/metric_geometry.hpp"
#include "core/model/geometry/zmatrix_rows.hpp"
#include "tests/core/model/geometry/geometry_listing.hpp"
#include "tests/core/model/geometry/working_list_setup.hpp"

namespace ket {
namespace {

using D3 = std::array<double, 3>;

// Cartesian coordinates (a along x, c* along z) in double precision, apart from the code under test.
D3 Cartesian(const std::array<double, 6>& cell, const D3& f) {
  const double deg = M_PI / 180.0;
  const double ca = std::cos(cell[3] * deg), cb = std::cos(cell[4] * deg), cg = std::cos(cell[5] * deg);
  const double sg = std::sin(cell[5] * deg);
  const double v = std::sqrt(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg);
  return {cell[0] * f[0] + cell[1] * cg * f[1] + cell[2] * cb * f[2],
          cell[1] * sg * f[1] + cell[2] * (ca - cb * cg) / sg * f[2], cell[2] * v / sg * f[2]};
}
D3 Sub(const D3& a, const D3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const D3& a, const D3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
D3 Cross(const D3& a, const D3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The Z-matrix rules on small matrices: the first three atoms fix the frame, torsion 0 is cis
// and 180 trans, and a fourth atom whose references coincide stays at the origin.
struct ZCase {
  const char* what;
  std::array<float, 3> d, theta, phi;  // of atoms 2, 3, 4 (4 unused when the matrix has 3 atoms)
  int count;
  std::array<int, 3> refs4;
  std::array<float, 3> last;           // expected position of the last atom
};

TEST(BuildCartesianFromZMatrix, PlacesEachAtomFromItsReferences) {
  const ZCase cases[] = {
      {"three atoms", {1, 1, 0}, {0, 90, 0}, {0, 0, 0}, 3, {0, 0, 0}, {1, 1, 0}},
      {"cis", {1, 1, 1}, {0, 90, 90}, {0, 0, 0}, 4, {3, 2, 1}, {0, 1, 0}},  // the side of atom 1
      {"trans", {1, 1, 1}, {0, 90, 90}, {0, 0, 180}, 4, {3, 2, 1}, {2, 1, 0}},
      {"coincident references", {1, 1, 1}, {0, 90, 90}, {0, 0, 0}, 4, {3, 3, 1}, {0, 0, 0}},
  };
  for (const ZCase& c : cases) {
    SCOPED_TRACE(c.what);
    ZMatrix.Count = c.count;
    ZMatrix.Rows.allocate(c.count);
    const std::array<std::array<int, 3>, 4> refs = {{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, c.refs4}};
    for (int i = 1; i <= c.count; ++i) {
      ZMATRIX_ROW_TYPE& row = ZMatrix.Rows(i);
      row.A = refs[static_cast<std::size_t>(i - 1)][0];
      row.B = refs[static_cast<std::size_t>(i - 1)][1];
      row.C = refs[static_cast<std::size_t>(i - 1)][2];
      row.Slot = i;
      if (i > 1) {
        row.Distance = c.d[static_cast<std::size_t>(i - 2)];
        row.Angle = c.theta[static_cast<std::size_t>(i - 2)];
        row.Torsion = c.phi[static_cast<std::size_t>(i - 2)];
      }
    }
    int status = 1;
    BuildCartesianFromZMatrix(status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(ZMatrix.Rows(2).Position(1), 1.0f, 1e-6f);
    for (int k = 1; k <= 3; ++k)
      EXPECT_NEAR(ZMatrix.Rows(c.count).Position(k), c.last[static_cast<std::size_t>(k - 1)], 1e-6f) << k;
  }
}

class NewAtom : public ::testing::Test {
 protected:
  void SetUp() override {
    test::LoadComponentOne("sucrose_p21");
    SpeciesCount = 2;
    SpeciesSymbols(SpeciesOf("C1")) = "C";
    SpeciesSymbols(SpeciesOf("O1")) = "O";
    SpeciesAtomicNumber(SpeciesOf("C1")) = 6;
    SpeciesAtomicNumber(SpeciesOf("O1")) = 8;
    AtomBondList(1) = 0;
  }
  // Species of an atom of the model (its element's rank of first appearance).
  static int SpeciesOf(const std::string& label) { return AtomSpeciesCode(test::WorkingAtomNamed(label)) / 10000; }
};

// Sucrose's O1 rebuilt from its distance to C1, its angle with C2 and its torsion about C3,
// measured here in double precision on the published coordinates.
TEST_F(NewAtom, RebuildsAPublishedAtom) {
  const std::array<double, 6> cell = {7.716, 8.664, 10.812, 90, 102.982, 90};
  const int o1 = test::WorkingAtomNamed("O1");
  auto cart = [&](const char* label) {
    const int a = test::WorkingAtomNamed(label);
    return Cartesian(cell, {AtomSite(1, a), AtomSite(2, a), AtomSite(3, a)});
  };
  const D3 x = cart("O1"), r1 = cart("C1"), r2 = cart("C2"), r3 = cart("C3");
  const D3 b1 = Sub(r1, x), b2 = Sub(r2, r1), b3 = Sub(r3, r2);
  const D3 bond = Sub(x, r1), arm = Sub(r2, r1);
  const double d = std::sqrt(Dot(bond, bond));
  const double theta = std::acos(Dot(bond, arm) / d / std::sqrt(Dot(arm, arm))) * 180.0 / M_PI;
  // The torsion X-R1-R2-R3, positive when b1 . (b2 x b3) is.
  const D3 n1 = Cross(b1, b2), n2 = Cross(b2, b3);
  const double phi = std::atan2(std::sqrt(Dot(b2, b2)) * Dot(b1, n2), Dot(n1, n2)) * 180.0 / M_PI;

  NewAtomRequest.Species = SpeciesOf("O1");
  NewAtomRequest.SpeciesNumbers(NewAtomRequest.Species) = 12;
  NewAtomRequest.R1 = test::WorkingAtomNamed("C1");
  NewAtomRequest.R2 = test::WorkingAtomNamed("C2");
  NewAtomRequest.R3 = test::WorkingAtomNamed("C3");
  NewAtomRequest.Distance = static_cast<float>(d);
  NewAtomRequest.Angle = static_cast<float>(theta);
  NewAtomRequest.Torsion = static_cast<float>(phi);
  const int before = WorkingAtomCount;
  int status = 1;
  const auto lines = test::CaptureListing([&] { GenerateAtomFromInternal("O99", status); });
  EXPECT_EQ(status, 0);
  ASSERT_EQ(WorkingAtomCount, before + 1);
  const int a = WorkingAtomCount;
  const D3 rebuilt = Cartesian(cell, {AtomSite(1, a), AtomSite(2, a), AtomSite(3, a)});
  const D3 miss = Sub(rebuilt, x);
  EXPECT_LT(std::sqrt(Dot(miss, miss)), 0.001) << "torsion " << phi;
  EXPECT_EQ(AtomLabelText(a), "O99");
  EXPECT_EQ(AtomSpeciesCode(a), NewAtomRequest.Species * 10000);
  EXPECT_EQ(AtomSerial(a), 12);
  EXPECT_FLOAT_EQ(AtomSite(5, a), AtomSite(5, o1));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[2], " A new atom was generated");
  EXPECT_EQ(lines[3].substr(0, 19), " O99      O      12");
}

// A bond to R1 only when the distance lies within the pair's bond window; refusals change nothing.
TEST_F(NewAtom, BondsWithinTheWindowAndRefusals) {
  const int c = SpeciesOf("C1");
  const int o = SpeciesOf("O1");
  NewAtomRequest.R1 = test::WorkingAtomNamed("C1");
  NewAtomRequest.R2 = test::WorkingAtomNamed("C2");
  NewAtomRequest.R3 = test::WorkingAtomNamed("C3");
  NewAtomRequest.Distance = 1.0f;
  for (float lowest : {0.9f, 1.0f, 1.2f}) {
    SpeciesPairDistance(1, o, c) = lowest;
    SpeciesPairDistance(2, o, c) = 1.6f;
    NewAtomRequest.Species = o;
    AtomBondList(1) = 0;
    int status = 1;
    test::CaptureListing([&] { GenerateAtomFromInternal("O98", status); });
    EXPECT_EQ(AtomBondList(1), lowest <= 1.0f ? 1 : 0) << lowest;
    if (AtomBondList(1) == 1) {
      EXPECT_EQ(AtomBondList(2), NewAtomRequest.R1);
      EXPECT_EQ(AtomBondList(3), WorkingAtomCount);
    }
  }
  const int count = WorkingAtomCount;
  int status = 0;
  NewAtomRequest.Species = -1;
  GenerateAtomFromInternal("X", status);
  EXPECT_EQ(status, -1);
  NewAtomRequest.Species = o;
  NewAtomRequest.R3 = WorkingAtomCount + 5;
  GenerateAtomFromInternal("X", status);
  EXPECT_EQ(status, -1);
  NewAtomRequest.R3 = NewAtomRequest.R1;  // all on one line
  GenerateAtomFromInternal("X", status);
  EXPECT_EQ(status, -1);
  NewAtomRequest.R3 = 3;
  const int capacity = AtomCapacity;
  WorkingAtomCount = capacity;
  GenerateAtomFromInternal("X", status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(WorkingAtomCount, capacity);
  WorkingAtomCount = count;
  EXPECT_EQ(AtomLabelText(count), "O98");  // the last atom made, none after it
}

TEST(TorsionAngleOfPoints, SignFollowsTheTripleProduct) {
  FixedArray<float, 3> p1, p2, p3, p4;
  p1(2) = 1.0f;
  p3(1) = 1.0f;
  p4(1) = 1.0f;
  p4(3) = 1.0f;
  EXPECT_NEAR(TorsionAngleOfPoints(p1, p2, p3, p4), 90.0f, 1e-3f);
  p4(3) = -1.0f;
  EXPECT_NEAR(TorsionAngleOfPoints(p1, p2, p3, p4), -90.0f, 1e-3f);
}

}  // namespace
}  // namespace ket

namespace ket {
namespace {

// The frame of three atoms in a monoclinic cell: the origin atom at 0, the axis atom on +x at its
// distance, the plane atom in the xy plane on the +y side; collinear atoms span no frame.
TEST(ToLocalAtomFrame, OriginAxisAndPlaneAtoms) {
  test::UseCell({7.716f, 8.664f, 10.812f, 90.0f, 102.982f, 90.0f});
  Array<float, 2> in(3, 3), out(3, 3);
  const float xyz[3][3] = {{0.1f, 0.2f, 0.3f}, {0.3f, 0.25f, 0.2f}, {0.2f, 0.4f, 0.35f}};
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 3; ++k) in(k, i) = xyz[i - 1][k - 1];
  ToLocalAtomFrame(3, in, out, 1, 2, 3);
  FixedArray<float, 3> p1, p2;
  for (int k = 1; k <= 3; ++k) {
    p1(k) = in(k, 1);
    p2(k) = in(k, 2);
    EXPECT_FLOAT_EQ(out(k, 1), 0.0f);
  }
  float d = 0.0f;
  MetricDistance(CellMetric.DirectMetric, std::span<const float, 3>(p1.data(), 3), std::span<const float, 3>(p2.data(), 3), d);
  EXPECT_NEAR(out(1, 2), d, 1e-5f);
  EXPECT_NEAR(out(2, 2), 0.0f, 1e-5f);
  EXPECT_NEAR(out(3, 2), 0.0f, 1e-5f);
  EXPECT_GT(out(2, 3), 0.0f);
  EXPECT_NEAR(out(3, 3), 0.0f, 1e-5f);

  for (int k = 1; k <= 3; ++k) in(k, 3) = 2.0f * in(k, 2) - in(k, 1);  // on the line of 1 and 2
  ToLocalAtomFrame(3, in, out, 1, 2, 3);
  EXPECT_FLOAT_EQ(out(1, 2), 0.0f);
  EXPECT_FLOAT_EQ(LocalFrameAxes(1, 1), 0.0f);
}

}  // namespace
}  // namespace ket
