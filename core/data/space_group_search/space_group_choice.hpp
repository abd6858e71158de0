// The choice of one space group from the result of the space-group search: the candidates are
// the ranked extinction groups, and the installation's extinction-group table (Ket.egr) names the
// space groups of each. A batch run takes the best candidate's first group; a window run lets the
// user pick; a scan repeats the job list once per space group of the best candidate. Also the
// choice among the crystal-system and Laue-class candidates of the Laue-class determination.
#pragma once

#include <string>

#include "core/base/arrays.hpp"
#include "core/data/space_group_search/laue_determination.hpp"

namespace ket {

constexpr int kGroupTableEntries = 1000;
constexpr int kGroupTableWidth = 60;
constexpr int kMaxScanGroups = 1000;

// Lines of the extinction-group table followed by the candidate lines (60 characters each).
extern Array<std::string> GroupTableText;
// The space-group lines a scan tries, as entries of GroupTableText, and their number.
extern Array<int> SpaceGroupScanList;
extern int SpaceGroupScanCount;
// The chosen symbol (16 characters); the data job puts it back as the run's symbol.
extern std::string SpaceGroupSymbolCopy;

extern FixedArray<std::string, 11> CrystalSystemNames;  // indexed by setting code + 1

// The window layer's dialogs. Without a window layer (or when it installs none) there is no
// dialog: the crystal-system choice gives -1, -1 and the space-group choice takes the batch path.
struct SPACE_GROUP_DIALOGS {
  // Shows the ranked candidates; returns the chosen row (1..count) or 0 when cancelled.
  int (*select_crystal_system)(const FixedArray<float, 6>& cell, int cell_system, const std::string* rows,
                               int count) = nullptr;
  // Shows the report file and the candidates; returns a candidate number, 0 for a typed symbol
  // (left in symbol), or a negative value when cancelled.
  int (*select_space_group)(const std::string& report_file, int list1, int list2, int lines,
                            const Array<int>& first, const Array<int>& last, int laue_choice,
                            std::string& symbol) = nullptr;
};
extern SPACE_GROUP_DIALOGS SpaceGroupDialogs;

// laue_choice: 9 becomes 0; status 0, negative when cancelled or when the table cannot be read.
void ChooseSpaceGroup(int& laue_choice, int& status);

// n candidate systems with their setting codes, the 20-character Laue-class names and scores
// (9 rows of 5); chosen_system/chosen_class: the user's pick, or -1, -1.
void ChooseLaueCandidate(int n, const FixedArray<int, kMaxSettings>& codes,
                         const FixedArray<std::string, kMaxSettings, 5>& names,
                         const FixedArray<float, kMaxSettings, 7>& scores, int& chosen_system, int& chosen_class);

// The scan list, the dialogs and the texts of the choice back to their definitions.
void ResetSpaceGroupChoice();

}  // namespace ket
