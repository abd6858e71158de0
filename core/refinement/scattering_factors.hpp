// Scattering factor of one species for the loops over many reflections or resolution points.
#pragma once

namespace ket {

// f of species t of the working species tables at s2 = (sin(theta)/lambda)^2: c + sum of
// a_i exp(-b_i s2), leaving out every term whose exponent b_i s2 exceeds 60 (it adds nothing a
// float can hold). For an electron-flagged species the X-ray factor becomes 0.023934 (Z - f) / s2;
// at s2 = 0 that form has no value, and the s2 -> 0 limit of a neutral atom,
// 0.023934 sum a_i b_i, is returned instead so that tables starting at s = 0 stay finite.
float ScatteringFactorAtS2Guarded(int& t, float& s2);

}  // namespace ket
