// The one writer of phased MTZ output: the reflections of the working list with their phases and
// weights (observed data, stored final phase sets, or the final density-modification phases),
// Hendrickson-Lattman coefficients per set, and beside a file of phase sets the phase file
// <work base>"_KET200x.pha" that lists the sets stored in it.
#pragma once

#include <string>

namespace ket {

// The output name that the final density-modification step prepares for mode -99.
extern std::string PreparedMtzOutputName;
// The MTZ file written by the last successful call (empty when none was).
extern std::string LastPhasesMtzName;

// mode 0: observed data (with the known phases when the data carry them); 1: final phase sets;
// -99: the final density-modification phases. number: a second numbering item of the file name
// and columns of a call without sets; set_count: the final phase sets to store (0 = none).
// report_flag 1 writes the report to the output file. status: 0, or -1 when the MTZ file cannot
// be created (the phase file is written only once the MTZ file exists, so it never names a
// missing file).
void WritePhasesMTZ(int mode, int number, int set_count, int report_flag, int& status);

// The names of the phase output files back to their definitions.
void ResetPhaseOutputNames();

}  // namespace ket
