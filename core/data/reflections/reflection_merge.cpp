#include "core/data/reflections/reflection_merge.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/data/reflections/mtz_input.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "core/base/io/file_util.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/base/numerics/sorting.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_scattering.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/base/text/text.hpp"
#include "core/data/normalisation/cell_content_input.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/normalisation/normalisation.hpp"
#include "core/data/reflections/reflection_file.hpp"
#include "core/data/reflections/reflection_utils.hpp"
#include "core/data/reflections/reflection_work_file.hpp"
#include "core/data/reflections/unique_reflections.hpp"
#include "core/data/reflections/unobserved.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/directive_values.hpp"
#include "core/base/services/progress_reports.hpp"

namespace ket {

Array<int> EquivalentLink;
int DuplicateCount = 0;
int UniqueReflectionCount = 0;
int ZoneAxisCode = 0;
float DataDMin = 0.0f;
float AddedDataResolution = 9999.0f;
float GenerationLimit = -99.0f;
float GenerationRhoLimit = 0.0f;
FixedArray<float, 9, 25> MergeRShellTable;
FixedArray<float, 3> MergeROverall;
int MergeROverallFlag = 0;
SHELL_RATIO_TABLE MergeRRangeTable;
float ExtrapolationResolution = 1.25f;
int MergeShellCount = 0;
FixedArray<float, 18> ElectronScatteringMeans;

namespace {

constexpr int kElectronEquivalentsUnit = 32;

void Warn(const std::string& title, const std::string& text, bool listing) {
  MessageTitle = title;
  MessageText = text;
  ShowWarningBox(MessageText);
  if (!listing) return;
  UnitWriteLine(OutputUnit, "");
  UnitWriteLine(OutputUnit, " *** Warning: " + TrimmedText(title));
  UnitWriteLine(OutputUnit, " *** " + TrimmedText(text));
  UnitWriteLine(OutputUnit, "");
}

// The amplitude made negative: the mark of a merged-away member.
float Negated(float f) { return std::fabs(f) <= 0.00001f ? -0.0001f : -std::fabs(f); }

// Electron scattering factors of the species averaged over the resolution shells of the data.
void AverageElectronFactors() {
  const int m = std::max(nrefl, 100);
  const int k = std::min(30, static_cast<int>(8.0f * std::log10(0.05f * static_cast<float>(m) + 0.5f)));
  std::vector<int> counts(static_cast<std::size_t>(k) + 1, 0);
  std::vector<float> sums(static_cast<std::size_t>(k) + 1, 0.0f);
  const FixedArray<float, 6>& g = CellMetric.ResolutionCoefficients;
  int n = 0;
  for (int r = 1; r <= WorkBlocksFor(nrefl) && n < nrefl; ++r) {
    ReadWorkBlock(r);
    for (int e = 1; e <= RecordsPerBlock && n < nrefl; ++e) {
      ++n;
      int h = 0;
      int kk = 0;
      int l = 0;
      UnpackMillerIndex(WorkWordInt(e, 1), h, kk, l);
      const float fh = static_cast<float>(h);
      const float fk = static_cast<float>(kk);
      const float fl = static_cast<float>(l);
      const float rho = fh * fh * g(1) + fk * fk * g(2) + fl * fl * g(3) + fh * fk * g(4) + fh * fl * g(5) + fk * fl * g(6);
      const int shell = TruncateInto(static_cast<float>(k) * rho / RhoMax + 1.0f, 1, k);
      ++counts[static_cast<std::size_t>(shell)];
      sums[static_cast<std::size_t>(shell)] += rho;
    }
  }
  for (int t = 1; t <= SpeciesCount; ++t) ElectronScatteringMeans(t) = 0.0f;
  for (int b = 1; b <= k; ++b) {
    const std::size_t ib = static_cast<std::size_t>(b);
    if (counts[ib] == 0) continue;  // an empty shell has no mean rho and no weight
    const float rb = sums[ib] / static_cast<float>(counts[ib]);
    const float wb = static_cast<float>(counts[ib]) / static_cast<float>(nrefl);
    for (int t = 1; t <= SpeciesCount; ++t) {
      float f = 0.0f;
      for (int i = 1; i <= 4; ++i)
        if (SpeciesB(i, t) * rb <= 60.0f) f += SpeciesA(i, t) * std::exp(-SpeciesB(i, t) * rb);
      if (SpeciesElectronFlag(t) != 0) f = 0.023934f * (static_cast<float>(SpeciesAtomicNumber(t)) - f) / rb;
      ElectronScatteringMeans(t) += wb * f;
    }
  }
  FinishSpeciesRecord();
  ElectronFactorsReady = 1;
}

}  // namespace

void ReadAndMergeReflections(std::string& format, int& count, int& status, int& unique_count) {
  ReportProgress(" Reading reflections ", 0, -1);
  for (int j = 1; j <= 11; ++j) {
    RejectedSigmaThresholds(j) = 0.5f * static_cast<float>(j - 1);
    RejectedSigmaCounts(j) = 0.0f;
  }
  ElectronPlotCount = 0;
  ReadReflectionFile(format, count, status, 0);
  if (status < 0) return;
  FlushStdout();

  ReportProgress(" Merging reflections ", 0, 0);
  CheckIndexGridBudget(status);
  if (status < 0) return;
  AllocateIndexGrid();
  AddedDataResolution = 9999.0f;
  if (AddedReflectionCount == 1) {
    // The second MTZ file goes after the stored reflections; the grid is then sized again from
    // the index maxima that its reflections may have raised.
    int blocks = WorkBlockCounter, fill = WorkBlockFill;
    ReadMTZData(blocks, fill, HklIndexGrid, GridMultiplierH, GridMultiplierK);
    ReleaseIndexGrid();
    CheckIndexGridBudget(status);
    if (status < 0) return;
    AllocateIndexGrid();
  }
  const int n_total = count + AddedReflectionCount;
  EquivalentLink.allocate(std::max(1, n_total));

  DuplicateCount = 0;
  UniqueReflectionCount = 0;
  float sigma_sum = 0.0f;
  int sigma_count = 0;
  int n = 0;
  for (int r = 1; r <= WorkBlocksFor(n_total) && n < n_total; ++r) {
    ReadWorkBlock(r);
    for (int e = 1; e <= RecordsPerBlock && n < n_total; ++e) {
      ++n;
      if (n_total >= 10 && n % (n_total / 10) == 0) ReportProgress("", n / (n_total / 10), 10);
      int h = 0;
      int k = 0;
      int l = 0;
      UnpackMillerIndex(WorkWordInt(e, 1), h, k, l);
      float s = ObservedDataKind == 1 ? WorkWordReal(e, 5) : WorkWordReal(e, 8);
      if (std::fabs(s) < 0.001f) s = 0.1f;
      sigma_sum += s;
      ++sigma_count;
      const long cell = GridCell(h, k, l);
      if (HklIndexGrid(cell) == 0) {
        HklIndexGrid(cell) = n;
        EquivalentLink(n) = 0;
        ++UniqueReflectionCount;
      } else {
        ++DuplicateCount;
        EquivalentLink(n) = HklIndexGrid(cell);
        SetWorkWordReal(e, 4, Negated(WorkWordReal(e, 4)));
        if (n > count) --AddedReflectionCount;
      }
    }
    WriteWorkBlock(r);
  }

  const float s0 = sigma_sum / static_cast<float>(sigma_count);
  float value_sum = 0.0f;
  float spread_sum = 0.0f;
  n = 0;
  for (int r = 1; r <= WorkBlocksFor(n_total) && n < n_total; ++r) {
    ReadWorkBlock(r);
    for (int e = 1; e <= RecordsPerBlock && n < n_total; ++e) {
      ++n;
      value_sum += std::fabs(ObservedDataKind == 2 ? WorkWordReal(e, 7) : WorkWordReal(e, 4));
      float s = ObservedDataKind == 1 ? WorkWordReal(e, 5) : WorkWordReal(e, 8);
      if (std::fabs(s) < 0.001f) s = 0.1f;
      spread_sum += std::fabs(s0 - s);
    }
  }
  const float mean_value = value_sum / static_cast<float>(sigma_count);
  const float mean_spread = spread_sum / static_cast<float>(sigma_count);
  if (mean_value <= s0) {
    Warn("Problems with sigma(F)", "Abnormal values for sigma(F).\nCheck reflections.", true);
  } else if (mean_spread < 0.01f) {
    std::string title = "Problems with sigma(F)";
    std::string text;
    if (SigmaLevel == 0) {
      if (RadiationKind == 2) {
        title = "Electron diffraction data:";
        text = "sigma(F) values will be recomputed as SQRT(F)";
      } else {
        text = "No sigma in input.\nValues will be recomputed as SQRT(F)";
      }
    } else {
      text = "Invalid values for sigma(F).\nCheck reflections.\nValues will be recomputed as SQRT(F)";
    }
    Warn(title, text, false);
    SigmaLevel = -1;
  }

  if (IndexUsedFlags(1) == 0) ZoneAxisCode = 1;
  if (IndexUsedFlags(2) == 0) ZoneAxisCode = 2;
  if (IndexUsedFlags(3) == 0) ZoneAxisCode = 3;
  const int family = SymmetryData.FamilyCode;
  if ((family == 4 || family == 5) && ZoneAxisCode != 3) ZoneAxisCode = 0;
  if (family == 6) ZoneAxisCode = 0;

  DataDMin = 0.5f / std::sqrt(ReadRhoMax);
  LowResolutionLimit = 0.5f / std::sqrt(ReadRhoMin);
  const bool added = AddedReflectionCount > 0;
  std::string text = FormatText("(I7,\" reflections, resolution range: \",F5.2,\" -\",F5.2)",
                                {added ? UniqueReflectionCount - AddedReflectionCount : UniqueReflectionCount,
                                 LowResolutionLimit, DataDMin});
  if (added)
    text += FormatText("(\" (Added \",I7,\" reflections up to \",F5.2,\")\")", {AddedReflectionCount, AddedDataResolution});
  CollapseDoubleBlanks(text);
  SetRunStatus(1, text);

  if (UseVld == 1 || UseMdm == 1) GenerateUnobservedSetting = -2;
  if (GenerateUnobservedSetting == -1 && DataKind == 0 && RadiationKind != 2) {
    if (StructureType < 4) {
      if (BiasCorrectionSetting == 0) {
        if (AsymmetricUnitAtoms > 10.0f && DataDMin >= ExtrapolationResolution) {
          GenerateUnobservedSetting = 0;
          BiasCorrectionSetting = 1;
        }
      } else if (BiasCorrectionSetting == 1) {
        GenerateUnobservedSetting = 0;
      }
    } else if (DataDMin >= ExtrapolationResolution) {
      GenerateUnobservedSetting = 0;
    }
  }

  nrefl = n_total;
  RhoMax = ReadRhoMax;
  const FixedArray<int, 3> saved_max = MaxIndex;

  float d = 0.0f;
  if (GenerateUnobservedSetting < 0) {
    GenerationRhoLimit = ReadRhoMax;
    GenerationLimit = -99.0f;
  } else {
    if (GenerateUnobservedSetting == 0) {
      if (StructureType <= 3) {
        GenerationLimit = std::min(DataDMin - 0.1f, 1.0f);
      } else {
        const float x = std::min(DataDMin, AddedDataResolution);
        GenerationLimit = x < ExtrapolationResolution
                              ? x
                              : std::max(1.0f, std::pow(DataDMin * DataDMin * DataDMin / 3.8f, 0.33f));
      }
      d = GenerationLimit;
    } else {
      GenerationLimit = static_cast<float>(GenerateUnobservedSetting) / 10000.0f;
      d = std::min(DataDMin, GenerationLimit);
    }
    GenerationRhoLimit = 0.25f / (d * d);
  }

  RaiseIndexLimits(4.0f * std::max(0.25f, GenerationRhoLimit));
  ReleaseIndexGrid();
  AllocateSearchGrid(saved_max, GenerationRhoLimit, GenerateUnobservedSetting >= 0, status);
  if (status < 0) {
    MaxIndex = saved_max;
    EquivalentLink.deallocate();
    return;
  }
  MarkObservedReflections();
  CheckUnobservedReflections(GenerationRhoLimit, GenerationLimit);
  if (ExtendedReflectionCount > 0) ExtendedMaxIndex = MaxIndex;
  MaxIndex = saved_max;

  if (DuplicateCount > 0) MergeEquivalentReflections(MergeRint, n_total);
  if (RadiationKind == 2 && ElectronFactorsReady == 0) AverageElectronFactors();

  FlushStdout();
  EquivalentLink.deallocate();
  ReleaseIndexGrid();
  unique_count = UniqueReflectionCount;
}

void MergeEquivalentReflections(float& rmerge, int n_measured) {
  MergeRShellTable = FixedArray<float, 9, 25>();
  const int total = nrefl;
  Array<float, 2> table;
  try {
    table.allocate(5, std::max(1, total));
  } catch (const std::bad_alloc&) {
    WriteListDirected(OutputUnit, {std::string_view("bigmat Allocation error")});
    FatalStop("");
  }

  std::vector<int> packed(static_cast<std::size_t>(total) + 1, 0);
  int n = 0;
  for (int r = 1; r <= WorkBlocksFor(total) && n < total; ++r) {
    ReadWorkBlock(r);
    for (int e = 1; e <= RecordsPerBlock && n < total; ++e) {
      ++n;
      packed[static_cast<std::size_t>(n)] = WorkWordInt(e, 1);
      const float d = 0.5f / std::sqrt(WorkWordReal(e, 3));
      if (n > n_measured) {
        table(1, n) = 0.0f;
        table(2, n) = 1.0f;
        table(3, n) = static_cast<float>(n);
      } else {
        table(1, n) = WorkWordReal(e, 4);
        table(2, n) = WorkWordReal(e, 5);
        const int link = EquivalentLink(n);
        table(3, n) = static_cast<float>(link);
        if (link > 0) {
          table(3, link) = static_cast<float>(link);
          table(1, link) = Negated(table(1, link));
        }
      }
      table(4, n) = static_cast<float>(n);
      table(5, n) = d;
    }
  }
  if (SigmaLevel == 0)
    for (int j = 1; j <= total; ++j) table(2, j) = 1.0f;

  if (RadiationKind == 2) {
    // Members of each group with its first measurement, one line per group; a line holds at most
    // kMaxEquivalentPairs pairs, the number the reader of the list takes.
    int iostat = 0;
    OpenUnit(kElectronEquivalentsUnit, "", 1, 1, iostat);
    std::vector<std::vector<int>> members(static_cast<std::size_t>(n_measured) + 1);
    for (int j = 1; j <= n_measured; ++j) {
      const int key = static_cast<int>(table(3, j));
      if (key > 0 && key != j) members[static_cast<std::size_t>(key)].push_back(j);
    }
    bool truncated = false;
    for (int j = 1; j <= n_measured; ++j) {
      const std::vector<int>& list = members[static_cast<std::size_t>(j)];
      if (list.empty()) continue;
      std::vector<FormatValue> values;
      const int pairs = std::min(static_cast<int>(list.size()) + 1, kMaxEquivalentPairs);
      truncated = truncated || static_cast<int>(list.size()) + 1 > kMaxEquivalentPairs;
      values.push_back(pairs);
      int h = 0;
      int k = 0;
      int l = 0;
      UnpackMillerIndex(packed[static_cast<std::size_t>(j)], h, k, l);
      values.push_back(h);
      values.push_back(k);
      values.push_back(l);
      for (int p = 0; p + 1 < pairs; ++p) {
        const int m = list[static_cast<std::size_t>(p)];
        values.push_back(std::fabs(table(1, m)));
        values.push_back(table(2, m));
      }
      values.push_back(table(1, j));
      values.push_back(table(2, j));
      WriteFormatted(kElectronEquivalentsUnit, "(I5,3I4,96F15.4)", values);
    }
    if (truncated)
      UnitWriteLine(OutputUnit, " *** Warning: equivalents beyond" + EditI(kMaxEquivalentPairs, 3) +
                                    " per reflection left out of the electron equivalents list");
  }

  SortRecordsByKey(std::span<float>(&table(1, 1), static_cast<std::size_t>(5 * total)), 5 * total, 1, total, 5, 3);

  std::vector<float> group_d;
  std::vector<float> group_s;
  std::vector<float> group_dev;
  float total_d = 0.0f;
  float total_s = 0.0f;
  bool rejected_any = false;
  int j = 1;
  while (j <= total) {
    const int key = static_cast<int>(table(3, j));
    if (key == 0) {
      ++j;
      continue;
    }
    if (key > n_measured) break;
    int last = j;
    while (last + 1 <= total && static_cast<int>(table(3, last + 1)) == key) ++last;
    float wsum = 0.0f;
    float wfsum = 0.0f;
    int representative = j;
    for (int m = j; m <= last; ++m) {
      const float w = 1.0f / (table(2, m) * table(2, m));
      wsum += w;
      wfsum += w * std::fabs(table(1, m));
      if (table(4, m) < table(4, representative)) representative = m;
    }
    const int members = last - j + 1;
    const float mean = wfsum / wsum;
    const float sigma = std::sqrt(1.0f / wsum) / static_cast<float>(members);
    float s = 0.0f;
    float dev = 0.0f;
    for (int m = j; m <= last; ++m) {
      s += std::fabs(table(1, m));
      dev += std::fabs(std::fabs(table(1, m)) - mean);
    }
    table(1, representative) = mean;
    table(2, representative) = sigma;
    total_d += dev;
    total_s += s;
    const float d = table(5, j);
    group_d.push_back(d);
    group_s.push_back(s);
    group_dev.push_back(dev);
    const int shell = ShellOfSpacing(d);
    if (shell > 0) {
      ++ShellCountTable(1, shell);
      MergeRShellTable(1, shell) += dev;
      MergeRShellTable(2, shell) += s;
      MergeRShellTable(3, shell) += 1.0f;
      if (s > 0.0f && dev / s <= GroupRThreshold) {
        MergeRShellTable(4, shell) += dev;
        MergeRShellTable(5, shell) += s;
        MergeRShellTable(6, shell) += 1.0f;
      } else {
        MergeRShellTable(7, shell) += dev;
        MergeRShellTable(8, shell) += s;
        MergeRShellTable(9, shell) += 1.0f;
        rejected_any = true;
        if (OmitListRequest == 1.0f) table(1, representative) = 0.0f;
      }
    }
    j = last + 1;
  }

  // Back into the stored order: row of reflection n is the one whose column 4 is n.
  std::vector<int> row_of(static_cast<std::size_t>(total) + 1, 0);
  for (int m = 1; m <= total; ++m) row_of[static_cast<std::size_t>(table(4, m))] = m;
  n = 0;
  for (int r = 1; r <= WorkBlocksFor(total) && n < total; ++r) {
    ReadWorkBlock(r);
    for (int e = 1; e <= RecordsPerBlock && n < total; ++e) {
      ++n;
      const int m = row_of[static_cast<std::size_t>(n)];
      if (table(2, m) < -99.0f) {
        SetWorkWordReal(e, 4, -99.9f);
        SetWorkWordReal(e, 5, 1.0f);
      } else {
        SetWorkWordReal(e, 4, table(1, m));
        SetWorkWordReal(e, 5, table(2, m));
      }
    }
    WriteWorkBlock(r);
  }

  MergeShellCount = 1;
  FixedArray<float, 3> sum_d;
  FixedArray<float, 3> sum_s;
  MergeROverallFlag = 0;
  for (int shell = 1; shell <= 24; ++shell) {
    if (unobserved::ShellLimits(shell) > HighResolutionLimit) ++MergeShellCount;
    for (int set = 0; set < 3; ++set) {
      const int row = 3 * set + 1;
      const float dv = MergeRShellTable(row, shell);
      const float sv = MergeRShellTable(row + 1, shell);
      if (sv > 0.0001f) {
        MergeRShellTable(row, shell) = 100.0f * dv / sv;
        sum_d(set + 1) += dv;
        sum_s(set + 1) += sv;
        if (set == 0) MergeROverallFlag = 1;
      } else {
        MergeRShellTable(row, shell) = -99.0f;
      }
    }
  }
  for (int set = 1; set <= 3; ++set)
    MergeROverall(set) = sum_s(set) > 0.0f ? 100.0f * sum_d(set) / sum_s(set) : 0.0f;
  if (!rejected_any) OmitListRequest = 0.0f;
  if (total_s > 0.0f) rmerge = 100.0f * total_d / total_s;
  nreflDim = nrefl;
  int groups = static_cast<int>(group_d.size());
  MergeRPerShell(groups, group_d, group_s, group_dev, MergeRRangeTable);
}

namespace {
const StartValue kStartValues[] = {
    EquivalentLink,      DuplicateCount,   UniqueReflectionCount,   ZoneAxisCode,     DataDMin,
    AddedDataResolution, GenerationLimit,  GenerationRhoLimit,      MergeRShellTable, MergeROverall,
    MergeROverallFlag,   MergeRRangeTable, ExtrapolationResolution, MergeShellCount,  ElectronScatteringMeans};
}  // namespace

void ResetReflectionMerge() { RestoreStartValues(kStartValues); }

}  // namespace ket
