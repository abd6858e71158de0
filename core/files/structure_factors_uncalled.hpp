// Structure-factor entries that no procedure calls yet.
#pragma once

#include "core/blocks/atom_basic.hpp"
#include "core/blocks/reflection_record.hpp"

namespace ket {

// The isotropic summation without the centrosymmetric shortcut: the general sum, whose phases a
// test of the shortcut compares with.
void StructureFactorsIsotropic(ReflectionRecordList& records, const AtomArray& atoms);

// Structure factors of the run's own data: records from the working reflection list, then the
// summation over atoms (absent: the working atom list) without the atoms that have no species.
// With none left the records keep what the working list gave them.
void WorkingListStructureFactors(ReflectionRecordList& records, const AtomArray* atoms = nullptr);

}  // namespace ket
