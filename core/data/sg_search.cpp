#include "core/data/sg_search.hpp"

namespace ket {

FixedArray<float, kCandidateSystemRows, 7> ProbSys;
int numsysEle = 1;
int kfin = 1;
int CurrentSystemRow = 1;
FixedArray<float, 5> LaueClassProb;
float CoverageThreshold = 50.0f;

}  // namespace ket
