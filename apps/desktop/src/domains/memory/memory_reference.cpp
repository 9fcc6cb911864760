/*
 * Decides which memory a correction means and builds its corrected text without storing anything.
 * collect_candidates picks the matching rule for the kind of change, and each rule returns the
 * memories that fit, with their new content where it can be built. match_memory_reference then
 * turns the number of candidates into a result: none is no match, several are ambiguous, and a
 * single one still has to pass the replacement, sensitivity and change checks before it counts as
 * matched.
 */
#include "domains/memory/memory_reference.hpp"

#include <optional>
#include <string_view>
#include <type_traits>

#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "domains/memory/memory_sensitivity.hpp"
#include "domains/memory/memory_text_steps.hpp"
#include "domains/memory/memory_words.hpp"

namespace mirevast::memory {

namespace {

// Points into the caller's vector, so a candidate must not outlive it or survive a change to it.
struct Candidate {
  const MemoryText* memory = nullptr;
  std::optional<std::string> new_content;  // none: it fits by its words only
};

using Candidates = std::vector<Candidate>;

// Copies the gaps between matches and puts the new words in place of each match. The matches must
// come in ascending order without overlap, because every gap starts where the previous match
// ended.
std::string replace_occurrences(std::string_view content, std::string_view old_words,
                                std::string_view new_words) {
  std::string replaced;
  std::size_t copied = 0;
  for (const auto& [start, end] : whole_word_matches(content, old_words)) {
    replaced.append(content.substr(copied, start - copied)).append(new_words);
    copied = end;
  }
  return replaced.append(content.substr(copied));
}

Candidates replace_candidates(const std::vector<MemoryText>& memories,
                              const MemoryCorrection::Replace& words) {
  Candidates candidates;
  for (const auto& memory : memories) {
    if (!whole_word_matches(memory.content, words.old_words).empty()) {
      candidates.push_back(
          {&memory, replace_occurrences(memory.content, words.old_words, words.new_words)});
    }
  }
  // A memory that holds the old words as written beats those that merely share the significant
  // words. The looser search runs only when there is no such memory, and its candidates carry no
  // new content, so a single one ends as NoReplacement.
  if (!candidates.empty()) {
    return candidates;
  }
  const WordMatcher significant(significant_words(words.old_words));
  for (const auto& memory : memories) {
    if (significant.all_in(memory.content)) {
      candidates.push_back({&memory, std::nullopt});
    }
  }
  return candidates;
}

// Where the old value after the relation word ends: a ',', a '.' that ends a sentence, or the
// word "und" that starts the next clause; npos when it runs to the end.
std::size_t value_end(std::string_view tail) {
  const auto und = whole_word_matches(tail, "und");
  std::size_t end = und.empty() ? std::string_view::npos : und.front().first;
  for (std::size_t i = 0; i < tail.size() && i < end; ++i) {
    // The full stop in "3.5" is followed by a digit and does not end the value; one before a space
    // or at the end of the text does.
    const bool sentence_end = tail[i] == '.' && (i + 1 == tail.size() || tail[i + 1] == ' ');
    if (tail[i] == ',' || sentence_end) {
      return i;
    }
  }
  return end;
}

// Only the value is replaced: "heißt Rex und ist fünf Jahre alt." keeps "und ist fünf Jahre
// alt." so that a rename loses nothing else the memory says.
std::string renamed_content(std::string_view content, std::size_t relation_end,
                            std::string_view value) {
  const auto head = base::trim_white_space_end(content.substr(0, relation_end));
  const auto tail = content.substr(relation_end);
  const auto end = value_end(tail);
  std::string renamed = std::string(head) + " " + std::string(value);
  // The rest starts at the end mark itself. With the value "Max", " Rex, der Hund" gives "Max, der
  // Hund", while " Rex und bellt" needs a space put back before "und", since the one in front of
  // it was cut with the old value.
  if (end != std::string_view::npos) {
    const auto rest = tail.substr(end);
    return renamed + (rest.starts_with("und") ? " " : "") + std::string(rest);
  }
  // The old value ran to the end and took any closing mark with it. "heißt Rex!" becomes "heißt
  // Max!", and a value that already ends in the same mark does not get it twice.
  const auto trimmed = base::trim_white_space_end(content);
  if (!trimmed.empty() && std::string_view(".!?").find(trimmed.back()) != std::string_view::npos &&
      !renamed.ends_with(trimmed.back())) {
    renamed.push_back(trimmed.back());
  }
  return renamed;
}

// A subject without a significant word names nothing: "Er heißt jetzt Max" must not rename
// every memory that holds one "heißt".
Candidates relation_candidates(const std::vector<MemoryText>& memories,
                               const MemoryCorrection::Relation& relation) {
  Candidates candidates;
  const WordMatcher significant(significant_words(relation.subject));
  for (const auto& memory : memories) {
    const auto found = whole_word_matches(memory.content, relation.relation);
    // A memory that holds the relation word twice is passed over, because it is open which of the
    // two values is meant.
    if (found.size() == 1 && significant.all_in(memory.content)) {
      candidates.push_back(
          {&memory, renamed_content(memory.content, found.front().second, relation.value)});
    }
  }
  return candidates;
}

// A memory fits when it lacks at most one of the statement's words and shares at least two: both
// of two, two of three, four of five. The statement then becomes the entire new content.
// Statements with fewer than two distinct words match nothing.
Candidates statement_candidates(const std::vector<MemoryText>& memories,
                                const MemoryCorrection::Statement& statement) {
  Candidates candidates;
  const auto words = word_set(statement.text);
  if (words.size() < 2) {
    return candidates;
  }
  const WordMatcher matcher(words);
  for (const auto& memory : memories) {
    const std::size_t hits = matcher.count_in(memory.content);
    if (hits >= 2 && hits + 1 >= words.size()) {
      candidates.push_back({&memory, statement.text});
    }
  }
  return candidates;
}

Candidates collect_candidates(const std::vector<MemoryText>& memories,
                              const MemoryCorrection& correction) {
  // The visitor receives a const reference, so the type is decayed before comparing; otherwise no
  // branch but the last would ever be chosen.
  return std::visit(
      [&](const auto& change) -> Candidates {
        using Change = std::decay_t<decltype(change)>;
        if constexpr (std::is_same_v<Change, MemoryCorrection::Replace>) {
          return replace_candidates(memories, change);
        } else if constexpr (std::is_same_v<Change, MemoryCorrection::Relation>) {
          return relation_candidates(memories, change);
        } else {
          return statement_candidates(memories, change);
        }
      },
      correction.change);
}

bool is_sensitive(std::string_view text) {
  return is_sensitive_memory_text(text) == "sensitive";
}

}  // namespace

MemoryReferenceMatch match_memory_reference(const std::vector<MemoryText>& memories,
                                            const MemoryCorrection& correction) {
  const auto candidates = collect_candidates(memories, correction);
  if (candidates.empty()) {
    return NoMatch{};
  }
  // Counted per memory, so two memories with identical text are ambiguous as well.
  if (candidates.size() > 1) {
    Ambiguous ambiguous;
    for (const auto& candidate : candidates) {
      ambiguous.contents.push_back(candidate.memory->content);
    }
    return ambiguous;
  }
  const auto& [memory, new_content] = candidates.front();
  // Must come before the checks below, which read the new content.
  if (!new_content) {
    return NoReplacement{memory->content};
  }
  // Both texts are checked, since a correction can bring sensitive data into a harmless memory.
  // This comes before the comparison, so a sensitive memory answers Sensitive even if its text
  // would stay the same.
  if (is_sensitive(memory->content) || is_sensitive(*new_content)) {
    return Sensitive{memory->content};
  }
  // A difference only in leading or trailing white space is no change.
  if (base::trim_white_space(*new_content) == base::trim_white_space(memory->content)) {
    return Unchanged{memory->id, memory->content};
  }
  return Matched{memory->id, memory->content, *new_content};
}

}  // namespace mirevast::memory
