/*
 * Judges a text by two independent tests, either of which is enough. The first looks in a
 * lower-cased copy for known key prefixes and secret markers. The second splits the text into
 * words and looks for one shaped like a generated key.
 */
#include "domains/memory/credential_text.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "base/word_character.hpp"

namespace mirevast::memory {

namespace {

// Key and token prefixes: they count only where a word starts, so "Task-Liste" is no "sk-" key.
constexpr std::array<std::string_view, 9> kKeyPrefixes = {
    "sk_", "sk-", "pk_", "ghp_", "gho_", "xoxb-", "xoxp-", "akia", "eyjhbgci",
};

// Anywhere in the text.
constexpr std::array<std::string_view, 8> kSecretMarkers = {
    "bearer ", "-----begin", "service_role", "api_key=",
    "apikey=", "token=",     "password=",    "passwort=",
};

// Counted in bytes; a word of exactly 20 already qualifies.
constexpr std::size_t kLongToken = 20;

// Goes on past a hit inside a word: in "task-liste sk-abc" the "sk-" at 2 follows a letter and is
// skipped, while the one at 11 follows a space and counts.
bool key_prefix_at_word_start(std::string_view lowered, std::string_view prefix) {
  for (std::size_t at = lowered.find(prefix); at != std::string_view::npos;
       at = lowered.find(prefix, at + 1)) {
    if (!base::word_character_before(lowered, at)) {
      return true;
    }
  }
  return false;
}

// Expects lower-cased text, since the prefixes and markers are stored in lower case and compared
// byte by byte.
bool holds_marker(std::string_view lowered) {
  return std::ranges::any_of(
             kKeyPrefixes,
             [&](std::string_view p) { return key_prefix_at_word_start(lowered, p); }) ||
         std::ranges::any_of(kSecretMarkers, [&](std::string_view m) {
           return lowered.find(m) != std::string::npos;
         });
}

bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}

// Bytes outside ASCII are no token characters, so a long word with an umlaut is never key-like. A
// comma or quote within the word rules it out as well.
bool is_token_character(char c) {
  return is_ascii_letter(c) || is_ascii_digit(c) ||
         std::string_view("+-./=_").find(c) != std::string_view::npos;
}

// A generated key: one word of key characters only, long, with letters and digits both.
bool is_key_like_word(std::string_view word) {
  return word.size() >= kLongToken && std::ranges::all_of(word, is_token_character) &&
         std::ranges::any_of(word, is_ascii_letter) && std::ranges::any_of(word, is_ascii_digit);
}

// Words split at Unicode white space.
bool holds_key_like_word(std::string_view text) {
  const std::string words = base::collapse_white_space(text);
  const std::string_view all = words;
  for (std::size_t start = 0; start <= all.size();) {
    // Without a further space, find gives npos and min turns it into the text's end. For "ab cd"
    // the words end at 2 and 5, then start becomes 6 and the loop stops. An empty text yields one
    // empty word, which is too short.
    const std::size_t end = std::min(all.find(' ', start), all.size());
    if (is_key_like_word(all.substr(start, end - start))) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

bool looks_like_credential(std::string_view text) {
  return holds_marker(base::to_lower(text)) || holds_key_like_word(text);
}

}  // namespace mirevast::memory
