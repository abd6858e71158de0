// The choice of the map grid as the procedures below the map engine ask for it: the spacing
// switch they set before a choice (the sizing of the atom list and the grid blocks read it too)
// and the call that makes the choice.
#pragma once

namespace ket {

// 0 automatic; 1 spacing d/3 of the resolution d; 2 spacing 0.5 Angstrom; 3 spacing d/2. Any
// other value takes the automatic rule.
extern int GridSpacingMode;

// Chooses the grid from the spacing rule (and, for derivative data, from the resolution and the
// space group's translations) and sets MapGridSpacing. For anomalous or derivative data the
// resolution is taken from s2max and stored back as the data resolution.
void ChooseFFTGrid();

// GridSpacingMode back to its definition.
void ResetGridChoice();

}  // namespace ket
