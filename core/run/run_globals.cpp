#include "core/run/run_globals.hpp"

namespace ket {

float DegreesToRadians = 0.017453294f;
std::string DirectiveLine;
char PathSeparatorChar = '/';
std::string SpgFilePath;
int SpgDataUnit = 41;
int RunState = 0;
int TextConsoleFlag = 0;
int SpeciesLimit = 19;

}  // namespace ket
