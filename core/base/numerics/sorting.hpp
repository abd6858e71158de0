// In-place Shell sorts of keys, keys with a companion array, sorted copies of keys, fixed-length
// records inside a long real array and rows of a real table. None is stable. Two forms:
//  - exchange form: gaps n/2, n/4, ..., 1; for each gap, exchange passes until one exchanges
//    nothing;
//  - insertion form: gaps halved from 3P/4 - 1 (P the power of two >= max(n, 4)); one gapped
//    straight-insertion pass per gap.
// Arrays count from 1; n is at most the length of the arrays passed. Companion elements move
// unchanged with their keys.
#pragma once

#include <cstdint>
#include <span>

namespace ket {

// Exchange form. flag >= 0 ascending, flag < 0 descending.
void ShellSortReals(int flag, std::span<float> x, int n);
// As ShellSortReals, permuting companion alike; pairs whose first position is below lower are
// never compared.
void ShellSortRealsWithCompanion(int flag, std::span<float> keys, int lower, int n, std::span<int> companion);
void ShellSortRealsWithCompanion(int flag, std::span<float> keys, int lower, int n, std::span<float> companion);
// Sorts a copy of the keys, permuting companion; keys unchanged.
void SortCompanionByKeys(int flag, std::span<const float> keys, std::span<int> companion, int n);
void SortCompanionByKeys(int flag, std::span<const float> keys, std::span<float> companion, int n);
// n records of length values each, record j starting at records(first + length (j - 1)), sorted
// on their value abs(key): key > 0 ascending, key < 0 descending. size takes no part in the work.
void SortRecordsByKey(std::span<float> records, int size, int first, int n, int length, int key);
// The same on row tables with a header in front (row r starts at values(first + (r - 1) length)),
// the key counted from 0: key >= 0 sorts ascending on the element at offset key of each row,
// key < 0 descending on the element at offset -key - 1 (-1 the first, -6 the sixth).
void SortIntRowsByColumn(std::span<int> values, int first, int row_count, int row_length, int key);
void SortRealRowsByColumn(std::span<float> values, int first, int row_count, int row_length, int key);

// Insertion form.
void ShellSortPairAscending(std::span<float> keys, std::span<int> companion, int n);
void ShellSortPairAscending(std::span<float> keys, std::span<float> companion, int n);
// Sort a copy of the keys (descending / ascending), permuting companion; keys unchanged.
void SortCompanionDescending(std::span<const float> keys, std::span<int> companion, int n);
void SortCompanionDescending(std::span<const float> keys, std::span<float> companion, int n);
void SortCompanionAscending(std::span<const float> keys, std::span<int> companion, int n);
void SortCompanionAscending(std::span<const float> keys, std::span<float> companion, int n);
// Copies the keys into copy and sorts that descending, permuting companion; keys unchanged.
void SortCopyDescending(std::span<const float> keys, std::span<int> companion, std::span<float> copy, int n);
void SortCopyDescending(std::span<const float> keys, std::span<float> companion, std::span<float> copy, int n);
void ShellSortIntPairDescending(std::span<int> keys, std::span<int> companion, int n);
void ShellSortInt8Descending(std::span<std::int64_t> x, int n);

// Tables of nrows rows with ncol values each, stored row after row: value v of row r at
// table((r - 1) ncol + v). Rows move whole.
// flag 1 descending, -1 ascending on value k; a pair with equal keys met at the start of an
// insertion is exchanged. declared_rows takes no part in the work.
void SortTableRowsByKey(std::span<float> table, int ncol, int k, int nrows, int declared_rows, int flag);
// Descending on value k with strict tests: rows with equal keys are never exchanged directly.
void SortTableRowsDescending(std::span<float> table, int ncol, int nrows, int k);

}  // namespace ket
