// Phases from an MTZ file by index look-up: a phase, a figure of merit and a third value per
// record of the open MTZ input are copied into the working list at the position of the
// record's unique reflection.
#pragma once

namespace ket {

// The MTZ input must be open and its columns checked (OpenMTZInput modes 1 and 2); requested
// columns: 1-3 h k l; 4-5 the amplitude pair (only to find missing records); 6-8 (7-9 with
// KnownPhasesMode 1) phase, figure of merit and third value; 8 and 9, when present, must not be
// missing. Sets IndexGridRow, IndexGridPlane and IndexGridOffset from the index limits (those of
// the extended set when there is one). Working reflections without a record keep their values.
// status: 0, or -1 when the look-up grid cannot be held.
void ReadMTZPhases(int& status);

}  // namespace ket
