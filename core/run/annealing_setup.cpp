#include "core/run/annealing_setup.hpp"

#include <algorithm>
#include <cmath>

#include "core/base/run_state_reset.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/base/text/text.hpp"
#include "core/data/normalisation/working_set.hpp"

namespace ket {

Matrix33 AnnealingOrthMatrix;
Matrix33 AnnealingFractMatrix;
float AnnealingLowResolution = 0.0f;
int MtzAnomalousFlag = 0;
int AnnealingAnomalousFlag = 0;

namespace {
constexpr float kNoReflectionS2 = 9999.0f;
constexpr std::size_t kContentLineLength = 256;
}  // namespace

void PrepareAnnealingData(int& status) {
  int task = 2;
  PrepareWorkingReflections(status, task);
  const std::array<float, 6> cell{WorkingCell(1), WorkingCell(2), WorkingCell(3),
                                  WorkingCell(4), WorkingCell(5), WorkingCell(6)};
  AnnealingOrthMatrix = OrthMatrixCz(cell);
  AnnealingFractMatrix = FractMatrixCz(cell);
  float smallest = kNoReflectionS2;
  // Without a working set (status < 0) there are no reflections to read.
  const long count = status < 0 ? 0 : std::min<long>(nrefl, ReflectionS2.size());
  for (long j = 1; j <= count; ++j) smallest = std::min(smallest, ReflectionS2(j));
  AnnealingLowResolution = 0.5f / std::sqrt(smallest);
  if (MtzAnomalousFlag > 0) AnnealingAnomalousFlag = 1;
}

void WriteCellContentLine() {
  std::string line = "Content ";
  for (int k = 1; k <= SpeciesCount; ++k)
    line += FitText(SpeciesSymbols(k), kSpeciesSymbolLength) + EditI(SpeciesCellCount(k), 5) + "  ";
  line = FitText(line, kContentLineLength);
  CollapseDoubleBlanks(line);
  UnitWriteLine(OutputUnit, TrimmedText(line));
}

namespace {
const StartValue kStartValues[] = {AnnealingOrthMatrix, AnnealingFractMatrix, AnnealingLowResolution, MtzAnomalousFlag,
                                   AnnealingAnomalousFlag};
}  // namespace

void ResetAnnealingSetup() { RestoreStartValues(kStartValues); }

}  // namespace ket
