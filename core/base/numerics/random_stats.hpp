// The run's process-wide uniform random numbers (reproducible from a seed of two 32-bit words)
// and what is drawn from them, and simple statistics of lists of reals.
#pragma once

#include <optional>
#include <span>

#include "core/base/arrays.hpp"

namespace ket {

// Seeds the generator with (s, s): s = seed, or for seed 0 a value 0..104728 from the clock.
// A positive warm-up count discards that many numbers.
void InitRandomSeed(int seed, std::optional<int> warm_up = std::nullopt);
// The generator back to the state it has when a process starts.
void ResetRandomGenerator();
// |(ticks * 64979 * (n - 83)) mod 104729| in wrapping 32-bit arithmetic, ticks of 0.1 ms.
int SeedFromClock(int n);
// The next uniform number, in [0, 1).
float RandomUniform();
float RandomInRange(float lo, float hi);
// Integer part of r (hi - lo) + lo + 0.5.
int RandomIntInRange(int lo, int hi);
// values(1..n) = lo + r_i (hi - lo).
void FillRandomUniform(Array<float>& values, int n, float lo, float hi);
// values(1..n) = nearest integer to r_j (hi - lo) + lo. With distinct, min(n, hi - lo + 1)
// different values are drawn and the rest of values is left as it was.
void RandomIntegers(Array<int>& values, int n, int lo, int hi, std::optional<bool> distinct = std::nullopt);
// A standard normal deviate (ratio of uniforms with Leva's quadratic bounds).
float RandomNormal();

// Mean and unbiased variance; at least two values.
void MeanAndVariance(std::span<const float> x, float& mean, float& variance);
// Mean of the values within k standard deviations of the mean (the plain mean when none is).
void ClippedMean(std::span<const float> x, float k, float& mean, int* rejected = nullptr);
// 100 sum |a - s b| / sum a with the scale s = sum a / sum b.
float ScaledRPercent(std::span<const float> a, std::span<const float> b);

// Multiplicative congruential generator: new_seed = seed * 65539 mod 2^31, r = new_seed * 2^-31
// in [0, 1]. The caller holds the seed and passes new_seed back as the next seed.
void RandomRandu(int seed, int& new_seed, float& r);

}  // namespace ket
