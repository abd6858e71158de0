#include "core/replacement/mr_input.hpp"

namespace ket {

int MRModelCount = 0;
FixedArray<int, kMaxSearchModels> MRModelCopies{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

}  // namespace ket
