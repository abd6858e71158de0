#include "core/data/reflections/phase_output.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "core/base/numerics/figure_of_merit.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/blocks/final_phases.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/base/text/text.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/mtz_file.hpp"
#include "core/data/normalisation/pseudo_translation_stats.hpp"
#include "core/data/reflections/starting_mtz.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "core/output/model_builders.hpp"
#include "core/phasing/direct/trial_model_files.hpp"
#include "core/base/services/banners.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/directive_values.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

std::string PreparedMtzOutputName;
std::string LastPhasesMtzName;

namespace {

constexpr int kPhaseFileUnit = 36;

// One column of a template: label, type, and which working value fills it.
enum class Source { kFcalc, kPhase, kWeight, kFobs, kSqrtFobs, kFobsTimesWeight };
struct TemplateColumn {
  const char* label;
  char type;
  Source source;
};

const std::vector<TemplateColumn> kTemplateA = {
    {"FC", 'F', Source::kFcalc}, {"PHIC", 'P', Source::kPhase}, {"FOM", 'W', Source::kWeight}};
const std::vector<TemplateColumn> kTemplateFL = {{"F_FL", 'F', Source::kFobs},
                                                 {"SIGF_FL", 'Q', Source::kSqrtFobs},
                                                 {"FWT", 'F', Source::kFobsTimesWeight},
                                                 {"PHI_FL", 'P', Source::kPhase},
                                                 {"WT_FL", 'W', Source::kWeight}};
const std::vector<TemplateColumn> kTemplateKanu = {{"F_FL", 'F', Source::kFobs},
                                                   {"SIGF_FL", 'Q', Source::kSqrtFobs},
                                                   {"FWT", 'F', Source::kFobsTimesWeight},
                                                   {"PHIC", 'P', Source::kPhase},
                                                   {"FOM", 'W', Source::kWeight}};
const std::vector<TemplateColumn> kTemplateEdm = {{"PHI_EDM", 'P', Source::kPhase}, {"WT_EDM", 'W', Source::kWeight}};

enum class TemplateKind { kA, kFL, kKanu, kEdm };

std::string Squeezed(std::string text) {
  int length = 0;
  SqueezeText(text, length);
  return TrimmedText(text).substr(0, kMtzLabelLength);
}

float SourceValue(Source source, int i) {
  switch (source) {
    case Source::kFcalc:
      return CalcAmplitude(i);
    case Source::kPhase:
      return static_cast<float>(Phase(i));
    case Source::kWeight:
      return Weight(i);
    case Source::kFobs:
      return Fobs(i);
    case Source::kSqrtFobs:
      return std::sqrt(std::max(0.0f, Fobs(i)));
    case Source::kFobsTimesWeight:
      return Fobs(i) * Weight(i);
  }
  return 0.0f;
}

void SetColumn(int c, const std::string& label, char type) {
  MtzFileColumns.ColumnLabels(c) = label;
  MtzFileColumns.ColumnTypes(c) = type;
}

// The name of the file: the prepared one of mode -99, else the structure's base name with the
// numbers of a call without sets or the ending of the run's kind of sets.
std::string PhasesFileName(int mode, int number, int n, const std::string& base) {
  if (mode == -99) return TrimmedText(PreparedMtzOutputName);
  if (n == 0) {
    const std::string numbers = mode == 0 ? FormatText("(\"_\",I5)", {mode}) : FormatText("(2(\"_\",I5))", {mode, number});
    return base + Squeezed(numbers) + "_ket.mtz";
  }
  if (ExtendedReflectionCount == 0) {
    // Sets of a run without extended reflections get a name of their own, never the bare
    // structure name.
    return base + (PhantomDerivativeActive == 1 ? "_phantom.mtz" : LowResolutionMode == 1 ? "_kanu.mtz" : "_ket.mtz");
  }
  return base + (LowResolutionMode == 0 ? "_abi_FL.mtz" : "_kanu.mtz");
}

TemplateKind TemplateOfCall(int mode) {
  if (mode == -99) return TemplateKind::kEdm;
  if (ModelBuildingProgram <= 0 && ExtendedReflectionCount > 0)
    return LowResolutionMode == 1 ? TemplateKind::kKanu : TemplateKind::kFL;
  return TemplateKind::kA;
}

const std::vector<TemplateColumn>& ColumnsOf(TemplateKind kind) {
  return kind == TemplateKind::kA      ? kTemplateA
         : kind == TemplateKind::kFL   ? kTemplateFL
         : kind == TemplateKind::kKanu ? kTemplateKanu
                                       : kTemplateEdm;
}

// The columns of every row: indices, the published phase when the data carry one, F, SIGF and
// the free-R flag. Returns their number.
int SetBaseColumns() {
  std::vector<std::string> base_labels = {"H", "K", "L"};
  std::string base_types = "HHH";
  if (KnownPhasesMode == 1) {
    base_labels.push_back("PUB");
    base_types += 'P';
  }
  base_labels.insert(base_labels.end(), {"F", "SIGF", "FreeR_flag"});
  base_types += "FQI";
  int count = 0;
  for (std::size_t c = 0; c < base_labels.size(); ++c) SetColumn(++count, base_labels[c], base_types[c]);
  return count;
}

// One template copy per set (index 1 to copies): its trial, figure of merit and stored set
// number, and its first column.
struct SetCopies {
  std::vector<int> trial, set_number, first_column;
  std::vector<float> set_fom;
};

// The trial, figure of merit and set number of the n stored sets, in the order of the final list.
SetCopies ReadSetList(int n, int copies) {
  SetCopies sets;
  sets.trial.assign(static_cast<std::size_t>(copies) + 1, 0);
  sets.set_fom.assign(static_cast<std::size_t>(copies) + 1, 0.0f);
  sets.set_number.assign(static_cast<std::size_t>(copies) + 1, 0);
  if (n >= 1) {
    std::vector<float> foms(static_cast<std::size_t>(std::max(n, FinalSetCount)) + 1);
    std::vector<int> tags(foms.size());
    int listed = 0;
    GetFinalPhaseList(foms, tags, listed);
    std::vector<float> parameters(SetParameterLength);
    for (int j = 1; j <= n; ++j) {
      const int tag = j <= listed ? tags[j - 1] : 0;
      sets.set_number[j] = tag >= 1 && tag <= FinalSetCount ? tag : j;
      PutGetFinalPhaseSet(2, sets.set_number[j], parameters);
      sets.trial[j] = static_cast<int>(std::lround(parameters[0]));
      sets.set_fom[j] = parameters[2];
    }
  }
  return sets;
}

// The template columns of each copy and its Hendrickson-Lattman columns; with two sets or more
// the labels carry the copy (and trial) number. count goes on from the base columns.
void SetTemplateColumns(int n, TemplateKind kind, const std::vector<TemplateColumn>& columns, SetCopies& sets,
                        int copies, int& count) {
  const char* hl_base[4] = {"HLA", "HLB", "HLC", "HLD"};
  sets.first_column.assign(static_cast<std::size_t>(copies) + 1, 0);
  for (int j = 1; j <= copies; ++j) {
    sets.first_column[j] = count + 1;
    const int t = sets.trial[j];
    for (const TemplateColumn& column : columns) {
      std::string label = column.label;
      if (n >= 2) {
        if (LowResolutionMode == 1)
          label += FormatText("(\"_\",I5)", {j});
        else
          label += FormatText("(I1,\"_\",I5)", {j, t});
      }
      SetColumn(++count, Squeezed(label), column.type);
    }
    for (const char* hl : hl_base) {
      std::string label = kind == TemplateKind::kFL ? std::string(hl) + "_FL" : std::string(hl);
      if (n >= 2) {
        if (LowResolutionMode == 1)
          label = FormatText("(A3,\"_\",I5)", {std::string_view(hl), j});
        else if (kind == TemplateKind::kFL)
          label = FormatText("(A3,\"_FL\",I1,\"_\",I5)", {std::string_view(hl), j, t});
        else
          label = FormatText("(A3,I1,\"_\",I5)", {std::string_view(hl), j, t});
      }
      SetColumn(++count, Squeezed(label), 'A');
    }
  }
}

// The report of the n sets and the records of the phase file (written after the MTZ file; none
// at low resolution or for anomalous and derivative data). Returns the records.
std::vector<std::string> ReportSets(int n, int report_flag, const std::string& file_name, const SetCopies& sets,
                                    int base_count) {
  std::vector<std::string> phase_records;
  if (report_flag == 1) {
    WriteFormatted(OutputUnit, "(/,78(\"+\"),/,I2,\" set(s) of phases and weights stored\",\" (MTZ format) in file:\",/,3X,A,/)",
                   {n, std::string_view(file_name)});
    UnitWriteLine(OutputUnit, TrialRPercentListOn == 1 ? "   Trial      FOM     R%    Filename" : "   Trial      FOM  ");
  }
  const bool phase_file = LowResolutionMode == 0 && DataKind == 0;
  if (phase_file) {
    phase_records.push_back(file_name);
    phase_records.push_back(FormatText("(I2)", {n}));
  }
  for (int j = 1; j <= n; ++j) {
    const int t = sets.trial[j];
    if (TrialRPercentListOn == 1) {
      std::string r_text = "  n.a. ";
      std::string model = "  ----  ";
      const bool listed = t >= 1 && TrialRPercent.allocated() && t <= TrialRPercent.size();
      if (listed && TrialRPercent(t) > 0.0f) {
        r_text = EditF(TrialRPercent(t), 7, 2);
        model = WorkNameBeforeBin() + "_" + std::to_string(t) + "." + ModelFileExtension.substr(0, 3);
      }
      if (listed) TrialRPercent(t) = -std::abs(TrialRPercent(t));
      if (report_flag == 1)
        WriteFormatted(OutputUnit, "(3X,I8,2X,F8.3,2X,A7,2X,A)", {t, sets.set_fom[j], std::string_view(r_text), std::string_view(model)});
    } else if (report_flag == 1) {
      WriteFormatted(OutputUnit, "(3X,I8,2X,F8.3)", {t, sets.set_fom[j]});
    }
    if (phase_file) {
      std::string list;
      for (int c = 1; c <= base_count; ++c) list += TrimmedText(MtzFileColumns.ColumnLabels(c)) + " ";
      const int f = sets.first_column[j];
      for (int c : {f + 1, f + 2, f}) list += TrimmedText(MtzFileColumns.ColumnLabels(c)) + " ";
      list = TrimmedText(list) + "  ";
      phase_records.push_back(FormatText("(I8,\" ; \",F8.3,\" ; \",A)", {t, sets.set_fom[j], std::string_view(list)}));
    }
  }
  if (report_flag == 1) WriteFormatted(OutputUnit, "(78(\"+\"),/)", std::initializer_list<FormatValue>{});
  return phase_records;
}

// The dataset name of the file, with the closing lines of the report.
std::string DatasetName(int mode, int number, int n, int report_flag, const std::string& file_name) {
  std::string dataset_suffix;
  if (number == 0 && n == 0 && mode == 0) {
    dataset_suffix = ": known phases to test the program";
    if (report_flag == 1)
      WriteFormatted(OutputUnit, "(/,\" Known phases stored (MTZ format) in file:\",/,5X,A)", {std::string_view(file_name)});
  } else if (LowResolutionMode == 1) {
    dataset_suffix = ": Kanu";
  } else {
    dataset_suffix = ": Ab Initio";
    if (report_flag == 1) {
      std::string closing;
      if (mode == 1)
        closing = PhantomDerivativeActive == 1 ? " End of Phantom Derivative procedure." : " End of Ab Initio Structure Solution.";
      else if (mode == -99)
        closing = " End of EDM recycling.";
      if (!closing.empty()) {
        UnitWriteLine(OutputUnit, "");
        UnitWriteLine(OutputUnit, closing);
      }
    }
  }
  return (ProgramName + dataset_suffix).substr(0, kMtzNameLength);
}

// The base columns of every row; the amplitudes of extended rows are missing (-999) unless a
// phase file was asked for.
void FillBaseRows(Array<float, 2>& table, int rows) {
  const int p = KnownPhasesMode;
  for (int i = 1; i <= rows; ++i) {
    for (int c = 1; c <= 3; ++c) table(c, i) = static_cast<float>(MillerIndices(c, i));
    if (p == 1) table(4, i) = static_cast<float>(ReferencePhase(i));
    const bool extended_row = i > rows - ExtendedReflectionCount;
    const bool amplitude_missing = extended_row && PhaseFileRequest == 0;
    table(p + 4, i) = amplitude_missing ? -999.0f : Fobs(i);
    table(p + 5, i) = amplitude_missing ? -999.0f : SigmaFobs(i);
    table(p + 6, i) = FreeRSetNumber(i);
  }
}

// The template columns of each copy, from the working values after its set is fetched, and the
// Hendrickson-Lattman coefficients of its phase and weight.
void FillSetRows(Array<float, 2>& table, int rows, int n, TemplateKind kind, const std::vector<TemplateColumn>& columns,
                 const SetCopies& sets, int copies) {
  for (int j = 1; j <= copies; ++j) {
    if (n >= 1) {
      std::vector<float> parameters(SetParameterLength);
      PutGetFinalPhaseSet(2, sets.set_number[j], parameters);
    }
    const int f = sets.first_column[j];
    const int phase_column = f + (kind == TemplateKind::kA ? 1 : kind == TemplateKind::kEdm ? 0 : 3);
    for (int i = 1; i <= rows; ++i) {
      for (std::size_t c = 0; c < columns.size(); ++c) table(f + static_cast<int>(c), i) = SourceValue(columns[c].source, i);
      // Hendrickson-Lattman coefficients from the set's phase and the weight after it; a weight
      // below 0.001 is written back as 0.
      float weight = table(phase_column + 1, i);
      float a = 0, b = 0, cc = 0, d = 0;
      FomToHLCoefficients(CentricCode(i), weight, table(phase_column, i), a, b, cc, d);
      table(phase_column + 1, i) = weight;
      const int hl = f + static_cast<int>(columns.size());
      table(hl, i) = a;
      table(hl + 1, i) = b;
      table(hl + 2, i) = cc;
      table(hl + 3, i) = d;
    }
  }
}

void WritePhaseFile(const std::vector<std::string>& phase_records) {
  UnitOpenSpec how;
  how.status = "replace";
  const std::string phase_file = TrimmedText(WorkBaseName()) + "_KET200x.pha";
  if (UnitOpen(kPhaseFileUnit, phase_file, how) == iostat::kOk) {
    for (const std::string& record : phase_records) UnitWriteLine(kPhaseFileUnit, record);
    UnitClose(kPhaseFileUnit);
  }
}

}  // namespace

