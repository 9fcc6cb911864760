/*
 * Small steps for cutting phrases, separators and closing marks off a text. They return slices of
 * the input and copy nothing, so they can be chained while the original text lives.
 */
#include "domains/memory/memory_text_steps.hpp"

#include "base/text_match.hpp"
#include "base/unicode_space.hpp"
#include "base/word_character.hpp"

namespace mirevast::memory {

namespace {

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

// Stops at the first space: ":, Tee" becomes " Tee". Text made only of separators gives an empty
// slice at its end.
std::string_view skip_separator_run(std::string_view text) {
  const auto first = text.find_first_not_of(":,");
  return first == std::string_view::npos ? text.substr(text.size()) : text.substr(first);
}

std::string_view after_separators(std::string_view text) {
  return base::trim_white_space_start(skip_separator_run(text));
}

// The marks are a set, not a suffix: "gut?!." without ".!?" leaves "gut".
std::string_view strip_trailing(std::string_view text, std::string_view marks) {
  const auto last = text.find_last_not_of(marks);
  return last == std::string_view::npos ? text.substr(0, 0) : text.substr(0, last + 1);
}

std::string_view strip_closing_marks(std::string_view text) {
  return strip_trailing(text, ".!?");
}

bool word_boundary_at(std::string_view text, std::size_t pos) {
  return !base::word_character_at(text, pos);
}

// With the phrase "note", "Notebook" is refused and "Note: Tee" leaves ": Tee". The cut uses the
// matched length, since case variants can differ in bytes.
std::optional<std::string_view> after_phrase(std::string_view text, std::string_view phrase) {
  const auto match = base::match_ignore_case_at(text, 0, phrase);
  if (!match.matched || !word_boundary_at(text, match.length)) {
    return std::nullopt;
  }
  return text.substr(match.length);
}

// Only the text is folded, so the phrase has to be in lower case already; bytes outside A to Z
// have to be equal.
bool ascii_starts_with(std::string_view text, std::string_view phrase) {
  if (text.size() < phrase.size()) {
    return false;
  }
  for (std::size_t i = 0; i < phrase.size(); ++i) {
    if (ascii_lower(text[i]) != phrase[i]) {
      return false;
    }
  }
  return true;
}

std::optional<std::string_view> after_ascii_phrase(std::string_view text, std::string_view phrase) {
  if (!ascii_starts_with(text, phrase) || !word_boundary_at(text, phrase.size())) {
    return std::nullopt;
  }
  // Folding ASCII letters keeps the length, so the phrase's own size is the right cut here.
  return text.substr(phrase.size());
}

}  // namespace mirevast::memory
