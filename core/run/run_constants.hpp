// Angle constants and the diagnostic print level of the run, set once when the run starts and
// read by the numerical code (which uses these values rather than literals, so that every
// subsystem rounds alike).
#pragma once

namespace ket {

// 2 pi as a 4-byte real (bit pattern 40C90FDB).
extern float TwoPi;
// 2 pi^2 as a 4-byte real, the factor between U and beta displacement parameters.
extern float TwoPiSquared;
// The run's diagnostic print level; above 0 the set-up routines list what they read.
extern int DiagnosticLevel;

}  // namespace ket
