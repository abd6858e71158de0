// Values of the molecular-replacement translation stage that other subsystems read.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// Grid nx, ny, nz of the translation-function map.
extern FixedArray<int, 3> TranslationGridSize;

// TranslationGridSize back to its definition.
void ResetTranslationStage();

}  // namespace ket
