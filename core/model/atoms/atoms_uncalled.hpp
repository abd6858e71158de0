// Operations on atoms that the core offers but does not call yet, in one place:
// each says what it is for. A routine moves to its subject's module when a caller arrives.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/crystal/element_list.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_images.hpp"
#include "core/model/atoms/ideal_groups.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

// Coordinate operations that complete the toolkit of atom_coordinates.hpp but that no code calls
// yet; each is kept for the model checks and symmetry expansions that will want it.

// A new array of default atoms, atom i at the image of atoms(i) under operator k; no other field
// is copied. For symmetry expansions that want bare positions.
AtomArray SymOpImagesOfAtoms(int k, const AtomArray& atoms);
// The positions of atoms under every operator of the current space group, one text each: the label,
// the operator's number and the fractional x, y, z. selection holds atom numbers; empty means all.
// For the model summary of the export door.
std::vector<std::string> SymEquivalentPositionsText(const AtomArray& atoms, std::span<const int> selection = {});

// True when a component of the centroid of the list lies below 0 or at or above 1. For callers
// that test a model before MoveModelIntoCell. False for an empty list.
bool CentroidOutsideCell(const AtomArray& list);
bool CentroidOutsideCell(const PointList& list);

// Largest excursion of a coordinate beyond the cell faces that still counts as inside: 4 x 2^-23.
constexpr float kCellEdgeTolerance = 4.7683716e-7f;
// True when every element has a coordinate below -kCellEdgeTolerance or at or above
// 1 + kCellEdgeTolerance. For callers that discard models lying wholly outside the cell.
bool AllPointsOutsideCell(const AtomArray& list);
bool AllPointsOutsideCell(const PointList& list);

// Random starting models that the atom operations offer but that nothing in the program calls
// yet: a direct-space search that starts from scattered atoms, pairs or bent triples would take
// them up.

// Kept for random models of bent triples: atoms 1..3 become default atoms at (0, 0, 0), (d, 0, 0)
// and (d cos angle, d sin angle, 0) (angle in degrees), each then moved to M p + origin; bonds 1
// and 2 become (1, 2, d) and (1, 3, d). Arrays shorter than three atoms or two bonds are extended.
void MakeTriatomicUnit(AtomArray& atoms, float d, float angle, const Matrix33& m, std::span<const float, 3> origin,
                       BondList& bonds);

// Kept for random starting models: a model of units of unitSize atoms (1 single atoms, 2 bonded
// pairs d apart, 3 bent triples with two bonds of d at angle degrees) at uniformly random
// fractional positions in [0, 1) and random orientations, drawn from the run's generator. The
// atom count is count, or the non-hydrogen atoms of the cell content per symmetry operator; atoms
// that do not fill a unit come as a single atom or a pair. With minDistance, single atoms are
// drawn again (up to 20 times each) while another atom or image lies within minDistance.
// Species come from the cell content in descending species order (hydrogens only when
// IncludeHydrogens is not 0), then labels by species. SharedMatrixB and SharedMatrixA are left set
// to the current cell's matrices. A unit size below 1 builds nothing.
void BuildRandomModel(int unitSize, AtomArray& atoms, BondList& bonds, float d, float angle,
                      std::optional<int> count = std::nullopt, std::optional<float> minDistance = std::nullopt);

// Kept for models that take their species from a list of element records: from the last record
// to the first (hydrogens only when includeHydrogens is not 0), the next nint(cell count /
// divisor) atoms get spcode 10000 s and elem the record's table index; atoms left over take those
// of the last atom given a species. Then the atoms are labelled by species.
void AssignSpeciesByContent(AtomArray& atoms, const ElementList& species, int divisor, int includeHydrogens);

// Model-editing operations that nothing in the system calls yet, kept beside the edits they
// belong to so that a caller finds them when it comes.

// Joins the bond lists of two ideal groups appended to one model: out (replaced) holds the
// triples of first unchanged, then those of second with both atom indices raised by offset.
// Kept for adding two groups in one edit.
void MergeBondTriples(BondTripleList& out, const BondTripleList& first, const BondTripleList& second, int offset);

