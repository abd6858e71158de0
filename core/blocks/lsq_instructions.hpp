// The least-squares instruction lists: the current list, a saved copy of it and the user's own
// instructions, each pairing every 80-character instruction line with one integer (in the current
// list the number of the line's keyword); and LsqStuff12_RT, the tables into which the set-up
// parses the constraint instructions of the current list.
#pragma once

#include <string>

#include "core/base/arrays.hpp"

namespace ket {

// Lines are cleared to empty strings, which are blank lines of any declared width.

// LsqStuff12: the current instruction list.
extern int LsqInstructionCount;                // -1 before any list is read
extern Array<int> LsqInstructionKeys;          // keyword number of each line
extern Array<std::string> LsqInstructionLines;

// LsqStuff12_Sav: the saved copy.
extern int LsqSavedInstructionCount;
extern Array<int> LsqSavedInstructionKeys;
extern Array<std::string> LsqSavedInstructionLines;

// LsqStuff12_byUser: the instructions the user gave.
extern int LsqUserInstructionCount;            // -1 before any
extern Array<int> LsqUserInstructionKeys;      // not cleared on allocation
extern Array<std::string> LsqUserInstructionLines;

// Mode 1 allocates the list's vectors that are absent, then sets the keys to 0 and the lines to
// blanks; any other mode releases the list. Callers release before they allocate, so that the
// list takes the current count.
void AllocLsqStuff12(int mode);
void AllocLsqStuff12Sav(int mode);
// As the others, but only the lines are blanked; the release is gated on the lines.
void AllocLsqStuff12ByUser(int mode);

// LsqStuff12_RT: one entry per parsed instruction. The parsing routine sets the count to the
// instruction count plus the entries it will add, and keeps the count of entries written.
extern int LsqParsedInstructionCount;

// In allocation order; e = LsqParsedInstructionCount.
extern Array<int> RtEntryKey;              // (e)
extern Array<std::string> RtEntryText;     // (e): 80 characters
extern Array<int> RtEntryKind;             // (e): 1 to 4
extern Array<std::string> RtAtomText;      // (e): 80 characters
extern Array<int, 2> RtParamCodes;         // (ParameterCodeCount, e)
extern Array<int, 2> RtEntryCodes;         // (4, e)
extern Array<float> RtFactor;              // (e)
extern Array<float> RtValue;               // (e)
extern Array<float, 2> RtTriples;          // (3, e)
extern Array<int> RtEntryAux;              // (e)

// Mode 1 allocates the absent tables, then clears the numbers and blanks the texts; any other
// mode releases them.
void AllocLsqStuff12RT(int mode);
// The three instruction lists and the parsed instructions released and their counts back to
// their start.
void ResetLsqInstructions();

}  // namespace ket
