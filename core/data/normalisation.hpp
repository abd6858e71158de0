// Run-wide state of the normalisation that other subsystems keep or read.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// What the pseudo-translation analysis found: two fitted coefficients and one further value,
// and twelve words describing the pseudo-translation conditions.
struct PSEUDO_TRANSLATION_STATE {
  FixedArray<float, 3> fit;
  FixedArray<int, 12> conditions;
};
extern PSEUDO_TRANSLATION_STATE PseudoTranslationState;

}  // namespace ket
