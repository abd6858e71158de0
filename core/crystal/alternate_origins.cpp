#include "core/crystal/alternate_origins.hpp"

#include <cmath>
#include <string>

#include "core/base/text/fortran_format.hpp"
#include "core/crystal/fractions.hpp"
#include "core/base/text/text.hpp"

namespace ket {

namespace {

// Shifts tried along each axis, in the order of trial.
const float kOriginShiftTable[8] = {0.0f, 1.0f / 6.0f, 0.5f, 1.0f / 3.0f, 2.0f / 3.0f, 0.25f, 0.75f, 5.0f / 6.0f};

// True when (R_n - I) s - c is a lattice vector within 0.05 for some centring vector c.
bool ShiftFitsOperator(const SPACEG_TYPE& g, const SymOp& op, const float s[3]) {
  for (int l = 1; l <= g.numCentring; ++l) {
    bool fits = true;
    for (int a = 1; a <= 3 && fits; ++a) {
      float d = 0.0f;
      for (int b = 1; b <= 3; ++b) d += (op.R(a, b) - (a == b ? 1.0f : 0.0f)) * s[b - 1];
      d -= g.centringVectors(l, a);
      // Adding 10 in single precision lets values just below a whole number count as whole.
      fits = std::fmod(std::fabs(d) + 10.0f, 1.0f) <= 0.05f;
    }
    if (fits) return true;
  }
  return false;
}

// "(x,1/2,0)": the letter of a polar axis, otherwise the fraction of the coordinate.
std::string OriginItem(const SPACEG_TYPE& g, const float c[3]) {
  const bool polar[3] = {g.polarX, g.polarY, g.polarZ};
  std::string item = "(";
  for (int i = 0; i < 3; ++i) {
    if (i > 0) item += ',';
    if (polar[i]) {
      item += "xyz"[i];
    } else {
      const std::string f = FractionText(RealToFraction(c[i]));
      item += f.substr(0, static_cast<std::size_t>(TextLengthTrimmed(f)));
    }
  }
  return item + ")";
}

// The label, then one blank and one item per origin of list(1..count, 1..3).
template <long N>
void WriteOriginLine(const SPACEG_TYPE& g, std::string_view label, const FixedArray<float, N, 3>& list, int count,
                     int unit) {
  std::string line(label);
  for (int k = 1; k <= count && k <= N; ++k) {
    const float c[3] = {list(k, 1), list(k, 2), list(k, 3)};
    line += " " + OriginItem(g, c);
  }
  UnitWriteLine(unit, line);
}

}  // namespace

void FindAlternateOrigins(SPACEG_TYPE& g) {
  const float v[3] = {0.13f, 0.17f, 0.19f};
  g.polarX = true;
  g.polarY = true;
  g.polarZ = true;
  bool* polar[3] = {&g.polarX, &g.polarY, &g.polarZ};
  for (int n = 2; n <= g.numPrimitive; ++n) {
    const SymOp& op = g.operators(n);
    for (int i = 1; i <= 3; ++i) {
      float w = 0.0f;
      for (int j = 1; j <= 3; ++j) w += op.R(i, j) * v[j - 1];
      if (std::fabs(v[i - 1] - w) > 0.01f) *polar[i - 1] = false;
    }
  }
  g.numOriginCandidates = 1;
  for (int i = 1; i <= 3; ++i) g.originCandidates(1, i) = 0.0f;
  for (int i = 1; i <= 8; ++i) {
    if (g.polarX && i != 1) continue;
    for (int j = 1; j <= 8; ++j) {
      if (g.polarY && j != 1) continue;
      for (int k = 1; k <= 8; ++k) {
        if (g.polarZ && k != 1) continue;
        if (i == 1 && j == 1 && k == 1) continue;
        const float s[3] = {kOriginShiftTable[i - 1], kOriginShiftTable[j - 1], kOriginShiftTable[k - 1]};
        bool accepted = true;
        for (int n = 2; n <= g.numPrimitive && accepted; ++n) accepted = ShiftFitsOperator(g, g.operators(n), s);
        if (!accepted) continue;
        ++g.numOriginCandidates;
        for (int a = 1; a <= 3; ++a) g.originCandidates(g.numOriginCandidates, a) = s[a - 1];
        if (g.numOriginCandidates == kMaxOriginCandidates) return;
      }
    }
  }
}

void PrintOrigins(const SPACEG_TYPE& g, int unit) {
  const int polarCount = (g.polarX ? 1 : 0) + (g.polarY ? 1 : 0) + (g.polarZ ? 1 : 0);
  const std::string count = EditI(g.numOriginCandidates, 0);
  std::string remark;
  if (polarCount == 3) {
    UnitWriteLine(unit, " Number of Alternate origins is infinite.");
    remark = " This is P1: origin anywhere";
  } else if (polarCount == 2) {
    UnitWriteLine(unit, " Number of Alternate origin containing planes is: " + count);
    const char* plane = !g.polarZ ? "A B" : !g.polarY ? "A C" : "B C";
    remark = std::string(" This is a Polar spacegroup: origin anywhere in ") + plane + " plane";
  } else if (polarCount == 1) {
    UnitWriteLine(unit, " Number of Alternate origin containing lines is: " + count);
    const char axis = g.polarX ? 'A' : g.polarY ? 'B' : 'C';
    remark = std::string(" This is a Polar spacegroup: origin is not fixed along ") + axis + " axis";
  } else {
    UnitWriteLine(unit, " Number of Alternate origins is: " + count);
  }
  if (!remark.empty()) UnitWriteLine(unit, remark);
  WriteOriginLine(g, " Origins: ", g.originCandidates, g.numOriginCandidates, unit);
  if (g.numOrigins != g.numOriginCandidates) {
    WriteOriginLine(g, " Non-equivalent origins: ", g.origins, g.numOrigins, unit);
  }
}

bool PolarInXOrY(const SPACEG_TYPE& g) { return g.polarX || g.polarY; }

void ZeroPolarAxes(const SPACEG_TYPE& g, FixedArray<float, 3>& v) {
  if (g.polarX) v(1) = 0.0f;
  if (g.polarY) v(2) = 0.0f;
  if (g.polarZ) v(3) = 0.0f;
}

}  // namespace ket
