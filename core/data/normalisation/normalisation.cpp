#include "core/data/normalisation/normalisation.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/riflessi_new.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/blocks/shell_vectors.hpp"
#include "core/base/numerics/sorting.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/base/text/text.hpp"
#include "core/data/normalisation/cell_content_input.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/normalisation/e_statistics.hpp"
#include "core/data/normalisation/pseudo_translation_stats.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/platform_services.hpp"
#include "core/base/services/progress_reports.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

PSEUDO_TRANSLATION_STATE PseudoTranslationState;
int PseudoTranslationDataFlag = 0;

namespace {

constexpr int kCubicFamily = 6;
constexpr int kMaxPhasingReflections = 4000;
constexpr int kMaxWeakReflections = 1000;

std::span<float> Tail(Array<float>& a, int first, int n) {
  return std::span<float>(a.data() + (first - 1), static_cast<std::size_t>(n));
}
std::span<int> Tail(Array<int>& a, int first, int n) {
  return std::span<int>(a.data() + (first - 1), static_cast<std::size_t>(n));
}

// The normalisation chosen for native data in a full run.
void Normalise() {
  if (RenormalisationSwitch == -1) {
    int mode = 1;
    EDistributionStatistics(mode);
    return;
  }
  if ((LowAngleCorrectionSwitch == 1 && SolventFraction > 0.1f) || LowAngleCorrectionRequest > 0) {
    CorrectBassoTeta(PrintLevel);
  }
  shell_vectors::NreflDim = nrefl;
  for (int i = 1; i <= nrefl; ++i) {
    QCopyB(i) = Eobs(i);
    QCopyA(i) = ReflectionS2(i);
  }
  int mode = 1;
  EStatisticsPerShell(mode);
  for (int i = 1; i <= nrefl; ++i) Eobs(i) = QCopyB(i);
  mode = 2;
  EDistributionStatistics(mode);
}

void ClipLargeE() {
  if (ECutoffFlag != 1) return;
  bool first = true;
  for (int i = 1; i <= nrefl; ++i) {
    if (Eobs(i) <= ECutoff) continue;
    if (first) {
      WriteListingLine("  +++ WARNING - Eobs (too high) modified value +++ ");
      WriteListingLine("");
      first = false;
    }
    WriteListingLine(Blanks(10) + EditI(MillerIndices(1, i), 5) + EditI(MillerIndices(2, i), 5) +
                     EditI(MillerIndices(3, i), 5) + EditF(Eobs(i), 10, 3) + EditF(ECutoff, 10, 3));
    Eobs(i) = ECutoff;
  }
}

// Runs the analysis once; true when a pseudo-translation was found.
bool RunPseudoTranslationAnalysis() {
  PseudoTranslationSetting = -1;
  float slope = 0.0f, intercept = 0.0f, spare = 0.0f, q = 0.0f, p = 0.0f;
  int selected = 0;
  PseudoTranslationStatistics(slope, intercept, spare, q, p, selected);
  if (PseudoTranslationFound <= 0) return false;
  PseudoTranslationState.fit(1) = PseudoTranslationFitSlope;
  PseudoTranslationState.fit(2) = PseudoTranslationFitIntercept;
  PseudoTranslationState.fit(3) = PseudoTranslationFraction;
  SaveStateBlock(1, selected);
  return true;
}

void PseudoTranslationAndOrder(int mode) {
  const int n = nrefl;
  if (SymmetryData.FamilyCode != kCubicFamily) {
    for (int v = 1; v <= n; ++v) Eobs(v) = Eobs(v) * Eobs(v);
    ReportProgress("Performing pseudo-translation statistic", 0, 10);
    PseudoTranslationLowResolutionFlag = 0;
    if (RunPseudoTranslationAnalysis()) {
      if (GraphicsEnabled != 0 && mode == 0) {
        std::string percent = "(" + EditI(std::lround(PseudoTranslationFraction * 100.0f), 3) + "%)";
        int length = 0;
        SqueezeText(percent, length);
        ShowWarningBox("There are pseudotranslational effects " + percent.substr(0, length));
      }
    } else if (LowResolutionMode == 1) {
      PseudoTranslationLowResolutionFlag = 1;
      MessageTitle = "Performing pseudo-translation statistic at low resolution";
      ReportProgress(MessageTitle, 0, 10);
      RunPseudoTranslationAnalysis();
    }
    for (int v = 1; v <= n; ++v) Eobs(v) = std::sqrt(Eobs(v));
  }
  const int first_extended = nrefl + AddedReflectionCount + 1;
  const int extended = ExtendedReflectionCount > 0 ? nrefltot - first_extended + 1 : 0;
  for (int v = first_extended; v < first_extended + extended; ++v) Eobs(v) = -ReflectionS2(v);
  if (mode != 0) return;
  ShellSortRealsWithCompanion(-1, Tail(Eobs, 1, n), 1, n, Tail(EobsOrder, 1, n));
  if (extended > 0) {
    ShellSortRealsWithCompanion(-1, Tail(Eobs, first_extended, extended), 1, extended,
                                Tail(EobsOrder, first_extended, extended));
  }
}

// The F/sigma(F) counts and, in a full run, the two tables.
void FSigmaTables(int mode) {
  const float root_k = std::sqrt(OverallScale);
  FixedArray<float, 10> level_count;
  int total = 0, listed = 0;
  for (int i = 1; i <= nrefl; ++i) {
    const int v = EobsOrder(i);
    ++total;
    const float f = Fobs(v) * root_k, sigma = SigmaFobs(v) * root_k;
    if (SigmaLevel > 0 && SigmaFobs(v) > 0.0f) {
      for (int k = 1; k <= 10; ++k) level_count(k) += f > 0.5f * static_cast<float>(k) * sigma ? 1.0f : 0.0f;
    }
    if (SigmaFobs(v) >= 0.0f) FListWork(++listed) = Fobs(v);
  }
  if (mode != 0) return;
  FixedArray<int, 10> number, percentage, rank, share;
  FixedArray<float, 10> limit;
  const float percent_of = total > 0 ? 100.0f / static_cast<float>(total) : 0.0f;
  for (int k = 1; k <= 10; ++k) {
    number(k) = static_cast<int>(std::lround(level_count(k)));
    percentage(k) = static_cast<int>(std::lround(level_count(k) * percent_of));
  }
  SortRecordsByKey(std::span<float>(FListWork.data(), static_cast<std::size_t>(FListWork.size())), 0, 1, listed, 1, -1);
  const int step = std::max(listed / 10, 1);
  for (int k = 1; k <= 10; ++k) {
    // With fewer than ten values the ranks stop at the last one.
    rank(k) = std::min(k * step, listed);
    limit(k) = rank(k) >= 1 ? FListWork(rank(k)) : 0.0f;
    share(k) = static_cast<int>(std::lround(static_cast<float>(rank(k)) * percent_of));
  }
  WriteListingLine("");
  WriteListingLine("");
  if (SigmaLevel <= 0) {
    WriteListingLine(Blanks(10) + "Number and percentage");
    WriteListingLine(Blanks(13) + "of  F's > limit");
    WriteListingLine("");
    WriteListingLine(Blanks(7) + "number    percentage  param");
    for (int k = 1; k <= 10; ++k)
      WriteListingLine(EditI(rank(k), 13) + EditI(share(k), 11) + "%" + EditF(limit(k), 9, 2));
  } else {
    WriteListingLine(Blanks(10) + "Number and percentage" + Blanks(16) + "Number and percentage");
    WriteListingLine(Blanks(7) + "of  F's > param * sigma(F)" + Blanks(18) + "of  F's > limit");
    WriteListingLine("");
    WriteListingLine(Blanks(7) + "number    percentage  param" + Blanks(10) + "number    percentage  limit");
    for (int k = 1; k <= 10; ++k) {
      WriteListingLine(EditI(number(k), 13) + EditI(percentage(k), 11) + "%" +
                       EditF(0.5f * static_cast<float>(k), 9, 2) + Blanks(3) + EditI(rank(k), 13) +
                       EditI(share(k), 11) + "%" + EditF(limit(k), 9, 2) + Blanks(3));
    }
  }
  StrongFThreshold = limit(7);
  if (SigmaLevel > 0) {
    SigmaLevel = 50;
    for (int k = 1; k <= 10; ++k) {
      if (percentage(k) < 69) {
        SigmaLevel = 5 * k;
        break;
      }
    }
  }
}

}  // namespace

