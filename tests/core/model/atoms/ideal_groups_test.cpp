#include "core/model/atoms/ideal_groups.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/model/atoms/atoms_uncalled.hpp"

namespace ket {
namespace {

std::vector<int> Values(const BondTripleList& list) { return {list.begin(), list.end()}; }

BondTripleList Triples(const std::vector<int>& values) {
  BondTripleList list(static_cast<long>(values.size()));
  for (std::size_t k = 0; k < values.size(); ++k) list.flat(k) = values[k];
  return list;
}

struct Shape {
  std::string name;
  int vertices;
  float angle;  // smallest vertex-centre-vertex angle, degrees
  std::function<void(AtomArray&, float, BondTripleList*)> build;
};

std::vector<Shape> Shapes() {
  return {{"tetrahedron", 4, 109.47f, [](AtomArray& a, float d, BondTripleList* t) { BuildTetrahedron(a, d, t); }},
          {"octahedron", 6, 90.0f, [](AtomArray& a, float d, BondTripleList* t) { BuildOctahedron(a, d, t); }},
          {"square plane", 4, 90.0f, [](AtomArray& a, float d, BondTripleList* t) { BuildSquarePlane(a, d, t); }}};
}

// Every vertex at d from the centre atom, the closest vertex pairs at the shape's angle, and a
// centre-vertex bond of order 1 per vertex.
TEST(IdealGroups, RegularShapesAboutACentreAtom) {
  for (const Shape& s : Shapes()) {
    SCOPED_TRACE(s.name);
    AtomArray atoms;
    BondTripleList triples;
    s.build(atoms, 1.5f, &triples);
    ASSERT_EQ(AtomCount(atoms), s.vertices + 1);
    EXPECT_EQ(atoms(1), ATOM_TYPE{});
    std::vector<int> expected = {s.vertices};
    float smallest = 180.0f;
    for (int j = 2; j <= s.vertices + 1; ++j) {
      EXPECT_NEAR(CartDistance(atoms(1).xyz, atoms(j).xyz), 1.5f, 1e-6f) << j;
      for (int l = j + 1; l <= s.vertices + 1; ++l) {
        smallest = std::min(smallest, CartAngle(atoms(j).xyz, atoms(1).xyz, atoms(l).xyz) * 57.295776f);
      }
      expected.insert(expected.end(), {1, j, 1});
    }
    EXPECT_NEAR(smallest, s.angle, 0.01f);
    EXPECT_EQ(Values(triples), expected);
  }
}

TEST(IdealGroups, TetrahedronVertexPositionsAndEdges) {
  AtomArray atoms;
  BondList bonds;
  BuildTetrahedron(atoms, 1.5f, nullptr, &bonds);
  EXPECT_EQ(atoms(5).xyz[0], 0.0f);
  EXPECT_EQ(atoms(5).xyz[1], 0.0f);
  EXPECT_EQ(atoms(5).xyz[2], 1.5f);
  for (int j = 2; j <= 5; ++j) {
    for (int l = j + 1; l <= 5; ++l) EXPECT_NEAR(CartDistance(atoms(j).xyz, atoms(l).xyz), 2.449f, 1e-3f);
  }
  ASSERT_EQ(BondCount(bonds), 4);
  for (int j = 1; j <= 4; ++j) EXPECT_EQ(bonds(j), (BOND_TYPE{1, j + 1, 0.0f, 0.3f, 0}));
}

// A group around an existing atom is its vertices only, its bonds naming the index the centre
// will have once the caller has raised the indices by the model's atom count.
TEST(IdealGroups, VerticesAroundAnExistingCentre) {
  AtomArray atoms;
  BondTripleList triples;
  BondList bonds;
  BuildTetrahedron(atoms, 1.5f, &triples, &bonds, nullptr, nullptr, -3, false);
  ASSERT_EQ(AtomCount(atoms), 4);
  EXPECT_EQ(atoms(4).xyz[2], 1.5f);
  EXPECT_EQ(Values(triples), (std::vector<int>{4, -3, 1, 1, -3, 2, 1, -3, 3, 1, -3, 4, 1}));
  for (int j = 1; j <= 4; ++j) {
    EXPECT_EQ(bonds(j).atom1 + 10, 7);
    EXPECT_EQ(bonds(j).atom2 + 10, 10 + j);
  }
  // withCentre false without a centre index, or a centre index with withCentre true: a centre
  // atom is made.
  BuildOctahedron(atoms, 2.0f, nullptr, nullptr, nullptr, std::nullopt, false);
  EXPECT_EQ(AtomCount(atoms), 7);
  BuildSquarePlane(atoms, 2.0f, nullptr, nullptr, nullptr, 5, true);
  EXPECT_EQ(AtomCount(atoms), 5);
}

// The viewer passes the fractionalisation matrix and the fractional centre: the group lands on
// the centre with its vertices d away in the cell's metric.
TEST(IdealGroups, MatrixThenShift) {
  const std::array<float, 6> cell = {7.0f, 9.0f, 11.0f, 80.0f, 95.0f, 105.0f};
  const Matrix33 identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const Vec3 zero = {0, 0, 0};
  AtomArray plain, unchanged;
  BuildOctahedron(plain, 1.9f);
  BuildOctahedron(unchanged, 1.9f, nullptr, &identity, &zero);
  for (int j = 1; j <= 7; ++j) EXPECT_EQ(unchanged(j), plain(j)) << j;

  const Matrix33 fract = FractMatrixCz(cell);
  const Vec3 centre = {0.25f, 0.5f, 0.75f};
  AtomArray placed;
  BuildOctahedron(placed, 1.9f, nullptr, &fract, &centre);
  const Matrix33 g = MetricTensor(cell);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(placed(1).xyz[i], centre[static_cast<std::size_t>(i)], 1e-7f);
  for (int j = 2; j <= 7; ++j) EXPECT_NEAR(FracDistance(placed(1).xyz, placed(j).xyz, g), 1.9f, 1e-5f) << j;
}

TEST(IdealGroups, MergedTriplesRaiseTheSecondListByTheOffset) {
  BondTripleList out;
  MergeBondTriples(out, Triples({2, 1, 2, 1, 1, 3, 2}), Triples({1, 1, 2, 3}), 5);
  EXPECT_EQ(Values(out), (std::vector<int>{3, 1, 2, 1, 1, 3, 2, 6, 7, 3}));
  MergeBondTriples(out, Triples({0}), Triples({1, 1, 2, 1}), 0);
  EXPECT_EQ(Values(out), (std::vector<int>{1, 1, 2, 1}));
}

}  // namespace
}  // namespace ket
