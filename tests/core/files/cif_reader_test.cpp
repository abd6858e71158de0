#include "core/files/cif_reader.hpp"

#include <gtest/gtest.h>

#include "core/base/text/text.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/crystal/operator_lists.hpp"
#include "core/crystal/symop_text.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/displacement.hpp"
#include "tests/core/files/cif_test_files.hpp"

namespace ket {
namespace {

using test::ReadCIFPath;
using test::ReadCIFText;

// Published CIFs against gemmi's reading of the same files: cell, operators as a set, labels,
// coordinates, occupancy x site factor (cctbx's scatterer weight) and displacement parameters.
TEST(CIFReader, PublishedStructuresAgreeWithReferenceReaders) {
  test::PrepareCIFReading();
  for (const char* name : {"sucrose", "sh2185", "alga", "phos", "cssncl3", "malbac", "1519159", "2242624", "test01"}) {
    SCOPED_TRACE(name);
    const test::CIFReading reading = ReadCIFPath(test::StructureFilePath(std::string(name) + ".cif"));
    const test::ReferenceStructure ref = test::ReadReference(test::StructureFilePath(std::string(name) + "_reference.txt"));
    ASSERT_EQ(reading.blocks, 1);
    EXPECT_FALSE(reading.statuses(1).error) << reading.statuses(1).message;
    const CRYSTAL_PHASE_TYPE& phase = reading.phases(1);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(phase.cell.params[k], ref.cell[k], 1e-4f) << k;

    std::vector<SymOp> expected(ref.operators.size());
    for (std::size_t k = 0; k < expected.size(); ++k) SymOpFromText(ref.operators[k], expected[k]);
    const SPACEG_TYPE& group = phase.spacegroup;
    ASSERT_EQ(group.numOperators, static_cast<int>(expected.size()));
    EXPECT_TRUE(OperatorSetsEqual(group.numOperators, std::span<const SymOp>(group.operators.data(), group.numOperators),
                                  static_cast<int>(expected.size()), expected));

    // Site factors as the import finds them, from the group and cell read.
    SetCurrentCell(phase.cell.params);
    CellRecord record;
    for (int i = 1; i <= 6; ++i) record(i) = phase.cell.params[static_cast<std::size_t>(i - 1)];
    SetCellFromRecord(record);
    SetModelSpaceGroup(phase.spacegroup);
    AtomArray atoms;
    AssignAtomArray(atoms, phase.atoms);
    ApplySiteSymmetry(atoms, false);

    ASSERT_EQ(AtomCount(atoms), static_cast<int>(ref.sites.size()));
    const Matrix33 gstar = ReciprocalMetricTensor(phase.cell.params);
    const std::array<float, 6> reciprocal = ReciprocalCell(phase.cell.params);
    for (int i = 1; i <= AtomCount(atoms); ++i) {
      const ATOM_TYPE& a = atoms(i);
      const test::ReferenceSite& s = ref.sites[static_cast<std::size_t>(i - 1)];
      SCOPED_TRACE(s.label);
      EXPECT_EQ(TrimmedText(a.label), s.label);
      EXPECT_GT(a.elem, 0);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.xyz[k], s.xyz[k], 1e-4f);
      EXPECT_NEAR(a.occ * a.sitefac, s.weight, 1e-4f);
      EXPECT_NEAR(BtoU(a.biso), s.uiso, 1e-5f);
      const AnisoParameters u = BetaToUij(std::span<const float, 6>(a.aniso), gstar,
                                          std::span<const float, 3>(reciprocal.data(), 3));
      for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(u[k], s.u[k], 1e-5f) << k;
    }
  }
}

TEST(CIFReader, CoordinateUncertaintiesAreKept) {
  test::PrepareCIFReading();
  const test::CIFReading reading = ReadCIFPath(test::StructureFilePath("sucrose.cif"));
  const ATOM_TYPE& o1 = reading.phases(1).atoms(1);  // O1 0.36906(4) 0.53931(3) 0.37832(2)
  EXPECT_NEAR(o1.sxyz[0], 0.00004f, 1e-9f);
  EXPECT_NEAR(o1.sxyz[1], 0.00003f, 1e-9f);
  EXPECT_NEAR(o1.sxyz[2], 0.00002f, 1e-9f);
}

TEST(CIFReader, MacromolecularCIFGivesNoAtoms) {
  test::PrepareCIFReading();
  const test::CIFReading reading = ReadCIFPath(test::StructureFilePath("5i55.cif"));
  ASSERT_EQ(reading.blocks, 1);
  EXPECT_EQ(AtomCount(reading.phases(1).atoms), 0);
  EXPECT_TRUE(reading.statuses(1).error);
  EXPECT_EQ(reading.statuses(1).code, kCIFNoStructure);
  EXPECT_EQ(reading.statuses(1).message, "Problems reading a CIF file: no structure found!");
}

}  // namespace
}  // namespace ket
