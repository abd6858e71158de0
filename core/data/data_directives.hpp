// Switches of the data directives that other subsystems read.
#pragma once

namespace ket {

// 0 by default; 1 when the directives declare phases supplied with the reflections; 2 for the
// second phase-input form.
extern int PhaseInputMode;
// 1 when the calculated-data directive names no file (data to be calculated from a model).
extern int CalculatedDataSwitch;
// Wavelengths (data sets) of anomalous data, from the "anom" directives; 0 before any.
extern int WavelengthCount;

}  // namespace ket
