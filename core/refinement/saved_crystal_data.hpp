// The copy of the crystal data kept while a procedure works in another space group or with
// another cell content; the parts that other subsystems read from the copy.
#pragma once

namespace ket {

// Centrosymmetric flag (1 or 0) of the saved space group.
extern int SavedCentrosymmetricFlag;
// Operators of the saved space group without the inversion-related ones.
extern int SavedSymOpCountNoInversion;

// The saved symmetry values back to their definitions.
void ResetSavedCrystalData();

}  // namespace ket
