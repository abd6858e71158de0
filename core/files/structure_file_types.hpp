// Structure files are told apart by the extension of their name; the code chooses the reader of
// the import and the writer of the export.
#pragma once

#include <string_view>

namespace ket {

// File-type codes.
constexpr int kFileTypeUnknown = 0;
constexpr int kFileTypeCIF = 1;
constexpr int kFileTypePDB = 2;      // PDB, ENT
constexpr int kFileTypeSHELX = 3;    // RES, INS
constexpr int kFileTypeFRA = 4;      // FRA, FRAC
constexpr int kFileTypeXYZ = 5;
constexpr int kFileTypeZMatrix = 6;  // ZMT, FH, FHZ
constexpr int kFileTypeMDL = 7;      // MOL
constexpr int kFileTypeMol2 = 8;     // MOL2, ML2 (read only)
constexpr int kFileTypeMOPAC = 9;    // MOP
constexpr int kFileTypePOV = 10;     // written only
constexpr int kFileTypeLOG = 11;     // recognised, neither read nor written
constexpr int kFileTypeOUT = 12;     // recognised, neither read nor written

// The code of the name's extension (the text after its last "."), compared whole and without
// regard to letter case: model.cif.gz is GZ, "model." and "dir.d/model" have no known extension.
// A name from the window layer may carry a NUL, which ends the extension.
int FileTypeFromExtension(std::string_view name);

}  // namespace ket
