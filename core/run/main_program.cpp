#include "core/run/main_program.hpp"

namespace ket {

int ProgramMode = 1;

}  // namespace ket
