#include "core/data/reflections/starting_mtz.hpp"

#include <algorithm>
#include <string>

#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/base/numerics/random_stats.hpp"
#include "core/base/text/text.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/mtz_file.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

namespace {

constexpr int kFreeRSeed = 67543;

void ShowRefusal(const std::string& text) {
  MessageText = text;
  int answer = 0;
  ShowErrorBox("ERROR", MessageText, message_kind::kError, answer);
}

}  // namespace

void DrawFreeRFlags(int n) {
  int seed = kFreeRSeed;
  for (int i = 1; i <= n; ++i) {
    int next = 0;
    float r = 0.0f;
    RandomRandu(seed, next, r);
    seed = next;
    FreeRSetNumber(i) = static_cast<float>(static_cast<int>(20.0f * r));
  }
}

void WriteStartMTZ(int expand, int& status) {
  status = 0;
  const int n = std::min(nreflDim, RiflessiCapacity());
  // Rows for every symmetry equivalent need the equivalent-index generator of the molecular
  // replacement, which this version lacks.
  if (expand != 0) {
    ShowRefusal("Starting MTZ file with symmetry equivalents is not available in this version");
    status = -1;
    return;
  }
  if (FreeRFlagPresent == 0) DrawFreeRFlags(n);

  const std::string base = TrimmedText(StructureBaseName);
  std::string crystal = base.substr(0, kMtzNameLength);
  ToUpperCase(crystal);
  const std::string file_name = base + "_start.mtz";
  MtzFileColumns.FileName = file_name;
  const std::string project = ProgramName.substr(0, kMtzNameLength);
  const std::string dataset = (ProgramName + ": start").substr(0, kMtzNameLength);

  const char* labels[6] = {"H", "K", "L", "F", "SIGF", "FreeR_flag"};
  const char types[7] = "HHHFQI";
  for (int i = 1; i <= 6; ++i) {
    MtzFileColumns.ColumnLabels(i) = labels[i - 1];
    MtzFileColumns.ColumnTypes(i) = types[i - 1];
  }
  MtzLabelCount = 6;

  int index = 0, number = 0, operator_count = 0;
  std::string group_name, point_group;
  MtzOperatorTable operators;
  OpenMTZOutput(index, file_name, project, crystal, dataset, 200, 192, group_name, number, point_group, operator_count,
                operators, status);
  if (status < 0) return;

  Array<float, 2> table;
  table.allocate(6, n);
  for (int i = 1; i <= n; ++i) {
    for (int c = 1; c <= 3; ++c) table(c, i) = static_cast<float>(MillerIndices(c, i));
    table(4, i) = Fobs(i);
    table(5, i) = SigmaFobs(i);
    table(6, i) = FreeRSetNumber(i);
  }
  MtzFileColumns.ReflectionCount = n;
  // The file has no phase column: the row layout must not shift for phases known with the data.
  const int known_phases = KnownPhasesMode;
  KnownPhasesMode = 0;
  WriteMTZReflections(index, table, &status);
  KnownPhasesMode = known_phases;
}

void WriteStartMTZMain(int /*unused*/, int& status) { WriteStartMTZ(0, status); }

}  // namespace ket
