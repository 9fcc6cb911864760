/*
 * Cuts text into words and sentences and tests them against fixed German word lists. The lists are
 * in lower case, so the text is lower-cased before it is compared with them. Words are found by
 * decoding UTF-8 character by character, while sentences are cut at single ASCII bytes. The
 * sentences returned are views into the caller's text, which must outlive them; content words are
 * copies.
 */
#include "domains/answer_checks/claim_text.hpp"

#include <unicode/utf8.h>
#include <algorithm>
#include <array>

#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "base/word_character.hpp"
#include "domains/routing/phrase_lists.hpp"

namespace mirevast::answer_checks {

namespace {

// Searched as parts of words, so "gewinnmarge" holds both "gewinn" at 0 and "marge" at 6, and the
// first one counts. Raise the array size with each new entry: a size larger than the list leaves
// an empty keyword, which find reports at position 0.
constexpr std::array<std::string_view, 21> kMetricKeywords = {
    "umsatz",     "gewinn",       "verlust",        "kosten",   "marge",  "ertrag",
    "erlös",      "einnahmen",    "ausgaben",       "rendite",  "gehalt", "miete",
    "steuer",     "saldo",        "guthaben",       "schulden", "budget", "cashflow",
    "liquidität", "eigenkapital", "deckungsbeitrag"};

// Compared as whole words, so an inflected form counts only when it is listed itself.
constexpr std::array<std::string_view, 10> kNegationWords = {
    "nicht", "nie", "niemals", "kein", "keine", "keinen", "keiner", "keinem", "nichts", "weder"};

constexpr std::array<std::string_view, 5> kHearsayPhrases = {"von dir", "von ihnen", "du hast",
                                                             "du hattest", "sie haben"};

// Besides articles, pronouns and auxiliaries this holds verbs of saying such as "gesagt" and
// "behauptet": they tell how a claim was made, not what it is about.
constexpr std::array<std::string_view, 88> kStopWords = {
    "der",   "die",    "das",      "dass",   "den",      "dem",       "des",     "ein",
    "eine",  "einen",  "einem",    "eines",  "und",      "oder",      "aber",    "mein",
    "meine", "meinen", "meinem",   "meiner", "dein",     "deine",     "sei",     "sein",
    "ist",   "war",    "waren",    "wäre",   "hat",      "habe",      "haben",   "hatte",
    "wird",  "werden", "würde",    "kann",   "könnte",   "soll",      "sollte",  "muss",
    "für",   "von",    "vom",      "mit",    "auf",      "aus",       "bei",     "nach",
    "über",  "unter",  "zwischen", "nicht",  "auch",     "noch",      "schon",   "nur",
    "sehr",  "ganz",   "mehr",     "als",    "wie",      "was",       "wer",     "wann",
    "warum", "wieso",  "weshalb",  "ich",    "du",       "er",        "sie",     "es",
    "wir",   "ihr",    "man",      "sich",   "dann",     "denn",      "doch",    "eben",
    "etwa",  "immer",  "wieder",   "gesagt", "meintest", "behauptet", "erzählt", "geschrieben"};

// A decoded character and the byte position just after it, where the next one begins.
struct Char {
  char32_t value = 0;
  std::size_t end = 0;
};

// The character at `pos`; bytes that are not UTF-8 read as U+FFFD, which is no word character.
Char char_at(std::string_view text, std::size_t pos) {
  auto index = static_cast<int32_t>(pos);
  UChar32 c;
  // U8_NEXT moves the index past the character and sets a negative value for malformed bytes. It
  // advances by at least one byte, which is what lets a scan over broken text end.
  U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), index, static_cast<int32_t>(text.size()),
          c);
  return {c < 0 ? U'\uFFFD' : static_cast<char32_t>(c), static_cast<std::size_t>(index)};
}

bool contains_whole_word(std::string_view text, std::string_view word) {
  // A hit inside a longer word does not end the search, since a later one may stand alone: in
  // "niemand kommt nie" the first "nie" is followed by "m" and fails, the second one matches.
  for (auto at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    std::size_t end = at + word.size();
    bool open_before = !base::word_character_before(text, at);
    bool open_after = !base::word_character_at(text, end);
    if (open_before && open_after) {
      return true;
    }
  }
  return false;
}

