/*
 * Picks the words and phrases of a message that look like names, and uses them to tell what a
 * follow-up question means. Quoted phrases and single words end up in one list; a message that
 * yields any term names its subject itself, so nothing is resolved for it. Otherwise a fixed
 * phrase such as "dem kunden" must occur, and the history is walked back from its newest entry to
 * the first one with a term. Texts are read by whole UTF-8 characters, and words stay views into
 * the message until they are copied as terms.
 */
#include "assistant/chat/referring_expression.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/text_match.hpp"
#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "base/utf8.hpp"
#include "base/word_character.hpp"

namespace mirevast::chat {

namespace {

constexpr std::array<std::string_view, 19> kPronouns = {
    "es",  "du",  "me",  "it",  "we",  "ich",  "wir",  "ihr",  "sie", "man",
    "das", "mir", "dir", "uns", "you", "mich", "dich", "euch", "they"};

// Compared with the whole lower-cased word, so entries must be in lower case. The business nouns
// matter as much as the small words: German capitalises them, and without "kunden" here the
// question "Was schulde ich dem Kunden noch?" would yield the term "Kunden" and never be resolved.
constexpr std::array<std::string_view, 168> kStopWords = {
    "wie",          "was",
    "wer",          "wann",
    "wo",           "warum",
    "welche",       "welcher",
    "welches",      "kannst",
    "kann",         "bitte",
    "danke",        "hallo",
    "servus",       "moin",
    "sag",          "zeig",
    "erklär",       "erkläre",
    "gib",          "mach",
    "und",          "oder",
    "aber",         "der",
    "die",          "das",
    "den",          "dem",
    "des",          "ein",
    "eine",         "einen",
    "einem",        "einer",
    "mein",         "meine",
    "meinen",       "meiner",
    "meinem",       "dein",
    "deine",        "ich",
    "du",           "wir",
    "ihr",          "sie",
    "es",           "mir",
    "mich",         "dir",
    "dich",         "uns",
    "euch",         "ist",
    "sind",         "war",
    "waren",        "hat",
    "habe",         "haben",
    "wird",         "werden",
    "kein",         "keine",
    "nicht",        "auch",
    "noch",         "schon",
    "sehr",         "mehr",
    "viel",         "viele",
    "alle",         "über",
    "unter",        "für",
    "von",          "mit",
    "bei",          "aus",
    "nach",         "vor",
    "zum",          "zur",
    "beim",         "im",
    "am",           "an",
    "auf",          "in",
    "zu",           "als",
    "wenn",         "dass",
    "weil",         "damit",
    "rechnung",     "rechnungen",
    "konto",        "kontostand",
    "umsatz",       "gewinn",
    "kosten",       "auszahlung",
    "auszahlungen", "termin",
    "termine",      "kalender",
    "ziel",         "ziele",
    "projekt",      "projekte",
    "lead",         "leads",
    "kunde",        "kunden",
    "bestellung",   "bestellungen",
    "transaktion",  "transaktionen",
    "aktie",        "aktien",
    "kurs",         "gehirn",
    "erinnerung",   "erinnerungen",
    "notiz",        "notizen",
    "person",       "personen",
    "projekts",     "projekten",
    "rechnungs",    "termins",
    "ziels",        "zieles",
    "kontos",       "umsatzes",
    "umsätze",      "gewinns",
    "what",         "who",
    "when",         "where",
    "why",          "which",
    "how",          "the",
    "and",          "for",
    "with",         "from",
    "about",        "please",
    "show",         "tell",
    "give",         "invoice",
    "account",      "revenue",
    "profit",       "payout",
    "goal",         "project",
    "customer",     "order",
};

// No entry may contain another: detect_referring_phrase would count both as found and report
// nothing.
constexpr std::array<std::string_view, 35> kReferringNouns = {
    "dem projekt",     "das projekt", "des projekts", "dieses projekt", "the project",
    "dem kunden",      "der kunde",   "den kunden",   "diesem kunden",  "the customer",
    "the client",      "dem shop",    "der shop",     "den shop",       "diesem shop",
    "the shop",        "the store",   "der rechnung", "die rechnung",   "dieser rechnung",
    "the invoice",     "dem lead",    "der lead",     "den lead",       "diesem lead",
    "the lead",        "dem termin",  "der termin",   "den termin",     "diesem termin",
    "the appointment", "dem ziel",    "das ziel",     "diesem ziel",    "the goal"};

// The order here, not the place in the text, decides which adverb is reported: with "dazu" and
// "damit" both present it is "damit".
constexpr std::array<std::string_view, 12> kReferringAdverbs = {
    "damit", "dazu", "davon",   "darauf",   "dafür",   "dabei",
    "daran", "dort", "da drin", "about it", "with it", "for it"};

// All four limits are inclusive and are compared with base::utf8_length, not with the byte count.
constexpr std::size_t kMinPhraseChars = 2;
constexpr std::size_t kMaxPhraseChars = 60;
constexpr std::size_t kMinWordChars = 3;
constexpr std::size_t kMaxWordChars = 40;

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view word) {
  // An exact comparison, so callers lower-case the word first.
  return std::ranges::find(list, word) != list.end();
}

// One character of a text, where an invalid byte reads as -1.
struct CharAt {
  UChar32 c = -1;
  std::size_t end = 0;
};

// Needs pos below text.size(), since U8_NEXT reads a byte before it checks anything. It moves on
// by at least one byte even over invalid input, which is what ends the loops built on it.
CharAt char_at(std::string_view text, std::size_t pos) {
  auto i = static_cast<std::int32_t>(pos);
  UChar32 c = 0;
  U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), i,
          static_cast<std::int32_t>(text.size()), c);
  return {c, static_cast<std::size_t>(i)};
}

