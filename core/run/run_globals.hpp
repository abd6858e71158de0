// Run-wide values that the main program sets at start-up or during the run and that the
// utilities read.
#pragma once

#include <string>

namespace ket {

// Radians per degree, as a 4-byte real.
extern float DegreesToRadians;
// Angle constants, 4-byte reals set once at start-up (2 pi and 2 pi^2 are in run_constants.hpp).
// The degree factors are the ones the cell and geometry code is built on (DegToRad is one unit in
// the last place above pi/180); the second copies are read by other parts of the core.
extern float Pi;
extern float DegToRad;
extern float RadToDeg;
extern float RadiansPerDegree;
extern float DegreesPerRadian;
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

}  // namespace ket
