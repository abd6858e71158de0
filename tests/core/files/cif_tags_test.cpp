#include "core/files/cif_tags.hpp"

#include <gtest/gtest.h>

#include "core/base/text/text.hpp"

namespace ket {
namespace {

TEST(CIFTags, TableAndGroups) {
  InitCIFTagTable();
  InitCIFTagTable();
  EXPECT_EQ(TrimmedText(CIFTagTable[4].tag), "_atom_site_label");
  EXPECT_EQ(CIFTagTable[4].action, "la");
  EXPECT_EQ(CIFTagTable[4].tag.size(), 40u);
  EXPECT_EQ(TrimmedText(CIFTagTable[44].tag), "");  // entry 45 is an empty slot
  EXPECT_EQ(TrimmedText(CIFTagTable[54].tag), "_refln_phase_calc");
  EXPECT_EQ(CIFTagTable[54].value_class, 'f');
  EXPECT_EQ(TrimmedText(CIFTagTable[58].tag), "_symmetry_equiv_pos_site_id");
  const std::pair<int, int> groups[] = {{1, 1}, {29, 1}, {30, 2}, {45, 2}, {46, 3}, {55, 3}, {58, 4}, {59, 0}, {60, 0}};
  for (auto [n, g] : groups) EXPECT_EQ(CIFTagGroup(n), g) << n;
}

}  // namespace
}  // namespace ket
