// Atoms named in an instruction text: the selection rules shared by the refinement
// instructions and the geometry job's atom lines. An item is an atom label, a species symbol of
// the working species (every atom of that species), "firs" or "last", or a range
// "name unti name" from the first atom with the first label up to and including the next atom
// with the second ("firs" and "last" may stand as either end; a range without a second name runs
// to the last atom). Words are compared in lower case, at most 16 characters of each; an empty
// text names every atom.
#pragma once

#include <string>

namespace ket {

// The shared instruction text (80 characters) and the position (from 1) at which the next
// word is read; the caller fills both before ParseAtomRangeKeywords.
struct ATOM_RANGE_INSTRUCTION_TYPE {
  std::string Text;
  int Position = 1;
};
extern ATOM_RANGE_INSTRUCTION_TYPE AtomRangeInstruction;

constexpr int kFirstAtomCode = 1;
constexpr int kRangeWordCode = -1;
constexpr int kSpeciesWordCode = -2;

// What one word names: 1 for a word beginning "firs", the atom count for "last", -1 for
// "unti", -2 for a species symbol of the working species, else the number of the first working
// atom whose label equals it; 0 for none. The word is left-justified and lower-cased in place.
int FindAtomByName(std::string& name);

// Sets AtomSelection to 1 for the working atoms that the text names from its read position on;
// mode 1 reads only the first item, any other mode every item. The read position moves past the
// words read. status 0; 1 for a name that matches no atom or a misplaced "unti" (at the start of
// an item or after "unti"); 2 for a species with no atom. A failed text selects nothing.
void ParseAtomRangeKeywords(int mode, int& status);

void ResetAtomRangeInstruction();

}  // namespace ket
