#include "core/replacement/translation_stage.hpp"

#include "core/base/run_state_reset.hpp"

namespace ket {

FixedArray<int, 3> TranslationGridSize;

namespace {
const StartValue kStartValues[] = {TranslationGridSize};
}  // namespace

void ResetTranslationStage() { RestoreStartValues(kStartValues); }

}  // namespace ket