// The plane (nx, ny, nz, D), n a unit normal and n.x + D = 0 on the plane, through the listed
// atoms (positions from 1) or all atoms: exactly through three, the least-squares plane through
// more, (0, 0, 0, 0) through fewer. Fractional positions are made Cartesian with CurrentCell's
// orthogonalisation matrix unless cartesian is true. Kept for the model editor's plane display.
void PlaneThroughAtoms(std::array<float, 4>& plane, const AtomArray& atoms, std::span<const int> list,
                       bool cartesian);

// Operations on symmetry codes and image lists that complete their interface but that no part of
// the core calls yet. Each is kept so that the code's and the list's users find the whole set.

// The operator number of a symmetry code; kept beside SymCodeTranslation, its other half.
int SymCodeOperator(int code);
// The same operator with its translation moved by d; none when the moved translation leaves
// -5..+4. Kept for the editors that shift an image by a lattice vector.
std::optional<int> ShiftSymCode(int code, const LatticeShift& d);
// Keeps the entries whose src atom has a positive flag (one flag per atom), src renumbered to the
// kept atoms' new positions. Kept for the viewer's removal of base atoms from a packed model.
void CompactImageList(ImageList& list, const Array<int>& flags);

// Site-symmetry operations on atom arrays that the model operations provide but nothing in the
// core calls yet.

// Kept for the editors that will set site factors by counting images rather than by the site
// analysis: sitefac of every atom = (distinct images) / (number of operators), an image being
// dropped when it lies within tolerance (Angstrom, nearest lattice translate) of an earlier
// distinct one; 1 / K for an atom on a site of order K. Writes "OCC.<label>" and the value to
// the error stream for every atom.
void MultiplicitySiteFactors(AtomArray& atoms, float tolerance);

// Element and species operations of atom lists that the core offers but does not call yet. Each
// keeps the behaviour its users will expect; the line above it says what it is for.

// Element tests of single atoms and counts over a model, for restraint and report code to come.
bool AtomHasAtomicNumber(const ATOM_TYPE& atom, int z);
int CountAtomsWithAtomicNumber(const AtomArray& atoms, int z);
int CountHydrogens(const AtomArray& atoms);
// Walks zlist in order to the first atomic number some atom has: true and its position, or false
// and the size of zlist + 1. For choosing the heaviest present element of a preference list.
bool FirstAtomicNumberPresent(const AtomArray& atoms, std::span<const int> zlist, int& position);

// Density in g/cm^3 of z formula units of the given mass (daltons) in the volume (A^3).
float CrystalDensity(float mass, float volume, int z);

// 3 (sp3) for an unbonded B, C, N, O or S atom (z 5, 6, 7, 8, 16), else 0: the guess for an
// isolated atom before hydrogens are placed.
int IsolatedAtomHybridisation(int atom, const BondList& bonds, int z);

// Label of atom n repeats (letter case ignored) the label of an atom before it.
bool LabelRepeatsEarlier(const AtomArray& atoms, int n);

// Largest number among the labels made of the prefix and a number (letter case ignored); the
// prefix is the letters part of label when it is given, else text. 0 when none. For numbering a
// new atom by hand.
int HighestLabelNumber(const AtomArray& atoms, std::optional<std::string_view> label, std::string_view text = {});

// values(i) of the first i with keys(i) = value, 0 when none: a small look-up table.
int ValueForKey(int value, std::span<const int> keys, std::span<const int> values);

// A cell content derived from the atoms' element-table rows: per element the sum of the site
// factors, brought to whole numbers by the least common multiple of their denominators and
// multiplied by the product of the occupancies. For proposing a cell content from a model.
void CellContentFromAtoms(const AtomArray& atoms, ElementList& list);
// f x the mean of the elements' mass attenuation coefficients, weighted by the mass the atoms
// contribute (occ x sitefac x atomic weight). For an absorption estimate from a model.
float ElementWeightedMean(const AtomArray& atoms, float f);
// Gives Fourier peaks elements of a cell content by height: the peaks in descending order of
// zcode take the element whose scaled key (mode 0 atomic number, 1 |neutron length|, 2
// effective scattering power) lies nearest, while the cell content has atoms of it left; then
// the species codes follow from the list. For interpreting a map without a model.
void AssignElementsByKey(AtomArray& atoms, const ElementList& list, int mode);

}  // namespace ket
