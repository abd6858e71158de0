#include "core/model/atoms/edits_uncalled.hpp"

namespace ket {

void MergeBondTriples(BondTripleList& out, const BondTripleList& first, const BondTripleList& second, int offset) {
  const int nA = first(1);
  const int nB = second(1);
  out = BondTripleList(3 * (nA + nB) + 1);
  out(1) = nA + nB;
  for (int i = 2; i <= 3 * nA + 1; ++i) out(i) = first(i);
  for (int b = 1; b <= nB; ++b) {
    const int to = 3 * (nA + b) - 1;
    out(to) = second(3 * b - 1) + offset;
    out(to + 1) = second(3 * b) + offset;
    out(to + 2) = second(3 * b + 1);
  }
}

}  // namespace ket
