// Standard uncertainties of quantities derived from a cell (a distance, the volume) and the
// printed report of a cell. Cell parameters a, b, c (A), alpha, beta, gamma (degrees); their
// uncertainties in the same units and order. Single precision with the degree factor 0.017453294,
// which also turns the angle uncertainties into radians. Correlations are not taken into account.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

// Derivatives of the a-along-x orthogonalisation matrix with respect to a, b, c (per A) and
// alpha, beta, gamma (per radian): d(i, j, k) is element (i, j) of the k-th derivative.
using OrthDerivativeSet = FixedArray<float, 3, 3, 6>;

OrthDerivativeSet OrthMatrixDerivatives(std::span<const float, 6> cell);
// Distance between the fractional positions p1 and p2 and its uncertainty from the cell
// uncertainties and the positional ones (fractional units). m is OrthMatrixAx and derivatives
// OrthMatrixDerivatives of the same cell.
void DistanceWithEsd(std::span<const float, 6> esd, const Matrix33& m, const OrthDerivativeSet& derivatives,
                     std::span<const float, 3> p1, std::span<const float, 3> p2, std::span<const float, 3> s1,
                     std::span<const float, 3> s2, float& distance, float& distance_esd);
float VolumeEsd(float volume, std::span<const float, 6> cell, std::span<const float, 6> esd);
// Without uncertainties the "Lattice parameters" block; with them a compact report of the values
// with their uncertainties and the volume, the parameters chosen by crystal system code ("CU",
// "TE", "HE", "OR", "MO", compared exactly; anything else prints all six).
void PrintLatticeParameters(std::span<const float, 6> cell, std::optional<std::span<const float, 6>> esd,
                            std::optional<std::string_view> crystal_system, int unit);

}  // namespace ket
