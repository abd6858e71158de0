#include "core/data/normalisation/wilson_plot.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/blocks/module_data.hpp"
#include "core/blocks/reflection_keys.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/base/text/number_format.hpp"
#include "core/base/text/text.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/normalisation/normalisation.hpp"
#include "core/data/reflections/unique_reflections.hpp"
#include "core/data/normalisation/wilson_plot_graph.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "core/refinement/edm_scale.hpp"
#include "core/refinement/scattering_factors.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/directive_values.hpp"
#include "core/base/services/platform_services.hpp"
#include "core/base/services/progress_reports.hpp"

namespace ket {

FixedArray<float, kScatteringSumPoints, 2> ScatteringSumTable;
WILSON_PLOT_DATA WilsonPlotData;
int DensityModificationActive = 0;
float ElectronScaleFactor = 1.0f;
float NegativeOverallB = 0.0f;
int SecondOutputUnit = 46;

namespace {

// Resolution below which the strong-E threshold of a non-electron native data set is raised.
constexpr float kAtomicResolution = 1.25f;

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// One resolution shell of the plot.
struct Slot {
  float a = 0.0f;  // sum of m q
  float b = 0.0f;  // sum of m max(0, q)
  float rho = 0.0f;
  float intensity = 0.0f;
  int count = 0;
  bool Usable() const { return count > 0 && a >= 1e-9 && b >= 1e-9; }
};

void TabulateScatteringSums() {
  ScatteringSumTable.fill(0.0f);
  for (int i = 1; i <= kScatteringSumPoints; ++i) {
    const float s = static_cast<float>(i - 1) * 0.01f;
    float s2 = s * s;
    for (int j = 1; j <= SpeciesCount; ++j) {
      float f = ScatteringFactorAtS2Guarded(j, s2);
      if (DataKind == 1) {
        for (const DeclaredSpecies& a : AnomalousSpecies) {
          if (a.code != j) continue;
          const float real = f + SpeciesFprime(j);
          f = std::sqrt(real * real + SpeciesFdoublePrime(j) * SpeciesFdoublePrime(j));
          break;
        }
      }
      const float n = static_cast<float>(SpeciesCellCount(j));
      ScatteringSumTable(i, 1) += n * f * f;
      ScatteringSumTable(i, 2) += n * f * f;
    }
  }
}

float StrongThreshold() {
  float t = 1.2f;
  if (RadiationKind == 2) {
    t = 1.0f;
  } else if (DataKind == 2) {
    t = 0.8f;
  } else if (HighResolutionLimit >= kAtomicResolution) {
    t = SymmetryData.Centrosymmetric == 1 ? 0.8f : 1.0f;
  }
  if (EMinSetting > -99.0f) t = std::max(EMinSetting, 0.8f);
  return t;
}

void PrintEmptyShellBox(float rho_from, float rho_to) {
  const float d_small = 0.5f / std::sqrt(rho_to);
  const float d_large = 0.5f / std::sqrt(rho_from);
  const std::string lead(10, ' ');
  WriteListingLine("");
  WriteListingLine(lead + Repeat('*', 46));
  WriteListingLine(lead + "** Some problems in Wilson-plot procedure:  **");
  WriteListingLine(lead + "** no reflections in range " + EditF(d_small, 6, 3) + "-" + EditF(d_large, 6, 3) + " Ang. **");
  WriteListingLine(lead + "** If program fails, check reflections.     **");
  WriteListingLine(lead + Repeat('*', 46));
}

void PrintShellTable(int points, float w, const FixedArray<float, kWilsonMaxPoints>& mean_b) {
  WriteListingLine("");
  WriteListingLine("");
  WriteListingLine("");
  WriteListingLine(std::string(20, ' ') + "least squares plot");
  WriteListingLine("");
  WriteListingLine(" range" + std::string(6, ' ') + "rho=(sinth/lam)**2" + std::string(6, ' ') + "number" + std::string(6, ' ') +
       "mean rho" + std::string(7, ' ') + "mean i" + std::string(7, ' ') + "mean exp(-2*b*rho)*E**2" +
       std::string(3, ' ') + "debye" + std::string(7, ' ') + "wilson");
  const WILSON_PLOT_DATA& p = WilsonPlotData;
  for (int i = 1; i <= points; ++i) {
    const float from = RhoMin + static_cast<float>(i - 1) * w;
    const float to = std::min(RhoMin + static_cast<float>(i + 1) * w, RhoMax);
    WriteListingLine(" " + EditI(i, 3) + EditF(from, 15, 4) + "  -" + EditF(to, 8, 4) + EditI(p.Count(i), 11) +
         EditF(p.MeanRho(i), 14, 4) + EditF(p.MeanIntensity(i), 14, 1) + EditF(mean_b(i), 23, 4) +
         EditF(p.Debye(i), 15, 4) + EditF(p.Wilson(i), 13, 4));
  }
}

// One pass of binning, shell clean-up, pair merge and fit. false on failure of a normal call, or
// when no fit is possible.
bool WilsonPass(bool quiet, bool last, int n, int& shells, float& scale, float& b_factor) {
  const bool derivative = DataKind == 2;
  const bool all_in = !derivative && DensityModificationActive == 0;
  const float c = SymmetryData.LatticeMultiplicity;
  auto shell_of = [&](float rho, float w_shells) {
    return TruncateInto((rho - RhoMin) * w_shells / (RhoMax - RhoMin) + 1.0f, 1, shells);
  };
  float w = (RhoMax - RhoMin) / static_cast<float>(shells);
  if (!derivative) {
    bool first_shell = false;
    for (int i = 1; i <= n && !first_shell; ++i) {
      first_shell = shell_of(ReflectionS2(i), static_cast<float>(shells)) == 1;
    }
    if (!first_shell) {
      float least = ReflectionS2(1);
      for (int i = 2; i <= n; ++i) least = std::min(least, ReflectionS2(i));
      RhoMin = least;
      w = (RhoMax - RhoMin) / static_cast<float>(shells);
    }
  }
  std::vector<Slot> slot(kWilsonShellSlots + 2);
  for (int i = 1; i <= n; ++i) {
    const float rho = ReflectionS2(i);
    const float f = Fobs(i);
    if (!all_in && (rho < RhoMin || rho > RhoMax || f < 0.0f)) continue;
    Slot& s = slot[shell_of(rho, static_cast<float>(shells))];
    const float m = static_cast<float>(Multiplicity(i));
    s.a += m * QCopyA(i);
    s.b += m * std::max(0.0f, QCopyB(i));
    s.rho += m * rho;
    s.intensity += m * std::max(0.0f, f * f) / (Epsilon(i) * c);
    s.count += Multiplicity(i);
  }
  // Empty shells: removed in a normal call, cut off in a quiet one.
  int kept = 0;
  for (int i = 1; i <= shells; ++i) {
    if (slot[i].count > 0) {
      slot[++kept] = slot[i];
      continue;
    }
    if (quiet) break;
    if (last) {
      PrintEmptyShellBox(RhoMin + static_cast<float>(i - 1) * w, RhoMin + static_cast<float>(i) * w);
      ShowWarningBox(
          "Some problems in Wilson-plot procedure.\nIf program fails, check reflections.\n"
          "Details in output file");
    }
  }
  for (int i = kept + 1; i <= kWilsonShellSlots + 1; ++i) slot[i] = Slot{};
  while (kept > 0 && !slot[kept].Usable()) slot[kept--] = Slot{};
  WilsonPlotData.ShellsLeft = kept > 0 ? 1 : 0;
  if (!quiet && kept < 2) return false;

  WILSON_PLOT_DATA& p = WilsonPlotData;
  FixedArray<float, kWilsonMaxPoints> mean_b;
  int points = 0;
  bool good_seen = false;
  for (int i = 1; i <= kept; ++i) {
    if (!slot[i].Usable()) {
      if (!good_seen) continue;
      if (!quiet) return false;
    }
    good_seen = true;
    const Slot& lo = slot[i];
    const Slot& hi = slot[i + 1];
    const int count = lo.count + hi.count;
    const float f = 1.0f / static_cast<float>(std::max(1, count));
    ++points;
    p.Count(points) = count;
    p.MeanRho(points) = (lo.rho + hi.rho) * f;
    p.MeanIntensity(points) = (lo.intensity + hi.intensity) * f;
    mean_b(points) = (lo.b + hi.b) * f;
    p.Debye(points) = count == 0 ? -20.0f : std::log((lo.b + hi.b) * f);
    p.Wilson(points) = count == 0 ? -20.0f : std::log((lo.a + hi.a) * f);
  }
  p.PointCount = points;
  if (last && PrintLevel > 0) PrintShellTable(points, w, mean_b);

  LINE_FIT_SUMS fit;
  for (int i = 1; i <= points; ++i) fit.Add(static_cast<float>(p.Count(i)), p.MeanRho(i), p.Debye(i));
  float a = 0.0f, b = 0.0f;
  // Fewer than two distinct points leave the line undefined, in a quiet call too.
  if (points < 2 || !fit.Solve(a, b)) return false;
  p.Intercept = a;
  p.Slope = b;
  scale = std::exp(-a);
  b_factor = -0.5f * b;
  if (last && PrintLevel > 0) {
    WriteListingLine("normal equations");
    WriteListingLine(" " + EditE(fit.Sxx, 11, 3) + " * slope +" + EditE(fit.Sx, 11, 3) + " * intercept =" + EditE(fit.Sxy, 11, 3));
    WriteListingLine(" " + EditE(fit.Sx, 11, 3) + " * slope +" + EditE(fit.Sn, 11, 3) + " * intercept =" + EditE(fit.Sy, 11, 3));
    WriteListingLine("");
    WriteListingLine("slope =" + EditF(b, 8, 4) + "    intercept =" + EditF(a, 8, 4) +
         "    temperature factor (b) =" + EditF(b_factor, 8, 4) + "    scale =" + EditF(scale, 8, 4));
    WriteListingLine(std::string(51, ' ') + "f(absolute)**2 = scale*f(observed)**2");
  }
  shells = points;
  return true;
}

}  // namespace

void ExpectedIntensityScale(float& b_factor, float& scale) {
  IndexGridRow = 2 * MaxIndex(3) + 1;
  IndexGridPlane = (2 * MaxIndex(2) + 1) * IndexGridRow;
  IndexGridOffset = MaxIndex(1) * IndexGridPlane + MaxIndex(2) * IndexGridRow + MaxIndex(3);
  AllocInvarStuff(kAllocate);
  EstimateScaleAndBForEdm();
  AllocInvarStuff(kRelease);
  b_factor = EdmTemperatureFactor;
  scale = EdmScaleFactor;
}

float ExpectedIntensity(float rho) {
  const float t = 100.0f * std::sqrt(rho);
  // The last interval serves every s beyond the table: no read past its end.
  const int j = TruncateInto(t + 1.5f, 2, kScatteringSumPoints - 1);
  const float u = t - static_cast<float>(j - 1);
  const float t0 = ScatteringSumTable(j - 1, 2);
  const float t1 = ScatteringSumTable(j, 2);
  const float t2 = ScatteringSumTable(j + 1, 2);
  const float d = (t2 - t0) * 0.5f;
  return ((t0 + d) - t1) * u * u + d * u + t1;
}

namespace {

// The end of every call: the progress line cleared and, after a failure, the reflection arrays
// released.
void EndWilsonPlot(bool failed) {
  ReportProgress(" ", 0, -1);
  FlushStdout();
  if (failed) AllocRiflessi(kRelease);
}

// Where the data job read the reflections, for a message; empty when it named no file.
std::string ReflectionSource() {
  const std::string name = TrimmedText(MtzInputFlag == 1 ? MtzFileName : ReflectionFileName);
  if (name == "card reader") return "the directive file";
  return name.empty() ? name : "file " + name;
}

// A failed fit: an error box in a normal call, then the end of the call. why: what is wrong with
// the reflections, said of their file when the data job named one.
void FailWilsonPlot(bool normal, int& status, const std::string& why) {
  if (normal) {
    MessageText = "Wilson-plot procedure in error. Check reflections";
    if (const std::string source = ReflectionSource(); !source.empty())
      MessageText += "\n The reflections of " + source + " " + why;
    int answer = 0;
    ShowErrorBox("ERROR", MessageText, message_kind::kError, answer);
  }
  status = -1;
  EndWilsonPlot(true);
}

// The settings of the normalisation at their values for a new plot.
void ResetPlotSettings(bool native) {
  // Eobs gets fresh E^2 below and QCopyA the unscaled q: a pseudo-translation flag left from an
  // earlier normalisation would make the E values be taken from q.
  PseudoTranslationDataFlag = 0;
  WeakReflectionCount = native ? 1000 : 0;
  RhoLimit = 1.0f;
  RhoMin = 0.0f;
  StrongEThreshold = StrongThreshold();
  WeakEThreshold = 0.3f;
  if (SymmetryData.Centrosymmetric == 1) BuildOperatorTables();
  if (native) RestoreRunParameters();
}

// rho of the measured reflections; returns how many of them count for the number of shells (the
// positive ones of a derivative).
int ComputeReflectionRho(int n) {
  int counted = n;
  for (int i = 1; i <= n; ++i) {
    ReflectionS2(i) = ReflectionRho(MillerIndices(1, i), MillerIndices(2, i), MillerIndices(3, i));
  }
  if (DataKind == 2) {
    counted = 0;
    for (int i = 1; i <= n; ++i) counted += Fobs(i) > 0.0f ? 1 : 0;
  }
  return counted;
}

// Epsilon, multiplicity and the unscaled normalised intensity q of every reflection.
void ComputeUnscaledIntensities(int total) {
  const float c = SymmetryData.LatticeMultiplicity;
  for (int i = 1; i <= total; ++i) {
    const FixedArray<int, 3> index{MillerIndices(1, i), MillerIndices(2, i), MillerIndices(3, i)};
    ReflectionEpsilon(index, Epsilon(i), Multiplicity(i));
    const float sigma = ExpectedIntensity(ReflectionS2(i));
    const float q = (Fobs(i) * Fobs(i) / c) / (sigma * Epsilon(i));
    QCopyA(i) = q;
    QCopyB(i) = q;
  }
}

int ShellCount(int counted) {
  const int n_prime = counted <= 100 ? 100 : counted;
  return std::min(29, static_cast<int>(8.0f * std::log10(0.05f * static_cast<float>(n_prime) + 0.5f)));
}

// The rho range of the shells: that of the reflections that enter them.
void SetShellRange(int n) {
  float least = 9999.0f, greatest = -9999.0f;
  for (int i = 1; i <= n; ++i) {
    if (DataKind == 2 || DensityModificationActive != 0) {
      if (Fobs(i) < 0.0f) continue;
    }
    least = std::min(least, ReflectionS2(i));
    greatest = std::max(greatest, ReflectionS2(i));
  }
  if (DataKind == 2 || DensityModificationActive != 0) {
    RhoMin = least;
    RhoMax = greatest;
  } else {
    RhoMin = 0.0f;
    // A range left empty by the caller would put every reflection beyond the last shell.
    if (RhoMax <= RhoMin) RhoMax = greatest;
  }
}

// Electron data after the first pass: amplitudes and q on the scale of that pass.
void ScaleElectronData(int n, float scale) {
  ElectronScaleFactor = std::sqrt(scale);
  for (int i = 1; i <= n; ++i) {
    Fobs(i) *= ElectronScaleFactor;
    SigmaFobs(i) *= ElectronScaleFactor;
    QCopyA(i) *= scale;
    QCopyB(i) *= scale;
  }
}

// The scale and B of the fitted line; electron data in a normal call are fitted twice, the second
// time on the scale of the first. false when a pass fails.
bool FitScaleAndB(bool normal, int n, int& shells, float& scale, float& b_factor) {
  ReportProgress(" Computing Wilson plot", 0, -1);
  SetShellRange(n);
  const int passes = (RadiationKind == 2 && normal) ? 2 : 1;
  ElectronScaleFactor = 1.0f;
  for (int pass = 1; pass <= passes; ++pass) {
    if (!WilsonPass(!normal, pass == passes, n, shells, scale, b_factor)) return false;
    if (pass == 1) {
      WilsonPlotData.FirstPassScale = scale;
      if (RadiationKind == 2 && passes == 2) ScaleElectronData(n, scale);
    }
  }
  return true;
}

// The plot shows the fitted B, before a negative one is replaced.
void DrawFittedPlot(bool normal, float b_factor) {
  if (normal && DataKind != 2 && WilsonPlotData.PointCount > 2) {
    OverallB = b_factor;
    DrawWilsonPlot();
  }
}

// Low-resolution data with a small B: the estimate of density modification instead.
void TakeLowResolutionEstimate(float& b_factor, float& scale) {
  if (b_factor < 3.0f && LowResolutionMode > 0) {
    ExpectedIntensityScale(b_factor, scale);
    WriteListDirected(6, {std::string_view("B factor and scale calculated as "), b_factor, scale});
  }
}

// A negative B is reported (in a normal call) and replaced by 0.001, which is then kept as if the
// user had given it.
void ReplaceNegativeB(bool normal, float& b_factor, int& b_flag) {
  if (b_factor < 0.0f) {
    if (normal) {
      NegativeOverallB = b_factor;
      WriteListingLine("");
      WriteListingLine(" *** Warning *** Negative overall Thermal Factor  set to 0.001 ***");
      if (GraphicsEnabled != 0) {
        std::string value = EditF(b_factor, 10, 3);
        int length = 0;
        SqueezeText(value, length);
        ShowWarningBox("Negative overall Thermal Factor = " + value.substr(0, length) + " set to 0.001");
      }
    }
    b_factor = 0.001f;
    b_flag = 0;
    if (RenormalisationSwitch != 1) RenormalisationSwitch = -1;
  }
}

void ReportUserOverallB(float b_factor) {
  const std::string message = " *** Overall Thermal Factor set to" + EditF(b_factor, 6, 2) + " by the user ***";
  WriteListingLine("");
  WriteListingLine(" " + Repeat('+', 78));
  WriteListingLine("");
  WriteListingLine(message);
  if (UnitIsOpen(SecondOutputUnit)) UnitWriteLine(SecondOutputUnit, message);
}

// E squared, renormalised to a multiplicity-weighted mean of 1 over the measured ones; without a
// fitted line the scale becomes that of the renormalisation.
void ComputeESquared(int n, int total, bool fitted, float b_factor, float& scale) {
  float sum_e2 = 0.0f, sum_m = 0.0f;
  for (int i = 1; i <= total; ++i) {
    if (DataKind == 2 && Fobs(i) < 0.0f) continue;
    Eobs(i) = QCopyB(i) * scale * std::exp(2.0f * b_factor * ReflectionS2(i));
    if (i <= n) {
      sum_e2 += static_cast<float>(Multiplicity(i)) * Eobs(i);
      sum_m += static_cast<float>(Multiplicity(i));
    }
  }
  const float mean = sum_m > 0.0f ? sum_e2 / sum_m : 0.0f;
  if (mean > 0.0f) {
    const float inverse = 1.0f / mean;
    for (int i = 1; i <= total; ++i) {
      if (DataKind == 2 && Fobs(i) < 0.0f) continue;
      Eobs(i) *= inverse;
    }
    if (!fitted) scale = inverse;
  }
}

// The first reflection whose E squared is not a finite number, 0 when there is none. Only broken
// data make one: an amplitude that is infinite, NaN or whose square overflows.
int FirstNonFiniteE(int total) {
  for (int i = 1; i <= total; ++i) {
    if (DataKind == 2 && Fobs(i) < 0.0f) continue;
    if (!std::isfinite(Eobs(i))) return i;
  }
  return 0;
}

// Names the reflection to blame: the first whose own F squared or intensity ratio is not finite,
// else the first without a finite E (a non-finite sum spoils them all).
void ReportNonFiniteE(int first, int total) {
  int i = first;
  for (int j = 1; j <= total; ++j) {
    if (!std::isfinite(Fobs(j) * Fobs(j)) || !std::isfinite(QCopyA(j))) {
      i = j;
      break;
    }
  }
  WriteListingLine("");
  WriteListingLine(" The normalised intensity of reflection" + EditI(MillerIndices(1, i), 5) + EditI(MillerIndices(2, i), 5) +
                   EditI(MillerIndices(3, i), 5) + " (F = " + FormatDoubleG(Fobs(i)) + ") is not a finite number:");
  WriteListingLine(" check that reflection in the reflection file.");
}

// Hand over to the normalised structure factors.
void ComputeNormalisedAmplitudes(bool normal, bool native, float b_factor, float scale, int quiet) {
  if (normal) {
    WriteListingLine("");
    WriteListingLine(" " + Repeat('+', 78));
  }
  OverallB = b_factor;
  OverallScale = scale;
  NativeFlag = native ? 1 : 0;
  int mode = quiet;
  ComputeEValues(mode);
  DefaultStrongCount = nstr;
}

}  // namespace

void ComputeWilsonPlot(int& quiet, int& status) {
  const bool normal = quiet == 0;
  const bool native = DataKind == 0;
  if (native) {
    int st = 0, task = 1;
    PrepareWorkingReflections(st, task);
    if (st < 0) {
      status = -1;
      EndWilsonPlot(true);
      return;
    }
  }
  ResetPlotSettings(native);
  float b_factor = UserOverallB;
  OverallB = b_factor;
  int b_flag = UserOverallBFlag;
  if (StrongReflectionRequest > 0) nstr = StrongReflectionRequest;
  EnsureWorkingVectors();

  // Expected intensity of the cell content.
  TabulateScatteringSums();

  ReportProgress(" ", 0, -1);
  const int n = nrefl;
  const int total = nrefl + AddedReflectionCount;
  const int counted = ComputeReflectionRho(n);
  ComputeUnscaledIntensities(total);

  float scale = 1.0f;
  bool fitted = false;
  if (!(DataKind == 1 && AnomalousWilsonSwitch == 0)) {
    int shells = ShellCount(counted);
    if (n == 0) {
      WriteListingLine("");
      WriteListingLine(" *** error *** no reflections supplied");
      status = -1;
      EndWilsonPlot(true);
      return;
    }
    if (PrintLevel > 0 && b_flag < 0) WriteListingLine(" number of points on wilson plot =" + EditI(shells, 3));
    if (b_flag < 0) {
      if (!FitScaleAndB(normal, n, shells, scale, b_factor)) {
        FailWilsonPlot(normal, status,
                       "(" + std::to_string(n) + " unique) are too few, or too weak, to fill two resolution shells");
        return;
      }
      fitted = true;
      DrawFittedPlot(normal, b_factor);
      TakeLowResolutionEstimate(b_factor, scale);
      ReplaceNegativeB(normal, b_factor, b_flag);
    }
    if (UserOverallBFlag == 0) ReportUserOverallB(b_factor);
    if (b_flag == 0) scale = 1.0f;
  }

  ComputeESquared(n, total, fitted, b_factor, scale);
  if (const int broken = FirstNonFiniteE(total); broken > 0) {
    if (normal) ReportNonFiniteE(broken, total);
    FailWilsonPlot(normal, status, "give an intensity that is not a finite number (see the output file)");
    return;
  }
  ComputeNormalisedAmplitudes(normal, native, b_factor, scale, quiet);
  EndWilsonPlot(false);
}

namespace {
const StartValue kStartValues[] = {ScatteringSumTable,  WilsonPlotData,   DensityModificationActive,
                                   ElectronScaleFactor, NegativeOverallB, SecondOutputUnit};
}  // namespace

void ResetWilsonPlotData() { RestoreStartValues(kStartValues); }

}  // namespace ket
