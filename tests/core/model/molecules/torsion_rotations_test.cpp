#include "core/model/molecules/torsion_rotations.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <array>
#include <vector>

#include "core/model/geometry.hpp"
#include "tests/core/crystal/space_group_record_test_support.hpp"
#include "tests/core/model/bond_list_values.hpp"
#include "tests/core/model/molecules/sucrose_published.hpp"

namespace ket {
namespace {

using testing_support::CapturedLines;

// A molecule given in Angstrom, placed in a 10 A cubic cell (fractional = Angstrom / 10 + 0.5),
// with SharedMatrixB set for that cell.
struct Molecule {
  AtomArray atoms;
  BondList bonds;
  NeighbourLists lists;
  CELL_TYPE cell;
  std::vector<std::string> labels;
};

Molecule MakeMolecule(const std::vector<Vec3>& angstrom, const std::vector<std::array<int, 2>>& bonds) {
  Molecule m;
  m.cell = BuildCell(std::array<float, 6>{10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
  SharedMatrixB = m.cell.CellGetOrthMatrix();
  m.atoms.allocate(static_cast<long>(angstrom.size()));
  for (std::size_t i = 0; i < angstrom.size(); ++i) {
    ATOM_TYPE& a = m.atoms(static_cast<long>(i) + 1);
    for (std::size_t k = 0; k < 3; ++k) a.xyz[k] = angstrom[i][k] / 10.0f + 0.5f;
    a.label = "C" + std::to_string(i + 1);
    a.label.resize(kAtomLabelLength, ' ');
    m.labels.push_back(a.label);
  }
  m.bonds = Bonds(bonds);
  BuildNeighbourLists(static_cast<int>(angstrom.size()), m.bonds, m.lists);
  return m;
}

struct Found {
  std::pair<int, int> axis;
  std::vector<int> moved;
  std::array<int, 4> tors;
  friend bool operator==(const Found&, const Found&) = default;
};

std::ostream& operator<<(std::ostream& os, const Found& f) {
  os << "axis " << f.axis.first << "-" << f.axis.second << " moved";
  for (const int m : f.moved) os << " " << m;
  return os << " tors " << f.tors[0] << " " << f.tors[1] << " " << f.tors[2] << " " << f.tors[3];
}

std::vector<Found> Rotations(const RotationVector& rotations, int count) {
  std::vector<Found> found;
  for (int k = 1; k <= count; ++k) {
    const ROTATION_TYPE& r = rotations(k);
    EXPECT_EQ(r.nmov, static_cast<int>(r.moved.size()));
    EXPECT_EQ(r.refine, 1);
    found.push_back({{r.axis(1), r.axis(2)},
                     std::vector<int>(r.moved.begin(), r.moved.end()),
                     {r.tors(1), r.tors(2), r.tors(3), r.tors(4)}});
  }
  return found;
}

std::vector<Found> FindAll(const Molecule& m) {
  RotationVector rotations;
  int count = -1;
  FindRotatableBonds(m.atoms, m.lists, m.bonds, m.cell, count, rotations);
  return Rotations(rotations, count);
}

// A zigzag chain of six atoms.
const std::vector<Vec3> kChain = {{-3.1f, 0.8f, 0.2f}, {-2.0f, -0.1f, -0.3f}, {-0.7f, 0.6f, 0.0f},
                                  {0.6f, -0.2f, 0.3f},  {1.8f, 0.7f, -0.2f},  {3.0f, -0.1f, 0.4f}};

// The nitrile-like end: atoms 3 and 4 continue the line of atoms 2-3 at the angle given (degrees).
Molecule Nitrile(double degrees) {
  const double phi = (180.0 - degrees) * std::acos(-1.0) / 180.0;
  return MakeMolecule({{-2.0f, 1.0f, 0.3f}, {-1.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f},
                       {static_cast<float>(1.15 * std::cos(phi)), static_cast<float>(1.15 * std::sin(phi)), 0.0f}},
                      {{1, 2}, {2, 3}, {3, 4}});
}

TEST(FindRotatableBonds, SkipsTerminalRingAndLinearBondsAndMovesTheSmallerSide) {
  struct Case {
    const char* name;
    Molecule molecule;
    std::vector<Found> expected;
  };
  const std::vector<Case> cases = {
      // Terminal bonds give nothing; the tie at 3-4 moves the second atom's side; a single moved
      // atom is both end atoms of its dihedral.
      {"chain", MakeMolecule(kChain, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}),
       {{{2, 3}, {1}, {1, 2, 3, 1}}, {{3, 4}, {5, 6}, {2, 3, 4, 5}}, {{4, 5}, {6}, {6, 4, 5, 6}}}},
      {"chain with a bond written backwards", MakeMolecule(kChain, {{1, 2}, {2, 3}, {4, 3}, {4, 5}, {5, 6}}),
       {{{2, 3}, {1}, {1, 2, 3, 1}}, {{4, 3}, {1, 2}, {5, 4, 3, 2}}, {{4, 5}, {6}, {6, 4, 5, 6}}}},
      // A three-membered ring with a chain of three on atom 1: the ring bonds give nothing.
      {"ring",
       MakeMolecule({{0.0f, 0.0f, 0.0f}, {-0.8f, 1.2f, 0.1f}, {-1.3f, -0.1f, -0.2f}, {1.4f, 0.3f, 0.2f},
                     {2.2f, -0.9f, -0.1f}, {3.6f, -0.6f, 0.3f}},
                    {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {4, 5}, {5, 6}}),
       {{{1, 4}, {5, 6}, {2, 1, 4, 5}}, {{4, 5}, {6}, {6, 4, 5, 6}}}},
      // Within 0.02 rad of a straight line the end turns about its own axis.
      {"straight nitrile", Nitrile(180.0), {}},
      {"nitrile bent to 178.5 degrees", Nitrile(178.5), {{{2, 3}, {4}, {4, 2, 3, 4}}}},
      {"no bonds", MakeMolecule({{0.0f, 0.0f, 0.0f}}, {}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindAll(c.molecule), c.expected);
  }
}

TEST(FindRotatableBonds, MeasuresEachAngleOnTheCartesianAtoms) {
  const Molecule m = MakeMolecule(kChain, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
  RotationVector rotations;
  int count = 0;
  FindRotatableBonds(m.atoms, m.lists, m.bonds, m.cell, count, rotations);
  ASSERT_EQ(count, 3);
  const ROTATION_TYPE& r = rotations(2);
  EXPECT_FLOAT_EQ(r.ang, TorsionAngle(kChain[1], kChain[2], kChain[3], kChain[4]));
  EXPECT_FLOAT_EQ(TorsionAngleOfRotation(r, m.atoms), r.ang);
  EXPECT_EQ(r.angmin, -180.0f);
  EXPECT_EQ(r.angmax, 180.0f);
  // A single moved atom at both ends measures no angle at all.
  EXPECT_NEAR(rotations(1).ang, 0.0f, 1e-3f);
}

TEST(AddTorsionRotation, SortsTheMovedAtomsAndSetsTheRange) {
  const Molecule m = MakeMolecule(kChain, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
  struct Case {
    std::optional<float> half_width;
    bool limited;
  };
  for (const Case& c : {Case{30.0f, true}, Case{0.0f, false}, Case{std::nullopt, false}}) {
    RotationVector rotations;
    int count = 0;
    Array<int> moved(2);
    moved(1) = 6;
    moved(2) = 5;
    AddTorsionRotation(m.lists, count, rotations, {3, 4}, moved, m.atoms, c.half_width);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(moved(1), 5);
    EXPECT_EQ(moved(2), 6);
    const ROTATION_TYPE& r = rotations(1);
    EXPECT_EQ(std::vector<int>(r.moved.begin(), r.moved.end()), (std::vector<int>{5, 6}));
    EXPECT_EQ(r.angmin, c.limited ? r.ang - 30.0f : -180.0f);
    EXPECT_EQ(r.angmax, c.limited ? r.ang + 30.0f : 180.0f);
  }
  RotationVector rotations;
  int count = 0;
  Array<int> none;
  AddTorsionRotation(m.lists, count, rotations, {3, 4}, none, m.atoms);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(RotationCount(rotations), 0);
}

// Moved atoms on neither side of the axis leave no fourth atom: the angle cannot be measured and
// is 0 rather than read from outside the atoms.
TEST(AddTorsionRotation, GivesZeroWhenTheDihedralHasNoFourthAtom) {
  const Molecule m = MakeMolecule(kChain, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
  RotationVector rotations;
  int count = 0;
  Array<int> moved(2);
  moved(1) = 5;
  moved(2) = 6;
  AddTorsionRotation(m.lists, count, rotations, {2, 3}, moved, m.atoms, 20.0f);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(rotations(1).tors(1), 1);
  EXPECT_EQ(rotations(1).tors(4), 0);
  EXPECT_EQ(rotations(1).ang, 0.0f);
  EXPECT_EQ(rotations(1).angmin, -20.0f);
}

TEST(TorsionRotations, FindByAxisAndCountNested) {
  const Molecule m = MakeMolecule(kChain, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
  RotationVector rotations;
  int count = 0;
  FindRotatableBonds(m.atoms, m.lists, m.bonds, m.cell, count, rotations);
  EXPECT_EQ(FindRotationByAxis(rotations, {3, 4}), 2);
  EXPECT_EQ(FindRotationByAxis(rotations, {4, 3}), 2);
  EXPECT_EQ(FindRotationByAxis(rotations, {1, 2}), 0);
  EXPECT_EQ(FindRotationByAxis(RotationVector(), {1, 2}), 0);
  // The side of 4-5 (atom 6) lies inside the side of 3-4 (atoms 5, 6).
  EXPECT_EQ(CountNestedRotations(rotations), 1);
  rotations(3).refine = 0;
  EXPECT_EQ(CountNestedRotations(rotations), 0);
  EXPECT_EQ(CountNestedRotations(RotationVector()), 0);
}

TEST(ResizeRotationVector, KeepsRecordsWithTheirMovedAtomsOrDropsThem) {
  const Molecule m = MakeMolecule(kChain, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
  RotationVector rotations;
  int count = 0;
  FindRotatableBonds(m.atoms, m.lists, m.bonds, m.cell, count, rotations);
  RotationVector kept = rotations;
  GrowRotationVector(kept, 4);
  EXPECT_EQ(Rotations(kept, 3), Rotations(rotations, 3));
  EXPECT_FALSE(kept(4).moved.allocated());
  EXPECT_EQ(kept(4).nmov, 0);
  RotationVector same = rotations;
  ResizeRotationVector(same, 3, false);
  EXPECT_EQ(Rotations(same, 3), Rotations(rotations, 3));
  ResizeRotationVector(same, 2, false);
  EXPECT_FALSE(same(1).moved.allocated());
  ResizeRotationVector(same, 0);
  EXPECT_FALSE(same.allocated());
}

TEST(PrintTorsionList, WritesMovedAtomsFromColumn52AndCutsThemAt100Characters) {
  std::vector<std::string> labels;
  for (int i = 1; i <= 60; ++i) labels.push_back("Catom" + std::to_string(i));
  ROTATION_TYPE r;
  r.tors = {3, 4, 5, 6};
  r.nmov = 40;
  r.moved.allocate(40);
  for (int k = 1; k <= 40; ++k) r.moved(k) = 20 + k;
  r.refine = 0;
  // Labels of 7 characters: the last comma within 100 characters is the 12th, at position 96.
  const std::string moved = "Catom21,Catom22,Catom23,Catom24,Catom25,Catom26,Catom27,Catom28,Catom29,Catom30,"
                            "Catom31,Catom32,...";
  // The axis text runs past column 51; the moved atoms overwrite it from column 52.
  EXPECT_EQ(TorsionListLine(labels, r, 7), "     7      N      Catom3(3):Catom4(4)-Catom5(5):Ca" + moved);
  r.refine = 3;
  r.tors = {1, 2, 3, 1};
  r.nmov = 1;
  r.moved.allocate(1);
  r.moved(1) = 1;
  // A moved text shorter than the overwritten axis leaves the axis text's end after it.
  EXPECT_EQ(TorsionListLine(labels, r, 12), "    12      Y      Catom1(1):Catom2(2)-Catom3(3):CaCatom1)");
}

// The published sucrose model: the rotatable bonds are the exocyclic C-O and C-C bonds and the
// glycosidic ones, never a bond of the two rings nor one to a hydrogen; each angle is the
// dihedral of the Cartesian atoms; the listing is the golden one.
TEST(FindRotatableBonds, FindsTheRotatableBondsOfSucrose) {
  const test::SucroseForTorsions sucrose = test::ReadSucroseForTorsions();
  ASSERT_EQ(AtomCount(sucrose.atoms), 45);
  NeighbourLists lists;
  BuildNeighbourLists(AtomCount(sucrose.atoms), sucrose.bonds, lists);
  RotationVector rotations;
  int count = 0;
  FindRotatableBonds(sucrose.atoms, lists, sucrose.bonds, sucrose.cell, count, rotations);
  std::vector<std::pair<std::string, std::string>> axes;
  for (int k = 1; k <= count; ++k) {
    axes.emplace_back(TrimmedText(sucrose.labels[static_cast<std::size_t>(rotations(k).axis(1) - 1)]),
                      TrimmedText(sucrose.labels[static_cast<std::size_t>(rotations(k).axis(2) - 1)]));
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"C1", "O2"},  {"O2", "C8"},  {"C2", "O7"}, {"C3", "O6"}, {"O4", "C6"},   {"C4", "O5"},  {"C5", "C6"},
      {"C7", "O8"},  {"C7", "C8"},  {"C9", "O9"}, {"C10", "O10"}, {"C11", "C12"}, {"O11", "C12"}};
  EXPECT_EQ(axes, expected);
  const Matrix33 orth = sucrose.cell.CellGetOrthMatrix();
  for (int k = 1; k <= count; ++k) {
    const ROTATION_TYPE& r = rotations(k);
    std::array<Vec3, 4> p;
    for (int t = 1; t <= 4; ++t) {
      const ATOM_TYPE& a = sucrose.atoms(r.tors(t));
      for (int i = 1; i <= 3; ++i) {
        p[static_cast<std::size_t>(t - 1)][static_cast<std::size_t>(i - 1)] =
            orth(i, 1) * a.xyz[0] + orth(i, 2) * a.xyz[1] + orth(i, 3) * a.xyz[2];
      }
    }
    EXPECT_NEAR(r.ang, TorsionAngle(p[0], p[1], p[2], p[3]), 1e-3f) << k;
    EXPECT_EQ(TorsionAngleOfRotation(r, sucrose.atoms), r.ang);
  }
  // The dihedrals of four different atoms against gemmi's (make_sucrose_torsion_angles.py).
  std::ifstream reference(std::string(KET_TEST_DATA) + "/fragments/sucrose_torsion_angles.txt");
  int compared = 0;
  for (std::string line; std::getline(reference, line);) {
    if (line.rfind('#', 0) == 0) continue;
    std::istringstream words(line);
    std::array<std::string, 4> quad;
    float angle = 0.0f;
    words >> quad[0] >> quad[1] >> quad[2] >> quad[3] >> angle;
    for (int k = 1; k <= count; ++k) {
      const ROTATION_TYPE& r = rotations(k);
      bool same = true;
      for (int t = 1; t <= 4; ++t) same = same && r.tors(t) == sucrose.Atom(quad[static_cast<std::size_t>(t - 1)]);
      if (!same) continue;
      EXPECT_NEAR(r.ang, angle, 0.01f) << line;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 5);
  const auto lines = CapturedLines([&](int u) { PrintTorsionList(sucrose.labels, rotations, 1, u); });
  std::ifstream golden(std::string(KET_TEST_DATA) + "/fragments/sucrose_torsions.lis");
  std::vector<std::string> expected_lines;
  for (std::string line; std::getline(golden, line);) expected_lines.push_back(line);
  EXPECT_EQ(lines, expected_lines);
  EXPECT_EQ(CapturedLines([&](int u) { PrintTorsionList(sucrose.labels, rotations, 0, u); }).size(),
            static_cast<std::size_t>(count));
  EXPECT_TRUE(CapturedLines([&](int u) { PrintTorsionList(sucrose.labels, RotationVector(), 1, u); }).empty());
}

}  // namespace
}  // namespace ket
