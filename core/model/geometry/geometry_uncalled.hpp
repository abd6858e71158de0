// Geometry entries that no caller uses yet: the perturbation e.s.d. of the angle between two
// vectors in three metric forms and one idle draw of the geometry job's random signs. They
// complete the vector family of the geometry job; the line above each says what it is for.
#pragma once

#include <span>

namespace ket {

// The angle between a and b (positions 1-3 of each; their e.s.d.s in positions 5-7) through the
// metric G, and its e.s.d. by the perturbation estimate of the geometry job (the coordinates
// drawn in the order a.x, b.x, a.y, b.y, a.z, b.z), both in degrees. a and b are put back.
void AngleWithMonteCarloEsd(std::span<float, 7> a, std::span<float, 7> b, std::span<const float, 9> g, float& angle,
                            float& esd);
// The same for vectors of two frames: |a| through G1, |b| and the product a . b through G2.
void AngleWithMonteCarloEsdTwoMetrics(std::span<float, 7> a, std::span<float, 7> b, std::span<const float, 9> g1,
                                      std::span<const float, 9> g2, float& angle, float& esd);
// As AngleWithMonteCarloEsd after the e.s.d.s of a and b are multiplied by the perturbation p;
// they stay so multiplied.
void AngleWithMonteCarloEsdScaled(std::span<float, 7> a, std::span<float, 7> b, std::span<const float, 9> g,
                                  float& angle, float& esd);
// One draw of the random-sign sequence, its sign dropped: keeps a later sequence in step.
void AdvanceRandomState();

}  // namespace ket
