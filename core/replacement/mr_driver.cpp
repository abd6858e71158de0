#include "core/replacement/mr_driver.hpp"

#include "core/base/run_state_reset.hpp"

namespace ket {

int MRSolutionCount = 0;
int MRRetainedCount = 0;
int MRCurrentCopies = 0;
int NCA = 0;
int MRSingleSolution = 0;

namespace {
const StartValue kStartValues[] = {MRSolutionCount, MRRetainedCount, MRCurrentCopies, NCA, MRSingleSolution};
}  // namespace

void ResetReplacementCounts() { RestoreStartValues(kStartValues); }

}  // namespace ket