void WritePhasesMTZ(int mode, int number, int set_count, int report_flag, int& status) {
  const int kept_known_phases = KnownPhasesMode;
  const int kept_extended = ExtendedReflectionCount;
  status = 0;
  if (mode != 0) KnownPhasesMode = 0;
  const int n = set_count;

  // Rows: the stored reflections with the extended ones, else the measured ones.
  const int rows = ExtendedReflectionCount > 0 ? nrefltot : nrefl;
  if (rows > RiflessiCapacity() || nreflDim > RiflessiCapacity()) {
    MessageText = "Phased MTZ file not written: the working list holds fewer reflections than asked for";
    int answer = 0;
    ShowErrorBox("ERROR", MessageText, message_kind::kError, answer);
    KnownPhasesMode = kept_known_phases;
    status = -1;
    return;
  }
  DrawFreeRFlags(nreflDim);

  const std::string base = TrimmedText(StructureBaseName);
  std::string crystal = base.substr(0, kMtzNameLength);
  ToUpperCase(crystal);
  const std::string project = ProgramName.substr(0, kMtzNameLength);
  const std::string file_name = PhasesFileName(mode, number, n, base);

  // The columns: the base ones, then a copy of the call's template per set, or one for a call
  // without sets that has a number or is mode -99.
  const TemplateKind kind = TemplateOfCall(mode);
  const std::vector<TemplateColumn>& columns = ColumnsOf(kind);
  int count = SetBaseColumns();
  const int base_count = count;
  const int copies = n >= 1 ? n : (mode == -99 || (mode != 0 && number > 0) ? 1 : 0);
  SetCopies sets = ReadSetList(n, copies);
  SetTemplateColumns(n, kind, columns, sets, copies, count);
  MtzLabelCount = count;

  std::vector<std::string> phase_records;
  if (n >= 1) phase_records = ReportSets(n, report_flag, file_name, sets, base_count);
  const std::string dataset = DatasetName(mode, number, n, report_flag, file_name);

  int index = 0, group_number = 0, operator_count = 0;
  std::string group_name, point_group;
  MtzOperatorTable operators;
  OpenMTZOutput(index, file_name, project, crystal, dataset, 200, 192, group_name, group_number, point_group,
                operator_count, operators, status);
  if (status < 0) {
    if (GraphWindowMode != 0) MessageText = "No MTZ file produced";
    KnownPhasesMode = kept_known_phases;
    status = -1;
    return;
  }

  Array<float, 2> table;
  table.allocate(std::max(1, count), rows);
  FillBaseRows(table, rows);
  FillSetRows(table, rows, n, kind, columns, sets, copies);
  MtzFileColumns.ReflectionCount = rows;
  WriteMTZReflections(index, table, &status);
  if (status < 0) {
    KnownPhasesMode = kept_known_phases;
    ExtendedReflectionCount = kept_extended;
    return;
  }
  LastPhasesMtzName = file_name;
  if (!phase_records.empty()) WritePhaseFile(phase_records);

  if (ModelBuildingProgram > 0) {
    ModelBuildersMtzName = file_name;
    for (int i = 1; i <= kMtzColumnSlots; ++i) MtzColumnLabels(i) = MtzFileColumns.ColumnLabels(i);
  }
  ExtendedReflectionCount = kept_extended;
  KnownPhasesMode = kept_known_phases;
}

namespace {
const StartValue kStartValues[] = {PreparedMtzOutputName, LastPhasesMtzName};
}  // namespace

void ResetPhaseOutputNames() { RestoreStartValues(kStartValues); }

}  // namespace ket
