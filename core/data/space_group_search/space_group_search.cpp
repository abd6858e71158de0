#include "core/data/space_group_search/space_group_search.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/run_state_reset.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/base/io/file_util.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/data/space_group_search/absence_statistics.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/space_group_search/laue_agreement.hpp"
#include "core/data/space_group_search/laue_determination.hpp"
#include "core/data/space_group_search/laue_tables.hpp"
#include "core/data/reflections/reflection_file.hpp"
#include "core/data/reflections/unobserved.hpp"
#include "core/data/space_group_search/twin_tests.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/directive_values.hpp"
#include "core/base/services/progress_reports.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

FixedArray<float, 5> LaueClassProb;
FixedArray<float, kMaxCandidateSystems, 7> ProbSys;
int numsysEle = 0;
int kfin = 0;
int CurrentSystemRow = 0;
float SearchResolution = 0.0f;
float SemisphereCoverage = 0.0f;
float CoverageThreshold = 0.0f;
std::string SpgReportFileName;

namespace sg_search {
FixedArray<float, kFomWords> FomWork;
int FomWordCount = 0;
FixedArray<int, kFomWords> EntryLaueClass;
}  // namespace sg_search

namespace {

constexpr int kDefaultEntryLaueClass = 10;  // " 1 2/m 1"


// Prior weight 1 / (m + 1) of a crystal-system code 1..8.
float PriorWeight(int code) {
  constexpr int kM[8] = {3, 3, 3, 7, 7, 4, 4, 2};
  return 1.0f / static_cast<float>(kM[code - 1] + 1);
}

void ResetCandidateLists() {
  numsysEle = 1;
  kfin = 1;
  sg_search::FomWordCount = 1;
  for (int i = 1; i <= kMaxCandidateSystems; ++i)
    for (int j = 1; j <= 7; ++j) ProbSys(i, j) = 0.0f;
  for (int i = 1; i <= sg_search::kFomWords; ++i) {
    sg_search::FomWork(i) = 0.0f;
    sg_search::EntryLaueClass(i) = kDefaultEntryLaueClass;
  }
}

bool RowQualifies(int i) {
  if (!(ProbSys(i, 6) > 0.0f)) return false;
  for (int j = 1; j <= 5; ++j)
    if (ProbSys(i, j) > 0.0f) return true;
  return false;
}

// Electron data with enough coverage: every candidate setting from the last to the first
// qualifying row, so that the lists are finished with the last one ranked.
void DebugRow(std::string_view label, int i, int code, bool with_code) {
  if (DebugOutput <= 0) return;
  std::vector<FormatValue> values{label, i};
  if (with_code) values.emplace_back(code);
  for (int j = 1; j <= 7; ++j) values.emplace_back(ProbSys(i, j));
  WriteFormatted(OutputUnit, with_code ? "(A,2I5,7F8.2)" : "(A,I5,7F8.3)", values);
}

void DebugBlankPair() {
  if (DebugOutput <= 0) return;
  WriteListingLine("  ");
  WriteListingLine("  ");
}

void WalkElectronCandidates(bool laue_step_ran) {
  const int n = laue_step_ran ? std::min(numsysEle, kMaxCandidateSystems) : 1;
  if (DebugOutput > 0) WriteListDirected(OutputUnit, {"dopo SystemProb "});
  DebugBlankPair();
  int i0 = 1;
  if (n > 1) {
    i0 = 0;
    for (int i = 1; i <= std::min(n, kMaxCandidateSystems) && i0 == 0; ++i)
      if (RowQualifies(i)) i0 = i;
  }
  for (int ik = n; i0 > 0 && ik >= i0; --ik) {
    const int k = static_cast<int>(std::lround(ProbSys(ik, 6)));
    if (k > 0 && k <= 8) {
      DebugRow("ik,ProbSys(ik,1:7)", ik, k, false);
      ProbSys(ik, 7) = PriorWeight(k);
      DebugRow("ik,mm,(ProbSys(ik,j),j=1,7)", ik, k, true);
    }
  }
  DebugBlankPair();
  WriteListingLine("");
  WriteListingLine(std::string(22, ' ') + "  ****  Space Group Determination Section ****");
  WriteSpgReportLine(std::string(22, ' ') + "<big><b>  ****  Space Group Determination Section ****</b></big>");
  WriteSpgReportLine("");
  sg_search::FomWordCount = 1;
  if (i0 == 0) {
    WriteListingLine(" No candidate crystal system with a positive probability: nothing ranked");
    return;
  }
  kfin = i0 - 1;
  for (int i = n; i >= i0; --i) {
    ++kfin;
    if (DebugOutput > 0) WriteListDirected(OutputUnit, {"i,kfin,numsysEle", i, kfin, numsysEle});
    CurrentSystemRow = i;
    CrystalSystemCode = static_cast<int>(ProbSys(i, 6));
    if (CrystalSystemCode <= 0) continue;
    DebugRow("i,probSys(i,1:7)", i, 0, false);
    for (int j = 1; j <= 5; ++j) {
      const float p = ProbSys(i, j);
      ProbSys(i, j) = (p * p) * (p * p);
      LaueClassProb(j) = ProbSys(i, j);
    }
    RankLaueClassesAndExtinctions(1);
  }
}

// The agreement of equivalents on the raw data that the directive check measured for the crystal
// systems the cell allows: without a dialog the listing is where the user compares them.
void PrintLaueAgreement() {
  if (LaueAgreementTable.Count <= 0) return;
  WriteListingLine(" Agreement of equivalent reflections (raw data) per Laue class of the cell:");
  for (int i = 1; i <= LaueAgreementTable.Count; ++i) {
    const float r = LaueAgreementTable.R(i);
    WriteListingLine("   " + LaueAgreementClassName(LaueAgreementTable.ClassCode(i)) + "  R-int% " +
         (r < 0.0f ? std::string("  no equivalents") : EditF(r, 8, 2)));
  }
  WriteListingLine("");
}

}  // namespace