void ComputeEValues(int& mode) {
  ReportProgress(" Computing E's ", 0, 10);
  const int tick_every = nrefl / 10;
  int processed = 0, strong = 0, weak = 0, ticks = 0;
  for (int v = 1; v <= nrefl + AddedReflectionCount; ++v) {
    if (tick_every > 0 && v % tick_every == 0 && ticks < 10) ReportProgress(" ", ++ticks, 10);
    if (DataKind == 2 && Fobs(v) < 0.0f) continue;
    const float e2 = PseudoTranslationDataFlag > 0 ? QCopyA(v) : Eobs(v);
    Eobs(v) = std::sqrt(e2);
    if (v > nrefl) continue;
    ++processed;
    if (Eobs(v) > StrongEThreshold) {
      ++strong;
    } else if (Eobs(v) <= WeakEThreshold) {
      ++weak;
    }
  }
  ReportProgress(" Sorting reflections", 0, -1);
  if (DataKind == 0 && mode == 0) {
    StructureSizeClass();
    Normalise();
  }
  ClipLargeE();
  if (DataKind != 1) nstr = std::min(nstr, strong);
  nstr = std::min(nstr, kMaxPhasingReflections);
  if (mode == 0) WeakReflectionCount = std::min({WeakReflectionCount, weak, kMaxWeakReflections});
  if (PseudoTranslationDataFlag > 0) {
    const int t = std::min({processed - WeakReflectionCount, kMaxPhasingReflections, processed});
    nstr = std::min(strong, t);
  }
  for (long i = 1; i <= EobsOrder.size(); ++i) EobsOrder(i) = static_cast<int>(i);
  if (DataKind == 0) PseudoTranslationAndOrder(mode);
  FSigmaTables(mode);
  if (mode != 0) return;
  if (NativeFlag == 1) {
    PseudoTranslationDataFlag = PseudoTranslationFound > 0 ? 1 : 0;
    SaveRunParameters();
    RestoreRunParameters();
    StoreSortedReflections();
    int status = 0, task = 1;
    PrepareWorkingReflections(status, task);
    MessageText = EditI(nrefl, 7) + " normalized reflections ( " + EditI(nstr, 4) + " strong )  ";
    SetRunStatus(1, MessageText);
    if (DataKind == 0) ListExtremeEValues();
  }
  ClearProgressText();
  FlushStdout();
}

