// LsqStuff22: the normal equations of the least-squares refinement split into blocks, each built
// and solved on its own; and LsqRestraint: the restraint instruction lines with their kinds.
#pragma once

#include <string>

#include "core/base/arrays.hpp"

namespace ket {

// Normal-matrix blocks (1 at start), set by the instruction parser.
extern int BlockCount;
// Largest block and the length of its packed upper triangle.
extern int MaxBlockSize;
extern int MaxBlockTriangle;
// Derivative components kept per parameter.
extern int DerivativeComponentCount;
// Restraint lines, the closing "end" line included; -1 before any are read.
extern int RestraintLineCount;

// n = BlockCount, m = MaxBlockSize, p = MaxBlockTriangle, q = DerivativeComponentCount.
extern Array<int> BlockSize;                      // (n)
extern Array<int, 3> BlockParameters;             // (n, m, 2): owner and parameter code
extern Array<double, 2> BlockNormalMatrix;        // (p, n): upper triangle packed by rows
extern Array<double, 2> BlockRightHandSide;       // (m, n)
extern Array<float, 3> BlockDerivativeParts;      // (n, m, q)
extern Array<float, 2> BlockDerivatives;          // (n, m)
extern Array<double, 2> BlockSolution;            // (m, n)

extern Array<int> RestraintKind;                  // (r): keyword number 1-10 of each line
extern Array<std::string> RestraintLines;         // (r): 80 characters

// Mode 1: allocates BlockSize when absent, then clears it. Other modes release it.
void AllocLsqStuff22(int mode);
// Mode 1: allocates the six work arrays that are absent, then clears all six. Other modes
// release them.
void AllocLsqStuff22Work(int mode);
// Mode 1: allocates the restraint arrays that are absent, then clears the kinds and blanks the
// lines. Other modes release them.
void AllocLsqRestraint(int mode);
// LsqStuff22 and LsqRestraint released and their sizes back to their start.
void ResetLsqMatrix();

// From BlockSize(1..BlockCount): the largest block size, its triangle q(q+1)/2 and the total
// number of parameters; blocks of size 0 do not count.
void BlockSizeExtremes(int& max_size, int& max_triangle, int& total);

// Position of element (j, k), j <= k, of a block of size s in its packed upper triangle.
constexpr long PackedTriangleIndex(long j, long k, long s) {
  return (j - 1) * s - (j - 1) * (j - 2) / 2 + (k - j + 1);
}

}  // namespace ket
