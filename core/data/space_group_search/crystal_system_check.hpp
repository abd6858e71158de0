// The check of the data directives when no space group is given: a crystal-system code from the
// cell and its uncertainties, then the agreement of equivalent reflections per crystal system.
#pragma once

#include <string>

namespace ket {

// Crystal-system code (0 triclinic .. 8 rhombohedral, as the Laue-class agreement takes it)
// that the current cell (WorkingCell) and its standard uncertainties allow; an uncertainty of a
// of 0 or less makes every uncertainty one thousandth of its value.
int CrystalSystemFromCell();

// CrystalSystemFromCell, then CompareEquivalentRBySystem with the reflection format text; a
// status of -2 (no equivalent reflections) becomes 0.
void GuessCrystalSystemForCheck(std::string& text, int& status);

}  // namespace ket
