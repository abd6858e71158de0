#include "core/base/services/run_values.hpp"

namespace ket {

float DegreesToRadians = 0.017453294f;
float RadiansToDegrees = 57.295776f;
float Pi = 3.14159274f;
float TwoPi = 6.2831855f;
float TwoPiSquared = 19.739210f;
float& DegToRad = DegreesToRadians;
float& RadiansPerDegree = DegreesToRadians;
float& RadToDeg = RadiansToDegrees;
float& DegreesPerRadian = RadiansToDegrees;
int DiagnosticLevel = 0;
std::string DirectiveLine;
char PathSeparatorChar = '/';
std::string SpgFilePath;
int SpgDataUnit = 41;
int RunState = 0;
int TextConsoleFlag = 0;
int SpeciesLimit = 19;

}  // namespace ket
