/*
 * Derives a short conversation title from a message by plain text rules, without a model. White
 * space is collapsed first, then surrounding quotes, opening courtesies and outer punctuation are
 * removed, the rest is cut to whole words and its first letter is raised. If no word character is
 * left, a fixed German title is used. Most helpers return views into their argument, so the string
 * behind them must stay alive until the title is copied out.
 */
#include "assistant/chat/conversations/conversation_title.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/text_match.hpp"
#include "base/unicode_space.hpp"
#include "base/utf8.hpp"
#include "base/word_character.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kTextFallback = "Nachricht";
constexpr std::string_view kVoiceFallback = "Sprachnachricht";
constexpr std::size_t kMaxWords = 8;
constexpr std::size_t kMaxChars = 60;

// Marks are strings, not chars, because the typographic quotes take three bytes each in UTF-8.
constexpr std::array<std::string_view, 5> kQuotes = {"\"", "'", "\u201C", "\u201D", "\u201E"};
constexpr std::array<std::string_view, 3> kSeparators = {",", "-", ":"};
constexpr std::array<std::string_view, 8> kTitlePunctuation = {"!", ",", "-", ".",
                                                               ":", ";", "?", "\u2026"};

// Lower case; the longer form of a phrase comes before its prefix so that it wins.
constexpr std::array<std::string_view, 33> kFillerPhrases = {
    "hey mirevast,",
    "hey mirevast",
    "hallo mirevast,",
    "hallo mirevast",
    "hi mirevast,",
    "hi mirevast",
    "mirevast,",
    "hey,",
    "hey",
    "hallo,",
    "hallo",
    "hi,",
    "hi",
    "bitte,",
    "bitte",
    "kannst du bitte",
    "könntest du bitte",
    "kannst du",
    "könntest du",
    "ich möchte, dass du",
    "ich möchte",
    "ich hätte gern",
    "ich hätte gerne",
    "ich will",
    "please,",
    "please",
    "can you please",
    "could you please",
    "can you",
    "could you",
    "i want you to",
    "i want",
    "i would like",
};

using CharSet = std::span<const std::string_view>;

// Returns the byte length of the mark found, and 0 for none, which is what ends the loops in
// strip_start and strip_end. An empty entry in a set would also give 0 and stop the stripping
// early.
std::size_t leading(std::string_view text, CharSet chars) {
  for (std::string_view c : chars) {
    if (text.starts_with(c)) {
      return c.size();
    }
  }
  return 0;
}

std::size_t trailing(std::string_view text, CharSet chars) {
  for (std::string_view c : chars) {
    if (text.ends_with(c)) {
      return c.size();
    }
  }
  return 0;
}

std::string_view strip_start(std::string_view text, CharSet chars) {
  while (std::size_t n = leading(text, chars)) {
    text.remove_prefix(n);
  }
  return text;
}

std::string_view strip_end(std::string_view text, CharSet chars) {
  while (std::size_t n = trailing(text, chars)) {
    text.remove_suffix(n);
  }
  return text;
}

// Bytes that are not UTF-8 count as non-space, as in trim_white_space.
std::vector<std::string_view> split_white_space(std::string_view text) {
  std::vector<std::string_view> words;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t word_start = 0;
  for (std::int32_t i = 0; i < length;) {
    const std::int32_t at = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    // U8_NEXT gives a negative value for ill-formed bytes, which must not reach the space test.
    if (c >= 0 && u_isUWhiteSpace(c)) {
      // Leading or repeated spaces leave no bytes between word_start and here, so no empty words
      // arise.
      if (at > word_start) {
        words.push_back(text.substr(word_start, at - word_start));
      }
      word_start = i;
    }
  }
  if (length > word_start) {
    words.push_back(text.substr(word_start));
  }
  return words;
}

std::string join_words(const std::vector<std::string_view>& words) {
  std::string joined;
  for (std::string_view word : words) {
    if (!joined.empty()) {
      joined += ' ';
    }
    joined += word;
  }
  return joined;
}

// Counts characters, not bytes, so that umlauts do not shorten a title: "möchte" is 6 here but 7
// bytes long.
std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos = base::next_char_boundary(text, pos)) {
    ++count;
  }
  return count;
}

// So that "hi" does not eat the start of "Hier", nor "ich hätte gern" that of "gerne".
bool ends_at_word_boundary(std::string_view text, std::size_t end, std::string_view phrase) {
  // A phrase that itself ends in a comma needs no boundary: "hey," matches in "hey,du".
  return end == text.size() || !base::word_character_before(phrase, phrase.size()) ||
         !base::word_character_at(text, end);
}

