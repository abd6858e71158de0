// Extinction-group candidates: the probability rules shared by the extinction tests, the lists
// each test appends its candidate groups to (pass 1 plain, pass 2 corrected for
// pseudo-translation), their ordering by figure of merit and naming, and the numbering of the 217
// extinction groups that the installation's group table shares.
#pragma once

#include <string>
#include <vector>

#include "core/base/arrays.hpp"
#include "core/data/space_group_search/space_group_search.hpp"

namespace ket {

constexpr int kFomWords = sg_search::kFomWords;
constexpr int kMaxEntries = 999;  // words 1..1999
constexpr int kExtinctionGroupCount = 217;

// The running list sg_search::FomWork (entry e uses word 2e-1 for its figure of merit and word 2e
// for its code 100 e + 10 kind + 1), its next free word sg_search::FomWordCount and the Laue class
// of each entry sg_search::EntryLaueClass belong to the search's state (space_group_search.hpp).
extern FixedArray<int, kFomWords> EntryLattice;
extern FixedArray<int, kFomWords> EntrySymbol;
extern FixedArray<float, kFomWords, 2> ExtinctionLists;
extern FixedArray<std::string, kFomWords, 2> GroupName;
// Refinement groups have a GroupNumber of their own.
namespace extinction_groups {
extern FixedArray<int, kFomWords, 2> GroupNumber;
}
extern FixedArray<std::string, kFomWords, 2> ElectronLaueText;
// (kind 1-9, lattice 1-8, extinction symbol 1-200) -> group number 1-217; 0 for no group.
extern FixedArray<int, 9, 8, 200> ExtinctionGroupIndex;
// Set when a test had to refuse entries because the lists were full.
extern int ExtinctionListOverflow;

// Fills ExtinctionGroupIndex. Unlisted triples hold 0, never a valid group number.
void FillExtinctionGroupIndex();
// Kind, lattice and symbol of group number g (1-217), from the same table.
void ExtinctionGroupOfNumber(int g, int& kind, int& lattice, int& symbol);

float PenaliseStrongViolations(int c, int j, float p, float pref);
float ShrinkTowardHalf(int c, int j, float p);
void CorrectForNestedCondition(float& p1, float p2, int c2, int j2, int c1, int j1);
void ScoreExtinctionGroups(int level);
void PrintExtinctionGroups();
// Every GroupName of pass 1 becomes "/" and blanks (no group named yet).
void ResetGroupNames();

// One candidate of an extinction test: its lattice and symbol numbers and figure of merit.
struct ExtinctionCandidate {
  int lattice;
  int symbol;
  float fom;
};

// The entry protocol of one pass of an extinction test: appends the candidates at word w0 (the
// entry count of pass 1 is reused by pass 2), post-processes them and copies them into the list
// of the pass; returns true when this was the last pass of the last candidate system, i.e. when the
// caller is to finalise. pass is 1 or 2.
bool AppendExtinctionEntries(int w0, int pass, int laue_class, const std::vector<ExtinctionCandidate>& entries,
                             bool debug_line);
// True when the test has to run its corrected second pass after pass 1.
bool SecondPassNeeded();
// True when pass `pass` is the one at which the lists are to be ordered and named.
bool FinalisesAfter(int pass);
// Names every entry of the pass lists (what ScoreExtinctionGroups does after sorting).
void NameExtinctionEntries();

// The extinction-group lists back to their definitions.
void ResetExtinctionGroups();

}  // namespace ket
