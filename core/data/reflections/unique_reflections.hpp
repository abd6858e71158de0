// Place of a reflection under the space-group symmetry: its resolution, the representative that
// all its equivalents share, the phase restriction of centric reflections, its epsilon factor
// and multiplicity. Everything is read from the compact operator table of SymmetryData (the
// operators without centring translations and, in a centrosymmetric group, without the
// inversion-related half; operator 1 the identity).
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// The largest rho = (sin(theta)/lambda)^2 of the working list. The reduction in mode 1 (while
// reflections are read) keeps sin(theta)/lambda in it instead.
extern float RhoMax;

// out = h R_op: the index as a row vector times the rotation of operator op.
void TransformIndexByOperator(const FixedArray<int, 3>& h, int op, FixedArray<int, 3>& out);
// Packed code of an index with the run's packing multipliers, h M1 + k M2 + l (no offset):
// equal codes mean equal indices for indices between -512 and 512.
int IndexCode(const FixedArray<int, 3>& h);

// rho = (sin(theta)/lambda)^2 of (h, k, l) from the current cell, in single precision as the
// square of its square root.
float ReflectionRho(int h, int k, int l);

// rho of (h, k, l) and, inside RhoLimit, the representative of its equivalents (the one with its
// first non-zero index positive and the greatest (h, k, l)) in place of (h, k, l), with the sign
// and phase shift (degrees) that carry a phase from the given reflection to it:
// phi(rep) = sign (phi(h) + shift). restriction: 1 acentric, 13 phase 0 or 180, 2-12 phase
// (code - 1) 15 or that + 180. beyond: 1 when rho >= RhoLimit (then only rho and sign are set).
// Mode 1 (reading) raises RhoMax (to sin(theta)/lambda) and MaxIndex; other modes set unchanged
// to 1 when the representative is the reflection itself.
void ReduceToUniqueReflection(int& mode, int& h, int& k, int& l, int& phase_shift, int& restriction, int& sign,
                              int& unchanged, float& rho, int& beyond);

// Epsilon (operators of the point group that leave h in place) and multiplicity (distinct
// equivalents, a Friedel pair counted once; halved operator count for anomalous or derivative
// data in a centrosymmetric group).
void ReflectionEpsilon(const FixedArray<int, 3>& index, float& epsilon, int& multiplicity);

// RhoMax back to its definition.
void ResetUniqueReflections();

}  // namespace ket
