// The Wilson plot as a character plot in the listing: the ln <q> points of each resolution shell
// ("w"), the fitted straight line ("*") and a legend with the intercept, slope, B, U and scale.
#pragma once

#include <string>
#include <vector>

namespace ket {

// Draws the plot of WilsonPlotData (at least 3 points) with OverallB as the fitted B.
void DrawWilsonPlot();

// y at x of the cubic through four points (x1 < x2 < x3 < x4), built from divided differences.
// When the last difference's span x4 - x1 is below 1e-8 the leading coefficient is not formed and
// lead keeps the value it has; otherwise lead receives the new one.
float CubicThroughFourPointsAt(const float x[4], const float y[4], float at, float& lead);

// The rows of the character plot of two series over the same abscissae (no leading blank).
std::vector<std::string> WilsonCharacterPlot(const std::vector<float>& x, const std::vector<float>& wilson,
                                             float intercept, float slope, float b_iso, float u_iso, float scale);

}  // namespace ket
