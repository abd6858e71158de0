#include "core/data/space_group_search/space_group_choice.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "core/base/run_state_reset.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/base/io/file_util.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/base/numerics/sorting.hpp"
#include "core/base/text/text.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/space_group_search/absence_statistics.hpp"
#include "core/data/space_group_search/extinction_groups.hpp"
#include "core/data/space_group_search/laue_tables.hpp"
#include "core/data/space_group_search/space_group_search.hpp"
#include "core/data/space_group_search/space_group_search_tables.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/directive_values.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

Array<std::string> GroupTableText;
Array<int> SpaceGroupScanList;
int SpaceGroupScanCount = 0;
std::string SpaceGroupSymbolCopy(16, ' ');
FixedArray<std::string, 11> CrystalSystemNames;
SPACE_GROUP_DIALOGS SpaceGroupDialogs;

namespace {

constexpr int kGroupTableUnit = 41;
constexpr int kMaxCandidates = 20;
constexpr int kMaxLaueCandidates = 15;


struct GroupTable {
  int entries = 0;                                 // lines stored
  FixedArray<int, kExtinctionGroupCount> first;    // first and last entry of each group
  FixedArray<int, kExtinctionGroupCount> last;
};

struct Candidate {
  int entry;        // its line in GroupTableText
  int first, last;  // its group's lines
};

// Reads the extinction-group table into GroupTableText; false (with a message) when it cannot.
bool ReadGroupTable(GroupTable& table) {
  int iostat = 0;
  if (OpenInputFile(kGroupTableUnit, EgrTablePath, iostat) != 0) {
    WriteListingLine(" The extinction-group table " + EgrTablePath + " cannot be read.");
    return false;
  }
  std::string record;
  bool complete = false;
  while (!complete && UnitReadLine(kGroupTableUnit, record) == 0) {
    std::string header = record;
    FixedArray<float, 20> reals;
    FixedArray<int, 20> ints;
    int count = 0, status = 0;
    ReadNumbersFromText(header, std::span<float>(reals.data(), 20), std::span<int>(ints.data(), 20), count,
                        status);
    if (status < 0 || count < 2) break;
    const int number = ints(1);
    const int lines = ints(2);
    if (number < 1 || number > kExtinctionGroupCount || lines < 0) break;
    table.first(number) = table.entries + 1;
    for (int i = 0; i < lines; ++i) {
      if (UnitReadLine(kGroupTableUnit, record) != 0 || table.entries >= kGroupTableEntries) {
        UnitClose(kGroupTableUnit);
        WriteListingLine(" The extinction-group table " + EgrTablePath + " is incomplete.");
        return false;
      }
      int length = 0;
      TidyText(record, length);
      if (!record.empty()) UpperCaseChar(record[0]);
      GroupTableText(++table.entries) = FitText(TrimmedText(record), kGroupTableWidth);
    }
    table.last(number) = table.entries;
    complete = number == kExtinctionGroupCount;
  }
  UnitClose(kGroupTableUnit);
  if (!complete) WriteListingLine(" The extinction-group table " + EgrTablePath + " ends before group 217.");
  return complete;
}

bool IsLaueLine(int entry) { return GroupTableText(entry).starts_with("Laue"); }

// Splits a candidate line at its ";" separators.
std::vector<std::string> Parts(const std::string& line) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = line.find(';', start);
    parts.push_back(TrimmedText(line.substr(start, at == std::string::npos ? std::string::npos : at - start)));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  while (parts.size() < 3) parts.emplace_back();
  return parts;
}

// The first space-group line of a group: the line after its leading Laue-class line.
std::string FirstSpaceGroup(const Candidate& c) {
  for (int e = c.first; e <= c.last; ++e) {
    if (!IsLaueLine(e)) return TrimmedText(GroupTableText(e));
  }
  return {};
}