// The plain quotes open and close alike; the typographic ones follow German use, so » and „ open
// while « and “ close. The two kinds need not match within a pair.
bool is_opening_quote(UChar32 c) {
  return c == U'"' || c == U'\'' || c == U'\u00BB' || c == U'\u201E';
}

bool is_closing_quote(UChar32 c) {
  return c == U'"' || c == U'\'' || c == U'\u00AB' || c == U'\u201C';
}

struct Found {
  std::size_t pos = 0;
  std::size_t end = 0;
};

// Gives the first matching character at or after `from`, with `end` just past its last byte, so
// callers can slice there: „ at byte 0 is three bytes long and ends at 3.
template <typename Test>
std::optional<Found> find_char(std::string_view text, std::size_t from, Test test) {
  for (std::size_t pos = from; pos < text.size();) {
    const CharAt at = char_at(text, pos);
    if (test(at.c)) {
      return Found{pos, at.end};
    }
    pos = at.end;
  }
  return std::nullopt;
}

// Lengths are checked after trimming, and stop words and repeats are left in. In „Alpha“ the
// opening quote ends at byte 3 and the closing one starts at 8, which leaves "Alpha".
std::vector<std::string> quoted_phrases(std::string_view message) {
  std::vector<std::string> phrases;
  std::size_t from = 0;
  while (const auto open = find_char(message, from, is_opening_quote)) {
    const auto close = find_char(message, open->end, is_closing_quote);
    if (!close) {
      // A quote without a partner ends the search; what was found before it is kept.
      break;
    }
    const std::string_view phrase =
        base::trim_white_space(message.substr(open->end, close->pos - open->end));
    const std::size_t chars = base::utf8_length(phrase);
    if (chars >= kMinPhraseChars && chars <= kMaxPhraseChars) {
      phrases.emplace_back(phrase);
    }
    // Continues behind the closing quote, or a plain one would be taken as the next opening.
    from = close->end;
  }
  return phrases;
}

bool is_term_character(UChar32 c) {
  // The sign is tested before the cast, which would turn -1 into a huge code point; an invalid
  // byte thus separates words.
  return c == U'_' || c == U'-' || (c >= 0 && base::is_word_character(static_cast<char32_t>(c)));
}

std::vector<std::string_view> split_words(std::string_view message) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < message.size();) {
    const CharAt at = char_at(message, pos);
    if (!is_term_character(at.c)) {
      // False between two neighbouring separators, so no empty word is added.
      if (pos > start) {
        words.push_back(message.substr(start, pos - start));
      }
      start = at.end;
    }
    pos = at.end;
  }
  if (message.size() > start) {
    words.push_back(message.substr(start));
  }
  return words;
}

// Joiners inside the word stay: "-Alpha-7_" becomes "Alpha-7". A word of joiners alone becomes
// empty.
std::string_view strip_joiners(std::string_view word) {
  const auto first = word.find_first_not_of("_-");
  if (first == std::string_view::npos) {
    return {};
  }
  return word.substr(first, word.find_last_not_of("_-") - first + 1);
}

bool is_capital(UChar32 c) {
  return c >= 0 && u_hasBinaryProperty(c, UCHAR_UPPERCASE);
}

