// Oriented point-group symbol of a special position ("2..", ".m.", "mm2", "-42m", "m-3m"), read
// off the constraint patterns that the site-symmetry analysis leaves, by table look-up.
#pragma once

#include <string>

#include "core/crystal/site_symmetry.hpp"

namespace ket {

constexpr int kSiteSymbolLength = 6;
// The symbol a pattern outside the tables gives.
inline constexpr std::string_view kUnknownSiteSymbol = "h.y.s.";

// Symbol of the site whose codes the record holds (as AnalyseSiteSymmetry leaves them), using
// the operator types of SiteOperatorList and the lattice and family of the current group. code
// receives n*10000 + i1*100 + i2 (the site order and the indices of the coordinate and
// displacement patterns), i1 alone when either pattern is missing from the tables, -1 when the
// symbol is the unknown one. With print non-zero the symbol goes into columns 65-70 of
// SiteSymmetryLine, and a missing pattern is reported on the output unit. Returns the symbol,
// padded to six characters.
std::string SiteSymmetrySymbol(const SiteConstraintRecord& record, int print, int& code);

}  // namespace ket