// Rewrites the job list so that the data job runs once per listed space group; never beyond the
// job list's capacity or that of its line store.
void RewriteJobsForScan(const std::vector<std::string>& groups) {
  int m = 0;
  int lines = 0;
  while (m < JobList.count && m < 100 && JobList.codes(m + 1) != job_code::kEnd) {
    ++m;
    lines += JobList.line_counts(m);
  }
  for (int i = 1; i <= lines; ++i) {
    if (LowerCaseCopy(SubDirectiveStore(i)).find(" scan") != std::string::npos) {
      SubDirectiveStore(i) = "SpaceGroup " + groups.front();
    }
  }
  UnitClose(SpgReportUnit);
  JobList.cursor -= 1;
  JobList.line_total = 0;
  int copies = SpaceGroupScanCount;
  if (copies <= 1) return;
  const int fit_jobs = m > 0 ? (kJobListCapacity - 1) / m : copies;
  const int fit_lines = lines > 0 ? kSubDirectiveCapacity / lines : copies;
  const int fit = std::min(fit_jobs, fit_lines);
  if (copies > fit) {
    WriteListingLine(" The job list holds " + std::to_string(fit) + " of the " + std::to_string(copies) +
         " space groups of the scan; the others are not tried.");
    copies = fit;
    SpaceGroupScanCount = copies;
  }
  if (copies <= 1) return;
  for (int copy = 2; copy <= copies; ++copy) {
    for (int j = 1; j <= m; ++j) {
      const int target = (copy - 1) * m + j;
      JobList.codes(target) = JobList.codes(j);
      JobList.line_counts(target) = JobList.line_counts(j);
    }
    for (int i = 1; i <= lines; ++i) {
      std::string text = SubDirectiveStore(i);
      if (LowerCaseCopy(text).find("spac") != std::string::npos) {
        text = "SpaceGroup " + groups[static_cast<std::size_t>(copy - 1)];
      }
      SubDirectiveStore((copy - 1) * lines + i) = text;
      SubDirectiveSources((copy - 1) * lines + i) = SubDirectiveSources(i);
    }
  }
  JobList.codes(copies * m + 1) = job_code::kEnd;
  JobList.line_counts(copies * m + 1) = 0;
  JobList.count = copies * m + 1;
}

void ScanBestCandidate(const std::vector<Candidate>& candidates) {
  WriteListingLine("");
  WriteListingLine(" " + std::string(78, '+'));
  WriteListingLine("");
  WriteListingLine(" Scanning the most probable space group(s)");
  WriteListingLine("");
  if (candidates.empty()) {
    WriteListingLine(" No extinction group to scan.");
    return;
  }
  const Candidate& best = candidates.front();
  SpaceGroupScanCount = best.last - best.first;
  const std::vector<std::string> parts = Parts(GroupTableText(best.entry));
  WriteListingLine("         Laue Class: " + parts[0]);
  WriteListingLine("    Extintion Group: " + parts[1]);
  WriteListingLine("    Figure of Merit: " + parts[2]);
  std::vector<std::string> groups;
  for (int e = best.first + 1; e <= best.last && static_cast<int>(groups.size()) < SpaceGroupScanCount; ++e) {
    if (IsLaueLine(e)) {
      --SpaceGroupScanCount;
      continue;
    }
    SpaceGroupScanList(static_cast<int>(groups.size()) + 1) = e;
    groups.push_back(TrimmedText(GroupTableText(e)));
    WriteListingLine((groups.size() == 1 ? "        Space Group: " : std::string(21, ' ')) + groups.back());
  }
  WriteListingLine("");
  WriteListingLine(" " + std::string(78, '+'));
  WriteListingLine("");
  if (!groups.empty()) RewriteJobsForScan(groups);
}

// The space-group lines of a candidate's extinction group, without its Laue-class lines; the
// first `skip` of them left out.
std::vector<std::string> SpaceGroupsOf(const Candidate& c, std::size_t skip) {
  std::vector<std::string> groups;
  for (int e = c.first; e <= c.last; ++e)
    if (!IsLaueLine(e)) groups.push_back(TrimmedText(GroupTableText(e)));
  groups.erase(groups.begin(), groups.begin() + static_cast<std::ptrdiff_t>(std::min(skip, groups.size())));
  return groups;
}

// Laue class, extinction symbol, figure of merit and a space group in the columns of the header.
std::string CandidateRow(const Candidate& c, const std::string& symbol) {
  const std::vector<std::string> parts = Parts(GroupTableText(c.entry));
  std::string text(80, ' ');
  auto put = [&text](std::size_t at, const std::string& s) { text.replace(at, s.size(), s); };
  put(0, parts[0]);
  put(19, parts[1]);
  put(44, parts[2]);
  put(59, symbol);
  return TrimmedText(text);
}

