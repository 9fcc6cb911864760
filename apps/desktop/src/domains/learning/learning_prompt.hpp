#pragma once
// The learnings a chat turn may lean on: confirmed and active ones only, those whose subject
// or proposal share the most words with the message first. Candidates and refused, replaced
// or retired learnings never reach a prompt.

#include <sqlite3.h>

#include <cstddef>
#include <expected>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "domains/learning/learning_candidate.hpp"

namespace mirevast::learning {

// Of at most this many rows, the best established first, the ranking picks.
inline constexpr std::size_t kPromptPool = 200;

// At most `count` of the candidates, best first: confirmed before the rest, then more of the
// message's words of four characters or more in subject or proposal, more evidence, the newer.
std::vector<LearningCandidate> select_context_learnings(std::string_view message,
                                                        std::vector<LearningCandidate> candidates,
                                                        std::size_t count);

// At most `limit`, best first: confirmed before active, then more shared words, then more
// evidence, then the newer.
std::expected<std::vector<LearningCandidate>, db::DbError> learnings_for_prompt(
    sqlite3* db, std::string_view scope, std::string_view message, std::size_t limit);

}  // namespace mirevast::learning