void StoreSortedReflections() {
  PseudoTranslationDataFlag = PseudoTranslationFound > 0 ? 1 : 0;
  const int n = std::min<int>(nrefltot, static_cast<int>(std::min(StoredHkl.size(2), EobsOrder.size())));
  const int with_e = nrefl + AddedReflectionCount;
  for (int i = 1; i <= n; ++i) {
    const int j = EobsOrder(i);
    for (int c = 1; c <= 3; ++c) StoredHkl(c, i) = MillerIndices(c, j);
    StoredE(i) = 0.0f;
    if (i <= with_e) StoredE(i) = (DataKind == 1 && LargestESortSwitch == 1) ? Eobs(j) : Eobs(i);
    StoredF(i) = Fobs(j);
    StoredSigmaF(i) = SigmaFobs(j);
    StoredS2(i) = ReflectionS2(j);
    StoredFSquared(i) = FobsSquared(j);
    StoredSigmaFSquared(i) = SigmaFobsSquared(j);
    StoredRefPhase(i) = ReferencePhase(j);
    StoredCentricCode(i) = CentricCode(j);
    StoredWeight(i) = Weight(j);
    StoredFcalc(i) = CalcAmplitude(j);
    StoredPhase(i) = Phase(j);
    StoredClass(i) = 0;
    if (DataKind == 2 && StoredDerivF.allocated() && DerivF.allocated()) {
      for (int d = 1; d <= DerivativeCount; ++d) {
        StoredDerivF(i, d) = DerivF(j, d);
        StoredDerivSigmaF(i, d) = DerivSigmaF(j, d);
        StoredDerivThird(i, d) = DerivThird(j, d);
      }
    }
  }
}

