// Extinction test of the orthorhombic system: the 111 orthorhombic extinction groups.
#pragma once

namespace ket {

// Electron data whose F-centring value reached 0.8 in the last orthorhombic test of the run; the
// monoclinic tests then halve their centred-lattice probabilities.
extern int OrthorhombicFaceCentringFlag;

void TestExtinctionsOrthorhombic();

// OrthorhombicFaceCentringFlag back to its definition.
void ResetOrthorhombicTests();

}  // namespace ket
