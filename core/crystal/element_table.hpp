// The run-wide element table: one record per element or ion, read once at start-up from the
// element configuration file Ket.xen, read-only afterwards. Record 0 is the pseudo-element "Q"
// of unassigned peaks; records 1..ElementCount follow the file, the neutral elements first in
// order of atomic number, so record Z is the neutral element Z.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/base/arrays.hpp"

namespace ket {

// One element or ion. Texts hold their used part (trailing blanks dropped); Symbol keeps at most
// 8 characters, ElementName at most 20, as in the binary form of an element list.
struct ElementRecord {
  int AtomicNumber = 0;
  std::string ElementName;
  std::string Symbol;  // first character upper case; an ion carries its charge, as in Fe3+
  float AtomicWeight = 0.0f;
  float CovalentRadius = 0.0f;  // Angstrom; default bond length = sum of two
  float VdwRadius = 0.0f;       // Angstrom; contact distance = sum of two
  // f(s2) = a1 exp(-b1 s2) + ... + a4 exp(-b4 s2) + c, s2 = (sin(theta)/lambda)^2
  FixedArray<float, 4> XrayA;
  FixedArray<float, 4> XrayB;
  float XrayC = 0.0f;
  FixedArray<float, 3> AnomalousMo;  // f', f'', mass absorption coefficient at Mo K-alpha
  FixedArray<float, 3> AnomalousCu;  // the same at Cu K-alpha
  FixedArray<float, 4> ElectronA;
  FixedArray<float, 4> ElectronB;
  float ElectronC = 0.0f;
  float NeutronLength = 0.0f;
  float CellCount = 0.0f;  // atoms of the element in the cell (element lists)
  int RadiationType = 0;   // 0 X-ray, 1 neutron, 2 electron (element lists)
  int Charge = 0;          // derived from Symbol
  int TableIndex = 0;      // index of the table record the record came from
  float ElectronPower = 0.0f;
  int Spare = 0;
};

constexpr int kMaxElementZ = 111;

// Records 0..ElementCount (bounds from 0); not allocated until the table is read.
extern Array<ElementRecord> ElementTable;
extern int ElementCount;
// Index of the first table record with atomic number Z (0..111), 0 when there is none.
extern std::array<int, kMaxElementZ + 1> ElementIndexByZ;

// Fills the table from the element configuration file; reports failures on the error stream.
void ReadElementTable(std::string_view path);
// Empties the table (the state before the first read); for tests and program ends.
void ReleaseElementTable();

// Look-ups. Symbols compare ignoring ASCII case and trailing blanks; indices are table indices.
int ElementIndexBySymbol(std::string_view symbol);
void ElementIndicesBySymbols(std::span<const std::string> symbols, std::span<int> result);
int ElementZBySymbol(std::string_view symbol);
void ElementZsBySymbols(std::span<const std::string> symbols, std::span<int> result);
int ElementZByIndex(int index);
int TableZOfRecord(const ElementRecord& record);
// Symbol of a record; blank (empty) outside 1..ElementCount, so never "Q".
std::string ElementSymbolByIndex(int index);
// Element named by the leading characters of an atom label (Fe12, CL3, CA1, N1A).
int ElementIndexFromLabel(std::string_view label);
// Record for an element or ion symbol of at most 4 characters (Fe, FE, Fe3+, O2-).
int ElementIndexBySymbol4(std::string_view symbol);
// Charge and atomic number an ion symbol describes (both 0 for an invalid text).
void SplitIonSymbol(std::string_view symbol, int& charge, int* atomic_number = nullptr);
// Record of atomic number z whose charge is q, else the one with the nearest charge.
int ElementIndexByZAndCharge(int z, int q);
// Copy of the record named by index, else symbol, else atomic number (the first one given);
// AtomicNumber 0 when none is found.
ElementRecord GetElementRecord(std::optional<int> index, std::optional<std::string_view> symbol = std::nullopt,
                               std::optional<int> atomic_number = std::nullopt);
float VdwRadiusByZ(int z);

// Charge written in a symbol: Fe3+ gives 3, O2- gives -2, Fe+3 gives 3; an invalid text 0.
// valid (when given) tells whether the text follows the rule.
int IonChargeOfSymbol(std::string_view symbol, bool* valid = nullptr);

// No elements read: the table released, the count and the index by Z back to their start.
void ResetElementTable();

}  // namespace ket
