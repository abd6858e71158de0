// The half-cell table of permitted origin shifts, for space groups with no table of their own.
#pragma once

namespace ket {

// Clears the three component lists of AllowedOrigins and appends, after the count present on
// entry, one shift for every combination of 0 and 1/2 on the axes that are not polar (x slowest,
// z fastest); a polar axis contributes the single value 256. The caller sets the count to 0 first.
void BuildHalfCellOriginTable();
// The name under which the space-group set-up calls it.
inline void StandardOriginTranslations() { BuildHalfCellOriginTable(); }

}  // namespace ket
