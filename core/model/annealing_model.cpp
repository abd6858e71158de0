#include "core/model/annealing_model.hpp"

#include "core/model/bond_records.hpp"

namespace ket {

AtomArray AnnealingModel;
BondList AnnealingBonds;

void ResetAnnealingModel() {
  ResizeAtomArray(AnnealingModel, 0);
  ResizeBondArray(AnnealingBonds, 0);
}

}  // namespace ket