namespace {

std::string RatioText(int i) {
  if (SigmaLevel < 1) return Blanks(7);
  const float r = SigmaFobs(i) > 0.0f ? Fobs(i) / SigmaFobs(i) : SigmaFobs(i);
  if (r < 0.0f) return "  gen. ";
  if (r > 6.0f) return "     >6";
  return EditF(r, 7, 2);
}

void ListEntries(int first, int last) {
  const bool debug = DebugOutput != 0;
  if (debug) {
    WriteListingLine("   code    h    k    l   E    phase  fo/sig.");
  } else {
    WriteListingLine("   code    h    k    l   E     fo/sig.    code    h    k    l   E     fo/sig. ");
  }
  std::string line;
  int in_line = 0;
  for (int i = std::max(first, 1); i <= last; ++i) {
    std::string entry = EditI(i, 7) + EditI(MillerIndices(1, i), 5) + EditI(MillerIndices(2, i), 5) +
                        EditI(MillerIndices(3, i), 5) + EditF(Eobs(i), 7, 3);
    if (debug) {
      WriteListingLine(entry + EditI(ReferencePhase(i), 5) + RatioText(i) + Blanks(4));
      continue;
    }
    line += entry + RatioText(i) + Blanks(3);
    if (++in_line == 2) {
      WriteListingLine(line);
      line.clear();
      in_line = 0;
    }
  }
  if (in_line > 0) WriteListingLine(line);
}

}  // namespace

void ListExtremeEValues() {
  if (LowResolutionMode == 1) return;
  const int large = nstr;
  int p = ListLength < 0 ? large : ListLength;
  p = std::min(p, large);
  ListLength = p;
  WriteListingLine("");
  WriteListingLine("");
  WriteListingLine("");
  const float e_last = (large >= 1 && large <= Eobs.size()) ? Eobs(large) : 0.0f;
  std::string head = " " + EditI(large, 6) + "  largest E-values > " + EditF(e_last, 6, 3) + " to phase";
  if (p < large) head += ". ( " + EditI(p, 4) + " printed )";
  WriteListingLine(head);
  WriteListingLine("");
  ListEntries(1, p);
  if (p < large) {
    std::string dots = " ";
    for (int k = 0; k < 9; ++k) dots += "  .";
    WriteListingLine(dots);
  }
  const int weak = WeakReflectionCount;
  const int q = std::min(p, weak);
  WriteListingLine("");
  std::string weak_head = EditI(weak, 6) + "  smallest E-values for psi0 and negative quartets";
  if (q < weak) weak_head += " (" + EditI(q, 4) + " printed )";
  WriteListingLine(weak_head);
  WriteListingLine("");
  ListEntries(nrefl - q + 1, nrefl);
}

namespace {
const StartValue kStartValues[] = {PseudoTranslationState, PseudoTranslationDataFlag};
}  // namespace

void ResetNormalisationState() { RestoreStartValues(kStartValues); }

}  // namespace ket