std::string SpgReportNameFor(std::string_view work_file_name) {
  const std::size_t at = work_file_name.rfind(".bin");
  if (at == std::string_view::npos || at == 0) return "_spg.txt";
  return std::string(work_file_name.substr(0, at)) + "_spg.txt";
}

std::string EscapeReportText(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&#38;"; break;
      case '<': out += "&#60;"; break;
      case '>': out += "&#62;"; break;
      default: out += c;
    }
  }
  return out;
}

void WriteSpgReportLine(std::string_view line) {
  if (UnitIsOpen(SpgReportUnit)) UnitWriteLine(SpgReportUnit, line);
}

void ReadReflectionsForSpaceGroup(std::string& format, int& count, int& status, int& count_copy,
                                  [[maybe_unused]] int fifth) {
  ReportProgress(" Reading reflections ", 0, -1);
  const int operators = SymmetryData.OperatorCount;
  SymmetryData.OperatorCount = 1;
  ReadReflectionFile(format, count, status, 1);
  count_copy = count;
  nrefl = count;
  SymmetryData.OperatorCount = operators;
}

void CheckSearchReflectionCount(int count, int& status) {
  if (count < kMinSearchReflections) {
    MessageText = " Only " + std::to_string(count) + " reflections read from " + TrimmedText(ReflectionFileName) +
                  ":\n too few for the space-group determination, which needs at least " +
                  std::to_string(kMinSearchReflections) + "." + (SpaceGroupGiven == 0 ? " Give the space group." : "");
    int answer = 0;
    ShowErrorBox("ERROR", MessageText, message_kind::kError, answer);
    status = -1;
  }
}

