#include "core/refinement/greek_letters.hpp"

#include "core/base/run_state_reset.hpp"

namespace ket {

std::array<int, kGreekLastCode - kGreekFirstCode + 1> GreekKeyTable{};

namespace {

// Capital letters A-Z; the small letter of each lies 0x20 above.
constexpr std::array<int, 26> kCapitalKeys{0x7c1, 0x7c2, 0x7d7, 0x7c4, 0x7c5, 0x7d6, 0x7c3, 0x7c7, 0x7c9,
                                           0x7c9, 0x7ca, 0x7cb, 0x7cc, 0x7cd, 0x7cf, 0x7d0, 0x7c8, 0x7d1,
                                           0x7d2, 0x7d4, 0x7d5, 0x7cd, 0x7d9, 0x7ce, 0x7d8, 0x7c6};
constexpr int kSmallOffset = 0x20;
constexpr int kAngstromCode = '{';
constexpr int kAngstromKey = 0xc5;

}  // namespace

void InitGreekLetterCodes() {
  GreekKeyTable.fill(0);
  for (int i = 0; i < 26; ++i) {
    GreekKeyTable[static_cast<std::size_t>('A' + i - kGreekFirstCode)] = kCapitalKeys[static_cast<std::size_t>(i)];
    GreekKeyTable[static_cast<std::size_t>('a' + i - kGreekFirstCode)] =
        kCapitalKeys[static_cast<std::size_t>(i)] + kSmallOffset;
  }
  GreekKeyTable[static_cast<std::size_t>(kAngstromCode - kGreekFirstCode)] = kAngstromKey;
}

int GreekKeyValue(int code) {
  if (code < kGreekFirstCode || code > kGreekLastCode) return 0;
  return GreekKeyTable[static_cast<std::size_t>(code - kGreekFirstCode)];
}

namespace {
const StartValue kStartValues[] = {GreekKeyTable};
}  // namespace

void ResetGreekKeyTable() { RestoreStartValues(kStartValues); }

}  // namespace ket
