#include "core/run/run_constants.hpp"

namespace ket {

float TwoPi = 6.2831855f;
float TwoPiSquared = 19.739210f;
int DiagnosticLevel = 0;

}  // namespace ket
