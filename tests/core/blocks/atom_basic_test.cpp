#include "core/blocks/atom_basic.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/base/text/text.hpp"
#include "core/blocks/atom_arrays_uncalled.hpp"
#include "core/blocks/atomi.hpp"

namespace ket {
namespace {

// An atom whose every field differs from the default and from the other atoms of a test.
ATOM_TYPE DistinctAtom(int i) {
  const float f = static_cast<float>(i);
  ATOM_TYPE a;
  a.xyz[0] = 0.1f * f;
  a.xyz[1] = 0.2f * f;
  a.xyz[2] = 0.3f * f;
  a.biso = 2.0f + f;
  for (int k = 0; k < 6; ++k) a.aniso[k] = 0.001f * static_cast<float>(k + 1) * f;
  a.occ = 0.5f;
  a.sitefac = 0.25f;
  a.zcode = 60000.0f;
  a.spcode = 10000 + i;
  a.label = FitText("C" + std::to_string(i), kAtomLabelLength);
  a.altloc = 97;
  a.aux1 = 1 + i;
  a.aux2 = 2 + i;
  a.bpar = 3 + i;
  a.aux3 = 4 + i;
  a.elem = 6;
  a.sxyz[0] = 0.001f;
  a.sxyz[1] = 0.002f;
  a.sxyz[2] = 0.003f;
  a.aux4 = 5 + i;
  a.aux5 = 6 + i;
  return a;
}

AtomArray DistinctAtoms(int n) {
  AtomArray atoms(n);
  for (int i = 1; i <= n; ++i) atoms(i) = DistinctAtom(i);
  return atoms;
}

TEST(AssignAtomArray, FollowsTheSizesOfSourceAndDestination) {
  AtomArray empty;
  AtomArray five = DistinctAtoms(5);
  AssignAtomArray(five, empty);
  EXPECT_FALSE(five.allocated());
  AtomArray none;
  AssignAtomArray(none, empty);
  EXPECT_FALSE(none.allocated());

  AtomArray two = DistinctAtoms(2);
  AtomArray dest = DistinctAtoms(4);
  AssignAtomArray(dest, two);
  ASSERT_EQ(AtomCount(dest), 2);
  EXPECT_EQ(dest.lbound(), 1);
  EXPECT_EQ(dest(1), two(1));
  EXPECT_EQ(dest(2), two(2));
}

TEST(AssignAtomArray, SameSizeCopiesOverTheDestinationsStorage) {
  AtomArray src = DistinctAtoms(3);
  AtomArray dest(3);
  const ATOM_TYPE* storage = dest.data();
  AssignAtomArray(dest, src);
  EXPECT_EQ(dest.data(), storage);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(dest(i), src(i)) << i;
}

TEST(AtomCount, UnallocatedCountsAsEmpty) {
  EXPECT_EQ(AtomCount(AtomArray()), 0);
  EXPECT_EQ(AtomCount(DistinctAtoms(7)), 7);
}

TEST(CopyAtomRecord, CopiesEveryFieldAndTransformsThePosition) {
  // Stored by columns: x' = 2x + 0.5y + 0.25z, y' = 3y, z' = 4z.
  SharedMatrixB = {2.0f, 0.0f, 0.0f, 0.5f, 3.0f, 0.0f, 0.25f, 0.0f, 4.0f};
  ATOM_TYPE src = DistinctAtom(2);
  src.xyz[0] = 1.0f;
  src.xyz[1] = 2.0f;
  src.xyz[2] = 3.0f;
  ATOM_TYPE dest;
  CopyAtomRecord(dest, src);
  ATOM_TYPE expected = src;
  expected.xyz[0] = 2.0f * 1.0f + 0.5f * 2.0f + 0.25f * 3.0f;
  expected.xyz[1] = 6.0f;
  expected.xyz[2] = 12.0f;
  EXPECT_EQ(dest, expected);
  // The same record as source and destination reads the old position before it writes.
  CopyAtomRecord(src, src);
  EXPECT_EQ(src, expected);
}

TEST(CopyAtomRecord, StartsAsAPlainCopy) {
  const ATOM_TYPE src = DistinctAtom(3);
  ATOM_TYPE dest;
  CopyAtomRecord(dest, src);
  EXPECT_EQ(dest, src);
}

Array<float, 2> Coords(int n) {
  Array<float, 2> c(3, n);
  for (int i = 1; i <= n; ++i) {
    for (int k = 1; k <= 3; ++k) c(k, i) = static_cast<float>(10 * i + k);
  }
  return c;
}

TEST(AtomsFromArrays, CoordinatesAloneGiveDefaultAtomsOrChangeOnlyPositions) {
  AtomArray atoms;
  AtomsFromArrays(atoms, Coords(2));
  ASSERT_EQ(AtomCount(atoms), 2);
  ATOM_TYPE expected;
  expected.xyz[0] = 21.0f;
  expected.xyz[1] = 22.0f;
  expected.xyz[2] = 23.0f;
  EXPECT_EQ(atoms(2), expected);

  atoms = DistinctAtoms(2);
  AtomsFromArrays(atoms, Coords(2));
  expected = DistinctAtom(2);
  expected.xyz[0] = 21.0f;
  expected.xyz[1] = 22.0f;
  expected.xyz[2] = 23.0f;
  EXPECT_EQ(atoms(2), expected);
}

TEST(AtomsFromArrays, EveryGivenArrayFillsItsField) {
  const int n = 2;
  Array<float> b(n), sitefac(n), occ(n), zcode(n);
  Array<float, 2> aniso(6, n);
  Array<int> spcode(n);
  Array<std::string> labels(n);
  for (int i = 1; i <= n; ++i) {
    b(i) = 3.0f * i;
    sitefac(i) = 0.5f;
    occ(i) = 0.75f;
    zcode(i) = 80000.0f;
    spcode(i) = 20000 + i;
    for (int k = 1; k <= 6; ++k) aniso(k, i) = 0.01f * k + i;
  }
  labels(1) = "O1";
  labels(2) = "A_LABEL_OF_20_CHARS_";
  AtomArray atoms;
  AtomsFromArrays(atoms, Coords(n), &b, &aniso, &sitefac, &occ, &spcode, &labels, &zcode);
  EXPECT_EQ(atoms(1).label, "O1              ");
  EXPECT_EQ(atoms(2).label, "A_LABEL_OF_20_CH");
  const ATOM_TYPE& a = atoms(2);
  EXPECT_EQ(a.biso, 6.0f);
  EXPECT_EQ(a.sitefac, 0.5f);
  EXPECT_EQ(a.occ, 0.75f);
  EXPECT_EQ(a.zcode, 80000.0f);
  EXPECT_EQ(a.spcode, 20002);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(a.aniso[k - 1], aniso(k, 2)) << k;
}

TEST(AtomsToWorkingList, FillsTheWorkingArraysOfTheAtoms) {
  EnsureAtomCapacity(2);
  const AtomArray atoms = DistinctAtoms(2);
  AtomsToWorkingList(atoms);
  const ATOM_TYPE& a = atoms(2);
  EXPECT_EQ(AtomSite(1, 2), a.xyz[0]);
  EXPECT_EQ(AtomSite(3, 2), a.xyz[2]);
  EXPECT_EQ(AtomSite(4, 2), a.zcode);
  EXPECT_EQ(AtomSite(5, 2), a.sitefac);
  EXPECT_EQ(AtomSpeciesCode(2), a.spcode);
  EXPECT_EQ(AtomOccupancy(2), a.occ);
  EXPECT_EQ(AtomBiso(2), a.biso);
  EXPECT_EQ(AtomLabelText(2), a.label);
}

TEST(SavedAtoms, RestoreGivesBackTheSavedCopyAndNothingBeforeASave) {
  AtomArray atoms = DistinctAtoms(2);
  int n = -1;
  RestoreAtoms(atoms, n);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(AtomCount(atoms), 2);
  EXPECT_EQ(atoms(1), DistinctAtom(1));

  SaveAtoms(DistinctAtoms(3));
  RestoreAtoms(atoms, n);
  EXPECT_EQ(n, 3);
  ASSERT_EQ(AtomCount(atoms), 3);
  EXPECT_EQ(atoms(3), DistinctAtom(3));

  FreeSavedAtoms();
  EXPECT_FALSE(SavedAtoms.allocated());
}

TEST(SamePoint, ToleranceIsTheSinglePrecisionEpsilon) {
  struct Case {
    float dx;
    bool same;
  };
  for (const Case& c : {Case{0.0f, true}, Case{1.0e-7f, true}, Case{-1.0e-7f, true}, Case{2.0e-7f, false},
                        Case{-2.0e-7f, false}}) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      float p[3] = {0.0f, 0.0f, 0.0f};
      const float q[3] = {0.0f, 0.0f, 0.0f};
      p[axis] = c.dx;
      EXPECT_EQ(SamePoint(p, q), c.same) << c.dx << " on axis " << axis;
    }
  }
}

TEST(AtomAtPointSum, DefaultAtomAtTheSum) {
  const float p[3] = {0.5f, 1.0f, -1.0f};
  const float q[3] = {0.25f, 2.0f, 1.0f};
  ATOM_TYPE expected;
  expected.xyz[0] = 0.75f;
  expected.xyz[1] = 3.0f;
  expected.xyz[2] = 0.0f;
  EXPECT_EQ(AtomAtPointSum(p, q), expected);
}

TEST(RandomiseAtoms, NewPositionsInTheUnitCellOtherFieldsKept) {
  AtomArray atoms = DistinctAtoms(4);
  RandomiseAtoms(atoms);
  for (int i = 1; i <= 4; ++i) {
    ATOM_TYPE moved = atoms(i);
    for (float x : moved.xyz) {
      EXPECT_GE(x, 0.0f);
      EXPECT_LT(x, 1.0f);
    }
    ATOM_TYPE expected = DistinctAtom(i);
    for (int k = 0; k < 3; ++k) expected.xyz[k] = moved.xyz[k];
    EXPECT_EQ(moved, expected);
  }
}

}  // namespace
}  // namespace ket
