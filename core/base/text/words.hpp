// Taking texts apart word by word and editing substrings in place. A word is a run of non-blank
// characters; positions count from 1. In-place edits keep the text's size as its field width:
// what is pushed past the end is lost (the append operations are the exception: they grow the
// text to hold the addition).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ket {

// Longest word that TakeFirstWord moves; the rest of a longer word stays in the text.
constexpr int kTakeFirstWordLimit = 80;

// The first word goes to word (whole: word_length is its full length); the text keeps the rest,
// left-justified, and rest_length is its trimmed length. Each output only when given.
void SplitFirstWord(std::string& text, int* rest_length = nullptr, std::string* word = nullptr,
                    int* word_length = nullptr);
// The words of the text, one per element, at most words.size() of them; the other elements blank.
void SplitWords(std::string_view text, std::span<std::string> words, int& count);
// The first word (at most 80 characters, taken from position 1 without justifying first) goes to
// word and is blanked in the text; the rest is tidied as by TidyText and rest_length is its
// length (-1 when nothing is left). A text that begins with a blank gives an empty word.
void TakeFirstWord(std::string& text, int& rest_length, std::string& word, int& word_length);
// The contents of the apostrophe-quoted parts (empty pairs skipped, an unclosed part dropped),
// at most strings.size() of them.
void ExtractQuotedStrings(std::string_view text, std::span<std::string> strings, int& count);
// Words separated by white space, an apostrophe-quoted part counting as one word ('' gives one
// blank). Stops when the array is full.
void SplitWordsQuoted(std::string_view text, std::span<std::string> words, int& count);
// Moves position back to just before the nearest blank or PathSeparatorChar at or before it.
void StepBackToBreak(std::string_view text, int& position);

// Replaces every occurrence of sub1 (trailing blanks cut) by replacement (trailing blanks cut;
// all blank deletes). Misuse and a replacement that no longer fits the text's size are reported
// on unit 6 (standard output). count: replacements made; 0 after a misuse; minus the
// occurrences found (the failing one included) when the text ran out of room.
void S_REP(std::string& text, std::string_view sub1, std::string_view replacement, int* count = nullptr);
// Removes every occurrence of substring, searched at its full size (trailing blanks included),
// removing as many characters as its trimmed length. An all-blank substring removes nothing.
void RemoveSubstring(std::string& text, std::string_view substring, int* count = nullptr);
// Opens a gap of blanks at positions i..j (cut to the text), moving the rest right.
void InsertBlanks(std::string& text, int i, int j);
// Inserts the insertion's used part at position, as far as the text's size allows.
void InsertText(std::string& text, int position, std::string_view insertion);
// Removes positions i..j (to the end when j is absent), blank-padding at the end.
void DeleteCharacters(std::string& text, int i, std::optional<int> j = std::nullopt);
// Removes every part from a "(" to the next ")" (not matched as pairs).
void RemoveParenthesised(std::string& text);
// The used part, a blank and the addition at its full size.
void AppendAfterBlank(std::string& text, std::string_view addition);
// The used part, the addition at its full size, a carriage return and a line feed.
void AppendWithLineEnd(std::string& text, std::string_view addition);

}  // namespace ket
