#include "core/model/molecules/model_lists.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/base/array_resize.hpp"
#include "core/base/numerics/index_sort.hpp"
#include "core/model/atoms/image_expansion.hpp"
#include "core/model/bond_list_ops.hpp"

namespace ket {

int BestModelIndex = 0;

namespace {

int ScoreCount(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, kModelScoreCount)); }

}  // namespace

void SetModelEntry(ModelRecord& model, const AtomArray* atoms, const BondList* bonds, std::span<const float> scores,
                   const ImageList* images) {
  if (atoms != nullptr) AssignAtomArray(model.atoms, *atoms);
  if (bonds != nullptr) CopyBonds(model.bonds, *bonds);
  for (int k = 1; k <= ScoreCount(scores.size()); ++k) model.scores(k) = scores[static_cast<std::size_t>(k - 1)];
  if (images != nullptr) CopyImageList(model.images, *images);
}

void GetModelEntry(const ModelRecord& model, AtomArray* atoms, BondList* bonds, std::span<float> scores,
                   ImageList* images) {
  if (atoms != nullptr) {
    atoms->deallocate();
    AssignAtomArray(*atoms, model.atoms);
  }
  if (bonds != nullptr) {
    bonds->deallocate();
    CopyBonds(*bonds, model.bonds);
  }
  for (int k = 1; k <= ScoreCount(scores.size()); ++k) scores[static_cast<std::size_t>(k - 1)] = model.scores(k);
  if (images != nullptr) {
    images->deallocate();
    CopyImageList(*images, model.images);
  }
}

void CopyModelEntry(const ModelRecord& src, ModelRecord& dest) {
  if (&src == &dest) return;
  dest = ModelRecord{};
  SetModelEntry(dest, &src.atoms, &src.bonds, std::span<const float>(src.scores.data(), kModelScoreCount),
                &src.images);
}

int ModelCount(const ModelList& list) { return list.allocated() ? static_cast<int>(list.size()) : 0; }

void ResizeModelList(ModelList& list, int n, std::optional<bool> keep) {
  detail::ResizeWithRule(list, n, keep.value_or(true), true, ModelRecord{});
}

void ResizeModelListKeep(ModelList& list, int n) { ResizeModelList(list, n, true); }

void CopyModelList(const ModelList& src, ModelList& dest) {
  if (&src == &dest) return;
  const int n = ModelCount(src);
  ResizeModelList(dest, n, false);
  for (int i = 1; i <= n; ++i) CopyModelEntry(src(i), dest(i));
}

void AppendModels(ModelList& list, const ModelList& other, std::optional<int> n) {
  const int size = ModelCount(other);
  const int c = n ? std::min(*n, size) : size;
  if (c <= 0) return;
  // other may be list itself, whose entries move when it grows: then they are copied first.
  ModelList copy;
  if (&other == &list) copy = other;
  const ModelList& from = &other == &list ? copy : other;
  const int old = ModelCount(list);
  ResizeModelListKeep(list, old + c);
  for (int i = 1; i <= c; ++i) CopyModelEntry(from(i), list(old + i));
}

void DropLeadingModels(ModelList& list, int k) {
  const int n = ModelCount(list);
  if (k >= n || k <= 0) return;
  const std::vector<ModelRecord> moved(list.begin() + k, list.end());
  for (int i = 1; i <= n - k; ++i) CopyModelEntry(moved[static_cast<std::size_t>(i - 1)], list(i));
}

void GetBestModel(const ModelList& list, int key, AtomArray& atoms, std::span<float> scores, BondList* bonds) {
  float best = std::numeric_limits<float>::infinity();
  int at = 0;
  for (int i = 1; i <= ModelCount(list); ++i) {
    if (list(i).scores(key) < best) {
      best = list(i).scores(key);
      at = i;
    }
  }
  BestModelIndex = at;
  if (at == 0) return;
  GetModelEntry(list(at), &atoms, bonds, scores);
}

void OfferModel(ModelList& list, const AtomArray* atoms, std::span<const float> scores, int key, int& pos,
                const BondList* bonds) {
  const int n = ModelCount(list);
  if (n == 0) return;
  float worst = -std::numeric_limits<float>::infinity();
  int at = 0;
  for (int i = 1; i <= n; ++i) {
    if (list(i).scores(key) > worst) {
      worst = list(i).scores(key);
      at = i;
    }
  }
  if (at == 0 || !(worst > scores[static_cast<std::size_t>(key - 1)])) {
    pos = 0;
    return;
  }
  SetModelEntry(list(at), atoms, bonds, scores);
  pos = at;
}

void SortModelList(ModelList& list, int key, std::optional<int> key2) {
  const int n = ModelCount(list);
  if (n < 1) return;
  const int k = key < 0 ? -key : key;
  std::vector<float> keys(static_cast<std::size_t>(n));
  float top = -std::numeric_limits<float>::infinity();
  if (key2) {
    for (int i = 1; i <= n; ++i) top = std::max(top, list(i).scores(k));
  }
  for (int i = 1; i <= n; ++i) {
    const ModelRecord& m = list(i);
    // Entries without a key2 score are pushed past every real key, keeping their list order.
    keys[static_cast<std::size_t>(i - 1)] =
        key2 && m.scores(*key2) == 0.0f ? top + 1000.0f * static_cast<float>(i) : m.scores(k);
  }
  std::vector<int> index(static_cast<std::size_t>(n));
  indexx(keys, index);
  if (key < 0) std::reverse(index.begin(), index.end());
  const std::vector<ModelRecord> temporary(list.begin(), list.end());
  for (int i = 1; i <= n; ++i) CopyModelEntry(temporary[static_cast<std::size_t>(index[static_cast<std::size_t>(i - 1)] - 1)], list(i));
}

int FindModelByScore(const ModelList& list, int n, int key, int value) {
  const int m = std::min(n, ModelCount(list));
  for (int j = 1; j <= m; ++j) {
    if (list(j).scores(key) == static_cast<float>(value)) return j;
  }
  return 0;
}

void ResetModelLists() { BestModelIndex = 0; }

}  // namespace ket
