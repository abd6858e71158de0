// MTZ input of the data job: the reflections of a second MTZ file ("addm") added to those that
// the reflection reader stored on the work file, in the same entry layout, so that the merging
// treats both alike.
#pragma once

#include <string>

#include "core/base/arrays.hpp"

namespace ket {

// The file that "addm" names: read by ReadMTZData after the primary file named by "mtz".
extern std::string AddedMtzFileName;

// Adds the reflections of AddedMtzFileName, with the columns named by the "addl" label text, to
// the work file after the nrefl reflections already there: records without the observation or
// its standard deviation are skipped; every other record counts in nrefl; those
// absent, outside the resolution range of the directives, or whose unique index is already on
// the work file (marked in grid, cell |h mh + k mk + l|) are dropped; intensities become
// amplitudes; phases are carried to the unique representative. block_counter and block_fill
// come back as the work file's. On return AddedReflectionCount holds the reflections added and
// AddedDataResolution their resolution. A blank label text, an unreadable file or unsuitable
// columns show "Error reading MTZ file " and the name, leave the work file as it was and set
// AddedReflectionCount to 0.
void ReadMTZData(int& block_counter, int& block_fill, Array<int>& grid, long mh, long mk);

// AddedMtzFileName back to its definition.
void ResetMtzInput();

}  // namespace ket
