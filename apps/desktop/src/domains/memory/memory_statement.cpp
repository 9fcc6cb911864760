/*
 * Recognises two kinds of messages: explicit requests to remember something, and statements that
 * contain a typical phrase of a memory type. Both functions trim first and then try phrase lists
 * in order, the first usable hit deciding. The results are slices of the caller's message, which
 * therefore has to outlive them.
 */
#include "domains/memory/memory_statement.hpp"

#include <array>
#include <string>

#include "base/text_match.hpp"
#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "base/word_character.hpp"
#include "domains/memory/memory_filler_words.hpp"
#include "domains/memory/memory_remember_phrases.hpp"
#include "domains/memory/memory_text_steps.hpp"

namespace mirevast::memory {

namespace {

struct TypedPhrases {
  std::string_view type;
  // Phrases have to be in lower case, since they are compared with a lower-cased message.
  std::array<std::string_view, 5> phrases;  // unused places stay empty
};

constexpr std::array<TypedPhrases, 4> kStatementTypes = {{
    {"preference",
     {"ich bevorzuge", "am liebsten mag ich", "mir ist wichtig, dass", "i prefer",
      "i like it best when"}},
    {"goal", {"mein ziel ist", "ich möchte erreichen", "my goal is"}},
    {"correction",
     {"eigentlich ist es so:", "korrektur:", "das war falsch, richtig ist", "correction:"}},
    {"workflow", {"mein prozess ist", "so mache ich das immer", "normalerweise mache ich es so"}},
}};

std::optional<std::string_view> with_word(std::string_view text) {
  if (!base::has_word_character(text)) {
    return std::nullopt;
  }
  return text;
}

// "Vergiss nicht, dass ich freitags früher gehe." keeps what follows the phrase, "Freitags
// gehe ich früher, vergiss das nicht!" what precedes it.
std::optional<std::string_view> around_negation(std::string_view message, std::string_view phrase) {
  const auto found = base::find_ignore_case(message, phrase);
  if (!found) {
    return std::nullopt;
  }
  // From ", dass ich freitags früher gehe." the separator step takes the comma and the trim the
  // space, so strip_filler_words starts at "dass".
  const auto after = base::trim_white_space(strip_filler_words(base::trim_white_space_start(
      skip_separator_run(message.substr(found->pos + found->length)))));
  if (base::has_word_character(after)) {
    return after;
  }
  // Trimming comes before the marks, as "früher, " ends in a space that would hide the comma; the
  // later trim removes space that stood in front of a mark.
  const auto before = strip_trailing(base::trim_white_space(message.substr(0, found->pos)), ",.!;");
  return with_word(base::trim_white_space(before));
}

}  // namespace

std::optional<std::string_view> extract_memory_statement(std::string_view message) {
  const auto trimmed = base::trim_white_space(message);
  for (const auto phrase : kRememberPhrases) {
    // A remember phrase counts only at the start of the message. Once one matches, its answer is
    // final, even if no word follows it, and the negations are not tried.
    if (const auto rest = after_phrase(trimmed, phrase)) {
      const auto statement = strip_filler_words(strip_leading_ab(skip_separator_run(*rest)));
      return with_word(base::trim_white_space(statement));
    }
  }
  for (const auto phrase : kRememberNegations) {
    if (const auto statement = around_negation(trimmed, phrase)) {
      return statement;
    }
  }
  return std::nullopt;
}

std::optional<std::pair<std::string_view, std::string_view>> classify_memory_statement(
    std::string_view message) {
  const auto trimmed = base::trim_white_space(message);
  const auto lower = base::to_lower(trimmed);
  // The order of the types decides when several fit: "Korrektur: ich bevorzuge Tee" contains
  // phrases of two types and becomes a preference, because that entry comes first.
  for (const auto& entry : kStatementTypes) {
    for (const auto phrase : entry.phrases) {
      // An empty place has to be skipped, as find would report an empty phrase in every message.
      if (!phrase.empty() && lower.find(phrase) != std::string::npos) {
        return std::pair{entry.type, trimmed};
      }
    }
  }
  return std::nullopt;
}

}  // namespace mirevast::memory
