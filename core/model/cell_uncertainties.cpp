#include "core/model/cell_uncertainties.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/number_format.hpp"
#include "core/base/text/text.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

namespace {

constexpr std::array<std::string_view, 6> kParameterNames = {"a    ", "b    ", "c    ", "alpha", "beta ", "gamma"};

// Cosines and sines of the cell angles.
struct Angles {
  float ca, cb, cg, sa, sb, sg;
};

Angles AnglesOf(std::span<const float, 6> cell) {
  const float alpha = cell[3] * DegToRad;
  const float beta = cell[4] * DegToRad;
  const float gamma = cell[5] * DegToRad;
  return {std::cos(alpha), std::cos(beta), std::cos(gamma), std::sin(alpha), std::sin(beta), std::sin(gamma)};
}

// One printed pair: the label right-justified in eight columns and the value text.
struct Pair {
  std::string label;
  std::string value;
};

Pair ParameterPair(int k, std::span<const float, 6> cell, std::span<const float, 6> esd) {
  const auto i = static_cast<std::size_t>(k - 1);
  return {TrimmedText(kParameterNames[i]) + "= ", ValueWithEsdText(cell[i], esd[i])};
}

// Pairs from columns 5, 30 and 50.
void WritePairs(int unit, const std::vector<Pair>& pairs) {
  static constexpr std::array<std::string_view, 3> kFormats = {"(t5,a8,a)", "(t5,a8,a,t30,a8,a)",
                                                               "(t5,a8,a,t30,a8,a,t50,a8,a)"};
  std::vector<FormatValue> values;
  for (const Pair& p : pairs) {
    values.emplace_back(std::string_view(p.label));
    values.emplace_back(std::string_view(p.value));
  }
  WriteFormatted(unit, kFormats[pairs.size() - 1], values);
}

}  // namespace

OrthDerivativeSet OrthMatrixDerivatives(std::span<const float, 6> cell) {
  const float b = cell[1];
  const float c = cell[2];
  const auto [ca, cb, cg, sa, sb, sg] = AnglesOf(cell);
  const float t = (ca - cb * cg) / sg;
  const float big_a = std::sqrt(sb * sb - t * t);
  const float u = (cb - ca * cg) / (sg * sg);
  OrthDerivativeSet d;
  d.fill(0.0f);
  d(1, 1, 1) = 1.0f;
  d(1, 2, 2) = cg;
  d(2, 2, 2) = sg;
  d(1, 3, 3) = cb;
  d(2, 3, 3) = t;
  d(3, 3, 3) = big_a;
  d(2, 3, 4) = -c * sa / sg;
  d(3, 3, 4) = c * t * sa / (sg * big_a);
  d(1, 3, 5) = -c * sb;
  d(2, 3, 5) = c * cg * sb / sg;
  d(3, 3, 5) = c * (cb * sb - t * cg * sb / sg) / big_a;
  d(1, 2, 6) = -b * sg;
  d(2, 2, 6) = b * cg;
  d(2, 3, 6) = c * u;
  d(3, 3, 6) = -c * t * u / big_a;
  return d;
}

void DistanceWithEsd(std::span<const float, 6> esd, const Matrix33& m, const OrthDerivativeSet& derivatives,
                     std::span<const float, 3> p1, std::span<const float, 3> p2, std::span<const float, 3> s1,
                     std::span<const float, 3> s2, float& distance, float& distance_esd) {
  float delta[3];
  for (int i = 0; i < 3; ++i) delta[i] = p2[static_cast<std::size_t>(i)] - p1[static_cast<std::size_t>(i)];
  float v[3];
  for (int i = 1; i <= 3; ++i) {
    v[i - 1] = 0.0f;
    for (int j = 1; j <= 3; ++j) v[i - 1] += m(i, j) * delta[j - 1];
  }
  distance = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  float from_p2 = 0.0f;
  float from_p1 = 0.0f;
  for (int i = 1; i <= 3; ++i) {
    float g = 0.0f;
    for (int j = 1; j <= 3; ++j) g += m(j, i) * v[j - 1];
    const auto k = static_cast<std::size_t>(i - 1);
    from_p2 += (g * s2[k]) * (g * s2[k]);
    from_p1 += (g * s1[k]) * (g * s1[k]);
  }
  float from_cell = 0.0f;
  for (int k = 1; k <= 6; ++k) {
    float q = 0.0f;
    for (int i = 1; i <= 3; ++i) {
      float dd = 0.0f;
      for (int j = 1; j <= 3; ++j) dd += derivatives(i, j, k) * delta[j - 1];
      q += v[i - 1] * dd;
    }
    float e = esd[static_cast<std::size_t>(k - 1)];
    if (k >= 4) e *= DegToRad;
    from_cell += (q * e) * (q * e);
  }
  const float sum = from_p2 + from_p1 + from_cell;
  distance_esd = std::sqrt(sum) / distance;
}

float VolumeEsd(float volume, std::span<const float, 6> cell, std::span<const float, 6> esd) {
  const float a = cell[0];
  const float b = cell[1];
  const float c = cell[2];
  const auto [ca, cb, cg, sa, sb, sg] = AnglesOf(cell);
  const float ra = esd[0] / a;
  const float rb = esd[1] / b;
  const float rc = esd[2] / c;
  const float e_alpha = esd[3] * DegToRad;
  const float e_beta = esd[4] * DegToRad;
  const float e_gamma = esd[5] * DegToRad;
  const double abc = static_cast<double>(a * b * c);
  const auto abc4 = static_cast<float>(abc * abc * abc * abc);
  const float ta = sa * (ca - cb * cg) * e_alpha;
  const float tb = sb * (cb - ca * cg) * e_beta;
  const float tg = sg * (cg - ca * cb) * e_gamma;
  const float variance = volume * volume * (ra * ra + rb * rb + rc * rc) +
                         abc4 / (volume * volume) * (ta * ta + tb * tb + tg * tg);
  return std::sqrt(variance);
}

void PrintLatticeParameters(std::span<const float, 6> cell, std::optional<std::span<const float, 6>> esd,
                            std::optional<std::string_view> crystal_system, int unit) {
  if (!esd) {
    UnitWriteLine(unit, " Lattice parameters");
    for (std::size_t k = 0; k < 6; ++k) {
      WriteFormatted(unit, k < 3 ? "(9x,a,t20,f0.7)" : "(9x,a,t20,f0.4)",
                     {TrimmedText(kParameterNames[k]), cell[k]});
    }
    return;
  }
  const float volume = CellVolume(cell);
  const Pair v{"Volume= ", ValueWithEsdText(volume, VolumeEsd(volume, cell, *esd))};
  const auto p = [&](int k) { return ParameterPair(k, cell, *esd); };
  const std::string_view code = crystal_system.value_or("");
  if (code == "CU") {
    WritePairs(unit, {p(1), v});
  } else if (code == "TE" || code == "HE") {
    WritePairs(unit, {p(1), p(3), v});
  } else if (code == "OR") {
    WritePairs(unit, {p(1), p(2), p(3)});
    WritePairs(unit, {v});
  } else if (code == "MO") {
    WritePairs(unit, {p(1), p(2), p(3)});
    WritePairs(unit, {p(5), v});
  } else {
    WritePairs(unit, {p(1), p(2), p(3)});
    WritePairs(unit, {p(4), p(5), p(6)});
    WritePairs(unit, {v});
  }
}

}  // namespace ket
