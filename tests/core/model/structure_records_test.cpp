#include "core/model/structure_records.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/crystal/syminfo_lookup.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

CRYSTAL_PHASE_TYPE PhaseWithAtoms(int n, const std::string& name) {
  CRYSTAL_PHASE_TYPE phase;
  AtomArray atoms(n);
  for (int i = 1; i <= n; ++i) atoms(i).xyz[0] = 0.1f * static_cast<float>(i);
  BondList bonds(1);
  bonds(1).atom1 = 1;
  bonds(1).atom2 = n;
  SPACEG_TYPE group;
  group.number = 14;
  SetCrystalPhase(phase, &atoms, &bonds, name, &group);
  return phase;
}

TEST(StructureRecords, SpaceGroupNumberZeroMeansNone) {
  CRYSTAL_PHASE_TYPE phase;
  EXPECT_FALSE(PhaseHasSpaceGroup(phase));
  EXPECT_TRUE(PhaseHasSpaceGroup(PhaseWithAtoms(2, "data_a")));
}

TEST(StructureRecords, TitleIsCutOrPaddedAndChangesNothingElse) {
  CRYSTAL_PHASE_TYPE phase = PhaseWithAtoms(3, "data_x");
  const CRYSTAL_PHASE_TYPE before = phase;
  const std::string longTitle = "data_" + std::string(115, 'q');
  SetCrystalPhase(phase, nullptr, nullptr, longTitle);
  EXPECT_EQ(phase.name, longTitle.substr(0, 100));
  EXPECT_EQ(phase.atoms.size(), before.atoms.size());
  EXPECT_EQ(phase.bonds(1), before.bonds(1));
  EXPECT_EQ(phase.spacegroup.number, 14);

  CRYSTAL_PHASE_TYPE padded;
  SetCrystalPhase(padded, nullptr, nullptr, "data_b     ");
  CRYSTAL_PHASE_TYPE plain;
  SetCrystalPhase(plain, nullptr, nullptr, "data_b");
  EXPECT_EQ(padded.name, plain.name);
  EXPECT_EQ(padded.name.size(), 100u);
}

TEST(StructureRecords, ResizingKeepsRecordsWithTheirArrays) {
  CrystalPhaseVector v;
  EXPECT_EQ(CrystalPhaseCount(v), 0);
  ResizeLargeRecordVector(v, 2);
  v(1) = PhaseWithAtoms(2, "data_one");
  v(2) = PhaseWithAtoms(5, "data_two");

  ResizeLargeRecordVector(v, 3);
  ASSERT_EQ(CrystalPhaseCount(v), 3);
  EXPECT_EQ(v(2).atoms.size(), 5);
  EXPECT_FLOAT_EQ(v(2).atoms(5).xyz[0], 0.5f);
  EXPECT_EQ(v(2).bonds(1).atom2, 5);
  EXPECT_FALSE(v(3).atoms.allocated());
  EXPECT_FALSE(PhaseHasSpaceGroup(v(3)));

  ResizeLargeRecordVector(v, 1);
  ASSERT_EQ(CrystalPhaseCount(v), 1);
  EXPECT_EQ(v(1).atoms.size(), 2);

  ResizeLargeRecordVector(v, 1, false);
  ASSERT_EQ(CrystalPhaseCount(v), 1);
  EXPECT_FALSE(v(1).atoms.allocated());

  ResizeLargeRecordVector(v, 0);
  EXPECT_FALSE(v.allocated());
  EXPECT_EQ(CrystalPhaseCount(v), 0);

  ResizeLargeRecordVector(v, -2);
  EXPECT_TRUE(v.allocated());
  EXPECT_EQ(CrystalPhaseCount(v), 0);
}

// The short space-group description, two empty lines, then the lattice parameters of the cell.
TEST(StructureRecords, PrintShowsTheGroupThenTheCell) {
  SetSyminfoFileName(KET_FILES_DIR "/syminfo.lib");
  CRYSTAL_PHASE_TYPE phase;
  const SPACEG_TYPE group = GetSpaceGroup("P 21/c");
  const CELL_TYPE cell = BuildCell(std::array<float, 6>{7.716f, 8.664f, 10.812f, 90.0f, 102.98f, 90.0f});
  SetCrystalPhase(phase, nullptr, nullptr, std::nullopt, &group, &cell);
  test::ListingCapture listing;
  ASSERT_TRUE(listing.opened());
  PrintCrystalPhase(phase, 6);
  const std::string text = listing.Text();
  const std::size_t groupAt = text.find("P 1 21/c 1");
  const std::size_t gap = text.find("\n\n\n");
  const std::size_t cellAt = text.find("Lattice parameters");
  ASSERT_NE(groupAt, std::string::npos);
  ASSERT_NE(cellAt, std::string::npos);
  EXPECT_LT(groupAt, gap);
  EXPECT_LT(gap, cellAt);
  EXPECT_NE(text.find("10.812", cellAt), std::string::npos);
}

}  // namespace
}  // namespace ket
