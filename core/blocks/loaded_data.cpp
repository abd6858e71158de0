#include "core/blocks/loaded_data.hpp"

namespace ket {

FixedArray<int, kLoadedDataFlagCount> LoadedDataStatus;

}  // namespace ket
