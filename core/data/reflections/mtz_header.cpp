#include "core/data/reflections/mtz_header.hpp"

#include <ccp4/cmtzlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "core/base/text/text.hpp"
#include "core/crystal/symop_text.hpp"
#include "core/data/reflections/mtz_file.hpp"

namespace ket {

namespace {

constexpr std::size_t kRecordLength = MTZRECORDLENGTH;
// Widths of the library's fixed fields, from its own records (each keeps a byte for the NUL).
constexpr std::size_t kLabelWidth = sizeof(CMtz::MTZCOL::label) - 1;
constexpr std::size_t kTypeWidth = sizeof(CMtz::MTZCOL::type) - 1;
constexpr std::size_t kSourceWidth = sizeof(CMtz::MTZCOL::colsource) - 1;
constexpr std::size_t kGroupNameWidth = sizeof(CMtz::MTZCOL::grpname) - 1;
constexpr std::size_t kGroupTypeWidth = sizeof(CMtz::MTZCOL::grptype) - 1;
constexpr std::size_t kNameWidth = sizeof(CMtz::MTZSET::dname) - 1;  // project, crystal and dataset
constexpr std::size_t kSpaceGroupNameWidth = MAXSPGNAMELENGTH;
constexpr std::size_t kPointGroupNameWidth = MAXPGNAMELENGTH;
constexpr std::size_t kAxisNameWidth = sizeof(CMtz::MTZBAT::gonlab[0]) - 1;

const std::string kHeaderIncomplete = "truncated MTZ file (header incomplete)";
constexpr std::string_view kBaseName = "HKL_base";

using Words = std::vector<std::string_view>;

// Blank-separated words of a record, the keyword first. With quotes, a part between two
// apostrophes or two double quotes is one word (the space-group name of SYMINF); nothing when a
// quote is not closed or its word runs on after it.
std::optional<Words> RecordWords(std::string_view record, bool quotes = false) {
  Words words;
  std::size_t i = 0;
  while (i < record.size()) {
    while (i < record.size() && record[i] == ' ') ++i;
    if (i == record.size()) break;
    if (quotes && (record[i] == '\'' || record[i] == '"')) {
      const std::size_t close = record.find(record[i], i + 1);
      if (close == std::string_view::npos || (close + 1 < record.size() && record[close + 1] != ' '))
        return std::nullopt;
      words.push_back(record.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    std::size_t j = i;
    while (j < record.size() && record[j] != ' ') ++j;
    words.push_back(record.substr(i, j - i));
    i = j;
  }
  return words;
}

// The text of a record after its first n words, without the blanks around it.
std::string TextAfterWords(std::string_view record, int n) {
  std::size_t i = 0;
  for (int w = 0; w < n; ++w) {
    while (i < record.size() && record[i] == ' ') ++i;
    while (i < record.size() && record[i] != ' ') ++i;
  }
  return TrimmedBothEnds(record.substr(i));
}

std::string Quoted(std::string_view word) { return "\"" + std::string(word) + "\""; }

std::optional<long long> WholeNumber(std::string_view word) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// A real of a header field; NaN and infinity are read as such, a number beyond the reals as
// infinity.
std::optional<float> RealNumber(std::string_view word) {
  float value = 0.0f;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (end != word.data() + word.size() || word.empty()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) return std::numeric_limits<float>::infinity();
  if (ec != std::errc()) return std::nullopt;
  return value;
}

// The problem with words[first ...] as count finite reals, empty when there is none.
std::string FiniteNumbers(const Words& words, std::size_t first, std::size_t count) {
  if (words.size() != first + count) return std::to_string(count) + " numbers expected";
  for (std::size_t i = first; i < words.size(); ++i) {
    const std::optional<float> value = RealNumber(words[i]);
    if (!value) return Quoted(words[i]) + " is not a number";
    if (!std::isfinite(*value)) return Quoted(words[i]) + " is not a finite number";
  }
  return {};
}

std::string LongerThan(std::string_view what, std::size_t width) {
  return std::string(what) + " longer than " + std::to_string(width) + " characters";
}

// What the records before END declare, for the checks that compare them.
struct HeaderState {
  std::uintmax_t data_bytes = 0;
  std::map<std::string, int, std::less<>> counts;  // records of each kind so far
  long long columns = -1;
  long long reflections = -1;
  long long batches = 0;
  std::optional<float> missing_flag;
  std::vector<long long> sort_columns;
  std::optional<long long> syminf_operators;
  int operator_records = 0;
  std::set<long long> batch_numbers;  // a batch may be listed under more than one dataset
  std::optional<long long> ndif;
  // A record that names a column and, when it gives one, its dataset.
  struct ColumnRecord {
    std::string kind;
    int number = 0;
    std::string label;
    std::optional<long long> dataset;
  };
  std::vector<ColumnRecord> columns_declared;  // COLUMN
  std::vector<ColumnRecord> column_notes;      // COLSRC and COLGRP
  // Datasets are declared by PROJECT id, CRYSTAL id, DATASET id in turn.
  std::string_view next_of_dataset = "PROJECT";
  long long open_dataset = 0;
  std::set<long long> datasets;
  std::set<std::string> crystals;
};

// Word i as a dataset number, which the library keeps in an int.
std::optional<long long> DatasetWord(const Words& words, std::size_t i) {
  const std::optional<long long> id = i < words.size() ? WholeNumber(words[i]) : std::nullopt;
  if (!id || *id < 0 || *id > INT_MAX) return std::nullopt;
  return id;
}

// A record that names a column (COLUMN, COLSRC, COLGRP) ends in the column's dataset, which files
// without datasets leave out; the record is kept for the checks at END.
std::string KeepColumnRecord(const Words& words, std::size_t dataset_word, std::vector<HeaderState::ColumnRecord>& kept,
                             HeaderState& state) {
  const std::optional<long long> dataset = DatasetWord(words, dataset_word);
  if (words.size() > dataset_word && !dataset) return Quoted(words[dataset_word]) + " is not a dataset number";
  kept.push_back({std::string(words[0]), state.counts[std::string(words[0])], std::string(words[1]), dataset});
  return {};
}

std::string CheckVersion(const Words& words, std::string_view, HeaderState&) {
  // The library refuses another major version.
  const std::string_view prefix = "MTZ:V1.";
  if (words.size() != 2 || !words[1].starts_with(prefix) || words[1].size() == prefix.size() ||
      !std::all_of(words[1].begin() + prefix.size(), words[1].end(), IsDigit))
    return "version MTZ:V1.n expected";
  return {};
}

std::string CheckColumnCount(const Words& words, std::string_view, HeaderState& state) {
  if (words.size() != 3 && words.size() != 4) return "column, reflection and batch counts expected";
  std::array<long long, 3> counts = {0, 0, 0};
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::optional<long long> value = WholeNumber(words[i]);
    if (!value || *value < 0 || *value > INT_MAX) return Quoted(words[i]) + " is not a count";
    counts[i - 1] = *value;
  }
  if (counts[0] < 3 || counts[0] > MCOLUMNS)
    return std::to_string(counts[0]) + " columns (3 to " + std::to_string(MCOLUMNS) + " allowed)";
  state.columns = counts[0];
  state.reflections = counts[1];
  state.batches = counts[2];
  return {};
}

std::string CheckCell(const Words& words, std::string_view, HeaderState&) { return FiniteNumbers(words, 1, 6); }

std::string CheckSortOrder(const Words& words, std::string_view, HeaderState& state) {
  if (words.size() != 6) return "five column numbers expected";
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::optional<long long> value = WholeNumber(words[i]);
    if (!value || *value < 0) return Quoted(words[i]) + " is not a column number";
    state.sort_columns.push_back(*value);
  }
  return {};
}

std::string CheckSymmetryInformation(const Words& w, std::string_view, HeaderState& state) {
  if (w.size() != 7 && w.size() != 8)
    return "operator counts, lattice, space-group number and name, point group and confidence expected";
  const std::optional<long long> operators = WholeNumber(w[1]);
  if (!operators || *operators < 0 || *operators > kMtzMaxOperators) return Quoted(w[1]) + " is not an operator count";
  const std::optional<long long> primitive = WholeNumber(w[2]);
  if (!primitive || *primitive < 0 || *primitive > *operators) return Quoted(w[2]) + " is not a primitive operator count";
  if (w[3].size() != 1 || !IsLetter(w[3][0])) return Quoted(w[3]) + " is not a lattice letter";
  const std::optional<long long> number = WholeNumber(w[4]);
  if (!number || *number < INT_MIN || *number > INT_MAX) return Quoted(w[4]) + " is not a space-group number";
  if (w[5].size() > kSpaceGroupNameWidth) return LongerThan("space-group name", kSpaceGroupNameWidth);
  if (w[6].size() > kPointGroupNameWidth) return LongerThan("point-group name", kPointGroupNameWidth);
  if (w.size() == 8 && w[7].size() != 1) return Quoted(w[7]) + " is not a confidence flag";
  state.syminf_operators = *operators;
  return {};
}

// Whether text is written as an operator in a header: three components separated by commas, each
// a sum of terms, a term a number (whole, decimal or a fraction), a letter x, y or z, or both. The
// library's reader is not safe from anything else: a decimal point without a digit after it keeps
// it in an endless loop.
bool IsPlainOperatorText(std::string_view text) {
  std::size_t i = 0;
  auto peek = [&]() -> char {
    while (i < text.size() && text[i] == ' ') ++i;
    return i < text.size() ? text[i] : '\0';
  };
  auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i > start;
  };
  auto number = [&] {
    const bool whole = digits();
    if (i < text.size() && text[i] == '.') {
      ++i;
      return digits();
    }
    return whole;
  };
  auto letter = [&] {
    if (std::string_view("XYZxyz").find(peek()) == std::string_view::npos) return false;
    ++i;
    return true;
  };
  auto term = [&] {
    const char c = peek();
    if (!IsDigit(c) && c != '.') return letter();
    if (!number()) return false;
    if (i < text.size() && text[i] == '/') {
      ++i;
      if (!number()) return false;
    }
    letter();  // a coefficient ("2x") reads; the matrix check refuses what is not an operator
    return true;
  };
  for (int component = 1; component <= 3; ++component) {
    if (peek() == '+' || peek() == '-') ++i;
    if (!term()) return false;
    while (peek() == '+' || peek() == '-') {
      ++i;
      if (!term()) return false;
    }
    if (component < 3) {
      if (peek() != ',') return false;
      ++i;
    }
  }
  return peek() == '\0';
}

// A rotation of a symmetry operator: entries -1, 0 or 1 and determinant +1 or -1.
bool IsSymmetryRotation(const AugmentedMatrix& m) {
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      if (m(i, j) != -1.0f && m(i, j) != 0.0f && m(i, j) != 1.0f) return false;
  const float det = m(1, 1) * (m(2, 2) * m(3, 3) - m(2, 3) * m(3, 2)) -
                    m(1, 2) * (m(2, 1) * m(3, 3) - m(2, 3) * m(3, 1)) +
                    m(1, 3) * (m(2, 1) * m(3, 2) - m(2, 2) * m(3, 1));
  return det == 1.0f || det == -1.0f;
}

std::string CheckOperator(const Words&, std::string_view record, HeaderState& state) {
  // The library counts the operators from SYMINF: without it, SYMM records go to no known place.
  if (!state.syminf_operators) return "no SYMINF record before it";
  if (++state.operator_records > kMtzMaxOperators) return "more than " + std::to_string(kMtzMaxOperators) + " operators";
  const std::string text = TrimmedBothEnds(record.substr(4));
  AugmentedMatrix matrix;
  int slot = 1;
  int errors = 0;
  ParseSymOpText(text, 1, slot, std::span<AugmentedMatrix>(&matrix, 1), errors);
  if (errors != 0 || slot != 1 || !IsPlainOperatorText(text)) return "cannot read operator " + Quoted(text);
  if (!IsSymmetryRotation(matrix)) return Quoted(text) + " is not a symmetry operator";
  return {};
}

std::string CheckResolution(const Words& words, std::string_view, HeaderState&) { return FiniteNumbers(words, 1, 2); }

std::string CheckMissingFlag(const Words& words, std::string_view, HeaderState& state) {
  if (words.size() != 2) return "NAN or a number expected";
  if (EqualNoCase(words[1], "NAN")) return {};
  std::string problem = FiniteNumbers(words, 1, 1);
  if (problem.empty()) state.missing_flag = RealNumber(words[1]);
  return problem;
}

std::string CheckColumn(const Words& words, std::string_view, HeaderState& state) {
  if (words.size() != 5 && words.size() != 6) return "label, type, least and greatest value and dataset expected";
  if (words[1].size() > kLabelWidth) return LongerThan("label", kLabelWidth);
  if (words[2].size() > kTypeWidth) return LongerThan("type", kTypeWidth);
  // A column without a value has NaN for its range.
  for (std::size_t i = 3; i <= 4; ++i) {
    const std::optional<float> value = RealNumber(words[i]);
    if (!value) return Quoted(words[i]) + " is not a number";
    if (std::isinf(*value)) return Quoted(words[i]) + " is not a finite number";
  }
  // The indices come first; the library's reading of the datasets relies on it, as this program does.
  if (state.counts["COLUMN"] <= 3 && words[2] != "H") return "type " + std::string(words[2]) + ", not H of an index";
  // The library unpacks a column of this name as the packed symmetry number of unmerged data.
  if (words[1] == "M/ISYM" && words[2] != "Y") return "M/ISYM is not of type Y";
  return KeepColumnRecord(words, 5, state.columns_declared, state);
}

std::string CheckColumnSource(const Words& words, std::string_view, HeaderState& state) {
  if (words.size() != 3 && words.size() != 4) return "label, source and dataset expected";
  if (words[1].size() > kLabelWidth) return LongerThan("label", kLabelWidth);
  if (words[2].size() > kSourceWidth) return LongerThan("source", kSourceWidth);
  return KeepColumnRecord(words, 3, state.column_notes, state);
}

std::string CheckColumnGroup(const Words& words, std::string_view, HeaderState& state) {
  if (words.size() != 5 && words.size() != 6) return "label, group name, type, position and dataset expected";
  if (words[1].size() > kLabelWidth) return LongerThan("label", kLabelWidth);
  if (words[2].size() > kGroupNameWidth) return LongerThan("group name", kGroupNameWidth);
  if (words[3].size() > kGroupTypeWidth) return LongerThan("group type", kGroupTypeWidth);
  unsigned position = 0;
  const auto [end, ec] = std::from_chars(words[4].data(), words[4].data() + words[4].size(), position, 16);
  if (ec != std::errc() || end != words[4].data() + words[4].size()) return Quoted(words[4]) + " is not a position";
  return KeepColumnRecord(words, 5, state.column_notes, state);
}

std::string CheckDatasetCount(const Words& words, std::string_view, HeaderState& state) {
  const std::optional<long long> value = words.size() == 2 ? WholeNumber(words[1]) : std::nullopt;
  if (!value || *value < 0) return "a dataset count expected";
  state.ndif = *value;
  return {};
}

// PROJECT, CRYSTAL and DATASET: an identifier and a name, in that order for each dataset.
std::string CheckDatasetName(const Words& words, std::string_view record, HeaderState& state) {
  const std::string_view kind = words[0];
  const std::optional<long long> id = DatasetWord(words, 1);
  if (!id) return "a dataset number expected";
  const std::string name = TextAfterWords(record, 2);
  if (name.size() > kNameWidth) return LongerThan("name", kNameWidth);
  // The library keeps dataset 0 as its base dataset HKL_base, in project and crystal HKL_base.
  const bool base_name = name == kBaseName;
  if (*id == 0 && kind != "DATASET" && !base_name) return "dataset 0 is not in " + std::string(kBaseName);
  if (*id != 0 && kind == "DATASET" && base_name) return std::string(kBaseName) + " is the name of dataset 0";
  if (kind == "PROJECT") {
    if (state.next_of_dataset != "PROJECT")
      return "dataset " + std::to_string(state.open_dataset) + " before it has no " + std::string(state.next_of_dataset) +
             " record";
    state.open_dataset = *id;
    state.next_of_dataset = "CRYSTAL";
    return {};
  }
  if (kind != state.next_of_dataset || *id != state.open_dataset)
    return "not in the order PROJECT, CRYSTAL, DATASET of dataset " + std::to_string(*id);
  if (kind == "CRYSTAL") {
    state.crystals.insert(name);
    if (state.crystals.size() > MXTALS) return "more than " + std::to_string(MXTALS) + " crystals";
    state.next_of_dataset = "DATASET";
    return {};
  }
  if (!state.datasets.insert(*id).second) return "dataset " + std::to_string(*id) + " declared twice";
  if (state.datasets.size() > MSETS) return "more than " + std::to_string(MSETS) + " datasets";
  state.next_of_dataset = "PROJECT";
  return {};
}

// DCELL and DWAVEL: numbers of the dataset declared just before them.
std::string CheckDatasetNumbers(const Words& words, std::string_view, HeaderState& state) {
  const std::optional<long long> id = DatasetWord(words, 1);
  if (!id) return "a dataset number expected";
  // They belong to the dataset declared last, before the next PROJECT record.
  if (state.next_of_dataset != "PROJECT" || state.datasets.empty() || *id != state.open_dataset)
    return "not after the DATASET record of dataset " + std::to_string(*id);
  return FiniteNumbers(words, 2, words[0] == "DCELL" ? 6 : 1);
}

std::string CheckBatchNumbers(const Words& words, std::string_view, HeaderState& state) {
  if (words.size() < 2) return "batch numbers expected";
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::optional<long long> batch = WholeNumber(words[i]);
    if (!batch) return Quoted(words[i]) + " is not a batch number";
    state.batch_numbers.insert(*batch);
  }
  return {};
}

