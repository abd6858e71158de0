// Geometry calculations that the core offers but does not call yet, in one place:
// each says what it is for. A routine moves to its subject's module when a caller arrives.
#pragma once

#include <span>
#include <string_view>

#include "core/base/arrays.hpp"

namespace ket {

// Entries of the window's geometry requests that nothing calls yet. The line above each says what
// it is for.

// The plane-table twin of FindLineByName: the first plane named name goes into the next plane
// slot (at most two). The requests make the same search themselves.
void FindPlaneByName(std::string_view name);

// The geometry selection ("Coordinate lista 25") and the second list ("Coordinate lista 26") on
// the listing: per atom the label, two blanks and x, y, z (3F10.5). For tracing a request.
void DumpFirstAtomList();
void DumpSecondAtomList();

// Point slot := point a + d along the axis "x", "y" or "z"; another letter leaves it at the
// origin. The simplest Z-matrix placement.
void PlaceAtomAlongAxis(Array<float, 2>& points, int slot, int a, float d, std::string_view axis);

// Positions of the Z-matrix atoms first..Count from their three references, the positions of the
// earlier atoms kept as they are: for growing a built Z-matrix. status 0.
void ExtendCartesianFromZMatrix(int first, int& status);

// Geometry entries that no caller uses yet: the perturbation e.s.d. of the angle between two
// vectors in three metric forms and one idle draw of the geometry job's random signs. They
// complete the vector family of the geometry job; the line above each says what it is for.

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
