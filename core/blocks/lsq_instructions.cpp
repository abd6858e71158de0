#include "core/blocks/lsq_instructions.hpp"

#include <array>

#include "core/blocks/module_data.hpp"
#include "core/refinement/lsq_control.hpp"

namespace ket {

int LsqInstructionCount = -1;
Array<int> LsqInstructionKeys;
Array<std::string> LsqInstructionLines;

int LsqSavedInstructionCount = 0;
Array<int> LsqSavedInstructionKeys;
Array<std::string> LsqSavedInstructionLines;

int LsqUserInstructionCount = -1;
Array<int> LsqUserInstructionKeys;
Array<std::string> LsqUserInstructionLines;

int LsqParsedInstructionCount = 0;
Array<int> RtEntryKey;
Array<std::string> RtEntryText;
Array<int> RtEntryKind;
Array<std::string> RtAtomText;
Array<int, 2> RtParamCodes;
Array<int, 2> RtEntryCodes;
Array<float> RtFactor;
Array<float> RtValue;
Array<float, 2> RtTriples;
Array<int> RtEntryAux;

namespace {

// One instruction list: its keys and lines, sized by its count.
struct InstructionList {
  const int& count;
  BlockMember keys;
  BlockMember lines;
  BlockMessage allocation_error;
  BlockMessage release_error;

  void Allocate() const {
    const BlockMember members[] = {keys, lines};
    const long counts[] = {count};
    AllocateKeptMembers(members, counts, allocation_error);
  }
  void Release(const BlockMember& gate) const {
    const BlockMember members[] = {keys, lines};
    ReleaseGatedMembers(members, gate, release_error);
  }
};

const InstructionList kCurrent{LsqInstructionCount,
                               {LsqInstructionKeys, {kCount1}},
                               {LsqInstructionLines, {kCount1}},
                               {"LsqStuff12 Allocation Error"},
                               {"LsqStuff12 DeAllocation Error"}};
const InstructionList kSaved{LsqSavedInstructionCount,
                             {LsqSavedInstructionKeys, {kCount1}},
                             {LsqSavedInstructionLines, {kCount1}},
                             {"LsqStuff12_Sav Allocation Error"},
                             {"LsqStuff12_Sav DeAllocation Error"}};
const InstructionList kByUser{LsqUserInstructionCount,
                              {LsqUserInstructionKeys, {kCount1}},
                              {LsqUserInstructionLines, {kCount1}},
                              {"LsqStuff12_byUser Allocation Error"},
                              {"LsqStuff12_byUser DeAllocation Error"}};

// The current and the saved list clear both vectors; release is gated on the keys.
void AllocInstructionList(const InstructionList& list, int mode) {
  if (mode == kAllocate) {
    list.Allocate();
    const BlockMember members[] = {list.keys, list.lines};
    ZeroBlockMembers(members);
  } else {
    list.Release(list.keys);
  }
}

constexpr BlockMessage kParsedAllocationError{"LsqStuff12_RT Allocation Error"};
constexpr BlockMessage kParsedReleaseError{"LsqStuff12_RT DeAllocation Error"};

const BlockMember kParsedMembers[] = {
    {RtEntryKey, {kCount1}},
    {RtEntryText, {kCount1}},
    {RtEntryKind, {kCount1}},
    {RtAtomText, {kCount1}},
    {RtParamCodes, {ParameterCodeCount, kCount1}},
    {RtEntryCodes, {4, kCount1}},
    {RtFactor, {kCount1}},
    {RtValue, {kCount1}},
    {RtTriples, {3, kCount1}},
    {RtEntryAux, {kCount1}},
};

}  // namespace

void AllocLsqStuff12(int mode) { AllocInstructionList(kCurrent, mode); }

void AllocLsqStuff12Sav(int mode) { AllocInstructionList(kSaved, mode); }

// The user's keys are left as the memory holds them: the callers fill them before reading.
void AllocLsqStuff12ByUser(int mode) {
  if (mode == kAllocate) {
    kByUser.Allocate();
    ZeroBlockMembers({&kByUser.lines, 1});
  } else {
    kByUser.Release(kByUser.lines);
  }
}

void AllocLsqStuff12RT(int mode) {
  if (mode == kAllocate) {
    const long counts[] = {LsqParsedInstructionCount};
    AllocateKeptMembers(kParsedMembers, counts, kParsedAllocationError);
    ZeroBlockMembers(kParsedMembers);
  } else {
    ReleaseGatedMembers(kParsedMembers, kParsedMembers[0], kParsedReleaseError);
  }
}

namespace {
const StartValue kStartValues[] = {LsqInstructionCount, LsqSavedInstructionCount, LsqUserInstructionCount,
                                   LsqParsedInstructionCount};
}  // namespace

void ResetLsqInstructions() {
  for (const InstructionList* list : {&kCurrent, &kSaved, &kByUser}) {
    ReleaseBlockMembers(std::array{list->keys, list->lines});
  }
  ResetBlock({kParsedMembers}, kStartValues);
}

}  // namespace ket
