// Run-wide values that the main program sets at start-up or during the run and that the
// utilities read.
#pragma once

#include <string>

namespace ket {

// Radians per degree, as a 4-byte real.
extern float DegreesToRadians;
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
