#include "core/model/geometry/geometry_tables.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/esd_notation.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "core/model/geometry/geometry_job_data.hpp"

namespace ket {

namespace {

constexpr int kLinesPerBlock = 50;
constexpr int kValueCells = 128;
constexpr int kLastDecimalColumn = 8;
constexpr std::size_t kValueWidth = 10;
constexpr std::size_t kListingEntryWidth = 40;
constexpr int kScratchStatus = 1;
constexpr int kUnformatted = 2;

// A record of 4-byte values, little-endian, field by field.
class Record {
 public:
  Record& Int(int v) { return Word(static_cast<std::uint32_t>(v)); }
  Record& Real(float v) { return Word(std::bit_cast<std::uint32_t>(v)); }
  void Write() const { UnitWriteRecord(kGeometryTableUnit, bytes_.data(), bytes_.size()); }

 private:
  Record& Word(std::uint32_t w) {
    for (int k = 0; k < 4; ++k) bytes_.push_back(static_cast<unsigned char>(w >> (8 * k)));
    return *this;
  }
  std::vector<unsigned char> bytes_;
};

std::uint32_t WordAt(const std::vector<unsigned char>& bytes, std::size_t k) {
  std::uint32_t w = 0;
  for (int b = 3; b >= 0; --b) {
    w = (w << 8) | (4 * k + static_cast<std::size_t>(b) < bytes.size() ? bytes[4 * k + static_cast<std::size_t>(b)] : 0u);
  }
  return w;
}

struct DataRecord {
  std::array<int, 3> atoms{};
  float value = 0.0f;
  float su = 0.0f;
  float code = 0.0f;
};

std::vector<unsigned char> ReadRecord() {
  std::vector<unsigned char> bytes;
  UnitReadRecord(kGeometryTableUnit, bytes);
  return bytes;
}

DataRecord ReadDataRecord() {
  const auto bytes = ReadRecord();
  DataRecord r;
  for (std::size_t k = 0; k < 3; ++k) r.atoms[k] = static_cast<int>(WordAt(bytes, k));
  r.value = std::bit_cast<float>(WordAt(bytes, 3));
  r.su = std::bit_cast<float>(WordAt(bytes, 4));
  r.code = std::bit_cast<float>(WordAt(bytes, 5));
  return r;
}

void WriteLines(std::initializer_list<const char*> lines, bool cif) {
  for (const char* line : lines) {
    if (cif) {
      UnitWriteLine(kGeometryCifUnit, line);
    } else {
      WriteListingLine(line);
    }
  }
}

}  // namespace

int OpenGeometryTable() {
  int iostat = 0;
  UnitClose(kGeometryTableUnit);
  OpenUnit(kGeometryTableUnit, "", kScratchStatus, kUnformatted, iostat);
  GeometryTableSetCount = 0;
  GeometryTableSetSizes.clear();
  return iostat;
}

void BeginGeometryTableSet(int header) {
  ++GeometryTableSetCount;
  Record().Int(header).Write();
}

void WriteGeometryTableRecord(int atom1, int atom2, int atom3, float value, float su, float code) {
  Record().Int(atom1).Int(atom2).Int(atom3).Real(value).Real(su).Real(code).Write();
}

void EndGeometryTableSet(int header, int records) {
  const int closing = records + 2 * WorkingAtomCount;
  Record().Int(closing).Int(closing).Int(closing).Int(header).Int(header).Write();
  StoreGeometryTableSetSize(GeometryTableSetCount, records);
}

void WriteGeometryTables() {
  auto& options = GeometryJobSettings.TableOptions;
  const bool cif = CifGeometryOutput != 0;
  UnitRewind(kGeometryTableUnit);
  const std::string separator = cif ? "   " : " - ";
  const std::string symmetry = cif ? "   . " : "     ";
  if (options(1) < 1 || options(1) > 2) options(1) = 2;
  if (cif) options(1) = 1;
  if (options(2) == 0) options(2) = 1;
  int p1 = 3;
  if (options(3) > 0) {
    p1 = options(3);
    options(3) = 1;
  }
  int width = 0;
  for (int atom = 1; atom <= WorkingAtomCount; ++atom) width = std::max(width, TrimmedLength(AtomLabelText(atom)));
  int per_line = options(1);
  for (int set = 1; set <= GeometryTableSetCount; ++set) {
    const int records = set <= static_cast<int>(GeometryTableSetSizes.size()) ? GeometryTableSetSizes[set - 1] : 0;
    if (records == 0) {
      ReadRecord();
      ReadRecord();
      continue;
    }
    const int block = std::min(records, kLinesPerBlock * per_line);
    const int header = static_cast<int>(WordAt(ReadRecord(), 0));
    const bool distances = header == kDistanceSet;
    per_line = cif ? 1 : (distances || 3 * width <= 21 ? 2 : 1);
    const int atoms_per_entry = distances ? 2 : 3;
    const int p2 = distances ? 3 : 1;
    for (int first = 1; first <= records; first += block) {
      if (first == 1) {
        if (distances && cif) {
          WriteLines({"  ", "  ", "loop_", "_geom_bond_atom_site_label_1", "_geom_bond_atom_site_label_2",
                      "_geom_bond_distance", "_geom_bond_site_symmetry_1", "_geom_bond_site_symmetry_2",
                      "_geom_bond_publ_flag"},
                     true);
        } else if (cif) {
          WriteLines({"  ", "  ", "loop_", "_geom_angle_atom_site_label_1", "_geom_angle_atom_site_label_2",
                      "_geom_angle_atom_site_label_3", "_geom_angle", "_geom_angle_site_symmetry_1",
                      "_geom_angle_site_symmetry_2", "_geom_angle_site_symmetry_3", "_geom_angle_publ_flag"},
                     true);
        } else {
          WriteListingLine(" " + std::string(78, '-'));
          WriteListingLine("");
          WriteListingLine(distances ? " Table   . Bond lengths (A) with e.s.d.'s in parentheses"
                                     : " Table    . Bond angles   with e.s.d.'s in parentheses");
          WriteListingLine("");
        }
      } else if (!cif) {
        WriteListingLine("");
        WriteListingLine("          continuing..........");
        WriteListingLine("");
      }
      std::vector<std::string> entries;
      for (int r = first; r < first + block && r <= records; ++r) {
        const DataRecord data = ReadDataRecord();
        std::string entry;
        for (int a = 0; a < atoms_per_entry; ++a) {
          if (a > 0) entry += separator;
          entry += FitText(TrimmedBothEnds(AtomLabelText(data.atoms[static_cast<std::size_t>(a)])), static_cast<std::size_t>(width));
        }
        // The last decimal in column 8 of a 10-column field; an s.u. in parentheses that runs past
        // the field widens it rather than being cut.
        std::string value(kValueCells, ' ');
        PlaceValueWithEsd(data.value, data.su, p1, p2, kLastDecimalColumn, value, options(2), options(3));
        value.resize(std::max<std::size_t>(kValueWidth, static_cast<std::size_t>(TrimmedLength(value))));
        entry += "  " + value;
        for (int a = 0; a < atoms_per_entry; ++a) entry += symmetry;
        const char* publish = "     ";
        if (cif && data.code == kPublishYes) publish = "  yes";
        if (cif && data.code == kPublishNo) publish = "   no";
        entry += publish;
        entries.push_back(FitText(entry, 120));
      }
      for (std::size_t k = 0; k < entries.size(); k += static_cast<std::size_t>(per_line)) {
        if (cif) {
          UnitWriteLine(kGeometryCifUnit, TrimmedText(entries[k]));
          continue;
        }
        // Two entries share a line in 40 columns each; an entry alone on its line is whole (the
        // angle of three 8-character labels would not fit in 40).
        std::string line = per_line == 1 ? entries[k] : entries[k].substr(0, kListingEntryWidth);
        if (per_line == 2 && k + 1 < entries.size() && entries[k + 1][0] != ' ') {
          line += "  " + entries[k + 1].substr(0, kListingEntryWidth);
        }
        WriteListingLine(TrimmedText(line));
      }
    }
    ReadRecord();
  }
  GeometryTableSetCount = 0;
}

}  // namespace ket
