#include "core/files/structure_file_types.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/crystal/species_tables.hpp"
#include "core/files/files_uncalled.hpp"

namespace ket {
namespace {

TEST(StructureFileTypes, CodeOfTheExtension) {
  const std::pair<std::string, int> cases[] = {
      {"model.cif", kFileTypeCIF},      {"MODEL.Cif", kFileTypeCIF},       {"model.cIF  ", kFileTypeCIF},
      {"x.ent", kFileTypePDB},          {"x.pdb", kFileTypePDB},           {"x.ins", kFileTypeSHELX},
      {"x.res", kFileTypeSHELX},        {"x.fra", kFileTypeFRA},           {"x.frac", kFileTypeFRA},
      {"x.fracx", kFileTypeUnknown},    {"x.mol", kFileTypeMDL},           {"x.mol2", kFileTypeMol2},
      {"x.ml2", kFileTypeMol2},         {"x.fh", kFileTypeZMatrix},        {"x.fhz", kFileTypeZMatrix},
      {"x.zmt", kFileTypeZMatrix},      {"x.mop", kFileTypeMOPAC},         {"x.xyz", kFileTypeXYZ},
      {"x.pov", kFileTypePOV},          {"x.log", kFileTypeLOG},           {"x.out", kFileTypeOUT},
      {"model.cif.gz", kFileTypeUnknown}, {"model", kFileTypeUnknown},     {"model.", kFileTypeUnknown},
      {"dir.d/model", kFileTypeUnknown}, {std::string("x.cif\0zz", 8), kFileTypeCIF},
  };
  for (const auto& [name, code] : cases) EXPECT_EQ(FileTypeFromExtension(name), code) << name;
}

TEST(StructureFileTypes, ExpectedBondLengthFallsBackTo1p4) {
  SpeciesAtomicNumber(1) = 6;
  SpeciesAtomicNumber(2) = 8;
  // Carbon-oxygen single bond: the centre of the tabulated interval, as for a negated Z.
  const float co = structure_file_types::ExpectedBondLength(1, 2);
  EXPECT_GT(co, 1.3f);
  EXPECT_LT(co, 1.5f);
  EXPECT_EQ(structure_file_types::ExpectedBondLength(-6, -8), co);
  // Helium and neon have no single-bond interval; no element at all has none either.
  EXPECT_EQ(structure_file_types::ExpectedBondLength(-2, -10), 1.4f);
  EXPECT_EQ(structure_file_types::ExpectedBondLength(5, 1), 1.4f);
}

}  // namespace
}  // namespace ket
