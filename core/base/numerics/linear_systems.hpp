// Dense linear systems: LU decomposition with partial pivoting and implicit row scaling, its
// solution and inverse; Cholesky decomposition, solution and inverse factor; least squares through
// the normal equations; and a single-precision Gauss-Jordan inverse. Matrices are (row, column)
// from 1. Inconsistent sizes stop the run; numerical failures are reported through status.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// Replaces a by its LU form (U on and above the diagonal, the multipliers of the unit-diagonal L
// below it). perm(j) is the row exchanged with row j at step j; parity is +1 or -1. Exactly zero
// pivots are replaced by 1e-20, so a singular matrix is not reported unless a row is all zero:
// then status = -1 and a and perm are left unchanged.
void ludcmp(Array<double, 2>& a, Array<int>& perm, double& parity, int& status);
// Replaces b(1..n) by the solution of A x = b, a and perm as ludcmp left them.
void lubksb(const Array<double, 2>& a, const Array<int>& perm, Array<double>& b);
// Inverse of the leading n x n block of a (n = columns of a); a is not written. status -1 for
// a matrix with an all-zero row, ainv then untouched.
void InvertMatrixLUDouble(const Array<double, 2>& a, Array<double, 2>& ainv, int& status);

// Cholesky factor L of a symmetric positive-definite a: L below the diagonal of a, its diagonal in
// diag; the diagonal and upper triangle of a keep their values. A negative remainder sets status
// to 1 (it is never reset to 0 here).
void choldc(Array<double, 2>& a, Array<double>& diag, int& status);
// Solution x of A x = b from the factor that choldc left in a and diag.
void cholsl(const Array<double, 2>& a, const Array<double>& diag, const Array<double>& b, Array<double>& x);
// Inverse of the Cholesky factor L held by a and diag: lower triangle, zero above the diagonal.
Array<double, 2> InvertCholeskyFactor(int n, const Array<double, 2>& a, const Array<double>& diag);

// x minimising |a x - y|^2 through the normal equations; status 1 (x untouched) when their
// Cholesky decomposition meets a negative remainder, else 0.
void SolveLeastSquaresNormal(const Array<double, 2>& a, const Array<double>& y, Array<double>& x, int& status);

// Inverse of the n x n matrix a by elimination on [a | I], in single precision; a is not written.
// A zero pivot that the next row cannot mend fails: the line "Matrix is non - invertible" on
// standard output, ainv all zero and status -1.
void InvertMatrixGaussJordan(const Array<float, 2>& a, Array<float, 2>& ainv, int n, int& status);

}  // namespace ket
