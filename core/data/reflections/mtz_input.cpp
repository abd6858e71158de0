#include "core/data/reflections/mtz_input.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/base/run_state_reset.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/mtz_file.hpp"
#include "core/data/normalisation/normalisation.hpp"
#include "core/data/reflections/reflection_file.hpp"
#include "core/data/reflections/reflection_merge.hpp"
#include "core/data/reflections/reflection_work_file.hpp"
#include "core/data/reflections/unique_reflections.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/progress_reports.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

std::string AddedMtzFileName;

namespace {

void ReadingError(const std::string& name) {
  MessageText = "Error reading MTZ file " + TrimmedText(name);
  int answer = 0;
  ShowErrorBox("ERROR", MessageText, message_kind::kError, answer);
}

void CloseInput() {
  CellRecord cell;
  int known = 1, symmetry = 1, status = 0;
  OpenMTZInput(3, cell, known, symmetry, status);
}

}  // namespace

void ReadMTZData(int& block_counter, int& block_fill, Array<int>& grid, long mh, long mk) {
  BuildAbsenceTables();
  int stored = 0;
  for (long i = 1; i <= grid.size(); ++i) grid(i) = 0;
  auto cell_of = [&](int h, int k, int l) { return std::labs(h * mh + k * mk + l); };

  // Mark the unique indices already on the work file; the last, partly filled block stays in the
  // buffer and is continued.
  const int blocks = WorkBlocksFor(nrefl);
  int n = 0;
  for (int r = 1; r <= blocks; ++r) {
    ReadWorkBlock(r);
    for (int e = 1; e <= RecordsPerBlock && n < nrefl; ++e) {
      ++n;
      if (WorkWordReal(e, 4) < 0.0f) continue;
      int h = 0, k = 0, l = 0;
      UnpackMillerIndex(WorkWordInt(e, 1), h, k, l);
      const long c = cell_of(h, k, l);
      if (c >= 1 && c <= grid.size()) grid(c) = 1;
    }
  }
  if (blocks == 0) ClearWorkBlockBuffer();
  ReportProgress("", 0, -1);
  WorkBlockCounter = std::max(0, blocks - 1);
  WorkBlockFill = blocks == 0 ? 0 : nrefl - (blocks - 1) * RecordsPerBlock;
  const float kept_rho_max = RhoMax;
  float largest_rho = 0.0f;

  const std::string name = TrimmedText(AddedMtzFileName);
  MtzFileColumns.FileName = name;
  for (int c = 1; c <= kMtzColumnSlots; ++c) {
    MtzFileColumns.ColumnLabels(c).clear();
    MtzFileColumns.ColumnTypes(c) = ' ';
  }
  MtzLabelsPreset = 0;
  int status = 0;
  std::string labels = AdditionalLabelText;
  if (TrimmedLength(labels) > 0) {
    for (int c = 1; c <= kMtzLabelSlots; ++c) MtzColumnLabels(c).clear();
    int count = 0;
    while (count < kMtzLabelSlots) {
      std::string word;
      int rest = 0, length = 0;
      TakeFirstWord(labels, rest, word, length);
      if (word.empty()) break;
      MtzColumnLabels(++count) = word.substr(0, kMtzLabelLength);
      if (rest < 0) break;
    }
    MtzLabelsPreset = 1;
    MtzLabelCount = count;
  } else {
    status = -1;
  }
  CellRecord cell;
  int cell_known = 1, symmetry_known = 1;
  if (status == 0) OpenMTZInput(1, cell, cell_known, symmetry_known, status);
  if (status == 0) OpenMTZInput(2, cell, cell_known, symmetry_known, status);
  if (status == 0) CheckObservationColumns(status);
  if (status != 0) {
    // Nothing was added: the merging must not look for entries after the stored ones.
    ReadingError(name);
    CloseInput();
    AddedReflectionCount = 0;
    block_counter = WorkBlockCounter = blocks;
    block_fill = WorkBlockFill = 0;
    return;
  }

  const int sigma_switch = SigmaLevel;
  const int p = KnownPhasesMode;
  while (true) {
    int missing = 0, h = 0, k = 0, l = 0;
    bool end = false;
    ReadMTZReflection(missing, h, k, l, end);
    if (end) break;
    // A record without its observation is not one: taken as F = 0 it would add a false zero.
    if (missing == 1) continue;
    float phase = p == 1 ? MtzSelectedValues(1) : 0.0f;
    float f = MtzSelectedValues(p + 1);
    float sig = MtzSelectedValues(p + 2);
    if ((h == 0 && k == 0 && l == 0) || (h == 512 && k == 512 && l == 512)) continue;
    if (phase < 0.0f) phase += 360.0f;
    if (SymmetryData.Centrosymmetric == 1 && p == 1) phase = std::cos(phase * (Pi / 180.0f)) > 0.0f ? 0.0f : 180.0f;
    int iphi = static_cast<int>(phase);
    ++nrefl;
    const float f_read = f;
    const float sig_read = sig;
    if (f < 0.0001f) sig = 0.0f;
    if (f < 0.0f) {
      f = 0.0f;
      if (sigma_switch == 1) sig = 0.001f;
    }
    if (sig < 0.001f) sig = 1.0f;
    if (IsSystematicallyAbsent(h, k, l) == 1) continue;

    int mode = 1, shift = 0, code = 0, sign = 1, unchanged = 0, beyond = 0;
    float rho = 0.0f;
    ReduceToUniqueReflection(mode, h, k, l, shift, code, sign, unchanged, rho, beyond);
    largest_rho = std::max(largest_rho, rho);
    const float d = 0.5f / std::sqrt(rho);
    if (beyond != 0 || d < HighResolutionLimit || d >= LowResolutionCut) continue;
    const long c = cell_of(h, k, l);
    if (c >= 1 && c <= grid.size() && grid(c) != 0) continue;

    if (p == 1) {
      iphi = ((iphi + shift) * sign) % 360;
      if (iphi <= 0) iphi += 360;
    }
    StoreObservation(h, k, l, code, rho, f, sig, f_read, sig_read, p == 1 ? iphi : 0, sigma_switch);
    ++stored;
  }
  FinishWorkFile();
  CloseInput();
  AddedDataResolution = largest_rho > 0.0f ? 0.5f / std::sqrt(largest_rho) : 9999.0f;
  AddedReflectionCount = stored;
  RhoMax = kept_rho_max;
  block_counter = WorkBlockCounter;
  block_fill = WorkBlockFill;
  PrintMTZColumnSummary();
}

namespace {
const StartValue kStartValues[] = {AddedMtzFileName};
}  // namespace

void ResetMtzInput() { RestoreStartValues(kStartValues); }

}  // namespace ket