bool is_stop_word(std::string_view word) {
  return std::ranges::find(kStopWords, word) != kStopWords.end();
}

bool is_digits_only(std::string_view word) {
  return std::ranges::all_of(word, [](char c) { return c >= '0' && c <= '9'; });
}

std::size_t char_count(std::string_view text) {
  // UTF-8 continuation bytes have the bit pattern 10xxxxxx and are skipped, so "für" counts as 3
  // characters although it takes 4 bytes.
  return static_cast<std::size_t>(std::ranges::count_if(
      text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// Each run of word characters is measured first and lower-cased only if long enough. "Der Umsatz
// war 2024 hoch" gives "umsatz" and "hoch": "Der" and "war" have three characters, "2024" is only
// digits.
std::vector<std::string> content_words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  auto take = [&](std::size_t end) {
    std::string_view piece = text.substr(start, end - start);
    if (char_count(piece) >= 4) {
      std::string word = base::to_lower(piece);
      if (!is_stop_word(word) && !is_digits_only(word)) {
        words.push_back(std::move(word));
      }
    }
  };
  for (std::size_t pos = 0; pos < text.size();) {
    Char c = char_at(text, pos);
    if (!base::is_word_character(c.value)) {
      // The word ends before this character and the next can begin after it. Two separators in a
      // row give an empty piece, which the length test drops.
      take(pos);
      start = c.end;
    }
    pos = c.end;
  }
  // A word at the very end has no separator after it to trigger the take.
  take(text.size());
  return words;
}

std::optional<std::string_view> detect_metric_keyword(std::string_view text) {
  std::string lower = base::to_lower(text);
  std::optional<std::string_view> best;
  // Starting from npos also handles absent keywords: find returns npos for them, which is not less
  // than npos, so they never become the best.
  std::size_t best_at = std::string::npos;
  for (std::string_view keyword : kMetricKeywords) {
    std::size_t at = lower.find(keyword);
    if (at < best_at) {  // strictly: the earlier keyword wins a tie
      best = keyword;
      best_at = at;
    }
  }
  return best;
}

std::vector<std::string_view> split_sentences(std::string_view text) {
  std::vector<std::string_view> sentences;
  std::size_t start = 0;
  auto take = [&](std::size_t end) {
    std::string_view piece = base::trim_white_space(text.substr(start, end - start));
    if (!piece.empty()) {
      sentences.push_back(piece);
    }
    // Moves on even when the piece was empty. Every cutting character is a single ASCII byte, so +
    // 1 skips exactly it and never lands inside a UTF-8 sequence.
    start = end + 1;
  };
  auto is_digit = [&](std::size_t at) { return text[at] >= '0' && text[at] <= '9'; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Keeps "1.5" and "31.01.2024" in one sentence; in "Punkt 3. Dann" the point is followed by a
    // space and cuts.
    bool decimal_point =
        c == '.' && i > 0 && i + 1 < text.size() && is_digit(i - 1) && is_digit(i + 1);
    if ((c == '\n' || c == '\r' || c == '!' || c == '?' || c == '.') && !decimal_point) {
      take(i);
    }
  }
  if (start <= text.size()) {
    // Takes the text after the last cut. If the text ended with a cutting character, the start
    // equals the size, and the empty piece is dropped.
    take(text.size());
  }
  return sentences;
}

// Both tests run on the lower-cased sentence, so "Nicht" at its beginning counts too. One listed
// word anywhere is enough to reject the sentence, whichever part of it is negated.
bool is_affirmative_statement(std::string_view sentence) {
  std::string lower = base::to_lower(sentence);
  bool negated = std::ranges::any_of(
      kNegationWords, [&](std::string_view word) { return contains_whole_word(lower, word); });
  return !negated && !routing::contains_any(lower, kHearsayPhrases);
}

}  // namespace mirevast::answer_checks
