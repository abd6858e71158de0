// 3x3 matrix and vector algebra and general matrix products, in 4-byte reals. Matrices are stored
// by columns: element (i, j) of a 3x3 matrix is number (i - 1) + 3 (j - 1) from 0. Every 3x3
// routine takes FixedArray forms and, for storage such as the rotation part of an operator, the
// plain nine (or three) reals by columns. Products add their terms from 0 in increasing order of
// the inner index.
#pragma once

#include <span>

#include "core/base/arrays.hpp"

namespace ket {

// u = M v; u may be v itself.
void MatVecMul3(const FixedArray<float, 3, 3>& m, const FixedArray<float, 3>& v, FixedArray<float, 3>& u);
void MatVecMul3(std::span<const float, 9> m, std::span<const float, 3> v, std::span<float, 3> u);
// u = M^T v; u may be v itself.
void MatTVecMul3(const FixedArray<float, 3, 3>& m, const FixedArray<float, 3>& v, FixedArray<float, 3>& u);
void MatTVecMul3(std::span<const float, 9> m, std::span<const float, 3> v, std::span<float, 3> u);
// C = A B.
void MatMul3(const FixedArray<float, 3, 3>& a, const FixedArray<float, 3, 3>& b, FixedArray<float, 3, 3>& c);
void MatMul3(std::span<const float, 9> a, std::span<const float, 9> b, std::span<float, 9> c);
// T = M^T, elements copied bit for bit.
void Transpose3x3(const FixedArray<float, 3, 3>& m, FixedArray<float, 3, 3>& t);
void Transpose3x3(std::span<const float, 9> m, std::span<float, 9> t);

// det = determinant of A and B = A^-1 through cofactors. For det = 0 the rows of A and of the
// cofactor matrix go to standard output and B is not finite; the caller decides what to do.
void Invert3x3(const FixedArray<float, 3, 3>& a, float& det, FixedArray<float, 3, 3>& b);
void Invert3x3(std::span<const float, 9> a, float& det, std::span<float, 9> b);
// The same in integers, B = cofactors^T div det (exact for det = +-1). For det = 0 the rows are
// printed and B is set to zero.
void InvertInt3x3(const FixedArray<int, 3, 3>& a, int& det, FixedArray<int, 3, 3>& b);
void InvertInt3x3(std::span<const int, 9> a, int& det, std::span<int, 9> b);

// s2 = v^T G v from the diagonal and lower triangle of the metric tensor G; returns sqrt(s2).
float MetricLength(const FixedArray<float, 3, 3>& g, const FixedArray<float, 3>& v, float& s2);
float MetricLength(std::span<const float, 9> g, std::span<const float, 3> v, float& s2);

// Eigenvalues w and eigenvectors (columns of V) of the symmetric A, whose upper triangle is read
// and reduced by cyclic Jacobi rotations (at most 50 sweeps); the strictly lower triangle is
// untouched. w is in the order of the diagonal. status 1 when converged, 0 for a vanishing
// diagonal or no convergence.
void Jacobi3x3(FixedArray<float, 3, 3>& a, FixedArray<float, 3>& w, FixedArray<float, 3, 3>& v, int& status);
void Jacobi3x3(std::span<float, 9> a, std::span<float, 3> w, std::span<float, 9> v, int& status);

// Plain 3-vector algebra on three consecutive reals; results go to the output argument.
// out = a . b, summed in index order.
void DotProduct3(std::span<const float, 3> a, std::span<const float, 3> b, float& out);
// out = a - b.
void VecDiff3(std::span<const float, 3> a, std::span<const float, 3> b, std::span<float, 3> out);
// Divides a and b by sqrt(a . b): given a fractional vector v and its covariant form G v, both
// come out divided by the metric length of v. a . b must be positive.
void NormalisePair3(std::span<float, 3> a, std::span<float, 3> b);
// v . G v summed over all nine products, column by column (an unsymmetric G counts as the mean
// of its two halves).
float QuadraticForm3(std::span<const float, 3> v, std::span<const float, 9> g);
// out = v / sqrt(v . G v) (QuadraticForm3); the zero vector when the form is not positive.
void NormaliseWithMetric(std::span<const float, 3> v, std::span<const float, 9> g, std::span<float, 3> out);
// (ox, oy, oz) = M (x, y, z).
void MatTimesVecScalars(float x, float y, float z, std::span<const float, 9> m, float& ox, float& oy, float& oz);
// B := A B A^T, B read whole before it is overwritten.
void TransformTensor3(std::span<const float, 9> a, std::span<float, 9> b);
// c = (a x b) / s and d = M c; s must not be 0. The second argument is not read.
void ScaledCrossProduct(float s, std::span<const float, 9> unused, std::span<const float, 9> m,
                        std::span<const float, 3> a, std::span<const float, 3> b, std::span<float, 3> c,
                        std::span<float, 3> d);
// The two other axes of axis i in cyclic order: (2, 3) for 1, (3, 1) for 2, (1, 2) for 3.
void CyclicAxisIndices(int i, int& j, int& k);

// Steps of the last general product: s1, s2 through the first operand (inner index, result row),
// s3, s4 through the second (inner index, result column).
struct MAT_PRODUCT_STRIDES_TYPE {
  int s1 = 0;
  int s2 = 0;
  int s3 = 0;
  int s4 = 0;
};
extern MAT_PRODUCT_STRIDES_TYPE MatProductStrides;

// General products of matrices stored by columns; C is p x r. Each sets MatProductStrides first.
// C is zero where q <= 0; nothing is done for p <= 0 or r <= 0.
void MatMulGeneral(std::span<const float> a, std::span<const float> b, std::span<float> c, int p, int q, int r);  // A p x q, B q x r
void MatMulABt(std::span<const float> a, std::span<const float> b, std::span<float> c, int p, int q, int r);      // A p x q, B r x q
void MatMulAtB(std::span<const float> a, std::span<const float> b, std::span<float> c, int p, int q, int r);      // A q x p, B q x r
void MatMulAtBt(std::span<const float> a, std::span<const float> b, std::span<float> c, int p, int q, int r);     // A q x p, B r x q
// C(i, j) = sum over l of A[(i-1) s2 + (l-1) s1] B[(j-1) s4 + (l-1) s3] with the strides of the
// last general product.
void MatMulLastForm(std::span<const float> a, std::span<const float> b, std::span<float> c, int p, int q, int r);

// MatProductStrides back to its definition.
void ResetMatProductStrides();

}  // namespace ket
