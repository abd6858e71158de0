// Settings of the data sub-directives that the run-wide blocks read: declared apart from the
// directive reader so that the blocks need not depend on it. The data job defines and writes them.
#pragma once

namespace ket {

// 0 by default; 1 when the directives declare phases supplied with the reflections; 2 for the
// second phase-input form.
extern int PhaseInputMode;
// 1 when the calculated-data directive names no file (data to be calculated from a model): the
// "calc" flag that suppresses the space-group search.
extern int CalculatedDataSwitch;
// Wavelengths of the anomalous data set (sizes the anomalous work arrays).
extern int WavelengthCount;

}  // namespace ket
