// The table of systematic-absence statistics of one Laue class ("SYSTEMATIC ABSENCE EXCEPTIONS").
#pragma once

namespace ket {

// Prints the Laue-class header and the absence table on the unit; on any unit other than the
// output file (the space-group report, which is markup) "<" and ">" are written as character
// references. Electron data: StrongViolationCount takes the tallies first.
void ListLaueClasses(int LaueOrdinal, int unit);

}  // namespace ket
