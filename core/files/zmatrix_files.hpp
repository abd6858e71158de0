// Z-matrix files: every atom after the first is placed by its distance to a first reference
// atom, its angle with a second and its torsion with a third. Layout: a title line, the number of
// atoms, then per atom the element symbol followed by reference/value pairs (atom 1: one
// integer; atom 2: reference, distance; atom 3: adds reference, angle; later atoms: adds
// reference, torsion). Distances in Angstrom, angles in degrees; Cartesian coordinates have a
// along x and b in the xy plane.
//
// The torsion of atom X with references A, B, C is the dihedral X-A-B-C with the IUPAC sign:
// positive when, looking along A->B, the bond A-X turns clockwise by less than 180 degrees onto
// the bond B-C.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/base/error_status.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// Per atom (column): the three reference atoms (0 = none).
using ZMatrixReferences = Array<int, 2>;
// Per atom (column): distance, angle and torsion; Cartesian x, y, z after ZMatrixToCartesian.
using ZMatrixValues = Array<float, 2>;

// The angle brought into (-180, 180]: (t + 1080) modulo 360, less 360 when above 180.
float NormaliseTorsion(float t);

// Reads the z-matrix file on unit into atoms: labels = the symbols, fractional coordinates of
// cell, element-table index in the species field. References of atoms from the fourth on must
// name three different earlier atoms; a line that breaks this, or whose atom cannot be placed
// (its references on one line), is an error on that line.
void ReadZMatrixFile(int unit, std::span<const float, 6> cell, AtomArray& atoms, ERROR_TYPE& error);

// Turns the internal coordinates of atoms 1..n into Cartesian ones in place: atom 1 at the
// origin, atom 2 on the x axis, atom 3 in the xy plane (references rewritten to 1 and 2), later
// atoms from their three references. An atom whose references are not all earlier atoms is left
// unplaced.
void ZMatrixToCartesian(int n, ZMatrixValues& values, ZMatrixReferences& references);

// Derives the z-matrix of the atoms (Cartesian) from their bonds: references follow the bonds,
// nearest bonded earlier atoms first (bond lengths from the bond records); the values are
// measured on the coordinates.
void BuildZMatrix(const AtomArray& atoms, const BondList& bonds, ZMatrixValues& values,
                  ZMatrixReferences& references);

// Writes the atoms (fractional in cell) as a z-matrix file to the named file or the open unit.
// An atom without bonds is bonded to its nearest atom first, in a copy of the bonds. The result
// carries "Cannot open: <name>" for a file that cannot be opened.
[[nodiscard]] ERROR_TYPE WriteZMatrixFile(std::optional<std::string_view> fileName, int unit, const AtomArray& atoms,
                                          const BondList& bonds, std::span<const float, 6> cell);

// Checks the references of atom k (from the fourth on) as the readers require: three different
// atoms among 1..k-1.
bool ZMatrixReferencesValid(int k, int first, int second, int third);
// After ZMatrixToCartesian: the first atom whose position is not finite (references on one line
// leave the torsion plane undefined), 0 when none.
int FirstNonFiniteAtom(int n, const ZMatrixValues& values);

}  // namespace ket
