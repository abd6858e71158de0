#include "core/files/cif_scanner.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "core/base/array_resize.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/printed_columns.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"

namespace ket {

CIFAnisoPositions AnisoItemPositions;

namespace {

struct ItemDefinition {
  std::string_view name;
  std::string_view alt_name;
  int kind;
};

constexpr int kStandardItemCount = 51;
constexpr int kNumeric = kCIFItemNumeric;
constexpr int kText = kCIFItemText;

constexpr std::array<ItemDefinition, kStandardItemCount> kStandardItems{{
    {"_pd_meas_2theta_scan", "", kNumeric},
    {"_pd_meas_intensity_total", "", kNumeric},
    {"_pd_meas_counts_total", "", kNumeric},
    {"_pd_proc_intensity_total", "", kNumeric},
    {"_pd_meas_2theta_range_min", "", kNumeric},
    {"_pd_meas_2theta_range_max", "", kNumeric},
    {"_pd_meas_2theta_range_inc", "", kNumeric},
    {"_pd_meas_2theta_corrected", "", kNumeric},
    {"_pd_proc_2theta_corrected", "", kNumeric},
    {"_pd_proc_intensity_net", "", kNumeric},
    {"_pd_proc_2theta_fixed", "", kNumeric},
    {"_pd_proc_d_spacing", "", kNumeric},
    {"_diffrn_radiation_wavelength", "", kNumeric},
    {"_atom_site_fract_x", "", kNumeric},
    {"_atom_site_fract_y", "", kNumeric},
    {"_atom_site_fract_z", "", kNumeric},
    {"_atom_site_label", "", kText},
    {"_atom_site_type_symbol", "", kText},
    {"_cell_length_a", "", kNumeric},
    {"_cell_length_b", "", kNumeric},
    {"_cell_length_c", "", kNumeric},
    {"_cell_angle_alpha", "", kNumeric},
    {"_cell_angle_beta", "", kNumeric},
    {"_cell_angle_gamma", "", kNumeric},
    {"_atom_site_cartn_x", "", kNumeric},
    {"_atom_site_cartn_y", "", kNumeric},
    {"_atom_site_cartn_z", "", kNumeric},
    {"_atom_site_U_iso_or_equiv", "", kNumeric},
    {"_atom_site_B_iso_or_equiv", "", kNumeric},
    {"_atom_site_occupancy", "", kNumeric},
    {"_symmetry_Int_Tables_number", "_space_group_IT_number", kNumeric},
    {"_symmetry_cell_setting", "_space_group_crystal_system", kText},
    {"_symmetry_space_group_name_Hall", "_space_group_name_Hall", kText},
    {"_symmetry_space_group_name_H-M", "_space_group_name_H-M_alt", kText},
    {"_symmetry_equiv_pos_as_xyz", "_space_group_symop_operation_xyz", kText},
    {"_atom_site_aniso_U_11", "", kNumeric},
    {"_atom_site_aniso_U_22", "", kNumeric},
    {"_atom_site_aniso_U_33", "", kNumeric},
    {"_atom_site_aniso_U_12", "", kNumeric},
    {"_atom_site_aniso_U_13", "", kNumeric},
    {"_atom_site_aniso_U_23", "", kNumeric},
    {"_atom_site_aniso_B_11", "", kNumeric},
    {"_atom_site_aniso_B_22", "", kNumeric},
    {"_atom_site_aniso_B_33", "", kNumeric},
    {"_atom_site_aniso_B_12", "", kNumeric},
    {"_atom_site_aniso_B_13", "", kNumeric},
    {"_atom_site_aniso_B_23", "", kNumeric},
    {"_atom_site_aniso_label", "", kText},
    {"_atom_site_adp_type", "", kText},
    {"_atom_site_thermal_displace_type", "", kText},
    {"_atom_site_calc_flag", "", kText},
}};

constexpr std::array<std::string_view, 7> kAnisoUNames{"_atom_site_aniso_U_11", "_atom_site_aniso_U_22",
                                                       "_atom_site_aniso_U_33", "_atom_site_aniso_U_12",
                                                       "_atom_site_aniso_U_13", "_atom_site_aniso_U_23",
                                                       "_atom_site_aniso_label"};
constexpr std::array<std::string_view, 7> kAnisoBNames{"_atom_site_aniso_B_11", "_atom_site_aniso_B_22",
                                                       "_atom_site_aniso_B_33", "_atom_site_aniso_B_12",
                                                       "_atom_site_aniso_B_13", "_atom_site_aniso_B_23",
                                                       "_atom_site_aniso_label"};

// Loop columns get storage for this many values at their header and grow by as many at a time.
constexpr int kValueChunk = 1000;

// Reads one line, keeping its first kCIFLineLength characters; cut (when given) says whether
// there were more. A line too long even for the unit layer is passed over to its end. Returns the
// unit's status.
int ReadCIFLine(int unit, std::string& line, bool* cut = nullptr) {
  int status = UnitReadLine(unit, line);
  if (cut != nullptr) *cut = status == iostat::kRecordTooLong || line.size() > static_cast<std::size_t>(kCIFLineLength);
  if (status == iostat::kRecordTooLong) {
    std::string rest;
    do {
      status = UnitReadLine(unit, rest);
    } while (status == iostat::kRecordTooLong);
    if (status == iostat::kEndOfFile) status = iostat::kOk;
  }
  if (line.size() > static_cast<std::size_t>(kCIFLineLength)) line.resize(kCIFLineLength);
  return status;
}

enum class LineKind { kLine, kSkip, kEnd, kNextBlock };

// State of one scan: where it reads and what it has seen of data blocks.
struct Scan {
  CIFItemTable& table;
  int unit;
  int& more_blocks;
  int& line_count;
  std::string* block_name;
  ERROR_TYPE& status;
  int blocks_seen = 0;
};

// Reads and classifies the next line; a second "data_" line is put back for the next call.
LineKind NextLine(Scan& scan, std::string& line) {
  bool cut = false;
  if (ReadCIFLine(scan.unit, line, &cut) != iostat::kOk) return LineKind::kEnd;
  bool skip = false;
  ClassifyCIFLine(line, skip, scan.line_count, scan.blocks_seen, scan.more_blocks, scan.block_name);
  if (skip) return LineKind::kSkip;
  // The values beyond the reader's width would be lost, and with them the rows that follow: the
  // file is refused rather than read in part. A comment loses nothing.
  if (cut && !scan.status.error) {
    SetErrorStatus(scan.status, "Line " + std::to_string(scan.line_count) + " of the CIF is longer than " +
                                    std::to_string(kCIFLineLength) + " characters, the reader's limit");
  }
  if (scan.more_blocks != 0) {
    UnitBackspace(scan.unit);
    return LineKind::kNextBlock;
  }
  return LineKind::kLine;
}

// Reads on past skipped lines; false at the end of the file or of the block.
bool NextUsefulLine(Scan& scan, std::string& line) {
  for (;;) {
    const LineKind kind = NextLine(scan, line);
    if (kind == LineKind::kLine) return true;
    if (kind != LineKind::kSkip) return false;
  }
}

void StoreText(CIF_ITEM_TYPE& item, int index, std::string_view value) {
  if (index > TextArrayCount(item.texts)) ResizeCharArray(item.texts, index + kValueChunk - 1, true, kCIFTextLength);
  std::string text = TrimmedBothEnds(UnquoteText(value));
  if (text.size() > static_cast<std::size_t>(kCIFTextLength)) text.resize(kCIFTextLength);
  item.texts(index) = text;
}

void StoreNumber(CIF_ITEM_TYPE& item, int index, float value, float su) {
  if (index > RealArrayCount(item.numbers)) ResizeArrayPair(item.numbers, item.sus, index + kValueChunk - 1, true);
  item.numbers(index) = value;
  item.sus(index) = su;
}

// A loop value of a numeric column: its standard uncertainty dropped, "?" and "." unknown, a word
// that does not begin with a number 0.
float LoopNumber(std::string value) {
  RemoveParenthesised(value);
  value = TrimmedBothEnds(value);
  if ((!value.empty() && value[0] == '?') || value == ".") return kCIFUnknownValue;
  float number = 0.0f;
  int status = 0;
  ParseRealAndInteger(value, number, status);
  if (status != 0) return 0.0f;
  // A number beyond the range of a real is no value.
  return std::isfinite(number) ? number : kCIFUnknownValue;
}

void SingleItem(Scan& scan, std::string line) {
  std::string word;
  SplitFirstWord(line, nullptr, &word);
  word = TrimmedText(word);
  const int position = FindCIFItem(word, scan.table);
  if (position == 0) {
    if (!word.empty() && word[0] == ';') {
      int read_status = 0;
      std::string discarded;
      ReadCIFTextField(scan.unit, word, read_status, discarded);
    }
    return;
  }
  CIF_ITEM_TYPE& item = scan.table(position);
  // A cell given twice, or a cell parameter that does not read as a number, leaves no cell to
  // trust: taking one of the two, or making the parameter up from the others, would give a model
  // in a cell the file does not state.
  const bool cell_item = position >= cif_item::kCellA && position <= cif_item::kCellA + 5;
  const std::string where = " (line " + std::to_string(scan.line_count) + ")";
  if (item.found) {
    if (cell_item) SetErrorStatus(scan.status, "Cell parameter " + TrimmedText(word) + " given twice in a CIF block" + where);
    return;
  }
  std::string value = TrimmedBothEnds(UnquoteText(line));
  if (value.empty() || value[0] == '?') return;
  if (item.kind == kCIFItemNumeric) {
    float number = 0.0f;
    int status = 0;
    ParseRealAndInteger(value, number, status);
    if (status != 0 || !std::isfinite(number)) {
      if (cell_item) SetErrorStatus(scan.status, "Cell parameter " + TrimmedText(word) + " cannot be read: " + value + where);
      return;
    }
    ResizeArrayPair(item.numbers, item.sus, 1, false);
    item.numbers(1) = number;
    item.sus(1) = StandardUncertaintyOfText(value);
  } else {
    ResizeCharArray(item.texts, 1, false, kCIFTextLength);
    if (value.size() > static_cast<std::size_t>(kCIFTextLength)) value.resize(kCIFTextLength);
    item.texts(1) = value;
  }
  item.found = true;
}

bool ContainsLoop(std::string_view line) { return line.find("loop_") != std::string_view::npos; }

// One loop from its "loop_" line. Returns true when the scan has to return (end of file, the next
// block, or a failed read inside a text field).
bool Loop(Scan& scan, std::string line) {
  std::vector<int> columns;  // table position per column, 0 for a column that is not wanted
  SplitFirstWord(line);
  bool from_file = false;
  if (TrimmedText(line).empty()) {
    if (!NextUsefulLine(scan, line)) return true;
    from_file = true;
  }
  while (!line.empty() && line[0] == '_') {
    std::string word;
    SplitFirstWord(line, nullptr, &word);
    int position = FindCIFItem(TrimmedText(word), scan.table);
    if (static_cast<int>(columns.size()) >= kCIFLoopColumns && position != 0) {
      SetWarningStatus(scan.status, "CIF loop with more than 200 columns: " + TrimmedText(word) + " ignored");
      position = 0;
    }
    columns.push_back(position);
    if (position != 0) {
      CIF_ITEM_TYPE& item = scan.table(position);
      item.found = true;
      item.count = 0;
      if (item.kind == kCIFItemNumeric) {
        ResizeArrayPair(item.numbers, item.sus, kValueChunk, false);
      } else {
        ResizeCharArray(item.texts, kValueChunk, false, kCIFTextLength);
      }
    }
    line = TrimmedBothEnds(line);
    if (line.empty()) {
      if (!NextUsefulLine(scan, line)) return true;
      from_file = true;
    } else {
      from_file = false;
    }
  }
  const int ncolumns = static_cast<int>(columns.size());
  if (ncolumns == 0) return false;
  bool any_known = false;
  for (int position : columns) any_known = any_known || position != 0;

  int cursor = 0;
  // A last row short of the loop's columns means the file was cut or a value lost: the columns
  // would no longer line up with the rows, so the file is refused.
  const auto end = [&](bool result) {
    if (any_known && cursor != 0 && cursor != ncolumns && !scan.status.error) {
      SetErrorStatus(scan.status, "CIF loop row cut short at line " + std::to_string(scan.line_count) + ": " +
                                      std::to_string(cursor) + " of " + std::to_string(ncolumns) + " values");
    }
    return result;
  };
  bool first = true;
  for (;;) {
    if (!first) {
      if (from_file && ContainsLoop(line)) {
        UnitBackspace(scan.unit);
        --scan.line_count;
        return end(false);
      }
    }
    first = false;
    if (any_known) {
      // A line of kCIFLineLength characters holds at most kCIFLineValues blank-separated values.
      std::array<std::string, kCIFLineValues> values;
      int count = 0;
      SplitWordsQuoted(line, values, count);
      for (int k = 0; k < count; ++k) {
        std::string& value = values[static_cast<std::size_t>(k)];
        if (cursor == ncolumns && !value.empty() && value[0] == '#') break;
        cursor = cursor % ncolumns + 1;
        const int position = columns[static_cast<std::size_t>(cursor - 1)];
        if (position == 0) continue;
        if (value.size() > static_cast<std::size_t>(kCIFValueLength)) value.resize(kCIFValueLength);
        CIF_ITEM_TYPE& item = scan.table(position);
        ++item.count;
        if (item.kind == kCIFItemText) {
          StoreText(item, item.count, value);
        } else {
          StoreNumber(item, item.count, LoopNumber(value), StandardUncertaintyOfText(value));
        }
      }
    }
    if (!NextUsefulLine(scan, line)) return end(true);
    from_file = true;
    if (line[0] == ';') {
      int read_status = 0;
      std::string value;
      ReadCIFTextField(scan.unit, line, read_status, value);
      if (read_status != iostat::kOk) return end(true);
      line = value;
      from_file = false;
    }
    if (from_file && !ContainsLoop(line) && line[0] == '_') {
      UnitBackspace(scan.unit);
      --scan.line_count;
      return end(false);
    }
  }
}

}  // namespace

void BuildCIFItemTable(CIFItemTable& table) {
  table.deallocate();
  table.allocate(kStandardItemCount);
  for (int i = 1; i <= kStandardItemCount; ++i) {
    const ItemDefinition& d = kStandardItems[static_cast<std::size_t>(i - 1)];
    CIF_ITEM_TYPE& item = table(i);
    item.name = std::string(d.name);
    item.alt_name = std::string(d.alt_name);
    item.kind = d.kind;
  }
  for (int i = 1; i <= kStandardItemCount; ++i) {
    for (int k = 1; k <= 7; ++k) {
      if (table(i).name == kAnisoUNames[static_cast<std::size_t>(k - 1)]) AnisoItemPositions.u(k) = i;
      if (table(i).name == kAnisoBNames[static_cast<std::size_t>(k - 1)]) AnisoItemPositions.b(k) = i;
    }
  }
}

int FindCIFItem(std::string_view name, const CIFItemTable& table) {
  const std::string wanted = TrimmedText(name);
  const int n = static_cast<int>(table.size());
  for (int i = 1; i <= n; ++i) {
    if (EqualNoCase(wanted, TrimmedText(table(i).name))) return i;
  }
  if (wanted.empty()) return 0;
  for (int i = 1; i <= n; ++i) {
    if (EqualNoCase(wanted, TrimmedText(table(i).alt_name))) return i;
  }
  return 0;
}

void ScanCIFDataBlocks(CIFItemTable& table, int unit, int& more_blocks, int& line_count, std::string* block_name,
                       ERROR_TYPE& status) {
  ClearErrorStatus(status);
  for (CIF_ITEM_TYPE& item : table) {
    item.found = false;
    item.count = 0;
  }
  more_blocks = 0;
  if (block_name != nullptr) block_name->clear();
  Scan scan{table, unit, more_blocks, line_count, block_name, status};
  std::string line;
  while (NextUsefulLine(scan, line)) {
    if (ContainsLoop(LowerCaseCopy(line))) {
      if (Loop(scan, line)) return;
    } else {
      SingleItem(scan, line);
    }
  }
}

void ClassifyCIFLine(std::string& line, bool& skip, int& line_count, int& blocks_seen, int& more_blocks,
                     std::string* block_name) {
  BlankUnprintable(line);
  ++line_count;
  line = TrimmedBothEnds(line);
  skip = line.empty() || line[0] == '#';
  if (skip || line.size() < 5 || LowerCaseCopy(line.substr(0, 5)) != "data_") return;
  ++blocks_seen;
  more_blocks = blocks_seen >= 2 ? -1 : 0;
  if (blocks_seen == 1 && block_name != nullptr) *block_name = line;
}

void ReadCIFTextField(int unit, std::string_view line, int& status, std::string& value) {
  status = iostat::kOk;
  if (line.empty() || line[0] != ';') {
    value = " ";
    return;
  }
  value = "?";
  std::string next;
  for (;;) {
    status = ReadCIFLine(unit, next);
    if (status != iostat::kOk) return;
    if (TrimmedText(next).empty()) continue;
    if (next[0] == ';') return;
    value = TrimmedText(next);
  }
}

void ResetCIFScanner() { AnisoItemPositions = CIFAnisoPositions{}; }

}  // namespace ket
