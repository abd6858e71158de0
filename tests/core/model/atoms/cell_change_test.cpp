#include "core/model/atoms/cell_change.hpp"

#include <gtest/gtest.h>

#include <iterator>

namespace ket {
namespace {

struct PointPair {
  float old_xyz[3], new_xyz[3];
};
struct CellChangeReference {
  float old_cell[6], new_cell[6];
  PointPair points[4];
};
#include "tests/data/cell_change_reference.inc"

TEST(ChangeAtomsCellTest, KeepsTheCartesianPositions) {
  for (const CellChangeReference& ref : kCellChangeReferences) {
    AtomArray atoms(static_cast<long>(std::size(ref.points)));
    for (std::size_t k = 0; k < std::size(ref.points); ++k) {
      for (std::size_t i = 0; i < 3; ++i) atoms.flat(k).xyz[i] = ref.points[k].old_xyz[i];
    }
    ChangeAtomsCell(atoms, ref.old_cell, ref.new_cell);
    for (std::size_t k = 0; k < std::size(ref.points); ++k) {
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(atoms.flat(k).xyz[i], ref.points[k].new_xyz[i], 2e-6f) << ref.old_cell[0] << " point " << k;
      }
    }
    ChangeAtomsCell(atoms, ref.new_cell, ref.new_cell);
    for (std::size_t k = 0; k < std::size(ref.points); ++k) {
      for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(atoms.flat(k).xyz[i], ref.points[k].new_xyz[i], 2e-6f);
    }
  }
}

}  // namespace
}  // namespace ket
