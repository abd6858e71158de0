#include "core/model/lsq_overall_parameters.hpp"

namespace ket {

float WorkingScale = 0.0f;
float WorkingOverallB = 0.0f;
float WorkingExtinction = 0.0f;
float WorkingPolarity = 0.0f;
float WorkingTwinning = 0.0f;
FixedArray<float, 5> WorkingOverallEsd;

}  // namespace ket
