// Run-wide values that the main program sets at start-up or during the run and that the
// utilities read.
#pragma once

#include <string>

namespace ket {

// Angle constants, 4-byte reals set once at start-up. The numerical code reads these rather than
// literals so that every subsystem rounds alike; the degree factor is one unit in the last place
// above pi/180, and the cell and geometry results are built on it.
extern float DegreesToRadians;
extern float RadiansToDegrees;
extern float Pi;
extern float TwoPi;         // bit pattern 40C90FDB
extern float TwoPiSquared;  // 2 pi^2, the factor between U and beta displacement parameters
// Other names under which parts of the core read the same two degree factors.
extern float& DegToRad;
extern float& RadiansPerDegree;
extern float& RadToDeg;
extern float& DegreesPerRadian;
// The run's diagnostic print level; above 0 the set-up routines list what they read.
extern int DiagnosticLevel;
// The directive line being parsed (256 characters).
constexpr int kDirectiveLineLength = 256;
extern std::string DirectiveLine;
// Separator of path components.
extern char PathSeparatorChar;
// Full path of the space-group list file, built by the installation check.
extern std::string SpgFilePath;
// Unit on which the space-group list is opened.
extern int SpgDataUnit;
// Set to 2 just before the final timing report; the CPU-time summary line is written only then.
extern int RunState;
// 1 when the run goes on without a window.
extern int TextConsoleFlag;
// First species number beyond the species table: species 1..SpeciesLimit-1 are declared ones.
extern int SpeciesLimit;

}  // namespace ket
