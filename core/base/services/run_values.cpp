#include "core/base/services/run_values.hpp"

#include "core/base/run_state_reset.hpp"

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

namespace {
const StartValue kStartValues[] = {
    DegreesToRadians,  RadiansToDegrees, Pi,          TwoPi,    TwoPiSquared,    DiagnosticLevel, DirectiveLine,
    PathSeparatorChar, SpgFilePath,      SpgDataUnit, RunState, TextConsoleFlag, SpeciesLimit};
}  // namespace

void ResetRunValues() { RestoreStartValues(kStartValues); }

}  // namespace ket
