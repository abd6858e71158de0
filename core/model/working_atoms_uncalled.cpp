#include "core/model/working_atoms_uncalled.hpp"

#include "core/blocks/atomi.hpp"
#include "core/model/annealing_model.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/working_atoms.hpp"

namespace ket {

Array<float, 2> AnisoArrayToWorkingOrder(const Array<float, 2>& a) { return ConvertAnisoColumns(a, AnisoToWorkingOrder); }

void StoreAtomsInDirectSpaceModel() {
  if (WorkingAtomCount < 1) return;
  StoreAtomsInModel(AnnealingModel);
  BondDistanceList(AtomBondList, AnnealingBonds, AnnealingModel);
}

}  // namespace ket
