#include "core/replacement/mr_driver.hpp"

namespace ket {

int MRSolutionCount = 0;
int MRRetainedCount = 0;
int MRCurrentCopies = 0;
int NCA = 0;
int MRSingleSolution = 0;

}  // namespace ket