using RecordCheck = std::string (*)(const Words& words, std::string_view record, HeaderState& state);

// How the library takes a record apart: as text (the title, an operator) or with its keyword
// parser, for which quotes enclose a word (the space-group name of SYMINF).
enum class Reading { kText, kWords, kQuotedWords };

struct RecordKind {
  std::string_view keyword;
  bool once;  // a second record of the kind is a damaged header, not a choice between two
  Reading reading;
  RecordCheck check;
};

// The records before END that the library reads. It tells them by their first four characters,
// so a record that begins like one of them must be that one.
constexpr RecordKind kRecordKinds[] = {
    {"VERS", true, Reading::kWords, CheckVersion},
    {"TITLE", true, Reading::kText, nullptr},  // the library copies no more than its field holds
    {"NCOL", true, Reading::kWords, CheckColumnCount},
    {"CELL", true, Reading::kWords, CheckCell},
    {"SORT", true, Reading::kWords, CheckSortOrder},
    {"SYMINF", true, Reading::kQuotedWords, CheckSymmetryInformation},
    {"SYMM", false, Reading::kText, CheckOperator},
    {"RESO", true, Reading::kWords, CheckResolution},
    {"VALM", true, Reading::kWords, CheckMissingFlag},
    {"COLUMN", false, Reading::kWords, CheckColumn},
    {"COLSRC", false, Reading::kWords, CheckColumnSource},
    {"COLGRP", false, Reading::kWords, CheckColumnGroup},
    {"NDIF", true, Reading::kWords, CheckDatasetCount},
    {"PROJECT", false, Reading::kWords, CheckDatasetName},
    {"CRYSTAL", false, Reading::kWords, CheckDatasetName},
    {"DATASET", false, Reading::kWords, CheckDatasetName},
    {"DCELL", false, Reading::kWords, CheckDatasetNumbers},
    {"DWAVEL", false, Reading::kWords, CheckDatasetNumbers},
    {"BATCH", false, Reading::kWords, CheckBatchNumbers},
    {"END", true, Reading::kText, nullptr},
};

