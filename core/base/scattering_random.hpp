// Small numeric services: the scattering factor of a species, the run's reproducible random
// numbers, unpacking of packed integer codes, and the auxiliary unit's close.
#pragma once

namespace ket {

// Unit number of the run-wide auxiliary file, on which several file readers work.
extern int AuxiliaryUnit;

// Scattering factor of species k (1-based, of the working species tables) at s2 = (sin(theta)/lambda)^2.
// For a species with the electron (Mott-Bethe) flag the X-ray factor f becomes
// 0.023934 (Z - f) / s2, which needs s2 > 0.
float ScatteringFactorAtS2(int k, float s2);

// Multiplicative congruential generator: new_seed = seed * 65539 mod 2^31, r = new_seed * 2^-31
// in [0, 1]. The caller holds the seed and passes new_seed back as the next seed.
void RandomRandu(int seed, int& new_seed, float& r);

// Unpacks (f1 + 4096) * 262144 + (f2 + 4096) * 32 + (f3 + 1); the sign of n is ignored.
void UnpackCodeTriple(int n, int& f1, int& f2, int& f3);
// Unpacks h * 262144 + (k + 256) * 512 + (l + 256), h >= 0.
void UnpackHklCode(int n, int& h, int& k, int& l);

// Difference of two angles in whole degrees, on the circle: min(|a - b|, 360 - |a - b|).
int AngleDifference360(int a, int b);

// Closes the file on the auxiliary unit; the arguments are not used.
void CloseAuxiliaryUnitStub(const float* values, int n1, int n2);

}  // namespace ket