bool SearchBoxWithinBudget(double bytes) {
  if (bytes <= static_cast<double>(kIndexSearchBudgetBytes)) return true;
  MessageText = " The reflections read reach indices up to " + EditI(MaxIndex(1), 0) + " " + EditI(MaxIndex(2), 0) +
                " " + EditI(MaxIndex(3), 0) + ":\n the index box of the space-group search would take " +
                EditI(static_cast<long>(std::min(bytes, 1e15) / 1048576.0), 0) + " MB, beyond the budget of " +
                EditI(kIndexSearchBudgetBytes >> 20, 0) + " MB. Check the indices in the reflection file.";
  int answer = 0;
  ShowErrorBox("ERROR", MessageText, message_kind::kError, answer);
  return false;
}

bool SearchWilsonPlotFailed(int status) {
  if (status >= 0) return false;
  MessageText = " The Wilson plot of the reflections cannot be made: too few of them, or all in one range of"
                " resolution or without intensity.\n The space group cannot be determined.";
  int answer = 0;
  ShowErrorBox("ERROR", MessageText, message_kind::kError, answer);
  return true;
}

void DetermineSpaceGroup() {
  if (GuiSessionState > 0) {
    SpgReportFileName = SpgReportNameFor(WorkFileNames(1));
    int iostat = 0;
    OpenUnit(SpgReportUnit, SpgReportFileName, 0, 1, iostat);
  }
  const float smax = ReadRhoMax;
  SearchResolution = smax > 0.0f ? 0.5f / std::sqrt(smax) : 0.0f;
  CrystalSystemFromCell(1, 0);

  // Share of the lattice points of the half-sphere of radius 1/d-min that the data hold.
  const float radius = 2.0f * std::sqrt(std::max(smax, 0.0f));
  const float points = 2.0f * Pi / 3.0f * (radius * radius * radius) * CellMetric.Volume;
  SemisphereCoverage = points > 0.0f ? std::min(100.0f, 100.0f * static_cast<float>(nrefl) / points) : 0.0f;
  const bool electron = RadiationKind == 2;
  CoverageThreshold = electron ? 10.0f : 50.0f;
  WriteListingLine("");
  WriteListingLine(" Percentage of the semisphere corrisponding");
  WriteListingLine(" to the input reflections given: " + EditF(SemisphereCoverage, 8, 2));
  WriteListingLine("");
  if (SpaceGroupMode >= 0) PrintLaueAgreement();

  int status = 0;
  int task = 1;
  PrepareWorkingReflections(status, task);
  ResetCandidateLists();

  if (!electron) {
    LaueClassProb(1) = 1.0f;
    for (int q = 2; q <= 5; ++q) LaueClassProb(q) = 0.0f;
    if (CrystalSystemCode >= crystal_system::kOrthorhombic) {
      DetermineTwinning(1);
      // Tetragonal, trigonal/hexagonal and cubic cells choose among their Laue classes from E.
      if (MillerIndices.allocated() && CrystalSystemCode > crystal_system::kOrthorhombic &&
          CrystalSystemCode != crystal_system::kRhombohedral)
        DetermineLaueClassFromE(1);
    }
    // A step whose Wilson plot failed has released the working list and said why.
    if (MillerIndices.allocated()) RankLaueClassesAndExtinctions(1);
  } else if (SemisphereCoverage >= CoverageThreshold * 0.5f) {
    const bool laue_step = CrystalSystemCode != crystal_system::kRhombohedral;
    if (laue_step) DetermineLaueClass(1);
    WalkElectronCandidates(laue_step);
  } else if (CrystalSystemCode >= crystal_system::kOrthorhombic) {
    for (int q = 1; q <= LaueClassCount; ++q) LaueClassProb(q) = 1.0f;
    RankLaueClassesAndExtinctions(1);
  }
}

namespace {
const StartValue kStartValues[] = {LaueClassProb,
                                   ProbSys,
                                   numsysEle,
                                   kfin,
                                   CurrentSystemRow,
                                   SearchResolution,
                                   SemisphereCoverage,
                                   CoverageThreshold,
                                   SpgReportFileName,
                                   sg_search::FomWork,
                                   sg_search::FomWordCount,
                                   sg_search::EntryLaueClass};
}  // namespace

void ResetSpaceGroupSearch() { RestoreStartValues(kStartValues); }

}  // namespace ket
