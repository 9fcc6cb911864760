#include "domains/memory/memory_correction.hpp"

#include <array>

#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "base/word_character.hpp"
#include "domains/memory/forget/memory_forget_request.hpp"
#include "domains/memory/memory_filler_words.hpp"
#include "domains/memory/memory_remember_phrases.hpp"
#include "domains/memory/memory_text_steps.hpp"
#include "domains/memory/memory_words.hpp"

namespace mirevast::memory {

namespace {

constexpr std::array<std::string_view, 3> kOverridePhrases = {"ab jetzt", "ab sofort",
                                                              "from now on"};

constexpr std::array<std::string_view, 11> kCorrectionPhrases = {"das stimmt nicht mehr, jetzt",
                                                                 "das stimmt nicht mehr:",
                                                                 "das stimmt nicht mehr,",
                                                                 "das stimmt nicht mehr",
                                                                 "korrigiere bitte",
                                                                 "korrigiere:",
                                                                 "korrigiere",
                                                                 "korrektur:",
                                                                 "korrektur",
                                                                 "correction:",
                                                                 "correct that:"};

// "welche" and "wieviel" need no blank after them.
constexpr std::array<std::string_view, 18> kQuestionOpeners = {
    "wie ",    "was ",     "wer ", "wo ",   "wann ", "warum ", "wieso ", "weshalb ", "welche",
    "wieviel", "wie viel", "how ", "what ", "who ",  "where ", "when ",  "why ",     "which "};

constexpr std::array<std::string_view, 6> kReplaceVerbs = {"ersetze", "ersetz",  "ändere",
                                                           "ändre",   "replace", "change"};

constexpr std::array<std::string_view, 6> kSeparators = {"durch", "mit", "zu", "auf", "with", "to"};

struct RelationPhrase {
  std::string_view phrase;
  std::string_view relation;
};

constexpr std::array<RelationPhrase, 7> kRelationPhrases = {{
    {"heißt ab jetzt", "heißt"},
    {"heisst ab jetzt", "heisst"},
    {"heißt jetzt", "heißt"},
    {"heisst jetzt", "heisst"},
    {"heißt nun", "heißt"},
    {"heisst nun", "heisst"},
    {"is now called", "is"},
}};

// What the later steps look at, and the whole statement an opening phrase makes of it.
struct Opening {
  std::string_view rest;
  std::optional<std::string_view> statement;
};

template <std::size_t N>
std::optional<std::string_view> after_any(std::string_view text,
                                          const std::array<std::string_view, N>& phrases) {
  for (const auto phrase : phrases) {
    if (const auto rest = after_phrase(text, phrase)) {
      return rest;
    }
  }
  return std::nullopt;
}

Opening read_opening(std::string_view message) {
  if (const auto rest = after_any(message, kOverridePhrases)) {
    return {after_separators(*rest), message};
  }
  if (const auto rest = after_any(message, kCorrectionPhrases)) {
    const auto body = base::trim_white_space(strip_filler_words(after_separators(*rest)));
    return {body, base::has_word_character(body) ? std::optional(body) : std::nullopt};
  }
  if (const auto rest = after_any(message, kRememberPhrases)) {
    return {base::trim_white_space(strip_filler_words(strip_leading_ab(after_separators(*rest)))),
            std::nullopt};
  }
  return {message, std::nullopt};
}

// The rightmost whole-word separator; on an equal start the later separator of the table.
std::optional<std::pair<std::size_t, std::size_t>> split_point(std::string_view object) {
  std::optional<std::pair<std::size_t, std::size_t>> point;
  for (const auto separator : kSeparators) {
    const auto found = whole_word_matches(object, separator);
    if (!found.empty() && (!point || found.back().first >= point->first)) {
      point = found.back();
    }
  }
  return point;
}

std::optional<MemoryCorrection::Replace> read_replacement(std::string_view rest) {
  for (const auto verb : kReplaceVerbs) {
    const auto after = after_phrase(rest, verb);
    if (!after) {
      continue;
    }
    const auto object = base::trim_white_space(skip_separator_run(*after));
    const auto point = split_point(object);
    if (!point) {
      continue;
    }
    const auto old_words = base::trim_white_space(
        strip_trailing(base::trim_white_space(object.substr(0, point->first)), ":,"));
    const auto new_words = base::trim_white_space(
        strip_closing_marks(base::trim_white_space(object.substr(point->second))));
    if (base::has_word_character(old_words) && base::has_word_character(new_words)) {
      return MemoryCorrection::Replace{std::string(old_words), std::string(new_words)};
    }
  }
  return std::nullopt;
}

std::optional<MemoryCorrection::Relation> read_relation(std::string_view rest) {
  for (const auto& row : kRelationPhrases) {
    const auto found = whole_word_matches(rest, row.phrase);
    if (found.empty()) {
      continue;
    }
    const auto subject = base::trim_white_space(
        strip_trailing(base::trim_white_space(rest.substr(0, found.front().first)), ","));
    const auto value = base::trim_white_space(
        strip_closing_marks(base::trim_white_space(rest.substr(found.front().second))));
    if (base::has_word_character(value)) {
      return MemoryCorrection::Relation{std::string(subject), std::string(row.relation),
                                        std::string(value)};
    }
  }
  return std::nullopt;
}

bool is_question(std::string_view message) {
  if (message.ends_with('?')) {
    return true;
  }
  const auto lower = base::to_lower(message);
  for (const auto opener : kQuestionOpeners) {
    if (lower.starts_with(opener)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<MemoryCorrection> detect_memory_correction(std::string_view message) {
  const auto trimmed = base::trim_white_space(message);
  if (parse_memory_correction(trimmed) || is_question(trimmed)) {
    return std::nullopt;
  }
  const auto opening = read_opening(trimmed);
  if (auto replace = read_replacement(opening.rest)) {
    return MemoryCorrection{std::move(*replace), opening.statement.has_value()};
  }
  if (auto relation = read_relation(opening.rest)) {
    return MemoryCorrection{std::move(*relation), true};
  }
  if (opening.statement && word_set(*opening.statement).size() >= 2) {
    return MemoryCorrection{MemoryCorrection::Statement{std::string(*opening.statement)}, true};
  }
  return std::nullopt;
}

}  // namespace mirevast::memory
