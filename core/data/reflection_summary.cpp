#include "core/data/reflection_summary.hpp"

namespace ket {

int ExpectedReflectionCount = 0;
int SphereReflectionCount = 0;
float DataCompleteness = 0.0f;
float EffectiveResolution = 0.0f;
float MergedRint = 0.0f;
int SummaryEntriesRead = 0;
FixedArray<int, 11, 2> AbsenceSigmaTable;

}  // namespace ket
