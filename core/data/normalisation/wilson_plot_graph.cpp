#include "core/data/normalisation/wilson_plot_graph.hpp"

#include <algorithm>
#include <cmath>

#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/data/normalisation/wilson_plot.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

float CubicThroughFourPointsAt(const float x[4], const float y[4], float at, float& lead) {
  // Newton form: y1 + d12 (t - x1) + d123 (t - x1)(t - x2) + lead (t - x1)(t - x2)(t - x3).
  auto diff = [](float a, float b, float xa, float xb) { return (b - a) / (xb - xa); };
  const float d12 = diff(y[0], y[1], x[0], x[1]);
  const float d23 = diff(y[1], y[2], x[1], x[2]);
  const float d34 = diff(y[2], y[3], x[2], x[3]);
  const float d123 = diff(d12, d23, x[0], x[2]);
  const float d234 = diff(d23, d34, x[1], x[3]);
  const float span = x[3] - x[0];
  if (std::fabs(span) >= 1e-8f) lead = (d234 - d123) / span;
  const float t1 = at - x[0];
  const float t2 = at - x[1];
  const float t3 = at - x[2];
  return y[0] + d12 * t1 + d123 * t1 * t2 + lead * t1 * t2 * t3;
}

namespace {

// The four-point window starting at point first (0-based) of a series of n points; with three
// points the quadratic through them.
float SeriesAt(const std::vector<float>& x, const std::vector<float>& y, int first, float at, float& lead) {
  const int n = static_cast<int>(x.size());
  if (n < 4) {
    const float d12 = (y[1] - y[0]) / (x[1] - x[0]);
    const float d23 = (y[2] - y[1]) / (x[2] - x[1]);
    const float d123 = (d23 - d12) / (x[2] - x[0]);
    return y[0] + d12 * (at - x[0]) + d123 * (at - x[0]) * (at - x[1]);
  }
  return CubicThroughFourPointsAt(&x[first], &y[first], at, lead);
}

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

}  // namespace

std::vector<std::string> WilsonCharacterPlot(const std::vector<float>& x, const std::vector<float>& wilson,
                                             float intercept, float slope, float b_iso, float u_iso, float scale) {
  const int n = static_cast<int>(x.size());
  std::vector<float> line(x.size());
  for (int i = 0; i < n; ++i) line[i] = intercept + slope * x[i];

  const std::string legend20[13] = {
      Repeat('*', 20),         "*   y   = Res (Ang.)", "*   x   = ln <i>    ", "* ( w ) = wilson    ",
      "* ( * ) = calc      ",  Repeat('*', 20),       "*        intercept =", "*            slope =",
      "*           b(iso) =", "*           u(iso) =", "*            scale =", "* scale*f(obs.)**2 =",
      Repeat('*', 20)};
  const std::string legend14[13] = {Repeat('*', 14),
                                    "             *",
                                    "/ sigfsq     *",
                                    "             *",
                                    "             *",
                                    Repeat('*', 14),
                                    EditF(intercept, 12, 5) + " *",
                                    EditF(slope, 12, 5) + " *",
                                    EditF(b_iso, 12, 5) + " *",
                                    EditF(u_iso, 12, 5) + " *",
                                    EditF(scale, 12, 5) + " *",
                                    "  f(abs.)**2 *",
                                    Repeat('*', 14)};

  float x_min = x[0], x_max = x[0], y_min = wilson[0], y_max = wilson[0];
  for (int i = 0; i < n; ++i) {
    x_min = std::min(x_min, x[i]);
    x_max = std::max(x_max, x[i]);
    y_min = std::min({y_min, wilson[i], line[i]});
    y_max = std::max({y_max, wilson[i], line[i]});
  }
  const float y_span = y_max > y_min ? y_max - y_min : 1.0f;
  auto column = [&](float y) {
    return TruncateInto(std::min(52.0f, (y - y_min) * 50.0f / y_span) + 1.0f, 1, 51);
  };

  std::vector<std::string> rows;
  const std::string frame_side = Repeat(' ', 6) + "*" + Repeat(' ', 55) + "*";
  std::string ticks;
  for (int k = 0; k < 6; ++k) ticks += Repeat(' ', 9) + "*";
  std::string head = " ";
  for (int k = 0; k <= 5; ++k) head += EditF(y_min + static_cast<float>(k) * (y_max - y_min) / 5.0f, 10, 3);
  rows.push_back("");
  rows.push_back(head);
  rows.push_back(ticks);
  rows.push_back(Repeat(' ', 6) + Repeat('*', 57));
  rows.push_back(frame_side);
  rows.push_back(frame_side);

  const float step = (x_max - x_min) / 25.0f;
  int first = 0;
  float lead_w = 1e-5f, lead_c = 1e-5f;
  for (int r = 1; r <= 26; ++r) {
    const float at = x_min + static_cast<float>(r - 1) * step;
    if (r > 1 && first + 4 < n && x[first + 1] <= at) ++first;
    std::string cells(56, ' ');
    cells[53] = '*';
    const float values[2] = {SeriesAt(x, wilson, first, at, lead_w), SeriesAt(x, line, first, at, lead_c)};
    const char symbols[2] = {'w', '*'};
    for (int s = 0; s < 2; ++s) {
      char& cell = cells[static_cast<std::size_t>(column(values[s]) - 1)];
      cell = cell == ' ' ? symbols[s] : 'x';
    }
    const bool labelled = (r - 1) % 5 == 0;
    if (labelled) cells[54] = '*';
    std::string tail = Repeat(' ', 14);
    if (r >= 13 && r <= 25) {
      cells.replace(36, 20, legend20[r - 13]);
      tail = legend14[r - 13];
    }
    const std::string label = labelled ? EditF(0.5f / std::sqrt(at), 6, 3) : Repeat(' ', 6);
    rows.push_back(label + "*  " + cells + tail);
  }
  rows.push_back(frame_side);
  rows.push_back(frame_side);
  rows.push_back(Repeat(' ', 6) + Repeat('*', 57));
  rows.push_back(ticks);
  return rows;
}

void DrawWilsonPlot() {
  const WILSON_PLOT_DATA& p = WilsonPlotData;
  std::vector<float> x, w;
  for (int i = 1; i <= p.PointCount; ++i) {
    x.push_back(p.MeanRho(i));
    w.push_back(p.Wilson(i));
  }
  if (x.size() < 3) return;
  const float u_iso = OverallB / (8.0f * Pi * Pi);
  for (const std::string& row :
       WilsonCharacterPlot(x, w, p.Intercept, p.Slope, OverallB, u_iso, p.FirstPassScale))
    UnitWriteLine(OutputUnit, row);
}

}  // namespace ket
