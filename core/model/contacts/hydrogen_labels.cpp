#include "core/model/contacts/hydrogen_labels.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/base/numerics/rounding.hpp"
#include "core/base/text/label_lists.hpp"
#include "core/base/text/number_format.hpp"
#include "core/base/text/text.hpp"
#include "core/model/atoms/atom_queries.hpp"

namespace ket {

HydrogenLabelTable HydrogenLabelUsed;
HydrogenLabelTable HydrogenLabelLetter;

void ResetHydrogenLabels() {
  HydrogenLabelUsed.deallocate();
  HydrogenLabelLetter.deallocate();
}

int ReducedHydrogenLabelNumber(int number) {
  if (number <= kHydrogenLabelNumberHigh) return number;
  const int k = Nint(std::log10(static_cast<float>(number) / 10000.0f));
  int reduced = number / static_cast<int>(std::lround(std::pow(10.0, k)));
  if (reduced > kHydrogenLabelNumberHigh) reduced /= 10;
  return reduced;
}

void InitHydrogenLabelTables(const AtomArray& atoms, HydrogenLabelTable& used, HydrogenLabelTable& letters) {
  const Bounds range(kHydrogenLabelNumberLow, kHydrogenLabelNumberHigh);
  used.allocate(range);
  letters.allocate(range);
  std::fill(letters.begin(), letters.end(), kNoHydrogenLabelLetter);
  for (int i = 1; i <= AtomCount(atoms); ++i) {
    if (AtomicNumberOfAtom(atoms(i)) != 1) continue;
    int number = 0;
    int status = 0;
    char suffix = ' ';
    SplitLabelLettersDigits(atoms(i).label, nullptr, number, status, &suffix);
    if (number < 0) continue;
    number = ReducedHydrogenLabelNumber(number);
    if (IsLetter(suffix)) {
      const int code = static_cast<unsigned char>(UpperCaseCopy(std::string(1, suffix))[0]);
      letters(number) = std::max(letters(number), code);
    } else {
      used(number) = 1;
    }
  }
}

void LabelNewHydrogen(ATOM_TYPE& hydrogen, int& number, HydrogenLabelTable& used, HydrogenLabelTable& letters,
                      bool letterMode) {
  const int n = ReducedHydrogenLabelNumber(number);
  number = n;
  const std::string plain = n < 0 ? std::string("H") : "H" + FormatInteger(n);
  hydrogen.label = FitText(plain, kAtomLabelLength);
  if (!letterMode && used(n) == 0) {
    used(n) = 1;
    return;
  }
  letters(n) += 1;
  hydrogen.label = FitText(plain + static_cast<char>(letters(n)), kAtomLabelLength);
}

}  // namespace ket
