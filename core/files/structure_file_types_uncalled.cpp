#include "core/files/structure_file_types_uncalled.hpp"

#include "core/crystal/species_tables.hpp"
#include "core/model/bond_table.hpp"
#include "core/model/working_atoms.hpp"

namespace ket::structure_file_types {

namespace {

constexpr float kFallbackBondLength = 1.4f;
constexpr int kLargestTabulatedZ = 111;

int AtomicNumberOfKind(int kind) {
  if (kind < 0) return -kind;
  if (kind >= 1 && kind <= kSpeciesTableSize) return SpeciesAtomicNumber(kind);
  return 0;
}

}  // namespace

float ExpectedBondLength(int kind1, int kind2) {
  const int z1 = AtomicNumberOfKind(kind1);
  const int z2 = AtomicNumberOfKind(kind2);
  if (z1 < 1 || z2 < 1 || z1 > kLargestTabulatedZ || z2 > kLargestTabulatedZ) return kFallbackBondLength;
  if (!BondMinDistance.allocated()) FillBondLengthTable();
  const float length = NominalBondLength(1, z1, z2);
  return length > 0.0f ? length : kFallbackBondLength;
}

void SyncWorkingAtoms(const AtomArray& atoms, const BondList& bonds, int model) {
  if (model == 1) LoadAtomsFromModel(atoms, &bonds);
}

}  // namespace ket::structure_file_types
