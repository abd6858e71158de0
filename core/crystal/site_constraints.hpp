// Constraints that a site group puts on the parameters of an atom on a special position, as nine
// integer codes for x, y, z, U11, U22, U33, U23, U13, U12:
//   n    free (the parameter is its own);       0    fixed (a displacement component is zero);
//   m<n  equal to parameter m;                  -m   equal to minus parameter m;
//   20+m twice parameter m;                     10+m half of parameter m (U12 only: 14, 15, 16).
// Derived by integer arithmetic on the rotation parts of the site operators alone.
#pragma once

#include <string>

#include "core/crystal/site_symmetry.hpp"

namespace ket {

// Width of the restrictions text: nine pieces, the names of the parameters they depend on.
constexpr int kRestrictionsTextLength = 42;

// Codes of x, y, z (entries 1-3 of codes) from the first count operator entries of the list
// (k times the inversion sign); order is the site-group order K.
void CoordinateConstraintCodes(const SITE_OPERATOR_LIST_TYPE& list, int count, int order, SiteConstraintRecord& codes);
// Codes of U11..U12 (entries 4-9 of codes): the relations that the sum over the site group of
// R U R^T imposes (rows of trigonal and hexagonal groups on hexagonal axes weighted for their
// metric).
void DisplacementConstraintCodes(const SITE_OPERATOR_LIST_TYPE& list, int count, SiteConstraintRecord& codes);
// The 42-character text of the nine codes: each parameter as "0", its own name, or the name of
// the parameter it follows with "-", "/2" or "*2".
std::string RestrictionsText(const SiteConstraintRecord& codes);

}  // namespace ket
