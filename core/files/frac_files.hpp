// Two small text formats of atoms in fractional coordinates, both with the extensions fra and
// frac. The atom list: one atom per line, a label and x, y, z, optionally B and occupancy, with
// comment lines beginning with "!" or ">"; the core also writes the run's atoms in it. The cell
// file: a title line, the six cell parameters, then one line per atom with its element symbol and
// x, y, z.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/base/error_status.hpp"
#include "core/blocks/atom_basic.hpp"

namespace ket {

// Longest line the readers take; the rest of a longer line is ignored.
constexpr int kFracLineLength = 500;

// Reads an atom list from an open unit at its start. bGiven and occupancyGiven are false when
// some line lacks B or occupancy (the import then gives every atom its default). Atoms get the
// element-table index of their label (0 when the label is no element symbol) in spcode and elem.
// Errors: "Cannot read this file" (no atom line), "Error on reading line n" (fewer than three
// numbers).
void ReadFracFile(int unit, AtomArray& atoms, bool& bGiven, bool& occupancyGiven, ERROR_TYPE& error);

// Reads a cell file from an open unit at its start. With cellSet the atoms are converted from the
// file's cell to the caller's (through Cartesian coordinates, a along x); otherwise the caller's
// cell becomes the file's. Errors: "Cannot read this file" (no atom line), "Error on reading line
// n" (a missing title or cell line, a cell line without exactly six numbers, an atom line whose
// first word is not one or two letters or that lacks exactly three numbers).
void ReadFracFileAlt(int unit, std::span<float, 6> cell, bool cellSet, AtomArray& atoms, ERROR_TYPE& error);

// Writes a cell file to the named file, or without a name to the open unit: the title, the cell
// and per atom its element symbol ("Q" without a species) and x, y, z as stored. A file that
// cannot be opened gives "Cannot open: <name>" and nothing is written.
[[nodiscard]] ERROR_TYPE WriteFracFile(std::optional<std::string_view> name, int unit, const AtomArray& atoms,
                                       std::span<const float, 6> cell, std::string_view title);

// Unit of the run's atom-list file.
constexpr int kFraFileUnit = 999;

// Writes the atoms of the working list to the structure's ".fra" file (the work-file name up to
// ".bin"): mode 1 those heavier than neon, mode 2 all but hydrogen, mode 3 all, any other mode
// none. Each line is the species symbol and x, y, z brought into [0, 1), "(A4,3F12.5)". A file
// that cannot be opened gives "Cannot open: <name>".
[[nodiscard]] ERROR_TYPE WriteFraFile(int mode);

}  // namespace ket
