// Settings of the least-squares cycles that other parts of the core read.
#pragma once

namespace ket {

// Print level of the least-squares cycles, set by their driver: -1 prints nothing; at 0 and above
// the timer-slot reports are written too.
extern int LsqPrintLevel;

}  // namespace ket
