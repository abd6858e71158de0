// Integers packed from several small codes, and whole-degree angle differences.
#pragma once

namespace ket {

// Unpacks (f1 + 4096) * 262144 + (f2 + 4096) * 32 + (f3 + 1); the sign of n is ignored.
void UnpackCodeTriple(int n, int& f1, int& f2, int& f3);
// Unpacks h * 262144 + (k + 256) * 512 + (l + 256), h >= 0.
void UnpackHklCode(int n, int& h, int& k, int& l);

// Difference of two angles in whole degrees, on the circle: min(|a - b|, 360 - |a - b|).
int AngleDifference360(int a, int b);

}  // namespace ket
