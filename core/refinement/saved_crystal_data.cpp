#include "core/refinement/saved_crystal_data.hpp"

#include "core/base/run_state_reset.hpp"

namespace ket {

int SavedCentrosymmetricFlag = 0;
int SavedSymOpCountNoInversion = 0;

namespace {
const StartValue kStartValues[] = {SavedCentrosymmetricFlag, SavedSymOpCountNoInversion};
}  // namespace

void ResetSavedCrystalData() { RestoreStartValues(kStartValues); }

}  // namespace ket
