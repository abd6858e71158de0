#include "core/model/molecules/polyhedra.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/base/text/text.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_removal.hpp"
#include "core/model/atoms/ideal_groups.hpp"
#include "core/model/bond_search.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/crystal_data.hpp"
#include "tests/core/crystal/site_symmetry_test_support.hpp"
#include "tests/core/listing_capture.hpp"
#include "tests/core/model/element_atoms.hpp"
#include "tests/core/model/published_model.hpp"

namespace ket {
namespace {

using test::TestSpeciesCode;

// A cubic P 1 cell large enough that no lattice image of a group bonds to it.
constexpr std::array<float, 6> kBigCell = {20.0f, 20.0f, 20.0f, 90.0f, 90.0f, 90.0f};

using Face = std::array<int, 3>;

std::vector<Face> FacesOf(const POLYHEDRON_TYPE& p) {
  std::vector<Face> faces;
  for (int f = 1; f <= PolyhedronFaceCount(p.nvert); ++f) faces.push_back({p.Face(f, 1), p.Face(f, 2), p.Face(f, 3)});
  return faces;
}

std::set<int> VerticesOf(const POLYHEDRON_TYPE& p) {
  std::set<int> v;
  for (const Face& f : FacesOf(p)) v.insert(f.begin(), f.end());
  return v;
}

class Polyhedra : public ::testing::Test {
 protected:
  void SetUp() override {
    FillBondLengthTable();
    test::SetTestSpecies();
  }

  CELL_TYPE Group(const std::string& symbol, const std::array<float, 6>& cell) {
    EXPECT_EQ(test::SetUpGroupInCell(symbol, cell, std::string(KET_FILES_DIR) + "/Ket.spg"), 0) << symbol;
    CurrentMetricTensor = MetricTensor(cell);
    return BuildCell(cell);
  }

  // Appends a group (centre first) from Cartesian offsets about a fractional centre of kBigCell,
  // with a bond from the centre to each vertex.
  void AddGroup(const char* centre, const char* vertex, std::array<float, 3> at, const std::vector<Vec3>& offsets) {
    const int first = AtomCount(atoms) + 1;
    const int n = static_cast<int>(offsets.size());
    ResizeAtomArray(atoms, first + n);
    atoms(first) = test::TestAtom(centre, at[0], at[1], at[2]);
    for (int j = 1; j <= n; ++j) {
      const Vec3& v = offsets[static_cast<std::size_t>(j - 1)];
      atoms(first + j) = test::TestAtom(vertex, at[0] + v[0] / kBigCell[0], at[1] + v[1] / kBigCell[1],
                                        at[2] + v[2] / kBigCell[2]);
      const int b = BondCount(bonds) + 1;
      ResizeBondArray(bonds, b);
      bonds(b) = BOND_TYPE{first, first + j, 0.0f, 0.3f, 0};
    }
  }