// True for an empty word as well; a hyphen or underscore makes it false.
bool all_digits_or_capitals(std::string_view word) {
  for (std::size_t pos = 0; pos < word.size();) {
    const CharAt at = char_at(word, pos);
    if (!(at.c >= '0' && at.c <= '9') && !is_capital(at.c)) {
      return false;
    }
    pos = at.end;
  }
  return true;
}

// A digit or all capitals qualifies a word anywhere, even in first place. A capital first letter
// alone does not count for the opening word when the pronoun rule holds: "Findest du Alpha" keeps
// only "Alpha". The comparison is by spelling, so a later repeat of that word is skipped too.
bool qualifies(std::string_view word, bool skip_first_capital, std::string_view first_word) {
  if (std::ranges::any_of(word, [](char c) { return c >= '0' && c <= '9'; }) ||
      all_digits_or_capitals(word)) {
    return true;
  }
  return is_capital(char_at(word, 0).c) && !(skip_first_capital && word == first_word);
}

bool same_term(std::string_view a, std::string_view b) {
  return base::ascii_lower(a) == base::ascii_lower(b);
}

bool already_taken(const std::vector<std::string>& terms, std::string_view word) {
  return std::ranges::any_of(terms, [&](const std::string& term) { return same_term(term, word); });
}

// A verb before a pronoun ("Findest du", "Zeig mir") is capitalised only by its place.
bool pronoun_rule(const std::vector<std::string_view>& words) {
  return words.size() > 1 && listed(kPronouns, base::to_lower(words[1]));
}

}  // namespace

std::vector<std::string> extract_graph_terms(std::string_view message) {
  std::vector<std::string> terms = quoted_phrases(message);
  const std::vector<std::string_view> words = split_words(message);
  const bool skip_first = pronoun_rule(words);
  for (const std::string_view raw : words) {
    const std::string_view word = strip_joiners(raw);
    const std::size_t chars = base::utf8_length(word);
    // The length test must come first: it stops the empty word strip_joiners can return before
    // qualifies reads its first character.
    if (chars < kMinWordChars || chars > kMaxWordChars ||
        !qualifies(word, skip_first, words.front()) || listed(kStopWords, base::to_lower(word)) ||
        already_taken(terms, word)) {
      continue;
    }
    terms.emplace_back(word);
  }
  // Quoted phrases were added first, so the cut takes plain words before them.
  if (terms.size() > kMaxGraphTerms) {
    terms.resize(kMaxGraphTerms);
  }
  return terms;
}

std::optional<std::string_view> detect_referring_phrase(std::string_view text) {
  std::optional<std::string_view> noun;
  for (const std::string_view phrase : kReferringNouns) {
    if (!base::contains_ignore_case(text, phrase)) {
      continue;
    }
    // A second noun phrase leaves the reference open, and the adverbs are not tried either.
    if (noun) {
      return std::nullopt;
    }
    noun = phrase;
  }
  if (noun) {
    return noun;
  }
  const auto adverb = std::ranges::find_if(kReferringAdverbs, [&](std::string_view phrase) {
    return base::contains_ignore_case(text, phrase);
  });
  // The view points at the constant list, not at `text`, so it outlives the message and has the
  // list's lower-case spelling.
  return adverb == kReferringAdverbs.end() ? std::nullopt : std::optional(*adverb);
}

std::optional<ReferringResolution> resolve_referring_expression(
    std::string_view message, std::span<const MessageRecord> history) {
  if (!extract_graph_terms(message).empty()) {
    return std::nullopt;
  }
  const auto reference = detect_referring_phrase(message);
  if (!reference) {
    return std::nullopt;
  }
  // Capped by the history's size, so the index below cannot wrap; an empty history skips the loop.
  const std::size_t window = std::min(history.size(), kReferenceWindow);
  // The newest entry is the current message, already found to have no terms, so the search
  // effectively starts one before it. After "Wie läuft Nordlicht?" the question "Was schulde ich
  // dem Kunden noch?" resolves to "Nordlicht" with the reference "dem kunden".
  for (std::size_t back = 1; back <= window; ++back) {
    std::vector<std::string> distinct;
    for (std::string& term : extract_graph_terms(history[history.size() - back].content)) {
      // Needed because a phrase quoted twice is extracted twice; it must count as one term.
      if (!already_taken(distinct, term)) {
        distinct.push_back(std::move(term));
      }
    }
    if (distinct.size() == 1) {
      return ReferringResolution{std::move(distinct.front()), std::string(*reference)};
    }
    // The newest message with terms decides; looking further back could pick a subject the
    // conversation has left.
    if (distinct.size() > 1) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace mirevast::chat
