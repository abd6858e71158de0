#include "core/base/services/run_values.hpp"

namespace ket {

float DegreesToRadians = kDegreesToRadians;
float RadiansToDegrees = kRadiansToDegrees;
float Pi = kPi;
float TwoPi = kTwoPi;
float TwoPiSquared = kTwoPiSquared;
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