// For the library's keyword parser quotes enclose a word, ! and # begin a comment, and a comma or
// = separates words: a word that holds one of them is not read as it is written.
std::string ParserProblem(const Words& words) {
  for (std::string_view word : words)
    if (word.find_first_of("'\"!#,=") != std::string_view::npos)
      return Quoted(word) + " holds a quote, comment mark or separator";
  return {};
}

std::string RecordProblem(std::string_view keyword, int number, const std::string& problem) {
  return "MTZ header record " + std::string(keyword) + " " + std::to_string(number) + ": " + problem;
}

// The library joins a record whose last word is - or & to the next one, whatever its keyword;
// only the lines of the history and the batch titles are read as plain text.
bool EndsInContinuation(std::string_view record) {
  const std::size_t last = record.find_last_not_of(' ');
  if (last == std::string_view::npos || (record[last] != '-' && record[last] != '&')) return false;
  return last == 0 || record[last - 1] == ' ';
}

// What makes a record unfit for the library's reading whatever its kind; empty when nothing.
std::string TextProblem(std::string_view record) {
  const bool control = std::any_of(record.begin(), record.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
  if (control) return "control character in the record";
  if (EndsInContinuation(record)) return "ends in a continuation mark";
  return {};
}

// Checks one record before END; end becomes true at END.
std::string CheckRecord(std::string_view record, HeaderState& state, bool& end) {
  const std::string_view keyword = record.substr(0, record.find(' '));
  const RecordKind* kind = nullptr;
  for (const RecordKind& k : kRecordKinds)
    if (keyword == k.keyword) kind = &k;
  const int number = kind != nullptr ? ++state.counts[std::string(keyword)] : 0;
  auto problem_of = [&](const std::string& problem) {
    return kind != nullptr ? RecordProblem(keyword, number, problem)
                           : "MTZ header record " + Quoted(TrimmedText(record)) + ": " + problem;
  };
  if (kind == nullptr) {
    const std::string upper = UpperCaseCopy(keyword);
    for (const RecordKind& k : kRecordKinds)
      if (upper.starts_with(k.keyword.substr(0, 4))) return problem_of("unknown keyword " + Quoted(keyword));
  }
  if (const std::string problem = TextProblem(record); !problem.empty()) return problem_of(problem);
  // The records after END begin with MTZ: meeting one here means END is missing.
  if (kind == nullptr && keyword.starts_with("MTZ")) return "MTZ header has no END record before " + Quoted(keyword);
  // The library still tokenises a record it does not know, and leaks what it made of it.
  if (kind == nullptr) return problem_of("unknown keyword " + Quoted(keyword));
  if (kind->once && number > 1) return problem_of("a second " + std::string(keyword) + " record");
  end = keyword == "END";
  const std::optional<Words> words = RecordWords(record, kind->reading == Reading::kQuotedWords);
  if (!words) return problem_of("quote not closed, or a word after it without a blank");
  std::string problem = kind->reading == Reading::kText ? std::string() : ParserProblem(*words);
  if (problem.empty() && kind->check != nullptr) problem = kind->check(*words, record, state);
  return problem.empty() ? problem : problem_of(problem);
}

// The counts and references of the records before END against each other and the file.
std::string CheckAgreement(const HeaderState& state) {
  if (state.columns < 0) return "MTZ header has no NCOL record";
  const int column_records = static_cast<int>(state.columns_declared.size());
  if (column_records != state.columns)
    return RecordProblem("NCOL", 1,
                         std::to_string(state.columns) + " columns, but " + std::to_string(column_records) +
                             " COLUMN records");
  const std::uintmax_t data = 4ull * static_cast<std::uintmax_t>(state.columns) *
                              static_cast<std::uintmax_t>(state.reflections);
  if (data > state.data_bytes) return "truncated MTZ file (reflection data)";
  if (data < state.data_bytes)
    return RecordProblem("NCOL", 1,
                         std::to_string(state.columns) + " columns of " + std::to_string(state.reflections) +
                             " reflections take " + std::to_string(data) + " bytes, but the reflection data take " +
                             std::to_string(state.data_bytes));
  for (long long c : state.sort_columns)
    if (c > state.columns) return RecordProblem("SORT", 1, "column " + std::to_string(c) + " beyond the columns");
  if (state.syminf_operators && *state.syminf_operators != state.operator_records)
    return RecordProblem("SYMINF", 1,
                         std::to_string(*state.syminf_operators) + " operators, but " +
                             std::to_string(state.operator_records) + " SYMM records");
  if (state.next_of_dataset != "PROJECT")
    return RecordProblem("PROJECT", state.counts.at("PROJECT"),
                         "dataset " + std::to_string(state.open_dataset) + " has no " +
                             std::string(state.next_of_dataset) + " record");
  if (state.ndif && *state.ndif != static_cast<long long>(state.datasets.size()))
    return RecordProblem("NDIF", 1,
                         std::to_string(*state.ndif) + " datasets, but " + std::to_string(state.datasets.size()) +
                             " DATASET records");
  // Without declared datasets every column is in the base dataset 0.
  for (const HeaderState::ColumnRecord& column : state.columns_declared) {
    const bool known = state.datasets.empty() ? column.dataset.value_or(0) == 0
                                              : column.dataset && state.datasets.contains(*column.dataset);
    if (!known)
      return RecordProblem("COLUMN", column.number,
                           column.dataset ? "dataset " + std::to_string(*column.dataset) + " is not declared"
                                          : "no dataset number");
  }
  for (const HeaderState::ColumnRecord& note : state.column_notes) {
    const bool found = std::any_of(state.columns_declared.begin(), state.columns_declared.end(),
                                   [&](const HeaderState::ColumnRecord& column) {
                                     return column.label == note.label &&
                                            column.dataset.value_or(0) == note.dataset.value_or(0);
                                   });
    if (!found) return RecordProblem(note.kind, note.number, "no column " + note.label + " in its dataset");
  }
  if (static_cast<long long>(state.batch_numbers.size()) != state.batches)
    return RecordProblem("NCOL", 1,
                         std::to_string(state.batches) + " batches, but " + std::to_string(state.batch_numbers.size()) +
                             " batch numbers in BATCH records");
  return {};
}

// One batch header: its BH record, a title, the binary words and the goniostat axis names.
std::string CheckBatchHeader(std::istream& file, int number) {
  std::array<char, kRecordLength> record{};
  const std::string_view text(record.data(), record.size());
  if (!file.read(record.data(), record.size())) return kHeaderIncomplete;
  const Words bh = *RecordWords(text);
  if (bh.empty() || bh[0] != "BH") return RecordProblem("BH", number, "batch header expected");
  if (const std::string problem = TextProblem(text); !problem.empty()) return RecordProblem("BH", number, problem);
  const std::array<long long, 3> layout = {NBATCHWORDS, NBATCHINTEGERS, NBATCHREALS};
  if (bh.size() != 5 || !WholeNumber(bh[1]))
    return RecordProblem("BH", number, "batch number and word counts expected");
  for (std::size_t i = 0; i < layout.size(); ++i)
    if (WholeNumber(bh[i + 2]) != layout[i])
      return RecordProblem("BH", number,
                           "word counts " + std::to_string(NBATCHWORDS) + " " + std::to_string(NBATCHINTEGERS) + " " +
                               std::to_string(NBATCHREALS) + " expected");
  if (!file.read(record.data(), record.size())) return kHeaderIncomplete;
  if (!text.starts_with("TITLE")) return RecordProblem("BH", number, "no TITLE record after it");
  std::array<char, 4 * NBATCHWORDS> words{};
  if (!file.read(words.data(), words.size())) return kHeaderIncomplete;
  if (!file.read(record.data(), record.size())) return kHeaderIncomplete;
  const Words axes = *RecordWords(text);
  if (axes.empty() || axes[0] != "BHCH") return RecordProblem("BH", number, "no BHCH record after its words");
  if (const std::string problem = TextProblem(text); !problem.empty()) return RecordProblem("BHCH", number, problem);
  if (axes.size() > 4) return RecordProblem("BHCH", number, "more than three axis names");
  for (std::size_t i = 1; i < axes.size(); ++i)
    if (axes[i].size() > kAxisNameWidth) return RecordProblem("BHCH", number, LongerThan("axis name", kAxisNameWidth));
  return {};
}

// After END: the history (MTZHIST and its lines), the batch headers (MTZBATS and one header per
// batch) and MTZENDOFHEADERS, without which the library reads on past the end of the file.
std::string CheckRecordsAfterEnd(std::istream& file, const HeaderState& state) {
  std::array<char, kRecordLength> record{};
  const std::string_view text(record.data(), record.size());
  int histories = 0;
  int batch_blocks = 0;
  while (file.read(record.data(), record.size())) {
    const std::string_view keyword = text.substr(0, text.find(' '));
    if (const std::string problem = TextProblem(text); !problem.empty())
      return "MTZ header record " + Quoted(TrimmedText(text)) + ": " + problem;
    // The library's parser skips leading blanks, so an indented header keyword is read as one.
    if (keyword.empty() && UpperCaseCopy(TrimmedBothEnds(text)).starts_with("MTZ"))
      return "MTZ header record " + Quoted(TrimmedBothEnds(text)) + ": keyword not at the start of the record";
    if (keyword == "MTZENDOFHEADERS") {
      if (state.batches > 0 && batch_blocks == 0)
        return RecordProblem("NCOL", 1, std::to_string(state.batches) + " batches, but no batch headers");
      return {};
    }
    if (keyword == "MTZHIST") {
      // The library takes each MTZHIST as the history and drops the one before without freeing it.
      if (++histories > 1) return RecordProblem("MTZHIST", histories, "a second MTZHIST record");
      const Words words = *RecordWords(text);
      const std::optional<long long> lines = words.size() == 2 ? WholeNumber(words[1]) : std::nullopt;
      if (!lines || *lines < 0) return RecordProblem("MTZHIST", histories, "a line count expected");
      for (long long i = 1; i <= *lines; ++i) {
        if (!file.read(record.data(), record.size())) return kHeaderIncomplete;
        if (text.starts_with("MTZENDOFHEADERS") || text.starts_with("MTZBATS"))
          return RecordProblem("MTZHIST", histories,
                               std::to_string(*lines) + " lines, but " + std::to_string(i - 1) + " before " +
                                   Quoted(TrimmedText(text)));
      }
    } else if (keyword == "MTZBATS") {
      if (++batch_blocks > 1) return RecordProblem("MTZBATS", batch_blocks, "a second MTZBATS record");
      for (long long b = 1; b <= state.batches; ++b) {
        const std::string problem = CheckBatchHeader(file, static_cast<int>(b));
        if (!problem.empty()) return problem;
      }
    } else if (UpperCaseCopy(keyword).starts_with("MTZ")) {
      return "MTZ header record " + Quoted(TrimmedText(text)) + ": unknown keyword " + Quoted(keyword);
    }
  }
  return kHeaderIncomplete;
}

}  // namespace

