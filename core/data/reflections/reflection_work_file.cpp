#include "core/data/reflections/reflection_work_file.hpp"

#include <bit>
#include <cmath>
#include <string>

#include "core/base/io/file_util.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/module_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/riflessi_new.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/normalisation/normalisation.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "core/base/services/bridge.hpp"

namespace ket {

int RecordWords = 8;
int RecordsPerBlock = 64;
int WorkBlockCounter = 0;
int WorkBlockFill = 0;
std::array<std::uint32_t, kWorkBufferEntries * kWorkBufferEntryWords> WorkBlockBuffer{};

namespace {
std::size_t Slot(int entry, int word) {
  return static_cast<std::size_t>(kWorkBufferEntryWords * (entry - 1) + word - 1);
}
}  // namespace

int WorkWordInt(int entry, int word) { return static_cast<int>(WorkBlockBuffer[Slot(entry, word)]); }
float WorkWordReal(int entry, int word) { return std::bit_cast<float>(WorkBlockBuffer[Slot(entry, word)]); }
void SetWorkWordInt(int entry, int word, int value) {
  WorkBlockBuffer[Slot(entry, word)] = static_cast<std::uint32_t>(value);
}
void SetWorkWordReal(int entry, int word, float value) {
  WorkBlockBuffer[Slot(entry, word)] = std::bit_cast<std::uint32_t>(value);
}

void OpenReflectionWorkFile(int& status) {
  int iostat = 0;
  if (OpenDirectUnit(kWorkFileUnit, "", kWorkBlockWords, 1, iostat) != 0) {
    UnitWriteLine(OutputUnit, " Reflection work file cannot be opened, code =" + EditI(iostat, 5));
    status = -1;
  }
}

void CloseReflectionWorkFile() { UnitClose(kWorkFileUnit); }

void SetWorkRecordWords(int words) {
  RecordWords = words;
  RecordsPerBlock = kWorkBlockWords / words;
}

void ClearWorkBlockBuffer() { WorkBlockBuffer.fill(0); }

void WriteWorkBlock(int record) {
  std::array<std::uint32_t, kWorkBlockWords> words{};
  for (int j = 1; j <= RecordsPerBlock; ++j)
    for (int w = 1; w <= RecordWords; ++w)
      words[static_cast<std::size_t>(RecordWords * (j - 1) + w - 1)] = WorkBlockBuffer[Slot(j, w)];
  const int iostat = UnitWriteDirect(kWorkFileUnit, record, words.data(), sizeof(words));
  if (iostat != iostat::kOk)
    FatalStop(" Write error on the reflection work file, record" + EditI(record, 7) + " code =" + EditI(iostat, 5));
}

void ReadWorkBlock(int record) {
  std::array<std::uint32_t, kWorkBlockWords> words{};
  const int iostat = UnitReadDirect(kWorkFileUnit, record, words.data(), sizeof(words));
  if (iostat != iostat::kOk)
    FatalStop(" Read error on the reflection work file, record" + EditI(record, 7) + " code =" + EditI(iostat, 5));
  ClearWorkBlockBuffer();
  for (int j = 1; j <= RecordsPerBlock; ++j)
    for (int w = 1; w <= RecordWords; ++w)
      WorkBlockBuffer[Slot(j, w)] = words[static_cast<std::size_t>(RecordWords * (j - 1) + w - 1)];
}

void BeginWorkFile() {
  WorkBlockCounter = 0;
  WorkBlockFill = 0;
  ClearWorkBlockBuffer();
}

int NextWorkEntry() {
  if (WorkBlockFill >= RecordsPerBlock) {
    WriteWorkBlock(++WorkBlockCounter);
    ClearWorkBlockBuffer();
    WorkBlockFill = 0;
  }
  return ++WorkBlockFill;
}

void FinishWorkFile() {
  if (WorkBlockFill >= RecordsPerBlock) {
    WriteWorkBlock(++WorkBlockCounter);
    ClearWorkBlockBuffer();
  }
  WriteWorkBlock(++WorkBlockCounter);
  ClearWorkBlockBuffer();
  WorkBlockFill = 0;
}

int WorkBlocksFor(int n) { return (n + RecordsPerBlock - 1) / RecordsPerBlock; }

void LoadReflectionsFromWorkFile(int& count_expected) {
  ReflectionCutoff = RadiationKind == 2 ? 0.0f : 3.0f;
  OverallB = 3.0f;
  OverallScale = -99.0f;
  GridLimits(1) = 1024;
  GridLimits(2) = 1048576;
  GridLimits(3) = 1073741824;
  GridLimits(4) = 512;

  nrefltot = ExtendedReflectionCount + count_expected;
  nreflDim = nrefltot;
  AllocRiflessiNew(kAllocate);

  const int entries = nrefl;
  nrefl = count_expected - AddedReflectionCount;
  SaveRunParameters();

  const bool derivatives = DataKind == 2 && RecordWords > 8;
  const int sets = derivatives ? (RecordWords - 8 + 2) / 3 : 0;
  int kept = 0;
  int s = 0;
  for (int r = 1; r <= WorkBlocksFor(entries) && s < entries; ++r) {
    ReadWorkBlock(r);
    for (int e = 1; e <= RecordsPerBlock && s < entries; ++e) {
      ++s;
      const float f = WorkWordReal(e, 4);
      if (f < 0.0f) continue;
      const int j = ++kept;
      if (j > nrefltot) continue;  // the count check below reports the mismatch
      int h = 0;
      int k = 0;
      int l = 0;
      UnpackMillerIndex(WorkWordInt(e, 1), h, k, l);
      StoredHkl(1, j) = h;
      StoredHkl(2, j) = k;
      StoredHkl(3, j) = l;
      StoredE(j) = static_cast<float>(entries + 1 - j);
      StoredF(j) = f;
      float sigma = SigmaLevel < 0 ? std::sqrt(f) : WorkWordReal(e, 5);
      if (std::fabs(sigma) < 0.001f) sigma = 0.1f;
      StoredSigmaF(j) = sigma;
      StoredS2(j) = WorkWordReal(e, 3);
      StoredRefPhase(j) = WorkWordInt(e, 6);
      StoredCentricCode(j) = WorkWordInt(e, 2);
      StoredFSquared(j) = WorkWordReal(e, 7);
      StoredSigmaFSquared(j) = SigmaLevel < 0 ? std::sqrt(WorkWordReal(e, 7)) : WorkWordReal(e, 8);
      for (int g = 1; g <= sets; ++g) {
        StoredDerivF(j, g) = WorkWordReal(e, 9 + 3 * (g - 1));
        StoredDerivSigmaF(j, g) = WorkWordReal(e, 10 + 3 * (g - 1));
        StoredDerivThird(j, g) = WorkWordReal(e, 11 + 3 * (g - 1));
      }
    }
  }
  nrefl = kept;
  if (SigmaLevel < 0) SigmaLevel = 1;

  if (count_expected != kept - ExtendedReflectionCount) {
    UnitWriteLine(0, "nrefl,numbgen,nrefl-numbgen,npq, Added");
    UnitWriteLine(0, ListDirectedText({kept, ExtendedReflectionCount, kept - ExtendedReflectionCount, count_expected, AddedReflectionCount}));
    // Merged duplicates are marked by a negative F; an F that is not a number stays unmarked.
    WriteListingLine(" The reflections loaded (" + std::to_string(kept - ExtendedReflectionCount) +
                     ") are not the " + std::to_string(count_expected) +
                     " counted by the merge: an observation that is not a number (NaN) in the input can do this");
    FatalStop("Errore NPQ ");
  }
}

namespace {
const StartValue kStartValues[] = {RecordWords, RecordsPerBlock, WorkBlockCounter, WorkBlockFill, WorkBlockBuffer};
}  // namespace

void ResetReflectionWorkFile() { RestoreStartValues(kStartValues); }

}  // namespace ket
