// The extended group of the working reflection list: the 21 work vectors of the EDM recycling,
// the low-resolution step and the extrapolation, which live and die with those procedures.
#pragma once

namespace ket {

// Mode 1 brings ExtendedWork1..21 to their lengths (nreflDim; nrefl for ExtendedWork4 and 5),
// allocating a vector anew when its length differs, and zeroes them all; stops the run with
// "Riflessi Allocation error" when memory runs out. Any other mode releases every vector of the
// group that is allocated.
void AllocExtendedReflectionArrays(int mode);

}  // namespace ket
