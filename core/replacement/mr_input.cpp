#include "core/replacement/mr_input.hpp"

#include "core/base/run_state_reset.hpp"

namespace ket {

int MRModelCount = 0;
FixedArray<int, kMaxSearchModels> MRModelCopies{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

namespace {
const StartValue kStartValues[] = {MRModelCount, MRModelCopies};
}  // namespace

void ResetReplacementModels() { RestoreStartValues(kStartValues); }

}  // namespace ket
