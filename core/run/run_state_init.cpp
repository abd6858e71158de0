#include "core/run/run_state_init.hpp"

#include <cmath>

#include "core/base/run_state_reset.hpp"
#include "core/maps/contour_arrays.hpp"
#include "core/blocks/rfac_matrix.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/base/run_timers.hpp"
#include "core/crystal/space_group_database.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/reflection_merge.hpp"
#include "core/data/space_group_search/space_group_search_tables.hpp"
#include "core/building/annealing_defaults.hpp"
#include "core/output/display_model.hpp"
#include "core/phasing/direct/phase_job_state.hpp"
#include "core/run/directives.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/services/shared_records.hpp"
#include "core/base/services/start_records.hpp"
#include "core/substructure/status_lock.hpp"

namespace ket {

const std::array<std::string, kWorkFileCount> WorkFileExtensions{".bin", ".hkl", ".res", ".plt", ".err",
                                                                 ".mpt", ".pat", "    ", ".png", "    ",
                                                                 "    ", "    ", "    ", ".ket", ".out"};
FixedArray<std::string, kWorkFileCount> WorkFileNames;
std::string JobTitle;
FixedArray<int, 2> DisplayModeBlock;
std::string InstallDirectory;
std::string GroupFileName = ".gru";
int DebugOutput = 0;
int RequestedWindowWidth = 1020;
int RequestedWindowHeight = 713;
int MinimumWindowWidth = 0;
int MinimumWindowHeight = 0;
float PlotCharWidth = 10.0f;
float PlotCharHeight = 10.0f;
std::array<int, 4> FullWindowPlotArea{};
float ModelMatchLimit = 0.0f;
float ResidValue = 0.0f;
int WriteFinalModelPdb = 0;
int RunRestoreFlag = 0;

std::array<char, 19> NumberReaderCharacters{};
std::array<float, 5> TranslationFractions{};
std::array<float, 5> TranslationFractionsWrapped{};
FixedArray<float, kSineTableSize> SineTable;
FixedArray<float, 3, 3> IdentityMatrix3;
std::array<int, 5> FileUnitTable{};
Array<int, 2> RunWorkArray;

namespace {

constexpr std::string_view kNumberReaderLiteral = "() ,*#0123456789+-.";
constexpr int kWorkArrayColumns = 50000;

constexpr float kNoScore = -9999.9f;

void SetIdentity(FixedArray<float, 3, 3>& matrix) {
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) matrix(i, j) = i == j ? 1.0f : 0.0f;
}

// The defaults that every run starts from, in a window run too.
void SetRunDefaults() {
  PackMultiplierH = 1050625;
  PackMultiplierK = 1025;
  int unused = 0;
  SaveStateBlock(0, unused);
  for (int i = 1; i <= kWorkFileCount; ++i) WorkFileNames(i) = "struct";
  SetAnnealingJobDefaults(AnnealingJob);

  // The window's drawing: item kinds 1 to 8, the picking distance and an unlimited display radius.
  GuiControl.run_start_state = 1;
  for (std::size_t i = 0; i < GuiControl.item_kind_codes.size(); ++i)
    GuiControl.item_kind_codes[i] = static_cast<std::int32_t>(i + 1);
  GuiControl.neighbour_distance = 2.0f;
  GuiControl.display_radius = 9.0e33f;
  GuiControl.window_mode = 0;
  GuiControl.program_stage = 0;
  HiddenWindow = 0;
  SetIdentity(WorkingViewRotation);

  // Nothing is known about the data until the data job reads it.
  RadiationCode = -1;
  ObservedDataKind = -1;
  OverallScale = -99.0f;
  ResultOutputSwitch = 1;
  GridLimits(1) = 512;
  GridLimits(2) = 262144;
  GridLimits(3) = 134217728;
  GridLimits(4) = 256;
  RunParameterSpare(71) = 0;
  RadiationKind = 0;
  PhasingDataKind = 0;
  DerivativeWithAnomalous = 0;
  SpeciesLimit = 19;
  AsymUnitBox.ConditionCount.fill(0);
  PattersonUnitBox.ConditionCount.fill(0);
  RunStageCode = 0;
  ExtrapolationResolution = 1.25f;
  ContourPointCapacity = kContourPointCapacity;
  ModelMatchLimit = 0.6f;
  WriteFinalModelPdb = 1;
  DebugOutput = 0;
  ResidValue = -1.0f;
}

}  // namespace

void InitRunState() {
  for (std::size_t i = 0; i < NumberReaderCharacters.size(); ++i)
    NumberReaderCharacters[i] = kNumberReaderLiteral[i];
  TranslationFractions = {0.0f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 1.0f};
  TranslationFractionsWrapped = {0.0f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 0.0f};
  SetRunDefaults();
  DisplayModeBlock(1) = 1;
  DisplayModeBlock(2) = 0;
  RunRestoreFlag = 0;
  RecoverTrialNumber = 0;
  FragmentTrialCount = 0;
  TimerStack.depth = 0;
  RunParameterSpare(54) = 1;
  MinimumWindowWidth = RequestedWindowWidth;
  MinimumWindowHeight = RequestedWindowHeight;
  // Single precision throughout, as every reader of the table expects.
  for (int j = 1; j <= kSineTableSize; ++j) SineTable(j) = std::sin(static_cast<float>(j - 1) * kDegreesToRadians);
  FileUnitTable = {6, 5, 57, 58, 0};
  Pi = kPi;
  TwoPi = kTwoPi;
  TwoPiSquared = kTwoPiSquared;
  DegreesToRadians = kDegreesToRadians;
  RadiansToDegrees = kRadiansToDegrees;
  SetIdentity(IdentityMatrix3);
  if (!RunWorkArray.allocated()) RunWorkArray.allocate(3, kWorkArrayColumns);
  InitSpaceGroupTables();
}

void InitRunStateForGui(int mode) {
  if (mode != 1) {
    InitRunState();
    return;
  }
  SetRunDefaults();
  GuiControl.symmetry_on = 0;
  // The trial table of the last run stays allocated: its records start empty, without scores.
  if (TrialTable.allocated()) {
    for (long b = TrialTable.lbound(3); b <= TrialTable.ubound(3); ++b)
      for (long t = TrialTable.lbound(2); t <= TrialTable.ubound(2); ++t)
        for (int k = 1; k <= kTrialRecordLength; ++k) TrialTable(k, t, b) = k == 2 || k == 3 ? kNoScore : 0.0f;
  }
}

namespace {
const StartValue kStartValues[] = {WorkFileNames,
                                   JobTitle,
                                   DisplayModeBlock,
                                   InstallDirectory,
                                   GroupFileName,
                                   DebugOutput,
                                   RequestedWindowWidth,
                                   RequestedWindowHeight,
                                   MinimumWindowWidth,
                                   MinimumWindowHeight,
                                   PlotCharWidth,
                                   PlotCharHeight,
                                   FullWindowPlotArea,
                                   ModelMatchLimit,
                                   ResidValue,
                                   WriteFinalModelPdb,
                                   RunRestoreFlag,
                                   NumberReaderCharacters,
                                   TranslationFractions,
                                   TranslationFractionsWrapped,
                                   SineTable,
                                   IdentityMatrix3,
                                   FileUnitTable,
                                   RunWorkArray};
}  // namespace

void ResetRunStateRecords() { RestoreStartValues(kStartValues); }

}  // namespace ket
