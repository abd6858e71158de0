// Structure factors of an atom model on reflection records: the working reflection list copied
// into records, and the direct summation over atoms and symmetry operators that fills their
// calculated amplitude and phase. The model comparison, the model summary and the annealing
// procedure score models on these records.
#pragma once

#include <optional>

#include "core/blocks/atom_basic.hpp"
#include "core/blocks/reflection_record.hpp"

namespace ket {

// records becomes one record per reflection of the working list (nrefl): indices, multiplicity,
// s2, Fobs, the calculated phase and the reference phase; every other field is 0.
void ReflectionsToRecords(ReflectionRecordList& records);
// Records in the list, 0 when it is not allocated.
int ReflectionRecordCount(const ReflectionRecordList& records);

// fCalc and phase of every record from the atoms of the current space group and species tables.
// Atoms without a species (spcode 0) take no part; with none left every fCalc and phase is 0.
// The atoms are never changed. anisotropic (false when absent) selects the summation with the
// anisotropic displacement of the atoms that carry one.
void ModelStructureFactors(ReflectionRecordList& records, const AtomArray& atoms,
                           std::optional<bool> anisotropic = std::nullopt);

// The three forms of the summation below. An atom's species number is |spcode / 10000|; one
// outside 1..SpeciesCount contributes nothing.
enum class StructureFactorSum {
  // Isotropic B for every atom; in a centrosymmetric group only the cosines are summed and the
  // phase is 0 or 180.
  CentricShortcut,
  // beta11..beta23 for the atoms whose beta11 is positive, isotropic B for the others.
  Anisotropic,
  // Isotropic B for every atom, the general sum in every group.
  Isotropic,
};

// F(h) = sum over atoms and stored operators of f exp(-B s2) m_c occ sitefac exp(2 pi i (hR x + h t))
// in single precision (International Tables for Crystallography Vol. B, chapter 1.2). A
// centrosymmetric group stores one operator of each pair related by the centre, whose two terms
// add to 2 cos; no anomalous term and no centring absence is applied.
// phase = nint(atan2(B, A) in degrees) mod 360.
void SumStructureFactors(ReflectionRecordList& records, const AtomArray& atoms, StructureFactorSum sum);

// The summation used on trial models: isotropic, with the centrosymmetric shortcut.
void StructureFactorsOverSymmetry(ReflectionRecordList& records, const AtomArray& atoms);
// The summation with anisotropic displacement where an atom carries it.
void StructureFactorsAnisotropic(ReflectionRecordList& records, const AtomArray& atoms);

}  // namespace ket
