// The geometry job: instruction lines select atoms of the working list, name lines and planes
// made from them, and start the geometry listings (distances, angles, torsions, planes, lines,
// contacts and hydrogen bonds, the results table and its CIF loops). Every command but "atom",
// "line" and "plan" consumes the selection.
#pragma once

#include <set>
#include <string>

namespace ket {

constexpr int kGeometryRunLines = 0;     // read and run the instruction lines
constexpr int kGeometryPrepareOnly = -1;  // allocate, set the defaults, clear the selection

// mode kGeometryRunLines reads the instruction unit (lower-cased lines of 80 characters ended by
// "end") and runs them; kGeometryPrepareOnly only prepares the job for a caller's own listings.
// status: the last I/O status of an open ("save", "cif") or of the atom-name parser (0 success).
void RunDistancesAngles(int mode, int& status);

// The CIF files that this run's geometry jobs wrote; "cif" writes no other existing file.
extern std::set<std::string> GeometryCifFilesWritten;

void ResetGeometryDriver();

}  // namespace ket