std::uint32_t MtzWord(const unsigned char* bytes, bool little_endian) {
  if (little_endian)
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
  return std::uint32_t(bytes[3]) | std::uint32_t(bytes[2]) << 8 | std::uint32_t(bytes[1]) << 16 |
         std::uint32_t(bytes[0]) << 24;
}

std::string CheckMtzHeader(std::istream& file, std::uintmax_t header_offset, MtzDataLayout* layout) {
  HeaderState state;
  state.data_bytes = header_offset - kRecordLength;
  file.seekg(static_cast<std::streamoff>(header_offset));
  std::array<char, kRecordLength> record{};
  bool end = false;
  while (!end) {
    if (!file.read(record.data(), record.size())) return kHeaderIncomplete;
    const std::string problem = CheckRecord(std::string_view(record.data(), record.size()), state, end);
    if (!problem.empty()) return problem;
  }
  if (std::string problem = CheckAgreement(state); !problem.empty()) return problem;
  if (layout != nullptr) {
    layout->columns = state.columns;
    layout->rows = state.reflections;
    layout->missing_flag = state.missing_flag;
  }
  return CheckRecordsAfterEnd(file, state);
}

std::optional<MtzMisreadValue> FindMisreadMtzValue(std::istream& file, const MtzDataLayout& layout,
                                                   std::span<const int> columns) {
  if (!layout.ieee_reals || layout.columns <= 0) return std::nullopt;
  constexpr std::uint32_t kExponent = 0x7f800000u;
  constexpr std::uint32_t kFraction = 0x007fffffu;
  std::vector<unsigned char> row(4 * static_cast<std::size_t>(layout.columns));
  file.clear();
  file.seekg(static_cast<std::streamoff>(kRecordLength));
  for (long long r = 1; r <= layout.rows; ++r) {
    if (!file.read(reinterpret_cast<char*>(row.data()), static_cast<std::streamsize>(row.size()))) return std::nullopt;
    for (int c : columns) {
      if (c < 1 || c > layout.columns) continue;
      const std::uint32_t word = MtzWord(&row[4 * static_cast<std::size_t>(c - 1)], layout.little_endian);
      if ((word & kExponent) != kExponent) continue;
      const bool infinite = (word & kFraction) == 0;
      // What the library misreads: an infinity against the NaN flag, a NaN against a number.
      if (infinite != layout.missing_flag.has_value()) return MtzMisreadValue{r, c, infinite};
    }
  }
  return std::nullopt;
}

}  // namespace ket
