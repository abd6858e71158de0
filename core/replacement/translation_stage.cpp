#include "core/replacement/translation_stage.hpp"

namespace ket {

FixedArray<int, 3> TranslationGridSize;

}  // namespace ket
