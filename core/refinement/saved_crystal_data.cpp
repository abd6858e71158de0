#include "core/refinement/saved_crystal_data.hpp"

namespace ket {

int SavedCentrosymmetricFlag = 0;
int SavedSymOpCountNoInversion = 0;

}  // namespace ket
