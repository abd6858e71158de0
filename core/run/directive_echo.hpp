// The run's opening report after a parse: the procedure banner, every queued directive with its
// sub-directive lines, the outside model-building programs found on the system, and the table of
// files and units in use. It also hands the parsed jobs to the job-record list.
#pragma once

namespace ket {

// The outside programs of automated model building, 1 when found on the search path.
struct OUTSIDE_PROGRAMS_TYPE {
  int refmac5 = 0;
  int auto_tracing = 0;      // "auto_tracing.sh"
  int coot = 0;
  int cbuccaneer = 0;
  int phenix_autobuild = 0;  // "phenix.autobuild"
  int cnautilus = 0;
};
extern OUTSIDE_PROGRAMS_TYPE OutsideProgramsFound;
// The automated model building that will really run: ModelBuildingProgram after the check.
extern int EffectiveModelBuilding;

// reflection_source: 1 a reflection file, 2 an MTZ file; content_given: 1 when a cell-content
// sub-directive was seen; status: the parser's status (0 when the parse succeeded).
void EchoJobSettings(int reflection_source, int content_given, int status);

// The outside programs found and the model-building choice back to their definitions.
void ResetDirectiveEcho();

}  // namespace ket
