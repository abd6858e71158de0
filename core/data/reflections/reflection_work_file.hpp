// The reflection work file: a scratch direct-access file on unit 31 through which the reflection
// readers hand their reflections, block by block, to the stored reflection list. A block is one
// record of 512 four-byte words holding RecordsPerBlock entries of RecordWords words each:
//   1 packed index of the unique representative, 2 phase-restriction code, 3 rho = (sin(theta)/lambda)^2,
//   4 F (negative: a duplicate that the loader skips), 5 sigma(F), 6 phase 1-360 (0 none),
//   7 F squared or the intensity as read, 8 its sigma, 9.. per derivative F, sigma, third value.
// Every block read and write is checked: a failure ends the run with a message.
#pragma once

#include <array>
#include <cstdint>

namespace ket {

constexpr int kWorkFileUnit = 31;
constexpr int kWorkBlockWords = 512;
constexpr int kWorkBufferEntries = 64;
constexpr int kWorkBufferEntryWords = 23;  // 8 + 3 x 5 derivatives

extern int RecordWords;       // W: 8, 8 + 3 nd with derivatives, 10 for twinned data
extern int RecordsPerBlock;   // P = 512 / W
extern int WorkBlockCounter;  // blocks written so far
extern int WorkBlockFill;     // entries in the buffer

// The block buffer: entry j (1..64), word w (1..23).
extern std::array<std::uint32_t, kWorkBufferEntries * kWorkBufferEntryWords> WorkBlockBuffer;

int WorkWordInt(int entry, int word);
float WorkWordReal(int entry, int word);
void SetWorkWordInt(int entry, int word, int value);
void SetWorkWordReal(int entry, int word, float value);

// Opens the scratch file on its unit; status -1 with a message on failure.
void OpenReflectionWorkFile(int& status);
void CloseReflectionWorkFile();
// Sets RecordWords and RecordsPerBlock.
void SetWorkRecordWords(int words);
void ClearWorkBlockBuffer();
// Writes the buffer as record number record (entries 1..P of W words each).
void WriteWorkBlock(int record);
// Reads record number record into the buffer.
void ReadWorkBlock(int record);
// Starts a new data set: block counter and fill 0, buffer cleared.
void BeginWorkFile();
// The next free entry of the buffer, for the caller to fill; writes and clears the buffer first
// when it is full.
int NextWorkEntry();
// Writes the buffer as one more block (also when it holds no entry; a full one is followed by an
// empty block, as when full blocks are written at once).
void FinishWorkFile();
// Number of blocks that hold the first n entries.
int WorkBlocksFor(int n);

// Allocates the stored list for the measured, added and generated reflections and fills it from
// the work file, skipping entries with negative F. count_expected: the measured reflections that
// the reader reported. Ends the run with "Errore NPQ " when the entries kept do not match.
void LoadReflectionsFromWorkFile(int& count_expected);

// The record layout, the block counters and the buffer back to their definitions.
void ResetReflectionWorkFile();

}  // namespace ket
