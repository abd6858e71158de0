#include "core/crystal/fractions.hpp"

#include <charconv>
#include <cmath>

namespace ket {

FRACT_TYPE NewFraction(int numerator, int denominator) { return FRACT_TYPE{numerator, denominator}; }

void SetFraction(FRACT_TYPE& f, int numerator, int denominator) {
  f.Numerator = numerator;
  f.Denominator = denominator;
}

void SetFractionFromReal(FRACT_TYPE& f, float x) { f = RealToFraction(x); }

void FractionParts(float x, int& numerator, int& denominator) {
  // Mediant search between the two whole numbers around |x|, in double precision; it stops at
  // the first fraction whose relative error, rounded to one significant digit, is at most 1e-5.
  if (x == 0.0f) {
    numerator = 0;
    denominator = 1;
    return;
  }
  const double a = std::fabs(static_cast<double>(x));
  int p1 = static_cast<int>(a);
  int q1 = 1;
  int p2 = p1 + 1;
  int q2 = 1;
  for (;;) {
    double g = 0.0;
    if (static_cast<double>(p1) != q1 * a) {
      g = (p2 - q2 * a) / (q1 * a - p1);
      if (!(g > 1.0)) {
        std::swap(p1, p2);
        std::swap(q1, q2);
      }
    }
    double r = std::fabs(1.0 - p1 / (q1 * a));
    if (r > 1e-5) {
      double o = 10.0;
      while (r * o < 1.0) o *= 10.0;
      r = static_cast<int>(r * o + 0.5) / o;
    }
    if (r <= 1e-5 || g == 0.0) break;
    const int n = g > 1.0 ? static_cast<int>(g) : static_cast<int>(1.0 / g);
    p2 = p2 + n * p1;
    q2 = q2 + n * q1;
    p1 = p1 + p2;
    q1 = q1 + q2;
  }
  numerator = p1;
  denominator = q1;
}

FRACT_TYPE RealToFraction(float x) {
  FRACT_TYPE f;
  FractionParts(x, f.Numerator, f.Denominator);
  return f;
}

std::vector<FRACT_TYPE> RealsToFractions(std::span<const float> x) {
  std::vector<FRACT_TYPE> out;
  out.reserve(x.size());
  for (float v : x) out.push_back(RealToFraction(v));
  return out;
}

std::string FractionText(const FRACT_TYPE& f) {
  std::string text;
  if (f.Numerator == 0) {
    text = "0";
  } else if (f.Numerator == f.Denominator) {
    text = "1";
  } else {
    char num[16];
    char den[16];
    const auto rn = std::to_chars(num, num + sizeof num, f.Numerator);
    const auto rd = std::to_chars(den, den + sizeof den, f.Denominator);
    text.assign(num, rn.ptr);
    text += '/';
    text.append(den, rd.ptr);
  }
  text.resize(10, ' ');
  return text;
}

int GcdOfPair(int a, int b) {
  int r = a % b;
  while (r != 0) {
    a = b;
    b = r;
    r = a % b;
  }
  return b;
}

FRACT_TYPE ReduceFraction(const FRACT_TYPE& f) {
  if (f.Numerator == 0) return FRACT_TYPE{0, 1};
  const int g = GcdOfPair(f.Numerator, f.Denominator);
  return FRACT_TYPE{f.Numerator / g, f.Denominator / g};
}

int LcmOfPair(int a, int b) { return a * b / GcdOfPair(a, b); }

int LcmOfList(std::span<const int> list) {
  if (list.size() == 1) return list[0];
  int l = LcmOfPair(list[0], list[1]);
  for (std::size_t i = 2; i < list.size(); ++i) l = l * list[i] / GcdOfPair(l, list[i]);
  return l;
}

}  // namespace ket
