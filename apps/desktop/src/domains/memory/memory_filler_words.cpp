/*
 * Peels opening words off a request by narrowing a view, so nothing is copied and the result lives
 * only as long as the caller's text. Each small step returns its input unchanged when its word is
 * absent, which lets strip_filler_words chain them and repeat until nothing more comes off.
 */
#include "domains/memory/memory_filler_words.hpp"

#include <array>

#include "base/unicode_space.hpp"
#include "domains/memory/memory_text_steps.hpp"

namespace mirevast::memory {

namespace {

// "nochmals" is reached because "nochmal" is then followed by a letter.
constexpr std::array<std::string_view, 10> kFillerWords = {
    "wieder", "nochmal", "noch mal", "nochmals", "erneut",
    "doch",   "einfach", "mal",      "again",    "also"};

std::string_view strip_politeness(std::string_view text) {
  for (const auto word : {std::string_view("bitte"), std::string_view("please")}) {
    if (const auto rest = after_ascii_phrase(text, word)) {
      return after_separators(*rest);
    }
  }
  return text;
}

std::string_view strip_one_filler_word(std::string_view text) {
  for (const auto word : kFillerWords) {
    if (const auto rest = after_ascii_phrase(text, word)) {
      return after_separators(*rest);
    }
  }
  return text;
}

// The trailing space is part of each word, so "dasselbe" keeps its start.
std::string_view strip_conjunction(std::string_view text) {
  for (const auto word : {std::string_view("dass "), std::string_view("that ")}) {
    if (ascii_starts_with(text, word)) {
      return base::trim_white_space_start(text.substr(word.size()));
    }
  }
  return text;
}

}  // namespace

std::string_view strip_filler_words(std::string_view text) {
  // One round takes off at most one word of each kind in a fixed order, so "doch bitte" needs two:
  // the first drops "doch", the second "bitte". Steps only shorten the text, so an equal size
  // means nothing changed.
  for (int round = 0; round < 8; ++round) {
    const auto before = text.size();
    text = strip_conjunction(
        strip_one_filler_word(strip_politeness(base::trim_white_space_start(text))));
    text = after_separators(text);
    if (text.size() == before) {
      break;
    }
  }
  return text;
}

std::string_view strip_leading_ab(std::string_view text) {
  text = base::trim_white_space_start(text);
  // The boundary check keeps "Abend" whole.
  if (!(text.starts_with("ab") || text.starts_with("Ab")) || !word_boundary_at(text, 2)) {
    return text;
  }
  return base::trim_white_space_start(skip_separator_run(text.substr(2)));
}

}  // namespace mirevast::memory
