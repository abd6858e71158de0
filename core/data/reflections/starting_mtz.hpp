// The starting MTZ file <base>"_start.mtz" of the outside refinement and model-building programs:
// the observed amplitudes of the working list with their standard uncertainties and a free-R set
// number (0-19) for every reflection.
#pragma once

namespace ket {

// Writes the file for reflections 1 .. nreflDim of the working list and makes it the MTZ input
// of the next refinement pass. expand 0: one row per reflection; otherwise one row per symmetry
// equivalent (refused in this version: status -1 with an "ERROR" box, no file). status 0, or the
// negative status of the MTZ output when the file cannot be created. Free-R flags read with the
// data (FreeRFlagPresent) are kept; otherwise they are drawn from the fixed seed 67543, so the
// same list gets the same flags at every call.
void WriteStartMTZ(int expand, int& status);
// WriteStartMTZ without expansion; the first argument is not used.
void WriteStartMTZMain(int unused, int& status);

// Free-R set numbers 0-19 of working positions 1 .. n from the fixed seed, as every MTZ writer
// draws them.
void DrawFreeRFlags(int n);

}  // namespace ket
