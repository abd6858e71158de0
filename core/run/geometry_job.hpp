// The "geometry" job: its sub-directive lines become a small directive file of their own, ended
// by "end", on which the distances-and-angles calculation runs.
#pragma once

namespace ket {

// The geometry calculation's instruction unit.
constexpr int kGeometryScratchUnit = 35;

// The calculation run on the scratch directive file (mode, unit, status, extra).
using GeometryCalculation = void (*)(int mode, int unit, int& status, int extra);

// status -1 after a failed open of the scratch file; otherwise what the calculation leaves. The
// shared line counter of JobList ends advanced over the job's lines.
void RunGeometryJob(int& status);
// The same with a given calculation.
void RunGeometryJobWith(int& status, GeometryCalculation calculation);

}  // namespace ket
