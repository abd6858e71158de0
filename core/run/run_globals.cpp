#include "core/run/run_globals.hpp"

namespace ket {

float DegreesToRadians = 0.017453294f;
float Pi = 3.14159274f;
float DegToRad = 0.017453294f;
float RadToDeg = 57.295776f;
float RadiansPerDegree = 0.017453294f;
float DegreesPerRadian = 57.295776f;
std::string DirectiveLine;
char PathSeparatorChar = '/';
std::string SpgFilePath;
int SpgDataUnit = 41;
int RunState = 0;
int TextConsoleFlag = 0;

}  // namespace ket
