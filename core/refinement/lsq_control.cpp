#include "core/refinement/lsq_control.hpp"

namespace ket {

int LsqDataCut = 0;
int LsqPrintLevel = -1;
float WorkingScale = 0.0f;
float WorkingOverallB = 0.0f;
float WorkingExtinction = 0.0f;
float WorkingPolarity = 0.0f;
float WorkingTwinning = 0.0f;
FixedArray<float, 5> WorkingOverallEsd;

}  // namespace ket
