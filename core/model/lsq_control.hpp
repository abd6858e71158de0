// Settings of the least-squares cycles that other subsystems set or read.
#pragma once

namespace ket {

// n of the data criterion Fo > n sig(Fo) that the cycle driver applies and reports.
extern int LsqDataCut;

}  // namespace ket
