#include "core/data/space_group_search/absence_listing.hpp"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/data/space_group_search/absence_statistics.hpp"
#include "core/data/space_group_search/laue_tables.hpp"
#include "core/data/space_group_search/space_group_search.hpp"
#include "core/data/space_group_search/space_group_search_tables.hpp"

namespace ket {

namespace {

std::string LaueHeader(int code, int ordinal) {
  const std::string lead(24, ' ');
  const std::string tag = lead + "Laue Class:   ";
  switch (code * 10 + ordinal) {
    case 51: return tag + "4/m       ";
    case 52: return tag + "4/m m m   ";
    case 61: case 81: return tag + "-3       ";
    case 62: case 82: return tag + "-3 m 1 ";
    case 63: return tag + "-3 1 m   ";
    case 64: return tag + "6/m       ";
    case 65: return tag + "6/m m m   ";
    case 71: return tag + "m -3       ";
    case 72: return tag + "m -3 m   ";
    default: return {};
  }
}

std::string Replaced(std::string text, char from, char to) {
  for (char& ch : text) {
    if (ch == from) ch = to;
  }
  return text;
}

}  // namespace

void ListLaueClasses(int LaueOrdinal, int unit) {
  const bool electron = RadiationKind == 2;
  const bool report = unit != OutputUnit;
  auto line = [unit, report](std::string_view text) {
    UnitWriteLine(unit, report ? EscapeReportText(text) : std::string(text));
  };
  const std::string header = LaueHeader(CrystalSystemCode, LaueOrdinal);
  if (!header.empty()) WriteListDirected(unit, {header});
  for (int i = 0; i < 2; ++i) UnitWriteLine(unit, " ");
  UnitWriteLine(unit, "               SYSTEMATIC ABSENCE EXCEPTIONS");
  for (int i = 0; i < 3; ++i) UnitWriteLine(unit, " ");
  line("  Note: Symbol # means not equal  ");
  line("      NR    means number of reflections (equivalent included)");
  line("      NRcl  means number of input reflections in each class");
  line("      [A]   means <E**2> over the class of reflections expected to be");
  line("              systematicly absent: e.g. (0k0) with k=2n+1 for P 1 21 1");
  if (!electron) {
    line("      [B]   means <w*E**2>/NR");
    line("      [C]   means <w>=sum(w)/NR");
    line("      [D]   means sum(w*E**2)/sum(w)  ");
    line("      [E]   means [D]extincted/[D]notextincted");
    line("");
    line("   Class    NRcl.   [D]cl.  [C]cl.");
    line(" Condition             NR    [A]    [B]    [C]    [D]    [E]  Sym. Op. ");
    line("");
  } else {
    line("      nEs   means number of reflections with Esure");
    line("      [B]   means <Esure**2>/nEsure");
    line("      [E]   means [A]extincted/[A]notextincted");
    line("");
    line("   Class    NRcl. <E**2>cl.  ");
    line(" Condition             NR      [A]        nEs       [B]       [E]  Sym. Op. ");
    line("");
    for (int c = 1; c <= kClasses; ++c) {
      for (int j = 1; j <= kConditions; ++j) StrongViolationCount(c, j) = StrongViolationTally(c, j);
    }
  }
  std::vector<int> order = {3, 2, 1, 4, 5, 6, 7};
  if (CrystalSystemCode == 5 || CrystalSystemCode == 6) {
    order.insert(order.end(), {8, 9, 10});
  } else if (CrystalSystemCode >= 7) {
    order.insert(order.end(), {8, 9, 10, 11, 12, 13});
  }
  for (int c : order) {
    const bool filled = SubsetCount(c) > 0;
    if (!electron) {
      const float mean = filled ? ClassMean(c) : 0.0f;
      const float weight = filled ? ClassWeight(c) / static_cast<float>(SubsetCount(c)) : 0.0f;
      line(FormatText("(2X,A,I6,F12.3,F12.3)", {ReflectionClassNames(c), SubsetCount(c), mean, weight}));
    } else {
      line(FormatText("(2X,A,I6,F8.3)", {ReflectionClassNames(c), SubsetCount(c), ClassMean(c)}));
    }
    if (!(filled && ClassMean(c) > 0.0f && ConditionCount(c) > 0)) continue;
    for (int j = 1; j <= ConditionCount(c); ++j) {
      std::string text = ListedConditions(c, j);
      text.resize(18, ' ');
      const int element = ForbiddenRatio(c, j) < 0.0f ? 42 : static_cast<int>(SymmetryElementIndex(c, j));
      const std::string element_text = element >= 1 && element <= kSymmetryElementCount ? SymmetryElementNames(element) : "";
      if (!electron) {
        line(FormatText("(1X,A,I6,1X,5F7.2,A)",
                        {Replaced(text, '=', '#'), static_cast<int>(std::lround(ForbiddenCount(c, j))),
                         ForbiddenMean(c, j), ForbiddenWeightedSum(c, j), ForbiddenWeight(c, j),
                         ForbiddenRatio(c, j), AbsenceRatio(c, j), element_text}));
        line(FormatText("(1X,A,I6,1X,4F7.2)",
                        {text, static_cast<int>(std::lround(AllowedCount(c, j))), AllowedMean(c, j),
                         AllowedWeightedSum(c, j), AllowedWeight(c, j), AllowedRatio(c, j)}));
      } else {
        line(FormatText("(1X,A,I6,1X,F10.2,I10,F10.2,F10.2,A)",
                        {Replaced(text, '=', '#'), ForbiddenTally(c, j), ForbiddenMean(c, j),
                         StrongViolationCount(c, j), StrongViolationMean(c, j), AbsenceRatio(c, j), element_text}));
        line(FormatText("(1X,A,I6,1X,F10.2)", {text, AllowedTally(c, j), AllowedMean(c, j)}));
      }
    }
  }
  WriteListDirected(unit, {"  "});
  WriteListDirected(unit, {"  "});
}

}  // namespace ket