  AtomArray atoms;
  BondList bonds;
  PolyhedronVector polyhedra;
  int count = -1;
};

// The regular octahedron's eight faces each score 2 sqrt(3) d and outrank the twelve planes
// through the centre (2 d): exactly the true faces are taken, every vertex on four of them, and
// the 180-degree angles pass the screen of a six-coordinated centre.
TEST_F(Polyhedra, IdealOctahedronGivesItsEightFaces) {
  const Matrix33 fract = FractMatrixCz(kBigCell);
  const Vec3 centre = {0.5f, 0.5f, 0.5f};
  BondTripleList triples;
  BuildOctahedron(atoms, 2.0f, &triples, &fract, &centre);
  ResizeBondArray(bonds, 6);
  for (int j = 1; j <= 6; ++j) bonds(j) = BOND_TYPE{triples(3 * j - 1), triples(3 * j), 2.0f, 0.3f, 0};
  atoms(1).spcode = TestSpeciesCode("Fe");
  for (int j = 2; j <= 7; ++j) atoms(j).spcode = TestSpeciesCode("O");
  FindPolyhedra(atoms, bonds, BuildCell(kBigCell), polyhedra, count);
  ASSERT_EQ(count, 1);
  ASSERT_EQ(PolyhedronCount(polyhedra), 1);
  const POLYHEDRON_TYPE& p = polyhedra(1);
  EXPECT_EQ(p.nvert, 6);
  EXPECT_EQ(p.cent, 1);
  EXPECT_EQ(p.spare, 0);
  // Vertex j + 1 lies opposite vertex j + 4: no face holds both.
  std::array<int, 8> onFaces = {};
  std::set<Face> faces;
  for (const Face& f : FacesOf(p)) {
    EXPECT_TRUE(std::is_sorted(f.begin(), f.end()));
    faces.insert(f);
    for (int v : f) {
      ++onFaces[static_cast<std::size_t>(v)];
      EXPECT_EQ(std::count_if(f.begin(), f.end(), [&](int w) { return std::abs(w - v) == 3; }), 0);
    }
  }
  EXPECT_EQ(faces.size(), 8u);
  for (int v = 2; v <= 7; ++v) EXPECT_EQ(onFaces[static_cast<std::size_t>(v)], 4) << v;
}

// Which four-coordinated centres get a tetrahedron: a non-metal with only metal neighbours does
// not; a peak counts as a metal.
TEST_F(Polyhedra, CentresOfTetrahedra) {
  struct Case {
    const char* centre;
    std::array<const char*, 4> vertices;
    bool found;
  };
  for (const Case& c : {Case{"Al", {"O", "O", "O", "O"}, true}, Case{"O", {"Al", "Al", "Al", "Al"}, false},
                        Case{"C", {"Al", "Fe", "O", "H"}, true}, Case{"C", {"F", "F", "F", "C"}, true},
                        Case{"Q", {"Al", "Al", "Al", "Al"}, true}}) {
    SCOPED_TRACE(c.centre);
    atoms = AtomArray();
    bonds = BondList();
    BuildTetrahedron(atoms, 1.8f, nullptr, &bonds);
    TransformAtomCoords(atoms, FractMatrixCz(kBigCell));
    atoms(1).spcode = TestSpeciesCode(c.centre);
    for (int j = 0; j < 4; ++j) atoms(j + 2).spcode = TestSpeciesCode(c.vertices[static_cast<std::size_t>(j)]);
    FindPolyhedra(atoms, bonds, BuildCell(kBigCell), polyhedra, count);
    ASSERT_EQ(count, c.found ? 1 : 0);
    ASSERT_EQ(PolyhedronCount(polyhedra), count);
    if (!c.found) continue;
    // The four faces are the position triples (1,2,3), (1,2,4), (1,3,4), (2,3,4).
    EXPECT_EQ(FacesOf(polyhedra(1)), (std::vector<Face>{{2, 3, 4}, {2, 3, 5}, {2, 4, 5}, {3, 4, 5}}));
  }
}

// Neighbours at 1, 120 and 90 degrees apart, and a fourth theta from the first: only an angle
// outside 60..150 keeps the centre from a tetrahedron. Five neighbours never make a polyhedron.
TEST_F(Polyhedra, AngleScreenAndFiveNeighbours) {
  for (const auto& [theta, found] : std::vector<std::pair<double, bool>>{{58, false}, {61, true}, {149, true}, {155, false}}) {
    SCOPED_TRACE(theta);
    atoms = AtomArray();
    bonds = BondList();
    const double t = theta * std::acos(-1.0) / 180.0;
    const float d = 1.8f;
    AddGroup("Al", "O", {0.5f, 0.5f, 0.5f},
             {{d, 0, 0},
              {-0.5f * d, -0.5f * d, 0.70710677f * d},
              {-0.5f * d, -0.5f * d, -0.70710677f * d},
              {d * static_cast<float>(std::cos(t)), d * static_cast<float>(std::sin(t)), 0}});
    FindPolyhedra(atoms, bonds, BuildCell(kBigCell), polyhedra, count);
    EXPECT_EQ(count, found ? 1 : 0);
  }
  atoms = AtomArray();
  bonds = BondList();
  AddGroup("Al", "O", {0.5f, 0.5f, 0.5f}, {{0, 0, 2}, {0, 0, -2}, {2, 0, 0}, {-1, 1.732f, 0}, {-1, -1.732f, 0}});
  FindPolyhedra(atoms, bonds, BuildCell(kBigCell), polyhedra, count);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(polyhedra.allocated());
}

// Six neighbours whose best-scoring planes saturate vertices before eight faces are found: no
// polyhedron, and the octahedron of the next centre takes the first record.
TEST_F(Polyhedra, AnOctahedronWithoutEightFacesIsDropped) {
  AddGroup("Al", "O", {0.3f, 0.3f, 0.3f},
           {{-1.59f, 1.29f, -1.76f}, {0.75f, 1.52f, 0.34f}, {-1.94f, -1.48f, -0.83f}, {1.67f, -0.04f, 1.93f},
            {0.03f, -2.41f, 1.31f}, {-1.33f, 0.24f, 1.01f}});
  AddGroup("Al", "O", {0.7f, 0.7f, 0.7f}, {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {-2, 0, 0}, {0, -2, 0}, {0, 0, -2}});
  FindPolyhedra(atoms, bonds, BuildCell(kBigCell), polyhedra, count);
  ASSERT_EQ(count, 1);
  ASSERT_EQ(PolyhedronCount(polyhedra), 1);
  EXPECT_EQ(polyhedra(1).cent, 8);
  EXPECT_EQ(VerticesOf(polyhedra(1)), (std::set<int>{9, 10, 11, 12, 13, 14}));
}

// In the published salt the aluminium carries four alkoxide oxygens (first disorder component):
// it gets a tetrahedron with them as vertices.
TEST_F(Polyhedra, AluminiumOfThePublishedSaltIsATetrahedron) {
  const test::PublishedModel model = test::ReadPublishedModel("alga_p21c");
  ASSERT_GT(model.atoms.size(), 0);
  const CELL_TYPE cell = Group(model.symbol, model.cell);
  AtomArray base;
  for (int i = 1; i <= static_cast<int>(model.atoms.size()); ++i) {
    if (model.disorder_groups[static_cast<std::size_t>(i - 1)] > 1) continue;
    ATOM_TYPE atom = model.atoms(i);
    atom.spcode = TestSpeciesCode(model.elements[static_cast<std::size_t>(i - 1)]);
    const int n = AtomCount(base) + 1;
    ResizeAtomArray(base, n);
    base(n) = atom;
  }
  AtomArray cartesian;
  CopyAtomsTransformed(base, cartesian, cell.CellGetOrthMatrix());
  BondList baseBonds;
  FindBondsByDistance(cartesian, baseBonds);
  ImageList images;
  BuildPolyhedra(base, baseBonds, cell, atoms, bonds, images, polyhedra, count, false);
  ASSERT_GT(PolyhedronCount(polyhedra), 0);
  const auto label = [&](int a) { return TrimmedText(atoms(a).label); };
  const auto al = std::find_if(polyhedra.begin(), polyhedra.end(),
                               [&](const POLYHEDRON_TYPE& p) { return label(p.cent) == "Al1"; });
  ASSERT_NE(al, polyhedra.end());
  EXPECT_EQ(al->nvert, 4);
  std::set<std::string> vertices;
  for (int v : VerticesOf(*al)) vertices.insert(label(v));
  EXPECT_EQ(vertices, (std::set<std::string>{"O1", "O2", "O1_1", "O1_3"}));
  // Every record names displayed atoms, one image entry per displayed atom.
  EXPECT_EQ(ImageCount(images), AtomCount(atoms));
  for (const POLYHEDRON_TYPE& p : polyhedra) {
    for (int v : VerticesOf(p)) EXPECT_LE(v, AtomCount(atoms));
  }
}

// A chain of Al-O along a 3.8 A axis: the aluminium's sixth oxygen is the image of O1 one cell
// back, which stays as a vertex with its bond and image entry; the aluminium image that bonds to
// O1 serves no polyhedron and goes. Without the fifth oxygen nothing is found and the displayed
// model is cut back to the base model.
TEST_F(Polyhedra, AddedImagesStayOnlyAsVertices) {
  const std::array<float, 6> chain = {3.8f, 20.0f, 20.0f, 90.0f, 90.0f, 90.0f};
  const CELL_TYPE cell = Group("P 1", chain);
  const float y = 1.9f / 20.0f;
  AtomArray base = AtomArray(6);
  base(1) = test::TestAtom("Al", 0.0f, 0.5f, 0.5f, "Al1");
  base(2) = test::TestAtom("O", 0.5f, 0.5f, 0.5f, "O1");
  base(3) = test::TestAtom("O", 0.0f, 0.5f + y, 0.5f, "O2");
  base(4) = test::TestAtom("O", 0.0f, 0.5f - y, 0.5f, "O3");
  base(5) = test::TestAtom("O", 0.0f, 0.5f, 0.5f + y, "O4");
  base(6) = test::TestAtom("O", 0.0f, 0.5f, 0.5f - y, "O5");
  BondList baseBonds(5);
  for (int j = 1; j <= 5; ++j) baseBonds(j) = BOND_TYPE{1, j + 1, 1.9f, 0.3f, 0};
  ImageList images;
  BuildPolyhedra(base, baseBonds, cell, atoms, bonds, images, polyhedra, count, false);
  ASSERT_EQ(count, 1);
  ASSERT_EQ(AtomCount(atoms), 7);
  EXPECT_EQ(TrimmedText(atoms(7).label), "O1");
  EXPECT_NEAR(atoms(7).xyz[0], -0.5f, 1e-6f);
  EXPECT_EQ(images(7), (ImageTriplet{2, 1, 1455}));
  ASSERT_EQ(BondCount(bonds), 6);
  EXPECT_EQ(std::set<int>({bonds(6).atom1, bonds(6).atom2}), (std::set<int>{1, 7}));
  EXPECT_EQ(polyhedra(1).cent, 1);
  EXPECT_EQ(VerticesOf(polyhedra(1)), (std::set<int>{2, 3, 4, 5, 6, 7}));
  // Built again on the grown model as it stands: the aluminium images now bonding to both O1
  // atoms serve nothing and go again.
  const PolyhedronVector first = polyhedra;
  BuildPolyhedra(base, baseBonds, cell, atoms, bonds, images, polyhedra, count, true);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(AtomCount(atoms), 7);
  EXPECT_EQ(ImageCount(images), 7);
  EXPECT_EQ(BondCount(bonds), 6);
  EXPECT_EQ(polyhedra(1).cent, first(1).cent);
  EXPECT_EQ(VerticesOf(polyhedra(1)), VerticesOf(first(1)));

  ResizeAtomArray(base, 5);
  ResizeBondArray(baseBonds, 4);
  BuildPolyhedra(base, baseBonds, cell, atoms, bonds, images, polyhedra, count, false);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(polyhedra.allocated());
  ASSERT_EQ(AtomCount(atoms), 5);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(atoms(i), base(i)) << i;
  ASSERT_EQ(BondCount(bonds), 4);
  for (int j = 1; j <= 4; ++j) EXPECT_EQ(bonds(j), baseBonds(j)) << j;
  ASSERT_EQ(ImageCount(images), 5);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(images(i), (ImageTriplet{i, 1, kIdentitySymCode})) << i;
}

// Removing displayed atoms drops the polyhedra that name them and renumbers the others through
// the removal's old-to-new map; a map that removes nothing only renumbers (here: identity).
TEST_F(Polyhedra, RemovedAtomsDropOrRenumberPolyhedra) {
  AddGroup("Al", "O", {0.3f, 0.3f, 0.3f}, {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {-2, 0, 0}, {0, -2, 0}, {0, 0, -2}});
  AddGroup("Al", "O", {0.7f, 0.7f, 0.7f}, {{1.8f, 0, 0}, {-0.6f, 1.7f, 0}, {-0.6f, -0.85f, 1.47f}, {-0.6f, -0.85f, -1.47f}});
  const CELL_TYPE cell = BuildCell(kBigCell);
  FindPolyhedra(atoms, bonds, cell, polyhedra, count);
  ASSERT_EQ(count, 2);
  const PolyhedronVector before = polyhedra;

  Array<int> identity(12);
  for (int i = 1; i <= 12; ++i) identity(i) = i;
  DropPolyhedraOfRemovedAtoms(polyhedra, identity);
  EXPECT_EQ(polyhedra(1), before(1));
  EXPECT_EQ(polyhedra(2), before(2));

  // Taking out a vertex of the octahedron drops it and moves the tetrahedron down by one atom.
  Array<int> map;
  const std::vector<int> removed = {3};
  DeleteAtoms(atoms, &bonds, removed, &map);
  DropPolyhedraOfRemovedAtoms(polyhedra, map);
  ASSERT_EQ(PolyhedronCount(polyhedra), 1);
  EXPECT_EQ(polyhedra(1).cent, 7);
  EXPECT_EQ(VerticesOf(polyhedra(1)), (std::set<int>{8, 9, 10, 11}));
  EXPECT_TRUE(AtomInAnyPolyhedron(polyhedra, 9));
  EXPECT_FALSE(AtomInAnyPolyhedron(polyhedra, 1));
  // The records left still describe the model: searching the smaller model finds the same.
  PolyhedronVector again;
  FindPolyhedra(atoms, bonds, cell, again, count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(again(1), polyhedra(1));
}

TEST_F(Polyhedra, VectorOperations) {
  PolyhedronVector v;
  EXPECT_EQ(PolyhedronCount(v), 0);
  ResizePolyhedronVector(v, 4);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(v(k), POLYHEDRON_TYPE{});
    v(k).nvert = 4;
    v(k).cent = k;
    v(k).Face(1, 1) = 10 * k;
  }
  v(3).nvert = 6;
  v(3).Face(8, 3) = 5;
  Array<int> positions;
  int n = 0;
  PolyhedraOfAtom(v, 5, positions, n);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(positions(1), 3);
  // A left-over value beyond a tetrahedron's four faces names no atom.
  v(1).Face(5, 1) = 99;
  EXPECT_FALSE(AtomInAnyPolyhedron(v, 99));
  EXPECT_EQ(PolyhedronFaceCount(5), 0);

  const std::vector<int> gone = {2, 4};
  DeletePolyhedra(v, gone);
  ASSERT_EQ(PolyhedronCount(v), 2);
  EXPECT_EQ(v(1).cent, 1);
  EXPECT_EQ(v(2).cent, 3);
  DeletePolyhedra(v, {});
  EXPECT_EQ(PolyhedronCount(v), 2);

  ResizePolyhedronVectorKeep(v, 3);
  EXPECT_EQ(v(2).cent, 3);
  EXPECT_EQ(v(3), POLYHEDRON_TYPE{});
  PolyhedronVector copy;
  CopyPolyhedra(copy, v);
  ASSERT_EQ(PolyhedronCount(copy), 3);
  EXPECT_EQ(copy(2), v(2));
  ResizePolyhedronVector(v, 2, false);
  EXPECT_EQ(v(1), POLYHEDRON_TYPE{});
  CopyPolyhedra(copy, PolyhedronVector());
  EXPECT_EQ(PolyhedronCount(copy), 0);
  FreePolyhedra(v);
  EXPECT_FALSE(v.allocated());
}

TEST_F(Polyhedra, SubsetsInLexicographicOrder) {
  std::array<int, 3> subset = {};
  bool more = false;
  std::vector<std::array<int, 3>> seen;
  do {
    NextKSubset(4, 3, subset, more);
    seen.push_back(subset);
  } while (more);
  EXPECT_EQ(seen, (std::vector<std::array<int, 3>>{{1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}}));
  NextKSubset(4, 0, subset, more);
  EXPECT_EQ(subset, (std::array<int, 3>{0, 0, 0}));
  EXPECT_FALSE(more);

  Array<int, 2> table;
  ListThreeSubsets(table, 6);
  ASSERT_EQ(table.size(2), 20);
  std::vector<std::array<int, 3>> expected;
  for (int i = 1; i <= 4; ++i)
    for (int j = i + 1; j <= 5; ++j)
      for (int l = j + 1; l <= 6; ++l) expected.push_back({i, j, l});
  for (int t = 1; t <= 20; ++t) {
    EXPECT_EQ((std::array<int, 3>{table(1, t), table(2, t), table(3, t)}), expected[static_cast<std::size_t>(t - 1)]);
  }
}

// Two polyhedra around images of one base atom: both in the first section, the first only in the
// second.
TEST_F(Polyhedra, Listing) {
  AddGroup("Al", "O", {0.3f, 0.3f, 0.3f}, {{1.8f, 0, 0}, {-0.6f, 1.7f, 0}, {-0.6f, -0.85f, 1.47f}, {-0.6f, -0.85f, -1.47f}});
  AddGroup("Al", "O", {0.7f, 0.7f, 0.7f}, {{1.8f, 0, 0}, {-0.6f, 1.7f, 0}, {-0.6f, -0.85f, 1.47f}, {-0.6f, -0.85f, -1.47f}});
  atoms(1).label = "Al1";
  atoms(6).label = "Al1";
  ImageList images;
  ResetImageList(images, 10);
  images(6) = ImageTriplet{1, 2, 2555};
  FindPolyhedra(atoms, bonds, BuildCell(kBigCell), polyhedra, count);
  ASSERT_EQ(count, 2);
  test::ListingCapture listing;
  ASSERT_TRUE(listing.opened());
  ListPolyhedra(6, polyhedra, atoms, images);
  ListPolyhedra(6, PolyhedronVector(), atoms, images);
  EXPECT_EQ(listing.Text(),
            "Tutti i poliedri\n"
            "nvert=    4 cent=    1 at=Al1 asym=    1\n"
            "nvert=    4 cent=    6 at=Al1 asym=    1\n"
            "Poliedri distinti\n"
            "nvert=    4 cent=    1 at=Al1\n");
}

}  // namespace
}  // namespace ket
