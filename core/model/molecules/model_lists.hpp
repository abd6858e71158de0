// Lists of whole structure models: the annealing's best trials, the stored results, the viewer's
// model slots. A model is its atoms, its bonds, the symmetry images of an expanded model and ten
// scores whose meaning belongs to the owner of the list; the annealing and the stored results
// rank by scores(1), smaller being better, and keep a kind code 1, 2 or 3 in scores(9).
// Entries own their arrays: copying an entry copies them, freeing a list frees them all.
#pragma once

#include <optional>
#include <span>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/model/atoms/atom_images.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/molecules/model_list_state.hpp"

namespace ket {

constexpr int kModelScoreCount = 10;

struct ModelRecord {
  AtomArray atoms;
  BondList bonds;
  ImageList images;  // one entry per atom of an expanded model
  FixedArray<float, kModelScoreCount> scores;
};

// A growable list of models, lower bound 1; an unallocated list has no entries.
using ModelList = Array<ModelRecord, 1>;

// Entry operations. Each argument given replaces (Set) or receives (Get) its part of the entry;
// scores move in their first min(size, 10) values and the rest stay as they were.
void SetModelEntry(ModelRecord& model, const AtomArray* atoms = nullptr, const BondList* bonds = nullptr,
                   std::span<const float> scores = {}, const ImageList* images = nullptr);
void GetModelEntry(const ModelRecord& model, AtomArray* atoms = nullptr, BondList* bonds = nullptr,
                   std::span<float> scores = {}, ImageList* images = nullptr);
// dest becomes a default entry and then a copy of src.
void CopyModelEntry(const ModelRecord& src, ModelRecord& dest);

// Entries in the list, 0 when it is not allocated.
int ModelCount(const ModelList& list);
// n = 0 frees the list. With keep (the default) an allocated list of n entries is left alone and
// otherwise its leading entries move into the new list; without keep the list is allocated
// afresh. New entries are default; a negative n gives an allocated list of no entries.
void ResizeModelList(ModelList& list, int n, std::optional<bool> keep = std::nullopt);
void ResizeModelListKeep(ModelList& list, int n);
// dest becomes a copy of src, entry by entry (an empty src frees dest).
void CopyModelList(const ModelList& src, ModelList& dest);
// Appends copies of the first n entries of other (all of them when n is not given).
void AppendModels(ModelList& list, const ModelList& other, std::optional<int> n = std::nullopt);
// Entries k+1..n move to 1..n-k; the list keeps its size and its last k entries keep what they held.
void DropLeadingModels(ModelList& list, int k);

// The entry with the smallest scores(key), the first of equal minima; its position goes to
// BestModelIndex and its atoms (and bonds and scores when asked) into the arguments. The list
// must not be empty.
void GetBestModel(const ModelList& list, int key, AtomArray& atoms, std::span<float> scores = {},
                  BondList* bonds = nullptr);
// Offers a trial to a list of the best trials: the entry with the largest scores(key) (the first of
// equal maxima) is replaced when that value is strictly greater than scores(key), and pos gets its
// position; otherwise pos = 0. The replaced entry keeps its images. On an empty list nothing
// happens and pos is not written.
void OfferModel(ModelList& list, const AtomArray* atoms, std::span<const float> scores, int key, int& pos,
                const BondList* bonds = nullptr);
// Orders the entries by scores(|key|), ascending for key > 0 and descending for key < 0, through
// the index sort (its order among equal keys). With key2, entries whose scores(key2) is 0 go after
// all others in list order (before them, in reverse order, when key < 0).
void SortModelList(ModelList& list, int key, std::optional<int> key2 = std::nullopt);
// First position among 1..min(n, size) whose scores(key) equals value; 0 when there is none.
int FindModelByScore(const ModelList& list, int n, int key, int value);

}  // namespace ket
