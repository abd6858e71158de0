#include "core/base/numerics/random_stats.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <random>

#include "core/base/run_timers.hpp"

namespace ket {

namespace {

// The generator as a process starts with it. Mersenne twister seeded through seed_seq: both are
// defined to the bit by the C++ standard, so a seed gives the same numbers with any library.
std::mt19937 StartingGenerator() {
  std::seed_seq words{0, 0};
  return std::mt19937(words);
}

// The process-wide generator.
std::mt19937& Generator() {
  static std::mt19937 engine = StartingGenerator();
  return engine;
}

// (a * b) mod 104729 with the product wrapping in 32 bits and the remainder taking the sign of
// the dividend, then its absolute value.
int WrappedSeed(std::int32_t a, std::int32_t b) {
  const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
  return std::abs(product % 104729);
}

}  // namespace

void ResetRandomGenerator() { Generator() = StartingGenerator(); }

void InitRandomSeed(int seed, std::optional<int> warm_up) {
  const int s = seed != 0 ? seed : WrappedSeed(WallClockTicks(), -5328278);
  std::seed_seq words{s, s};
  Generator().seed(words);
  for (int k = 0; k < warm_up.value_or(0); ++k) RandomUniform();
}

int SeedFromClock(int n) {
  const auto factor = static_cast<std::int32_t>(static_cast<std::uint32_t>(64979) * static_cast<std::uint32_t>(n - 83));
  const auto ticks = static_cast<std::int32_t>(static_cast<std::uint32_t>(WallClockTicks()));
  return WrappedSeed(ticks, factor);
}

float RandomUniform() {
  // The top 24 bits: every value is exact in a float and below 1.
  return static_cast<float>(Generator()() >> 8) * 0x1.0p-24f;
}

float RandomInRange(float lo, float hi) { return lo + RandomUniform() * (hi - lo); }

int RandomIntInRange(int lo, int hi) {
  return static_cast<int>(RandomUniform() * static_cast<float>(hi - lo) + static_cast<float>(lo) + 0.5f);
}

void FillRandomUniform(Array<float>& values, int n, float lo, float hi) {
  for (int i = 1; i <= n; ++i) values(i) = RandomUniform();
  for (int i = 1; i <= n; ++i) values(i) = values(i) * (hi - lo) + lo;
}

void RandomIntegers(Array<int>& values, int n, int lo, int hi, std::optional<bool> distinct) {
  const float span = static_cast<float>(hi - lo);
  if (!distinct.value_or(false)) {
    for (int j = 1; j <= n; ++j) values(j) = static_cast<int>(std::lround(RandomUniform() * span + static_cast<float>(lo)));
    return;
  }
  const auto draw = [&] { return static_cast<int>(RandomUniform() * span + static_cast<float>(lo) + 0.5f); };
  const int wanted = std::min(n, hi - lo + 1);
  if (wanted < 1) return;
  values(1) = draw();
  for (int j = 2; j <= wanted; ++j) {
    int v = 0;
    bool repeated = true;
    while (repeated) {
      v = draw();
      repeated = false;
      for (int t = 1; t < j && !repeated; ++t) repeated = values(t) == v;
    }
    values(j) = v;
  }
}

float RandomNormal() {
  while (true) {
    const float u = RandomUniform();
    float v = RandomUniform();
    v = 1.7156f * (v - 0.5f);
    const float x = u - 0.449871f;
    const float y = std::fabs(v) + 0.386595f;
    const float q = x * x + y * (0.19600f * y - 0.25472f * x);
    if (q < 0.27597f) return v / u;
    if (q > 0.27846f) continue;
    if (v * v < -4.0f * u * u * std::log(u)) return v / u;
  }
}

void MeanAndVariance(std::span<const float> x, float& mean, float& variance) {
  const auto n = static_cast<float>(x.size());
  float sum = 0.0f;
  for (const float v : x) sum += v;
  mean = sum / n;
  float sd = 0.0f;
  float sd2 = 0.0f;
  for (const float v : x) {
    const float d = v - mean;
    sd += d;
    sd2 += d * d;
  }
  variance = (sd2 - sd * sd / n) / (n - 1.0f);
}

void ClippedMean(std::span<const float> x, float k, float& mean, int* rejected) {
  float m = 0.0f;
  float variance = 0.0f;
  MeanAndVariance(x, m, variance);
  const float limit = k * std::sqrt(variance);
  float sum = 0.0f;
  int kept = 0;
  for (const float v : x) {
    if (std::fabs(v - m) > limit) continue;
    sum += v;
    ++kept;
  }
  mean = kept > 0 ? sum / static_cast<float>(kept) : m;
  if (rejected) *rejected = static_cast<int>(x.size()) - kept;
}

float ScaledRPercent(std::span<const float> a, std::span<const float> b) {
  float sa = 0.0f;
  float sb = 0.0f;
  for (std::size_t i = 0; i < a.size(); ++i) {
    sa += a[i];
    sb += b[i];
  }
  const float s = sa / sb;
  float diff = 0.0f;
  for (std::size_t i = 0; i < a.size(); ++i) diff += std::fabs(a[i] - s * b[i]);
  return 100.0f * diff / sa;
}

void RandomRandu(int seed, int& new_seed, float& r) {
  // 32-bit product with wrap-around; a negative product has its sign bit cleared (+ 2^31).
  const std::uint32_t product = static_cast<std::uint32_t>(seed) * 65539u;
  new_seed = static_cast<int>(product & 0x7fffffffu);
  r = static_cast<float>(new_seed) * 4.656612873077392578125e-10f;  // 2^-31, exact
}

}  // namespace ket
