// Run-wide values of the main program that other subsystems read.
#pragma once

namespace ket {

// The run's program mode: 1 from the start; 2 while the final-EDM data are read.
extern int ProgramMode;

}  // namespace ket
