#include "core/model/atoms/atom_sphere.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "core/model/crystal_data.hpp"
#include "tests/core/crystal/site_symmetry_test_support.hpp"

namespace ket {
namespace {

struct Hit {
  int atom;
  float distance;
  int code;
  friend bool operator==(const Hit&, const Hit&) = default;
};

std::ostream& operator<<(std::ostream& os, const Hit& h) {
  return os << "(" << h.atom << ", " << h.distance << ", " << h.code << ")";
}

AtomArray AtomsAt(const std::vector<std::array<float, 3>>& positions) {
  AtomArray atoms(static_cast<long>(positions.size()));
  for (std::size_t k = 0; k < positions.size(); ++k) {
    for (std::size_t i = 0; i < 3; ++i) atoms.flat(k).xyz[i] = positions[k][i];
  }
  return atoms;
}

class AtomSphereTest : public ::testing::Test {
 protected:
  void Group(const std::string& symbol, const std::array<float, 6>& cell) {
    ASSERT_EQ(test::SetUpGroupInCell(symbol, cell, std::string(KET_FILES_DIR) + "/Ket.spg"), 0) << symbol;
    CurrentMetricTensor = MetricTensor(cell);
  }

  // The hits of a search with all three outputs, distances rounded to 1e-4 A. The search sorts
  // them by distance; hits at one distance, whose order is not defined, are put in the order of
  // their atoms and codes.
  std::vector<Hit> Find(const AtomArray& atoms, int centre, float radius, int mode) {
    Array<int> indices;
    Array<float> distances;
    Array<int> codes;
    int count = -1;
    FindAtomsInSphere(atoms, centre, radius, mode, count, &indices, &distances, &codes);
    std::vector<Hit> hits;
    for (int k = 1; k <= count; ++k) {
      hits.push_back({indices(k), std::round(distances(k) * 1e4f) / 1e4f, codes(k)});
      if (k > 1) {
        EXPECT_LE(distances(k - 1), distances(k));
      }
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
      return std::tie(a.distance, a.atom, a.code) < std::tie(b.distance, b.atom, b.code);
    });
    return hits;
  }
};

TEST_F(AtomSphereTest, AtomsAsTheyAre) {
  Group("p 1", {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
  const AtomArray atoms = AtomsAt({{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.7f, 0.5f, 0.5f}, {0.5f, 0.6f, 0.5f},
                                   {0.9f, 0.5f, 0.5f}});
  // The centre is never a hit; an atom at exactly the radius is; hits come nearest first.
  EXPECT_EQ(Find(atoms, 1, 0.0f, kSphereAtoms), (std::vector<Hit>{{2, 0.0f, 1555}}));
  EXPECT_EQ(Find(atoms, 1, 2.0f, kSphereAtoms),
            (std::vector<Hit>{{2, 0.0f, 1555}, {4, 1.0f, 1555}, {3, 2.0f, 1555}}));
}

TEST_F(AtomSphereTest, EveryImage) {
  // One atom in a cell shorter than the radius along a: its own lattice neighbours, not itself.
  Group("p 1", {1.5f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
  EXPECT_EQ(Find(AtomsAt({{0.2f, 0.5f, 0.5f}}), 1, 2.0f, kSphereAllImages),
            (std::vector<Hit>{{1, 1.5f, 1455}, {1, 1.5f, 1655}}));

  // Atoms 9 A apart in the cell are 1 A apart across its face.
  Group("p 1", {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
  const AtomArray pair = AtomsAt({{0.95f, 0.5f, 0.5f}, {0.05f, 0.5f, 0.5f}});
  EXPECT_EQ(Find(pair, 1, 2.0f, kSphereAllImages), (std::vector<Hit>{{2, 1.0f, 1655}}));
  int count = -1;
  FindAtomsInSphere(pair, 1, 2.0f, kSphereAllImages, count);
  EXPECT_EQ(count, 1);
}

TEST_F(AtomSphereTest, EveryImageUnderTheOperatorsOfTheGroup) {
  Group("p -1", {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
  // The inversion image of (0.1, 0.5, 0.5) is (-0.1, -0.5, -0.5); by (0, 1, 1) it lies 2 A away.
  EXPECT_EQ(Find(AtomsAt({{0.1f, 0.5f, 0.5f}}), 1, 2.5f, kSphereAllImages), (std::vector<Hit>{{1, 2.0f, 2566}}));
}

TEST_F(AtomSphereTest, NearestImageOfEachAtom) {
  Group("p -1", {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
  const AtomArray atoms = AtomsAt({{0.1f, 0.5f, 0.5f}, {0.3f, 0.5f, 0.5f}, {0.1f, 0.45f, 0.45f}});
  EXPECT_EQ(Find(atoms, 1, 2.5f, kSphereNearestImages),
            (std::vector<Hit>{{3, 0.7071f, 1555}, {1, 2.0f, 2566}, {2, 2.0f, 1555}}));
}

TEST_F(AtomSphereTest, OtherModesFindNothing) {
  Group("p 1", {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
  const AtomArray atoms = AtomsAt({{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.55f}});
  for (int mode : {0, 4}) EXPECT_TRUE(Find(atoms, 1, 5.0f, mode).empty()) << mode;
}

TEST_F(AtomSphereTest, SymmetryImageAtomIsADefaultAtom) {
  Group("p -1", {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
  const std::array<float, 3> p = {0.1f, 0.2f, 0.3f};
  ATOM_TYPE expected;
  expected.xyz[0] = 0.1f;
  expected.xyz[1] = 0.2f;
  expected.xyz[2] = 0.3f;
  EXPECT_EQ(SymmetryImageAtom(1, p), expected);
  EXPECT_EQ(SymmetryImageAtom(2, p).xyz[2], -0.3f);
}

}  // namespace
}  // namespace ket
