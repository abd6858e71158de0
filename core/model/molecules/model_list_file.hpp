// A model list in a file of unformatted sequential records (a 4-byte little-endian length before
// and after every record), on a unit the caller has opened. The same records are the trial-list
// section of the saved run state, which writes them with SaveModelList and reads them with
// ReadModelList. Records in order:
//   the model count C;
//   per model: the atom count A; when A > 0 one record of A atoms of 116 bytes; the bond count B;
//   when B > 0 one record of B bonds of 20 bytes; the ten scores (40 bytes).
// Atom record offsets: xyz 0, 4, 8; biso 12; aniso 16..36; occ 40; sitefac 44; zcode 48;
// spcode 52; label 56..71 (16 characters, blank-padded); altloc 72; aux1 76; aux2 80; bpar 84;
// aux3 88; elem 92; sxyz 96, 100, 104; aux4 108; aux5 112. Bond record: at1 0, at2 4, dist 8,
// sdist 12, order 16. Integers are signed 32-bit, reals IEEE single. Images are not stored.
#pragma once

#include <span>
#include <vector>

#include "core/base/error_status.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/molecules/model_lists.hpp"

namespace ket {

constexpr int kAtomRecordBytes = 116;
constexpr int kBondRecordBytes = 20;
constexpr int kModelScoreBytes = 4 * kModelScoreCount;

// The file form of atoms and bonds, record after record.
void AtomRecordBytes(const ATOM_TYPE& atom, std::span<unsigned char, kAtomRecordBytes> bytes);
ATOM_TYPE AtomFromRecordBytes(std::span<const unsigned char, kAtomRecordBytes> bytes);
void BondRecordBytes(const BOND_TYPE& bond, std::span<unsigned char, kBondRecordBytes> bytes);
BOND_TYPE BondFromRecordBytes(std::span<const unsigned char, kBondRecordBytes> bytes);

// Writes the list (an unallocated list as the single count 0). Every record is checked: the
// first that cannot be written ends the writing, and the error that comes back names it; a full
// disk would otherwise leave a cut file that only a later read discovers.
[[nodiscard]] ERROR_TYPE SaveModelList(int unit, const ModelList& list);
// One model's atom count, atoms, bond count and bonds.
[[nodiscard]] ERROR_TYPE SaveModelRecord(int unit, const AtomArray& atoms, const BondList& bonds);

// Reads a list: count receives the model count of the file and the list is replaced by its models
// (images unallocated). A record that is missing, cut, of another length than its count asks for,
// or a negative count gives "Error on reading structure" in err; the models read before it keep
// their content and the one that failed stays default, and the list ends there. When the count
// itself cannot be read the list is left as it was. Nothing is allocated from a count before the
// record it announces has been read whole.
void ReadModelList(int unit, ModelList& list, int& count, ERROR_TYPE& err);
// One model's atoms and bonds, both freed first.
void ReadModelRecord(int unit, AtomArray& atoms, BondList& bonds, ERROR_TYPE& err);

}  // namespace ket
