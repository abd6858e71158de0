#include "core/data/normalisation.hpp"

namespace ket {

PSEUDO_TRANSLATION_STATE PseudoTranslationState;

}  // namespace ket
