#include "core/data/pseudo_translation_stats.hpp"
namespace ket {
PSEUDO_TRANSLATION_CLASS_LIST PseudoTranslationClassList;
float PseudoTranslationFraction = 0.0f;
float PseudoTranslationFitSlope = 0.0f;
float PseudoTranslationFitIntercept = 0.0f;
int PseudoTranslationLowResolutionFlag = 0;
float OptimisationHighResolution = 0.0f;
float OptimisationLowResolution = 0.0f;
float SigmaRatio = 0.0f;
int LaueTypeCode = 0;
int GraphWindowMode = 0;
void PseudoTranslationStatistics(float&, float&, float&, float&, float&, int&) {}
}  // namespace ket
