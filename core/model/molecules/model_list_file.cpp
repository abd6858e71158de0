#include "core/model/molecules/model_list_file.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "core/base/io/binary_fields.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"

namespace ket {

namespace {

constexpr const char* kReadFailure = "Error on reading structure";

// A write that failed: the record it was and the unit's status.
ERROR_TYPE WriteFailure(int unit, const char* what, int status) {
  ERROR_TYPE err;
  SetErrorStatus(err,
                 "Error on writing the model list (" + std::string(what) + ") on unit " +
                     FormatText("(i0)", {unit}) + ", status " + FormatText("(i0)", {status}),
                 status);
  return err;
}

int WriteCount(int unit, std::int32_t n) {
  unsigned char bytes[4];
  PutInt32LE(bytes, n);
  return UnitWriteRecord(unit, bytes, 4);
}

// A count record: exactly one integer, not negative.
bool ReadCount(int unit, int& n) {
  std::vector<unsigned char> bytes;
  if (UnitReadRecord(unit, bytes) != iostat::kOk || bytes.size() != 4) return false;
  n = GetInt32LE(bytes.data());
  return n >= 0;
}

// A record of exactly n records of the given width.
bool ReadRecords(int unit, int n, std::size_t width, std::vector<unsigned char>& bytes) {
  return UnitReadRecord(unit, bytes) == iostat::kOk && bytes.size() == static_cast<std::size_t>(n) * width;
}

// A count record, then, when the count is positive, one record of that many items of Width bytes.
template <std::size_t Width, class Item, class Encode>
ERROR_TYPE WriteCounted(int unit, const Array<Item, 1>& items, int n, Encode encode, const char* what) {
  if (int s = WriteCount(unit, n); s != iostat::kOk) return WriteFailure(unit, what, s);
  if (n <= 0) return {};
  std::vector<unsigned char> bytes(static_cast<std::size_t>(n) * Width);
  for (int i = 1; i <= n; ++i) encode(items(i), std::span<unsigned char, Width>(bytes.data() + (i - 1) * Width, Width));
  if (int s = UnitWriteRecord(unit, bytes.data(), bytes.size()); s != iostat::kOk) return WriteFailure(unit, what, s);
  return {};
}

// The counterpart of WriteCounted: the items are allocated only once their record has been read
// whole and found to hold exactly the count of them.
template <std::size_t Width, class Item, class Resize, class Decode>
bool ReadCounted(int unit, Array<Item, 1>& items, Resize resize, Decode decode) {
  int n = 0;
  if (!ReadCount(unit, n)) return false;
  if (n == 0) return true;
  std::vector<unsigned char> bytes;
  if (!ReadRecords(unit, n, Width, bytes)) return false;
  resize(items, n);
  for (int i = 1; i <= n; ++i) items(i) = decode(std::span<const unsigned char, Width>(bytes.data() + (i - 1) * Width, Width));
  return true;
}

}  // namespace

void AtomRecordBytes(const ATOM_TYPE& atom, std::span<unsigned char, kAtomRecordBytes> bytes) {
  unsigned char* p = bytes.data();
  for (int i = 0; i < 3; ++i) PutFloatLE(p + 4 * i, atom.xyz[i]);
  PutFloatLE(p + 12, atom.biso);
  for (int i = 0; i < 6; ++i) PutFloatLE(p + 16 + 4 * i, atom.aniso[i]);
  PutFloatLE(p + 40, atom.occ);
  PutFloatLE(p + 44, atom.sitefac);
  PutFloatLE(p + 48, atom.zcode);
  PutInt32LE(p + 52, atom.spcode);
  PutTextField(p + 56, atom.label, kAtomLabelLength);
  PutInt32LE(p + 72, atom.altloc);
  PutInt32LE(p + 76, atom.aux1);
  PutInt32LE(p + 80, atom.aux2);
  PutInt32LE(p + 84, atom.bpar);
  PutInt32LE(p + 88, atom.aux3);
  PutInt32LE(p + 92, atom.elem);
  for (int i = 0; i < 3; ++i) PutFloatLE(p + 96 + 4 * i, atom.sxyz[i]);
  PutInt32LE(p + 108, atom.aux4);
  PutInt32LE(p + 112, atom.aux5);
}

ATOM_TYPE AtomFromRecordBytes(std::span<const unsigned char, kAtomRecordBytes> bytes) {
  const unsigned char* p = bytes.data();
  ATOM_TYPE atom;
  for (int i = 0; i < 3; ++i) atom.xyz[i] = GetFloatLE(p + 4 * i);
  atom.biso = GetFloatLE(p + 12);
  for (int i = 0; i < 6; ++i) atom.aniso[i] = GetFloatLE(p + 16 + 4 * i);
  atom.occ = GetFloatLE(p + 40);
  atom.sitefac = GetFloatLE(p + 44);
  atom.zcode = GetFloatLE(p + 48);
  atom.spcode = GetInt32LE(p + 52);
  atom.label = GetTextField(p + 56, kAtomLabelLength);
  atom.altloc = GetInt32LE(p + 72);
  atom.aux1 = GetInt32LE(p + 76);
  atom.aux2 = GetInt32LE(p + 80);
  atom.bpar = GetInt32LE(p + 84);
  atom.aux3 = GetInt32LE(p + 88);
  atom.elem = GetInt32LE(p + 92);
  for (int i = 0; i < 3; ++i) atom.sxyz[i] = GetFloatLE(p + 96 + 4 * i);
  atom.aux4 = GetInt32LE(p + 108);
  atom.aux5 = GetInt32LE(p + 112);
  return atom;
}

void BondRecordBytes(const BOND_TYPE& bond, std::span<unsigned char, kBondRecordBytes> bytes) {
  unsigned char* p = bytes.data();
  PutInt32LE(p, bond.atom1);
  PutInt32LE(p + 4, bond.atom2);
  PutFloatLE(p + 8, bond.distance);
  PutFloatLE(p + 12, bond.sigma);
  PutInt32LE(p + 16, bond.order);
}

BOND_TYPE BondFromRecordBytes(std::span<const unsigned char, kBondRecordBytes> bytes) {
  const unsigned char* p = bytes.data();
  BOND_TYPE bond;
  bond.atom1 = GetInt32LE(p);
  bond.atom2 = GetInt32LE(p + 4);
  bond.distance = GetFloatLE(p + 8);
  bond.sigma = GetFloatLE(p + 12);
  bond.order = GetInt32LE(p + 16);
  return bond;
}

ERROR_TYPE SaveModelRecord(int unit, const AtomArray& atoms, const BondList& bonds) {
  if (ERROR_TYPE err = WriteCounted<kAtomRecordBytes>(unit, atoms, AtomCount(atoms), AtomRecordBytes, "atoms"); err.error)
    return err;
  return WriteCounted<kBondRecordBytes>(unit, bonds, BondCount(bonds), BondRecordBytes, "bonds");
}

ERROR_TYPE SaveModelList(int unit, const ModelList& list) {
  const int c = ModelCount(list);
  if (int s = WriteCount(unit, c); s != iostat::kOk) return WriteFailure(unit, "model count", s);
  for (int i = 1; i <= c; ++i) {
    if (ERROR_TYPE err = SaveModelRecord(unit, list(i).atoms, list(i).bonds); err.error) return err;
    unsigned char bytes[kModelScoreBytes];
    for (int k = 1; k <= kModelScoreCount; ++k) PutFloatLE(bytes + 4 * (k - 1), list(i).scores(k));
    if (int s = UnitWriteRecord(unit, bytes, kModelScoreBytes); s != iostat::kOk)
      return WriteFailure(unit, "scores", s);
  }
  // Records still in the buffer fail only when they reach the file.
  if (int s = UnitFlush(unit); s != iostat::kOk) return WriteFailure(unit, "flush", s);
  return {};
}

void ReadModelRecord(int unit, AtomArray& atoms, BondList& bonds, ERROR_TYPE& err) {
  ClearErrorStatus(err);
  ResizeAtomArray(atoms, 0);
  ResizeBondArray(bonds, 0);
  const auto resizeAtoms = [](AtomArray& a, int n) { ResizeAtomArray(a, n); };
  const auto resizeBonds = [](BondList& b, int n) { ResizeBondArray(b, n); };
  if (!ReadCounted<kAtomRecordBytes>(unit, atoms, resizeAtoms, AtomFromRecordBytes) ||
      !ReadCounted<kBondRecordBytes>(unit, bonds, resizeBonds, BondFromRecordBytes))
    SetErrorStatus(err, kReadFailure);
}

void ReadModelList(int unit, ModelList& list, int& count, ERROR_TYPE& err) {
  ClearErrorStatus(err);
  int c = 0;
  if (!ReadCount(unit, c)) {
    SetErrorStatus(err, kReadFailure);
    return;
  }
  count = c;
  // The models gather here and the list is made only from what the file held: a damaged count
  // must not claim memory for models that are not there.
  std::vector<ModelRecord> read;
  for (int i = 1; i <= c; ++i) {
    ModelRecord model;
    ReadModelRecord(unit, model.atoms, model.bonds, err);
    std::vector<unsigned char> bytes;
    if (!err.error && !ReadRecords(unit, 1, kModelScoreBytes, bytes)) SetErrorStatus(err, kReadFailure);
    if (err.error) {
      read.emplace_back();
      break;
    }
    for (int k = 1; k <= kModelScoreCount; ++k) model.scores(k) = GetFloatLE(bytes.data() + 4 * (k - 1));
    read.push_back(std::move(model));
  }
  ResizeModelList(list, static_cast<int>(read.size()), false);
  for (std::size_t i = 0; i < read.size(); ++i) list(static_cast<long>(i) + 1) = std::move(read[i]);
}

}  // namespace ket