void ReportBatchChoice(const std::vector<Candidate>& candidates, int& status) {
  WriteListingLine(std::string(18, ' ') + "Automatic Space Group Determination");
  WriteListingLine("");
  WriteListingLine(" Laue Class         Extinction Group    Figure of Merit     Space Group");
  if (candidates.empty()) {
    WriteListingLine(" No extinction group has a figure of merit above 0.001: no space group can be chosen.");
    status = -1;
    return;
  }
  const Candidate& best = candidates.front();
  const std::string symbol = FirstSpaceGroup(best);
  SpaceGroupSymbolCopy = FitText(symbol, 16);
  MessageText = CandidateRow(best, symbol);
  WriteListingLine(" " + MessageText);
  // Without a dialog the listing is the only place the user sees the alternatives: the other
  // space groups of the chosen extinction group (they differ by what absences cannot tell, such
  // as a centre of symmetry) and the other candidates with theirs.
  const std::string indent(60, ' ');
  for (const std::string& other : SpaceGroupsOf(best, 1)) WriteListingLine(indent + other);
  if (candidates.size() > 1) {
    WriteListingLine("");
    WriteListingLine(" Other candidates:");
    for (std::size_t i = 1; i < candidates.size(); ++i) {
      const std::vector<std::string> groups = SpaceGroupsOf(candidates[i], 0);
      WriteListingLine(" " + CandidateRow(candidates[i], groups.empty() ? std::string() : groups.front()));
      for (std::size_t g = 1; g < groups.size(); ++g) WriteListingLine(indent + groups[g]);
    }
  }
  WriteListingLine("");
  WriteListingLine(std::string(78, '+'));
  WriteListingLine("");
}

void ReportWindowChoice(const std::vector<Candidate>& candidates, int list1, int list2, int entries,
                        int& laue_choice, int& status) {
  UnitClose(SpgReportUnit);
  Array<int> first(std::max<int>(1, static_cast<int>(candidates.size())));
  Array<int> last(std::max<int>(1, static_cast<int>(candidates.size())));
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    first(static_cast<int>(i) + 1) = candidates[i].first;
    last(static_cast<int>(i) + 1) = candidates[i].last;
  }
  std::string symbol = SpaceGroupSymbolCopy;
  const int pick = SpaceGroupDialogs.select_space_group(SpgReportFileName, list1, list2, entries, first, last,
                                                        laue_choice, symbol);
  status = pick;
  if (pick < 0) return;
  SpaceGroupSymbolCopy = FitText(symbol, 16);
  if (pick == 0) {
    WriteListingLine(" Forced Space Group: " + SpaceGroupSymbolCopy);
    WriteListingLine("");
    return;
  }
  const Candidate& c = candidates[static_cast<std::size_t>(std::min<int>(pick, static_cast<int>(candidates.size())) - 1)];
  WriteListingLine(" Selected Extinction Group: ");
  WriteListingLine(std::string(23, ' ') + Parts(GroupTableText(c.entry))[1]);
  WriteListingLine(" Laue Class and Space Group(s):");
  for (int e = c.first; e <= c.last; ++e) {
    const std::string& t = GroupTableText(e);
    WriteListingLine(IsLaueLine(e) ? (t.size() > 10 ? t.substr(10) : std::string()) : std::string(6, ' ') + t);
  }
  WriteListingLine(" Selected Space Group: " + SpaceGroupSymbolCopy);
  WriteListingLine("");
  status = 0;
}

}  // namespace

void ChooseSpaceGroup(int& laue_choice, int& status) {
  if (laue_choice == 9) laue_choice = 0;
  status = 0;
  GroupTableText.allocate(kGroupTableEntries);
  GroupTableText.fill(std::string(kGroupTableWidth, ' '));
  if (!SpaceGroupScanList.allocated()) SpaceGroupScanList.allocate(kMaxScanGroups);
  GroupTable table;
  if (!ReadGroupTable(table)) {
    status = -1;
    GroupTableText.deallocate();
    return;
  }
  // Candidates of each list: entries above 0.00099, at most 20, in ranked order.
  std::vector<Candidate> candidates;
  int list_counts[2] = {0, 0};
  const int lists = PseudoTranslationFlag != 0 ? 2 : 1;
  const int ranked = (sg_search::FomWordCount - 1) / 2;
  for (int list = 1; list <= lists; ++list) {
    for (int i = 1; i <= std::min(ranked, kMaxCandidates); ++i) {
      const float fom = ExtinctionLists(2 * i - 1, list);
      if (!(fom > 0.00099f)) break;
      const int e = static_cast<int>(std::lround(ExtinctionLists(2 * i, list)) / 100);
      const int group = extinction_groups::GroupNumber(e, RadiationKind == 2 ? list : 1);
          if (group < 1 || group > kExtinctionGroupCount || table.entries >= kGroupTableEntries) continue;
      const std::string line = FitText(LaueClassNames(sg_search::EntryLaueClass(e)), 12) + ";" +
                               FitText(sg_tables::LatticeLetters(EntryLattice(e)), 3) +
                               FitText(ExtinctionSymbols(EntrySymbol(e)), 16) + ";" + EditF(fom, 9, 3);
      GroupTableText(++table.entries) = FitText(line, kGroupTableWidth);
      candidates.push_back({table.entries, table.first(group), table.last(group)});
      ++list_counts[list - 1];
    }
  }
  if (SpaceGroupScan != 0) {
    ScanBestCandidate(candidates);
  } else if (GuiSessionState > 0 && SpaceGroupDialogs.select_space_group != nullptr) {
    ReportWindowChoice(candidates, list_counts[0], list_counts[1], table.entries, laue_choice, status);
    if (status < 0) return;
  } else {
    ReportBatchChoice(candidates, status);
  }
  GroupTableText.deallocate();
  if (status >= 0) {
    status = 0;
    SpaceGroupMode = -1;
    CheckDistribution = 0;
  }
}

