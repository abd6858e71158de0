#include "core/files/cif_tags.hpp"

#include "core/base/run_state_reset.hpp"
#include "core/base/text/text.hpp"

namespace ket {

namespace {

struct TagRow {
  const char* tag;
  const char* action;
  char value_class;
};

constexpr std::array<TagRow, kCIFTagCount> kTagRows{{
    {"_ccdc_atom_site_atom_id_number", "  ", 'a'},
    {"_ccdc_atom_site_symmetry", "  ", 'a'},
    {"_atom_site_id", "  ", 'a'},
    {"_atom_site_group_pdb", "  ", 'a'},
    {"_atom_site_label", "la", 'a'},
    {"_atom_site_label_seq_id", "  ", 'a'},
    {"_atom_site_label_atom_id", "  ", 'a'},
    {"_atom_site_label_comp_id", "  ", 'a'},
    {"_atom_site_label_asym_id", "  ", 'a'},
    {"_atom_site_label_alt_id", "  ", 'a'},
    {"_atom_site_type_symbol", "sy", 'a'},
    {"_atom_site_auth_seq_id", "  ", 'a'},
    {"_atom_site_fract_x", "xf", 'f'},
    {"_atom_site_fract_y", "yf", 'f'},
    {"_atom_site_fract_z", "zf", 'f'},
    {"_atom_site_cartn_x", "xc", 'f'},
    {"_atom_site_cartn_y", "yc", 'f'},
    {"_atom_site_cartn_z", "zc", 'f'},
    {"_atom_site_thermal_displace_type", "ia", 'a'},
    {"_atom_site_u_iso_or_equiv", "ui", 'f'},
    {"_atom_site_b_iso_or_equiv", "bi", 'f'},
    {"_atom_site_occupancy", "oc", 'f'},
    {"_atom_site_adp_type", "ad", 'a'},
    {"_atom_site_symmetry_multiplicity", "  ", 'a'},
    {"_atom_site_calc_flag", "sm", 'f'},
    {"_atom_site_refinement_flags", "rf", 'a'},
    {"_atom_site_disorder_assembly", "  ", 'a'},
    {"_atom_site_disorder_group", "  ", 'a'},
    {"_ccdc_atom_site_base", "  ", 'a'},
    {"_atom_site_aniso_label", "al", 'a'},
    {"_atom_site_aniso_type_symbol", "at", 'a'},
    {"_atom_site_aniso_u_11", "u1", 'f'},
    {"_atom_site_aniso_u_22", "u2", 'f'},
    {"_atom_site_aniso_u_33", "u3", 'f'},
    {"_atom_site_aniso_u_23", "u4", 'f'},
    {"_atom_site_aniso_u_13", "u5", 'f'},
    {"_atom_site_aniso_u_12", "u6", 'f'},
    {"_atom_site_aniso_b_11", "b1", 'f'},
    {"_atom_site_aniso_b_22", "b2", 'f'},
    {"_atom_site_aniso_b_33", "b3", 'f'},
    {"_atom_site_aniso_b_23", "b4", 'f'},
    {"_atom_site_aniso_b_13", "b5", 'f'},
    {"_atom_site_aniso_b_12", "b6", 'f'},
    {"_atom_site_wyckoff_symbol", "wy", 'a'},
    {"", "  ", ' '},
    {"_refln_index_h", "ih", 'f'},
    {"_refln_index_k", "ik", 'f'},
    {"_refln_index_l", "il", 'f'},
    {"_refln_f_squared_meas", "o2", 'f'},
    {"_refln_f_squared_calc", "c2", 'f'},
    {"_refln_f_squared_sigma", "s2", 'f'},
    {"_refln_f_meas", "ob", 'f'},
    {"_refln_f_calc", "c1", 'f'},
    {"_refln_f_sigma", "s1", 'f'},
    {"_refln_phase_calc", "ph", 'f'},
    {"", "  ", ' '},
    {"", "  ", ' '},
    {"_symmetry_equiv_pos_as_xyz", "  ", ' '},
    {"_symmetry_equiv_pos_site_id", "  ", ' '},
    {"", "  ", ' '},
}};

std::array<CIF_TAG_ENTRY, kCIFTagCount> ConstantColumns() {
  std::array<CIF_TAG_ENTRY, kCIFTagCount> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i].tag = std::string(kCIFTagLength, ' ');
    table[i].action = kTagRows[i].action;
    table[i].value_class = kTagRows[i].value_class;
  }
  return table;
}

}  // namespace

std::array<CIF_TAG_ENTRY, kCIFTagCount> CIFTagTable = ConstantColumns();

void InitCIFTagTable() {
  for (std::size_t i = 0; i < CIFTagTable.size(); ++i)
    CIFTagTable[i].tag = FitText(kTagRows[i].tag, kCIFTagLength);
}

int CIFTagGroup(int n) {
  for (int g = 0; g < kCIFTagGroupCount; ++g)
    if (n >= 1 && n <= kCIFTagGroupEnds[static_cast<std::size_t>(g)]) return g + 1;
  return 0;
}

namespace {
const StartValue kStartValues[] = {CIFTagTable};
}  // namespace

void ResetCIFTagTable() { RestoreStartValues(kStartValues); }

}  // namespace ket
