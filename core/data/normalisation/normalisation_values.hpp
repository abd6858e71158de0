// Results of the normalisation that lower layers read (the stored-reflection accessors, the
// timers): declared apart so that they need not depend on the normalisation. The normalisation
// defines and writes them.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// What the pseudo-translation analysis found: fit slope, fit intercept and the fraction of the
// structure that obeys it; the three conditions (a, b, c, N) of the selected class.
struct PSEUDO_TRANSLATION_STATE {
  FixedArray<float, 3> fit;
  FixedArray<int, 12> conditions;
};
extern PSEUDO_TRANSLATION_STATE PseudoTranslationState;

// The class that StructureSizeClass returned last; the timers read it (up to 3 seconds, from 4 on
// minutes).
extern int SizeClassCopy;

}  // namespace ket
