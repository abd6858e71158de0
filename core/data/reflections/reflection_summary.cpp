#include "core/data/reflections/reflection_summary.hpp"

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "core/base/numerics/rounding.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/base/text/text.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/normalisation/normalisation.hpp"
#include "core/data/reflections/reflection_file.hpp"
#include "core/data/reflections/reflection_merge.hpp"
#include "core/data/reflections/reflection_utils.hpp"
#include "core/data/normalisation/shell_statistics.hpp"
#include "core/data/reflections/unobserved.hpp"
#include "core/data/normalisation/working_set.hpp"

namespace ket {

int ExpectedReflectionCount = 0;
int SphereReflectionCount = 0;
float DataCompleteness = 0.0f;
float EffectiveResolution = 0.0f;
float MergedRint = 0.0f;
int SummaryEntriesRead = 0;
FixedArray<int, 11, 2> AbsenceSigmaTable;

namespace {

// The records of a Fortran format, each a listing line; a format that fails writes nothing.
void Line(std::string_view format, std::initializer_list<FormatValue> values) {
  std::vector<std::string> records;
  if (FormatRecords(format, std::span<const FormatValue>(values.begin(), values.size()), records) != 0) return;
  for (const std::string& record : records) WriteListingLine(record);
}

}  // namespace

void PrintReflectionInputSummary(int mode) {
  if (mode == 1) return;
  const int n = EntriesRead;
  if (n == 0) {
    WriteListingLine(" ");
    WriteListingLine("             No reflections stored ");
    WriteListingLine(" ");
    return;
  }
  SummaryEntriesRead = n;
  if (ZoneAxisCode >= 1 && ZoneAxisCode <= 3) {
    WriteListingLine(" ");
    WriteListingLine(std::string("                  ") + "XYZ"[ZoneAxisCode - 1] + "  Projection");
  }
  if (ReindexFlag == 1) {
    WriteListingLine("");
    const FixedArray<int, 3, 3>& m = ReindexMatrix;
    Line("(3X,\"                h'     \",3I4,\"       h\")", {m(1, 1), m(1, 2), m(1, 3)});
    Line("(3X,\"New indices     k'   = \",3I4,\"   *   k\")", {m(2, 1), m(2, 2), m(2, 3)});
    Line("(3X,\"                l'     \",3I4,\"       l\")", {m(3, 1), m(3, 2), m(3, 3)});
  }
  const std::string label = ObservedDataKind == 1 ? "Fobs" : "Fobs**2";
  if (SigmaLevel == -1) {
    WriteListingLine("");
    if (RadiationKind == 2) {
      WriteListingLine("     *** Warning: Electron diffraction data: ****");
      WriteListingLine("     sigma(F) values will be recomputed as SQRT(F)");
    } else {
      WriteListingLine("     *** Warning: Warning: Problems with sigma(F) ****");
      WriteListingLine("            Values will be recomputed as SQRT(F)");
    }
    WriteListingLine("");
  }
  if (RejectedCount == 0) {
    WriteListingLine("");
    Line("(8X,I7,\"  input \",A,\" reflections\")", {n, std::string_view(label)});
  } else {
    WriteListingLine("");
    WriteListingLine("           Systematically absent reflections:");
    WriteListingLine("");
    WriteListingLine("             h   k   l       Fobs       Sigma(Fobs)");
    for (int r = 1; r <= RejectedListRows; ++r) {
      const FixedArray<int, 5, 11>& t = RejectedReflectionList;
      if (t(1, r) < -9998) {
        WriteListingLine("           .... and so on ");
      } else if (SigmaLevel < 0) {
        Line("(10X,3I4,F13.3,8X,\"-----\")", {t(1, r), t(2, r), t(3, r), static_cast<float>(t(4, r)) / 1000.0f});
      } else {
        Line("(10X,3I4,2F13.3)", {t(1, r), t(2, r), t(3, r), static_cast<float>(t(4, r)) / 1000.0f,
                                  static_cast<float>(t(5, r)) / 1000.0f});
      }
    }
    std::string absent = EditI(RejectedCount, 7);
    int length = 0;
    SqueezeText(absent, length);
    WriteListingLine("");
    Line("(8X,I7,\"  input \",A,\" reflections (\",A,\" systematically absent rejected)\")",
         {n, std::string_view(label), std::string_view(absent).substr(0, static_cast<std::size_t>(length))});
  }
  if (IndexOutOfRange > 0) Line("(9X,I6,\"  rejected reflections with indices .gt. 512\")", {IndexOutOfRange});
  if (BeyondHighResolution > 0)
    Line("(8X,I7,\"  rejected reflections with resolution value > \",F5.2,\" Angstrom\")",
         {BeyondHighResolution, HighResolutionLimit});
  if (BeyondLowResolution > 0)
    Line("(8X,I7,\"  rejected reflections with resolution value < \",F5.2,\" Angstrom\")",
         {BeyondLowResolution, LowResolutionCut});
  if (NegativeSigma > 0) Line("(8X,I7,\"  rejected reflections with Sigma < 0\")", {NegativeSigma});
  if (NegativeObservations > 0) Line("(8X,I7,\"  Fo(s) negative set to 0.0                \")", {NegativeObservations});
  if (AddedReflectionCount > 0)
    Line("(8X,I7,\"  reflections added up to \",F5.2,\" Angstrom resolution\")",
         {AddedReflectionCount, AddedDataResolution});
  const int u = UniqueReflectionCount;
  if (u < nrefl - ExtendedReflectionCount)
    Line("(8X,I7,\"  unmerged reflections\")", {nrefl - ExtendedReflectionCount});
  Line("(8X,I7,\"  independent input reflections\")", {u - AddedReflectionCount});
  if (AddedReflectionCount > 0) Line("(8X,I7,\"  independent added reflections\")", {AddedReflectionCount});

  HighResolutionLimit = 0.5f / std::sqrt(ReadRhoMax);
  LowResolutionLimit = 0.5f / std::sqrt(ReadRhoMin);
  DataResolution = HighResolutionLimit;
  Line("(3X,3I4,\"  maximum  h,k,l  values\")", {MaxIndex(1), MaxIndex(2), MaxIndex(3)});
  Line("(8X,F7.4,\"  maximum s**2 = (sin(theta)/lambda)**2\")", {ReadRhoMax});
  Line("(3X,F5.2,\" -\",F5.2,\"  resolution range (Angstrom)      \")", {LowResolutionLimit, HighResolutionLimit});
  ComputeEffectiveResolution(u);
  Line("(10X,F5.2,\"  effective resolution (Angstrom)      \")", {EffectiveResolution});
  if (ShellStatistics.MeanIOverSigma > 0.0f)
    Line("(4X,F11.3,\"  < Int/sigma(Int) >                     \")", {ShellStatistics.MeanIOverSigma});
  if (DuplicateCount > 0) {
    Line("(15X,\"  Symmetry equivalent reflections merged:\",\"  Rint(F) =\",F7.2,\"%\")", {MergeRint});
    MergedRint = MergeRint;
    if (OmitListRequest == 1.0f)
      Line("(15X,\"  Omitting merged reflections (Rthr =\",F5.2,\") :  Rint(F) =\",F7.2,\"%\")",
           {GroupRThreshold, MergeROverall(2)});
  } else {
    MergedRint = 0.0f;
  }
  const int m = unobserved::UnobservedCount;
  if (m > 0) {
    if (GenerateUnobservedSetting < 0) Line("(8X,I7,\"  reflections are not in input data\")", {m});
    else Line("(8X,I7,\"  reflections (not in input data) have been added\")", {ExtendedReflectionCount});
  }
  if (SigmaLevel > 0 && RejectedCount > 0) {
    for (int j = 1; j <= 11; ++j) {
      AbsenceSigmaTable(j, 1) = Nint(RejectedSigmaCounts(j));
      AbsenceSigmaTable(j, 2) = Nint(100.0f * RejectedSigmaCounts(j) / static_cast<float>(RejectedCount));
    }
    WriteListingLine("");
    WriteListingLine("");
    WriteListingLine("          Systematically absent reflections analysis");
    WriteListingLine("                    Number and percentage");
    WriteListingLine("                 of  F's => param * sigma(F)");
    WriteListingLine("");
    WriteListingLine("                 Number    percentage  param");
    for (int j = 1; j <= 11; ++j)
      Line("(10X,I13,I11,\"%\",F9.2,3X)", {AbsenceSigmaTable(j, 1), AbsenceSigmaTable(j, 2), RejectedSigmaThresholds(j)});
    WriteListingLine("");
  }
  PrintResolutionDistribution(mode);
}

namespace {

std::string RintText(float r) { return r < 0.0f ? "   ----   " : FormatText("(F7.2,\"%\",2X)", {r}); }

// The row label of shell i: " up to" d_1, or d_(i-1) " - " d_i.
std::string ShellLabel(int i, bool wide) {
  const FixedArray<float, 25>& d = unobserved::ShellLimits;
  if (i == 1) return FormatText("(\" up to\",F5.1)", {d(1)});
  (void)wide;
  return FormatText("(F4.1,\" - \",F4.1)", {d(i - 1), d(i)});
}

}  // namespace

void PrintResolutionDistribution(int mode) {
  const SHELL_STATISTICS& st = ShellStatistics;
  const int s = st.ShellCount;
  if (MergeROverallFlag == 1) {
    WriteListingLine("");
    Line("(\"  Distribution of Rint as a function of resolution for merged reflections: Rthr = \",F5.2,\"%.\")",
         {100.0f * GroupRThreshold});
    WriteListingLine("");
    WriteListingLine("           Angstrom      Number     Rint       No.<Rthr    Rint      No.>Rthr    Rint");
    WriteListingLine("");
    FixedArray<float, 3> counts;
    for (int i = 1; i <= s; ++i) {
      std::string row = std::string(10, ' ') + ShellLabel(i, false);
      for (int set = 0; set < 3; ++set) {
        const float count = MergeRShellTable(3 * set + 3, i);
        counts(set + 1) += count;
        row += "   " + EditI(Nint(count), 6) + "   " + RintText(MergeRShellTable(3 * set + 1, i));
      }
      WriteListingLine(row);
    }
    std::string total = std::string(14, ' ') + " All ";
    for (int set = 1; set <= 3; ++set)
      total += "     " + EditI(Nint(counts(set)), 6) + "   " + EditF(MergeROverall(set), 7, 2) + "%";
    WriteListingLine(total);
    // The groups in ranges of equal count by d.
    const SHELL_RATIO_TABLE& ranges = MergeRRangeTable;
    WriteListingLine("");
    WriteListingLine("           Angstrom       Number      Rint");
    WriteListingLine("");
    for (int k = 1; k <= ranges.ShellsUsed; ++k) {
      const std::string lead = "    " + EditI(k, 5) + ")";
      if (ranges.ShellLow(k) <= 9998.0f)
        WriteListingLine(lead + EditF(ranges.ShellLow(k), 5, 2) + " -" + EditF(ranges.ShellHigh(k), 5, 2) +
             EditI(Nint(ranges.ShellReflections(k)), 8) + "     " + EditF(ranges.ShellRatio(k), 8, 2) + "%");
      else
        WriteListingLine(lead + " ---- - ----" + EditI(Nint(ranges.ShellReflections(k)), 8) + "     " + "    ----");
    }
    WriteListingLine("               All    " + EditI(Nint(ranges.ShellReflections(6)), 8) + "     " +
         EditF(ranges.ShellRatio(6), 8, 2) + "%");
  }
  FixedArray<float, 25> ratio = st.MeanFOverSigma;
  FixedArray<float, 25> above = st.PercentAbove4Sigma;
  if (SigmaLevel == 0)
    for (int i = 1; i <= 25; ++i) ratio(i) = above(i) = -99.99f;
  const float dmax_table = st.Resolution;
  if (mode == 0) {
    WriteListingLine("");
    Line("(8X,\"Distribution of reflections up to \",F5.2,\" Ang.\")", {dmax_table});
    WriteListingLine("");
    WriteListingLine("    Angstrom        No. of      No. of      No. of      % of       <F>  <F/sig(F)>   % of");
    WriteListingLine("   resolution      expected    observed     missing  completeness  obs.    obs.    F>4sig(F)");
    WriteListingLine("");
    auto f_text = [](float v) { return v < 0.0f ? std::string("      n.a.") : EditF(v, 10, 2); };
    auto ratio_text = [](float v) {
      if (v < 0.0f) return std::string("   n.a.  ");
      return v >= 9999.0f ? EditG(v, 9, 2) : EditF(v, 7, 2) + "  ";
    };
    auto percent_text = [](float v) { return v < 0.0f ? std::string("    n.a. ") : EditI(Nint(v), 7) + "  "; };
    for (int i = 1; i <= s; ++i) {
      const int observed = ShellCountTable(1, i);
      std::string row = "   " + ShellLabel(i, false) + "   ";
      for (int v : {st.Expected(i), observed, ShellCountTable(2, i), st.Completeness(i)}) row += "   " + EditI(v, 6) + "  ";
      row += f_text(st.MeanF(i)) + " " + ratio_text(ratio(i)).substr(0, 7) + "   " + percent_text(above(i)).substr(0, 7);
      WriteListingLine(row);
    }
    const float e = st.TotalExpected;
    const float o = st.TotalObserved;
    std::string total = "       " + std::string(" All") + std::string(6, ' ');
    for (int v : {Nint(e), Nint(o), Nint(st.TotalMissing), Nint(100.0f * o / e)}) total += " " + EditI(v, 8) + "  ";
    total += f_text(st.TotalMeanF) + " " + ratio_text(SigmaLevel == 0 ? -1.0f : st.TotalMeanFOverSigma).substr(0, 7) +
             "   " + percent_text(SigmaLevel == 0 ? -1.0f : st.TotalPercentAbove4Sigma).substr(0, 7);
    WriteListingLine(total);
    WriteListingLine("");
    Line("(8X,\"% of completeness up to\",F5.2,\" Ang. resolution = \",F6.2)", {HighResolutionLimit, 100.0f * o / e});
  } else if (mode == 2) {
    WriteListingLine("");
    Line("(8X,\"Distribution of reflections up to \",F5.2,\" Ang.\")", {dmax_table});
    WriteListingLine("");
    WriteListingLine(
        "    Angstrom       No. of      No. of      No. of      % of           % of      <F>  <F/sig(F)>  F>4sig(F)");
    WriteListingLine(
        "   resolution     expected    observed     missing   completeness   generated   obs.    obs.        %");
    WriteListingLine("");
    auto f_text = [](float v) { return v < 0.0f ? std::string("   n.a.   ") : EditF(v, 7, 2) + "   "; };
    auto ratio_text = [](float v) { return v < 0.0f ? std::string("   n.a.  ") : EditF(v, 7, 2) + "  "; };
    auto percent_text = [](float v) { return v < 0.0f ? std::string("    n.a. ") : EditI(Nint(v), 7) + "  "; };
    for (int i = 1; i <= s; ++i) {
      std::string row = "   " + ShellLabel(i, true) + "   ";
      for (int v : {st.Expected(i), ShellCountTable(1, i), ShellCountTable(2, i)}) row += "   " + EditI(v, 6) + "  ";
      row += "    " + EditI(st.Completeness(i), 6) + std::string(9, ' ') + EditI(st.Generated(i), 6) + "   " +
             f_text(st.MeanF(i)).substr(0, 7) + " " + ratio_text(ratio(i)).substr(0, 7) + "   " +
             percent_text(above(i)).substr(0, 7);
      WriteListingLine(row);
    }
    const float e = st.TotalExpected;
    WriteListingLine("");
    Line("(8X,\"% of completeness up to\",F5.2,\" Ang. resolution = \",F6.2)",
         {HighResolutionLimit, 100.0f * st.TotalObserved / st.ExpectedToDataResolution});
    WriteListingLine("");
    Line("(8X,\"% of completeness up to\",F5.2,\" Ang. resolution = \",F6.2,/,8X,\"% of  generated   up to\",F5.2,"
         "\" Ang. resolution = \",F6.2)",
         {dmax_table, 100.0f * st.TotalObserved / e, dmax_table, 100.0f * st.TotalGenerated / e});
  }
}

namespace {
const StartValue kStartValues[] = {
    ExpectedReflectionCount, SphereReflectionCount, DataCompleteness, EffectiveResolution, MergedRint,
    SummaryEntriesRead,      AbsenceSigmaTable};
}  // namespace

void ResetReflectionSummary() { RestoreStartValues(kStartValues); }

}  // namespace ket