void ChooseLaueCandidate(int n, const FixedArray<int, kMaxSettings>& codes,
                         const FixedArray<std::string, kMaxSettings, 5>& names,
                         const FixedArray<float, kMaxSettings, 7>& scores, int& chosen_system, int& chosen_class) {
  const char* kNames[11] = {"Triclinic",  "Monoclinic a", "Monoclinic b", "Monoclinic c", "Orthorhombic", "Tetragonal",
                            "Tetragonal", "Tetragonal",   "Hexagonal",    "Cubic",        "Rhomboedric"};
  for (int i = 1; i <= 11; ++i) CrystalSystemNames(i) = FitText(kNames[i - 1], 12);
  chosen_system = chosen_class = -1;
  std::vector<std::string> unranked;
  std::vector<float> score;
  std::vector<int> code;
  for (int i = 1; i <= std::min(n, kMaxSettings); ++i) {
    CrystalSystemCode = codes(i);
    SetupLaueClassTables();
    const std::string system = CrystalSystemNames(std::clamp(codes(i), 0, 10) + 1);
    const std::string right = std::string(20 - 12, ' ') + system;
    for (int j = 1; j <= LaueClassCount; ++j) {
      const std::string symbol = FitText(names(i, j), 20);
      if (KnownPhasesMode > 0) WriteListingLine(right + "  " + symbol + EditF(scores(i, j), 10, 2));
      if (scores(i, j) > 0.01f && static_cast<int>(unranked.size()) < kMaxLaueCandidates) {
        unranked.push_back(right + "  @" + symbol);
        score.push_back(scores(i, j));
        code.push_back(100 * i + j);
      }
    }
  }
  const int k = static_cast<int>(unranked.size());
  if (k == 0 || GuiSessionState <= 0 || SpaceGroupMode > 9 || SpaceGroupDialogs.select_crystal_system == nullptr) {
    return;
  }
  std::vector<int> order(static_cast<std::size_t>(k));
  for (int r = 0; r < k; ++r) order[static_cast<std::size_t>(r)] = r + 1;
  SortCompanionDescending(std::span<const float>(score), std::span<int>(order), k);
  std::vector<std::string> ranked;
  for (int r = 0; r < k; ++r) {
    const int c = order[static_cast<std::size_t>(r)] - 1;
    ranked.push_back(unranked[static_cast<std::size_t>(c)].substr(0, 41) + "  @" +
                     EditF(score[static_cast<std::size_t>(c)], 10, 2));
  }
  FixedArray<float, 6> cell;
  for (int i = 1; i <= 6; ++i) cell(i) = WorkingCell(i);
  const int row = SpaceGroupDialogs.select_crystal_system(cell, CellCrystalSystemCode + 1, ranked.data(), k);
  if (row >= 1 && row <= k) {
    const int c = code[static_cast<std::size_t>(order[static_cast<std::size_t>(row - 1)] - 1)];
    chosen_system = c / 100;
    chosen_class = c % 100;
  }
}

namespace {
const StartValue kStartValues[] = {GroupTableText,       SpaceGroupScanList, SpaceGroupScanCount,
                                   SpaceGroupSymbolCopy, CrystalSystemNames, SpaceGroupDialogs};
}  // namespace

void ResetSpaceGroupChoice() { RestoreStartValues(kStartValues); }

}  // namespace ket
