#include "core/files/structure_factors_uncalled.hpp"

#include "core/files/model_structure_factors.hpp"
#include "core/model/atoms/atom_removal.hpp"
#include "core/model/working_atoms.hpp"

namespace ket {

void StructureFactorsIsotropic(ReflectionRecordList& records, const AtomArray& atoms) {
  SumStructureFactors(records, atoms, StructureFactorSum::Isotropic);
}

void WorkingListStructureFactors(ReflectionRecordList& records, const AtomArray* atoms) {
  ReflectionsToRecords(records);
  AtomArray model;
  if (atoms != nullptr) {
    AssignAtomArray(model, *atoms);
  } else {
    StoreAtomsInModel(model);
  }
  ExtractAtomSubset(model, SpeciesCodeColumn(model), 0);
  if (AtomCount(model) > 0) StructureFactorsOverSymmetry(records, model);
}

}  // namespace ket
