#include "core/model/geometry/geometry_job_data.hpp"

#include <algorithm>
#include <cmath>

#include "core/base/io/io_units.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/progress_reports.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"

namespace ket {

namespace geometry {
SELECTION_TYPE AtomSelection;
}  // namespace geometry

GEOMETRY_LINE_TABLE_TYPE GeometryLineTable;
GEOMETRY_PLANE_TABLE_TYPE GeometryPlaneTable;
GEOMETRY_RANDOM_STATE_TYPE GeometryRandomState;
std::string GeometryResultText;
GEOMETRY_JOB_SETTINGS_TYPE GeometryJobSettings;
int GeometryTableSetCount = 0;
std::vector<int> GeometryTableSetSizes;

namespace {

const StartValue kStartValues[] = {geometry::AtomSelection, GeometryLineTable,     GeometryPlaneTable,
                                   GeometryRandomState,     GeometryResultText,    GeometryJobSettings,
                                   GeometryTableSetCount,   GeometryTableSetSizes};

constexpr double kSequenceModulus = 100000000.0;
constexpr double kSignThreshold = 50000000.0;

}  // namespace

bool AppendToAtomSelection(int atom) {
  auto& selection = geometry::AtomSelection;
  if (!GeometryAtomSource.allocated() || selection.Count >= GeometryAtomSource.size()) return false;
  const int k = ++selection.Count;
  GeometryAtomSource(k) = atom;
  GeometryAtomLabel(k) = AtomLabelText(atom);
  for (int i = 1; i <= 3; ++i) {
    GeometryAtomSite(i, k) = AtomSite(i, atom);
    GeometryAtomEsd(i, k) = AtomSiteEsd(i, atom);
  }
  return true;
}

void BackupSelectionCoordinates() {
  auto& selection = geometry::AtomSelection;
  const long capacity = GeometryAtomSite.allocated() ? GeometryAtomSite.size(2) : 0;
  if (!selection.Backup.allocated() || selection.Backup.size(2) < capacity) selection.Backup.allocate(3, capacity);
  for (int k = 1; k <= selection.Count; ++k) {
    for (int i = 1; i <= 3; ++i) selection.Backup(i, k) = GeometryAtomSite(i, k);
  }
}

void RestoreSelectionCoordinates() {
  auto& selection = geometry::AtomSelection;
  for (int k = 1; k <= selection.Count; ++k) {
    for (int i = 1; i <= 3; ++i) GeometryAtomSite(i, k) = selection.Backup(i, k);
  }
}

void StartGeometryRandomState() {
  GeometryRandomState = GEOMETRY_RANDOM_STATE_TYPE{};
  GeometryRandomState.R1 = 32007779.0;
  GeometryRandomState.R2 = 23717810.0;
  GeometryRandomState.R3 = 52636370.0;
}

// An additive lagged sequence: each member is the sum of the three before it, reduced below 1e8.
int DrawGeometrySign() {
  auto& state = GeometryRandomState;
  double* members[3] = {&state.R1, &state.R2, &state.R3};
  const int oldest = state.Oldest - 1;
  const double middle = *members[(oldest + 1) % 3];
  double r = state.R1 + state.R2 + state.R3;
  if (middle < kSignThreshold) r += 1357.0;
  for (int k = 0; k < 2 && r >= kSequenceModulus; ++k) r -= kSequenceModulus;
  *members[oldest] = r;
  state.Oldest = oldest + 2 > 3 ? 1 : oldest + 2;
  return r >= kSignThreshold ? 1 : -1;
}

bool EstimateByPerturbation(std::span<float* const> inputs, std::span<const float> input_esds,
                            const std::function<bool(std::span<float>)>& compute, std::span<float> reference,
                            std::span<float> esds) {
  std::ranges::fill(esds, 0.0f);
  std::vector<float> original(inputs.size());
  for (std::size_t k = 0; k < inputs.size(); ++k) original[k] = *inputs[k];
  if (!compute(reference)) return false;
  std::vector<float> trial(reference.size());
  std::vector<double> sums(reference.size(), 0.0);
  const float p = GeometryRandomState.Perturbation;
  for (int t = 1; t <= GeometryRandomState.Trials; ++t) {
    for (std::size_t k = 0; k < inputs.size(); ++k) {
      *inputs[k] = original[k] + static_cast<float>(DrawGeometrySign()) * p * input_esds[k];
    }
    if (!compute(trial)) break;
    for (std::size_t q = 0; q < reference.size(); ++q) {
      const double change = static_cast<double>(trial[q]) - reference[q];
      if (std::fabs(change) > 1e-7) sums[q] += change * change;
    }
  }
  for (std::size_t k = 0; k < inputs.size(); ++k) *inputs[k] = original[k];
  for (std::size_t q = 0; q < reference.size(); ++q) {
    if (sums[q] > 1e-16) esds[q] = static_cast<float>(GeometryRandomState.Scale * std::sqrt(sums[q]));
  }
  return true;
}

void SetGeometryResultText(std::string_view text) {
  GeometryResultText = FitText(text, kGeometryDescriptionLength);
  GeometryResultText.resize(TrimmedLength(GeometryResultText));
  GeometryResultText.push_back('\0');
}

void StoreGeometryTableSetSize(int set, int records) {
  if (set < 1) return;
  if (GeometryTableSetSizes.size() < static_cast<std::size_t>(set)) GeometryTableSetSizes.resize(set, 0);
  GeometryTableSetSizes[set - 1] = records;
}

void WriteSelectionCaption(int first, int last) {
  if (first > last) return;
  std::string text = TrimmedBothEnds(GeometryAtomLabel(first));
  for (int k = first + 1; k <= last; ++k) {
    const std::string label = TrimmedBothEnds(GeometryAtomLabel(k));
    if (text.size() <= 60) {
      text += "-" + label;
    } else {
      WriteListingLine(" " + text);
      text = label;
    }
  }
  WriteListingLine(" " + text);
}

void ShowGeometryProgress(std::string_view title) {
  MessageText = FitText(title, kMessageTextLength);
  SetProgressText(TrimmedText(MessageText));
}

void ResetGeometryJobData() { RestoreStartValues(kStartValues); }

}  // namespace ket
