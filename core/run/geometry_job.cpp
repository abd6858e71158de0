#include "core/run/geometry_job.hpp"

#include "core/base/io/file_util.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/text.hpp"
#include "core/model/geometry/geometry_driver.hpp"
#include "core/run/directives.hpp"

namespace ket {

namespace {

constexpr std::size_t kGeometryRecordLength = 80;

// The geometry calculation reads the lines back from the scratch unit, which is its instruction
// unit.
void RunGeometryCalculation(int mode, int, int& status, int) { RunDistancesAngles(mode, status); }

}  // namespace

void RunGeometryJob(int& status) { RunGeometryJobWith(status, RunGeometryCalculation); }

void RunGeometryJobWith(int& status, GeometryCalculation calculation) {
  int iostat = 0;
  const int lines = JobList.cursor >= 1 && JobList.cursor <= JobList.count ? JobList.line_counts(JobList.cursor) : 0;
  if (OpenUnit(kGeometryScratchUnit, "", 1, 1, iostat) != 0) {
    UnitWriteLine(OutputUnit, " Open error #" + EditI(iostat, 5) + " on Geom scratch file ");
    JobList.line_total += lines;
    status = -1;
    return;
  }
  for (int k = 0; k < lines; ++k) {
    ++JobList.line_total;
    std::string line = LowerCaseCopy(FitText(SubDirectiveStore(JobList.line_total), kGeometryRecordLength));
    int length = 0;
    TidyText(line, length);
    UnitWriteLine(kGeometryScratchUnit, TrimmedText(line));
  }
  UnitWriteLine(kGeometryScratchUnit, "end");
  UnitRewind(kGeometryScratchUnit);
  calculation(0, kGeometryScratchUnit, status, 0);
  UnitClose(kGeometryScratchUnit);
}

}  // namespace ket
