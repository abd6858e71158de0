// Whole structures as a structure file holds them (a CIF may hold several data blocks): one
// record per structure with its atoms, bonds, space group, cell and name, and the growable vector
// of records that a reader fills before the import chooses one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/crystal/space_group_record.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

constexpr int kPhaseNameLength = 100;

// A record owns its two arrays: copies are deep. A space-group number of 0 means that the
// structure brought no space group.
struct CRYSTAL_PHASE_TYPE {
  AtomArray atoms;
  BondList bonds;
  SPACEG_TYPE spacegroup;
  CELL_TYPE cell;
  std::string name = std::string(kPhaseNameLength, ' ');
};

// A vector of records, lower bound 1; unallocated counts as empty.
using CrystalPhaseVector = Array<CRYSTAL_PHASE_TYPE, 1>;

bool PhaseHasSpaceGroup(const CRYSTAL_PHASE_TYPE& phase);

// Sets the members whose argument is given: the atoms and bonds as copies, the name without its
// trailing blanks cut or blank-padded to 100 characters, the space group and the cell whole.
void SetCrystalPhase(CRYSTAL_PHASE_TYPE& phase, const AtomArray* atoms = nullptr, const BondList* bonds = nullptr,
                     std::optional<std::string_view> title = std::nullopt, const SPACEG_TYPE* spacegroup = nullptr,
                     const CELL_TYPE* cell = nullptr);

// The space group in its short form, two empty lines, then the lattice parameters.
void PrintCrystalPhase(const CRYSTAL_PHASE_TYPE& phase, int unit);

int CrystalPhaseCount(const CrystalPhaseVector& vector);

// n = 0 releases the vector; an unallocated vector gets n default records (none for n < 0). With
// keep (the default) the first min(n, size) records survive, also as the only change when n is
// the size; without keep every record is replaced by a default one, also at the same size.
void ResizeLargeRecordVector(CrystalPhaseVector& vector, int n, std::optional<bool> keep = std::nullopt);

}  // namespace ket
