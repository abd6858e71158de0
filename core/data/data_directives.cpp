#include "core/data/data_directives.hpp"

namespace ket {

int PhaseInputMode = 0;
int CalculatedDataSwitch = 0;
int WavelengthCount = 0;

}  // namespace ket
