// Fractions for printing translations and origin shifts (1/2, 1/3, 3/4 rather than decimals).
#pragma once

#include <span>
#include <string>
#include <vector>

namespace ket {

struct FRACT_TYPE {
  int Numerator = 0;
  int Denominator = 1;
};

FRACT_TYPE NewFraction(int numerator = 0, int denominator = 1);
void SetFraction(FRACT_TYPE& f, int numerator = 0, int denominator = 1);
// The fraction nearest to x by the mediant search; the sign of x is dropped.
void SetFractionFromReal(FRACT_TYPE& f, float x);
// Text of exactly 10 characters: "0", "1" or "n/d", left-adjusted and blank-padded.
std::string FractionText(const FRACT_TYPE& f);

FRACT_TYPE RealToFraction(float x);
std::vector<FRACT_TYPE> RealsToFractions(std::span<const float> x);
void FractionParts(float x, int& numerator, int& denominator);
FRACT_TYPE ReduceFraction(const FRACT_TYPE& f);

int GcdOfPair(int a, int b);
int LcmOfPair(int a, int b);
// Least common multiple of a list of at least one element.
int LcmOfList(std::span<const int> list);

}  // namespace ket
