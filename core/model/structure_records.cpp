#include "core/model/structure_records.hpp"

#include "core/base/array_resize.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/text.hpp"
#include "core/crystal/space_group_print.hpp"
#include "core/model/bond_list_ops.hpp"
#include "core/model/cell_uncertainties.hpp"

namespace ket {

bool PhaseHasSpaceGroup(const CRYSTAL_PHASE_TYPE& phase) { return phase.spacegroup.number != 0; }

void SetCrystalPhase(CRYSTAL_PHASE_TYPE& phase, const AtomArray* atoms, const BondList* bonds,
                     std::optional<std::string_view> title, const SPACEG_TYPE* spacegroup, const CELL_TYPE* cell) {
  if (atoms) AssignAtomArray(phase.atoms, *atoms);
  if (bonds) CopyBonds(phase.bonds, *bonds);
  if (title) phase.name = FitText(TrimmedText(*title), kPhaseNameLength);
  if (spacegroup) phase.spacegroup = *spacegroup;
  if (cell) phase.cell = *cell;
}

void PrintCrystalPhase(const CRYSTAL_PHASE_TYPE& phase, int unit) {
  PrintSpaceGroup(phase.spacegroup, unit, true);
  UnitWriteLine(unit, "");
  UnitWriteLine(unit, "");
  const CellParameters p = phase.cell.CellGetParameters();
  PrintLatticeParameters(p, std::nullopt, std::nullopt, unit);
}

int CrystalPhaseCount(const CrystalPhaseVector& vector) {
  return vector.allocated() ? static_cast<int>(vector.size()) : 0;
}

void ResizeLargeRecordVector(CrystalPhaseVector& vector, int n, std::optional<bool> keep) {
  detail::ResizeWithRule(vector, n, keep.value_or(true), true, CRYSTAL_PHASE_TYPE{});
}

}  // namespace ket
