#include "core/run/run_state_init.hpp"

#include <cmath>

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
constexpr float kSineDegree = 0.017453294f;
constexpr int kWorkArrayColumns = 50000;

// The defaults that every run starts from, in a window run too.
void SetRunDefaults() {
  for (int i = 1; i <= kWorkFileCount; ++i) WorkFileNames(i) = "struct";
  ModelMatchLimit = 0.6f;
  ResidValue = -1.0f;
  WriteFinalModelPdb = 1;
  DebugOutput = 0;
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
  MinimumWindowWidth = RequestedWindowWidth;
  MinimumWindowHeight = RequestedWindowHeight;
  // Single precision throughout, as every reader of the table expects.
  for (int j = 1; j <= kSineTableSize; ++j) SineTable(j) = std::sin(static_cast<float>(j - 1) * kSineDegree);
  FileUnitTable = {6, 5, 57, 58, 0};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) IdentityMatrix3(i, j) = i == j ? 1.0f : 0.0f;
  if (!RunWorkArray.allocated()) RunWorkArray.allocate(3, kWorkArrayColumns);
}

void InitRunStateForGui(int mode) {
  if (mode != 1) {
    InitRunState();
    return;
  }
  SetRunDefaults();
}

}  // namespace ket