// Bytes of the text that the first matching filler phrase covers; 0 when none matches.
std::size_t filler_length(std::string_view text) {
  for (std::string_view phrase : kFillerPhrases) {
    base::CaseMatch match = base::match_ignore_case_at(text, 0, phrase);
    // A match that ends inside a word is passed over and the search goes on, so "ich hätte gerne"
    // is still found after "ich hätte gern" fails on it. The length is the match's own, since
    // ignoring case can pair characters of different byte sizes.
    if (match.matched && ends_at_word_boundary(text, match.length, phrase)) {
      return match.length;
    }
  }
  return 0;
}

// A message that is nothing but a filler phrase keeps it.
std::string_view strip_fillers(std::string_view text) {
  // Phrases are peeled off one at a time: "Hey Mirevast, kannst du bitte den Vertrag prüfen" loses
  // "Hey Mirevast,", then "kannst du bitte", and leaves "den Vertrag prüfen". Each round shortens
  // the text, so the loop ends.
  for (;;) {
    const std::size_t length = filler_length(text);
    if (length == 0 || length == text.size()) {
      return text;
    }
    text = base::trim_white_space_start(strip_start(text.substr(length), kSeparators));
  }
}

// The start must be free of spaces afterwards, because filler phrases are matched only at offset
// 0.
std::string_view strip_quotes(std::string_view text) {
  return base::trim_white_space_start(strip_end(strip_start(text, kQuotes), kQuotes));
}

// Whole words only, unless the first word alone is too long: then its first characters.
std::string fit_words(std::string_view text) {
  const std::vector<std::string_view> words = split_white_space(text);
  std::string title;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < std::min(words.size(), kMaxWords); ++i) {
    // The joining space counts too: at 55 characters a word of 4 adds 5 and just fits in 60, while
    // a word of 5 would make 61 and ends the title.
    const std::size_t added = char_count(words[i]) + (title.empty() ? 0 : 1);
    if (chars + added > kMaxChars) {
      break;
    }
    if (!title.empty()) {
      title += ' ';
    }
    title += words[i];
    chars += added;
  }
  if (title.empty()) {
    title = base::utf8_prefix(text, kMaxChars);
  }
  return title;
}

// Full mapping of the first character, so "ß" becomes "SS"; the rest stays as written.
std::string upper_first(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::int32_t end = 0;
  UChar32 c = 0;
  // Needs a non-empty text, since U8_NEXT reads a byte before it compares with the length;
  // derive_title has found a word character by then.
  U8_NEXT(bytes, end, static_cast<std::int32_t>(text.size()), c);
  if (c < 0) {
    return std::string(text);
  }
  // Two units, as a character beyond the basic plane is a surrogate pair in UTF-16.
  UChar source[2];
  std::int32_t source_length = 0;
  U16_APPEND_UNSAFE(source, source_length, c);
  UChar upper[8];
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t upper_length = u_strToUpper(upper, 8, source, source_length, "", &status);
  char encoded[32];
  std::int32_t encoded_length = 0;
  u_strToUTF8(encoded, sizeof encoded, &encoded_length, upper, upper_length, &status);
  // One check covers both calls, because ICU functions do nothing once status holds a failure.
  if (U_FAILURE(status)) {
    return std::string(text);
  }
  std::string out(encoded, static_cast<std::size_t>(encoded_length));
  out.append(text.substr(static_cast<std::size_t>(end)));
  return out;
}

std::string fallback(bool voice) {
  return std::string(voice ? kVoiceFallback : kTextFallback);
}

}  // namespace

// Touches only the two ends, so the hyphen in "E-Mail" stays, and it does not remove spaces that
// the stripping uncovers.
std::string_view trim_title_punctuation(std::string_view text) {
  return strip_end(strip_start(text, kTitlePunctuation), kTitlePunctuation);
}

std::string derive_title(std::string_view text, bool voice) {
  const std::string joined = join_words(split_white_space(text));
  // Quotes go first, since a quoted message would otherwise hide its filler phrase from the match
  // at the start.
  const std::string_view cleaned =
      base::trim_white_space(trim_title_punctuation(strip_fillers(strip_quotes(joined))));
  if (!base::has_word_character(cleaned)) {
    return fallback(voice);
  }
  const std::string fitted = fit_words(cleaned);
  // Cutting can leave a comma or dash at the new end, hence the second trim.
  const std::string_view title = trim_title_punctuation(fitted);
  // Checked again because the first eight words may all be signs: eight lone dashes before the
  // first real word pass the check above but leave nothing to show.
  if (!base::has_word_character(title)) {
    return fallback(voice);
  }
  return upper_first(title);
}

}  // namespace mirevast::chat
