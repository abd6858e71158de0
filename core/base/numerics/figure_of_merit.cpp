#include "core/base/numerics/figure_of_merit.hpp"

#include <array>
#include <cmath>
#include <cstddef>

#include "core/base/services/run_values.hpp"

namespace ket {

namespace {

// Polynomial approximations of I0 and I1, constant term first: series forms in y = (X/3.75)^2,
// asymptotic forms in t = 3.75/abs(X) (Abramowitz and Stegun 9.8.1-9.8.4).
constexpr std::array<double, 7> kP0 = {1.0, 3.5156229, 3.0899424, 1.2067492, 0.2659732, 0.0360768, 0.0045813};
constexpr std::array<float, 7> kP1 = {0.5f, 0.87890594f, 0.51498869f, 0.15084934f, 0.02658733f, 0.00301532f, 0.00032411f};
constexpr std::array<double, 9> kQ0 = {0.39894228,  0.01328592, 0.00225319,  -0.00157565, 0.00916281,
                                       -0.02057706, 0.02635537, -0.01647633, 0.00392377};
constexpr std::array<float, 9> kQ1 = {0.39894228f,  -0.03988024f, -0.00362018f, 0.00163801f, -0.01031555f,
                                      0.02282967f, -0.02895312f, 0.01787654f,  -0.00420059f};

// The same decimals as 4-byte reals (each double of these lists rounds to the nearest float).
template <std::size_t N>
constexpr std::array<float, N> Single(const std::array<double, N>& c) {
  std::array<float, N> f{};
  for (std::size_t k = 0; k < N; ++k) f[k] = static_cast<float>(c[k]);
  return f;
}
constexpr std::array<float, 7> kP0Single = Single(kP0);
constexpr std::array<float, 9> kQ0Single = Single(kQ0);

// Horner's scheme from the highest coefficient down.
template <class T, std::size_t N>
T Horner(const std::array<T, N>& c, T y) {
  T p = c[N - 1];
  for (std::size_t k = N - 1; k-- > 0;) p = p * y + c[k];
  return p;
}

float SignOf(float x) { return x < 0.0f ? -1.0f : 1.0f; }

// x^n for n >= 1 by repeated squaring.
double PowerBySquaring(double x, int n) {
  double result = 1.0;
  double square = x;
  while (n > 0) {
    if (n % 2 == 1) result *= square;
    n /= 2;
    if (n > 0) square *= square;
  }
  return result;
}

// The fit of I1/I0 below 99: the linear term plus the constant, minus the square term, plus the
// cube term. Returns false beyond 99.
bool BesselRatioFit(float b, float& p) {
  const float b2 = b * b;
  const float b3 = b * b * b;
  if (b <= 2.9f) {
    p = 0.5668f * b + -0.00718f - 0.12287f * b2 + 0.008f * b3;
  } else if (b <= 7.5f) {
    p = 0.19096f * b + 0.444f - 0.02697f * b2 + 0.00135f * b3;
  } else if (b <= 20.0f) {
    p = 0.02189f * b + 0.82227f - 0.00114f * b2 + 2e-5f * b3;
  } else if (b <= 39.0f) {
    p = 0.00187f * b + 0.9459f - 2e-5f * b2;
  } else if (b <= 45.0f) {
    p = 6.66e-5f * b + 0.9858026f;
  } else if (b <= 55.0f) {
    p = 2.1e-4f * b + 0.97935f;
  } else if (b <= 65.0f) {
    p = 1.4e-4f * b + 0.9832f;
  } else if (b <= 80.0f) {
    p = 9.33e-5f * b + 0.9862355f;
  } else if (b <= 99.0f) {
    p = 6.31e-5f * b + 0.988652f;
  } else {
    return false;
  }
  return true;
}

// The fit of the inverse up to 0.9949, on the signed m. Returns false beyond 0.9949.
bool InverseBesselRatioFit(float m, float& x) {
  const float m2 = m * m;
  const float m3 = m * m * m;
  if (m <= 0.6989f) {
    x = 2.1065f * m + -0.00252f - 1.12674f * m2 + 3.09414f * m3;
  } else if (m <= 0.8666f) {
    x = 344.25644f * m + -82.06253f - 478.71057f * m2 + 226.35886f * m3;
  } else if (m <= 0.9259f) {
    x = 486.69736f - 1127.7574f * m + 658.806f * m2;
  } else if (m <= 0.9553f) {
    x = 3117.1584f - 6767.5825f * m + 3681.641f * m2;
  } else if (m <= 0.9635f) {
    x = 77576.41f - 162332.53f * m + 84935.625f * m2;
  } else if (m <= 0.9884f) {
    x = 49773.47f - 102737.234f * m + 53033.832f * m2;
  } else if (m <= 0.9888f) {
    x = 15000.0f * m - 14787.0f;
  } else if (m <= 0.9909f) {
    x = 4761.905f * m - 4663.5713f;
  } else if (m <= 0.9923f) {
    x = 7142.857f * m - 7022.857f;
  } else if (m <= 0.9937f) {
    x = 10714.285f * m - 10566.785f;
  } else if (m <= 0.9949f) {
    x = 15833.333f * m - 15653.583f;
  } else {
    return false;
  }
  return true;
}

// Bisection of an increasing ratio over [0, top] until the ratio is within 1e-6 of m, then linear
// interpolation in the last bracket. The search also ends when the bracket can no longer shrink
// (a target inside a step of the ratio, or below its range), and a bracket whose two ratio values
// agree gives its lower end instead of 0/0.
template <class Ratio>
float BisectInverse(float m, float top, Ratio ratio) {
  constexpr float kTolerance = 1e-6f;
  float lo = 0.0f;
  float hi = top;
  float m_lo = 0.0f;
  float m_hi = 1.0f;
  while (true) {
    const float mid = (lo + hi) * 0.5f;
    if (!(lo < mid && mid < hi)) break;
    const float h = ratio(mid);
    if (m > h) {
      lo = mid;
      m_lo = h;
    } else {
      hi = mid;
      m_hi = h;
    }
    if (std::fabs(h - m) <= kTolerance) break;
  }
  if (m_hi == m_lo) return lo;
  return lo + (hi - lo) * (m - m_lo) / (m_hi - m_lo);
}

}  // namespace

float BesselRatio(float x) {
  const float b = std::fabs(x);
  const float sigma = SignOf(x);
  if (b < 1e-6f) return 0.0f;
  float p;
  if (!BesselRatioFit(b, p)) return sigma;
  return std::fabs(p) * sigma;
}

float BesselRatioExt(float x) {
  const float b = std::fabs(x);
  const float sigma = SignOf(x);
  if (b < 1e-6f) return 0.0f;
  float p;
  if (!BesselRatioFit(b, p)) {
    return static_cast<float>(0.9942213462513814 + 7.234873271821541e-6 * static_cast<double>(b)) * sigma;
  }
  return std::fabs(p) * sigma;
}

float InverseBesselRatio(float m) {
  if (std::fabs(m) < 1e-6f) return 0.0f;
  float x;
  if (!InverseBesselRatioFit(m, x)) return 100.0f;
  return x;
}

float InverseBesselRatioB(float m) {
  if (std::fabs(m) < 1e-6f) return 0.0f;
  float x;
  if (!InverseBesselRatioFit(m, x)) {
    return static_cast<float>(138219.42174091845 * static_cast<double>(m) - 137420.6995613434);
  }
  return x;
}

void BesselRatioRational(float x, float& m) {
  const float a = std::fabs(x);
  float value = (0.4807f + a) * a / ((0.8636f + a) * a + 1.3943f);
  if (value > 1.0f) value = 1.0f;
  if (x < 0.0f) value = -value;
  m = value;
}

float BesselRatioPoly(float x) {
  if (std::fabs(x) <= 1e-4f) return 0.0f;
  const float t = std::fabs(x) / 3.75f;
  if (t > 1.0f) {
    // The factors exp(X)/sqrt(X) of the two asymptotic forms cancel.
    const float c = 1.0f / t;
    return SignOf(x) * Horner(kQ1, c) / Horner(kQ0Single, c);
  }
  const float y = t * t;
  return x * Horner(kP1, y) / Horner(kP0Single, y);
}

float InverseBesselRatioSearch(float m) {
  float lo = 0.0f;
  float hi = 1.0f;
  bool bracketed = false;
  for (int doubling = 1; doubling <= 8; ++doubling) {
    if (m < BesselRatioPoly(hi)) {
      bracketed = true;
      break;
    }
    lo = hi;
    hi = 2.0f * hi;
  }
  if (!bracketed) return 256.0f;
  for (int step = 1; step <= 11; ++step) {
    const float mid = (hi + lo) * 0.5f;
    if (BesselRatioPoly(mid) > m) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return (hi + lo) * 0.5f;
}

float InverseBesselRatioBisect(float m) {
  if (m >= 0.9995f) return 998.04f;
  return BisectInverse(m, 999.99f, BesselRatioPoly);
}

float InverseTanhBisect(float m) {
  if (m >= 0.99999f) return 6.06f;
  return BisectInverse(m, 6.06f, [](float x) { return std::tanh(x); });
}

void FomToHLCoefficients(int mode, float& m, float phase, float& a, float& b, float& c, float& d) {
  if (m < 0.001f) {
    m = 0.0f;
    a = b = c = d = 0.0f;
    return;
  }
  const float phi = phase * DegreesToRadians;
  const float x = mode == 1 ? InverseBesselRatioBisect(m) : InverseTanhBisect(m);
  const float phi2 = phi + phi;
  a = x * std::cos(phi);
  b = x * std::sin(phi);
  c = x * std::cos(phi2);
  d = x * std::sin(phi2);
}

float BesselI0(float x) {
  if (std::fabs(x) < 3.75f) {
    const float u = x / 3.75f;
    const float y = u * u;
    return static_cast<float>(Horner(kP0, static_cast<double>(y)));
  }
  // Scaled asymptotic form sqrt(x) exp(-x) I0(x): the terms q_n t^-n added for n = 1 .. 8.
  const double t = std::fabs(x) / 3.75f;
  double sum = kQ0[0];
  for (int n = 1; n <= 8; ++n) sum += kQ0[static_cast<std::size_t>(n)] * (1.0 / PowerBySquaring(t, n));
  return static_cast<float>(sum);
}

void BesselI0Full(float x, float& i0) {
  constexpr std::array<float, 7> kSeries = {1.0f, 3.515623f, 3.089942f, 1.206749f, 0.2659732f, 0.0360768f, 0.0045813f};
  const float ax = std::fabs(x);
  if (ax - 3.75f <= 0.0f) {
    const float y = x * x * 0.07111111f;
    i0 = Horner(kSeries, y);
  } else {
    const float t = 3.75f / ax;
    i0 = std::exp(ax) / std::sqrt(ax) * Horner(kQ0Single, t);
  }
}

void CorrelationCoefficient(std::span<const float> x, std::span<const float> y, int n, float& r) {
  float sx = 0.0f, sy = 0.0f, sxy = 0.0f, sxx = 0.0f, syy = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float xi = x[static_cast<std::size_t>(i)];
    const float yi = y[static_cast<std::size_t>(i)];
    sx += xi;
    sy += yi;
    sxy += xi * yi;
    sxx += xi * xi;
    syy += yi * yi;
  }
  const float count = static_cast<float>(n);
  sx /= count;
  sy /= count;
  sxy /= count;
  sxx /= count;
  syy /= count;
  r = (sxy - sx * sy) / (std::sqrt(sxx - sx * sx) * std::sqrt(syy - sy * sy));
}

float FisherZ(float r) {
  if (r > 0.99999f) return 54.0f;
  if (r < -0.99999f) return -54.0f;
  return 0.5f * std::log((1.0f + r) / (1.0f - r));
}

}  // namespace ket
