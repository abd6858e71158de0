// The results table of the geometry job: while it is open ("save" or "cif"), the listings of
// distances within limits and of angles around atoms write their values as sets of records to an
// unformatted scratch file instead of printing them, and WriteGeometryTables prints the sets as
// tables of bond lengths and bond angles, or writes them as the CIF loops _geom_bond and
// _geom_angle.
//
// A set: a header record (kDistanceSet or kAngleSet), R data records (three atom numbers, the
// value, its s.u., a publication code) and a closing record (R + 2N three times, the header
// twice; N the atoms of the working list).
#pragma once

namespace ket {

constexpr int kDistanceSet = -10;
constexpr int kAngleSet = 10;
// Publication codes of a data record: every atom has s.u.s, some has none, no flag.
constexpr float kPublishYes = 1.0f;
constexpr float kPublishNo = 2.0f;
constexpr float kPublishBlank = 3.0f;

// Opens the table on kGeometryTableUnit as an empty scratch file; the set count starts at 0.
// Returns the I/O status (0 success).
int OpenGeometryTable();
// A new set: the set count raised by one, its header written.
void BeginGeometryTableSet(int header);
void WriteGeometryTableRecord(int atom1, int atom2, int atom3, float value, float su, float code);
// The closing record of the current set, and its size kept.
void EndGeometryTableSet(int header, int records);
// Reads the table from its start and prints every set (to the CIF file when the job's CIF output
// is on); the set count becomes 0.
void WriteGeometryTables();

}  // namespace ket
