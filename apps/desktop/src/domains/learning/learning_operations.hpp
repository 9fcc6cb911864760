#pragma once
// What the owner's learning commands and the agent's learning tools do, on one account scope
// the caller has resolved: list, show the evidence, confirm (into the memory type the kind
// calls for), reject or forget.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "domains/learning/learning_candidate.hpp"
#include "domains/learning/learning_error.hpp"
#include "domains/learning/learning_promotion.hpp"

namespace mirevast::learning {

struct CandidateEvidence {
  LearningCandidate candidate;
  std::vector<LearningEvidence> evidence;
};

// "fact", "preference", "workflow", "project" or "learned_pattern"; none for tool performance,
// failure lessons and improvement candidates, which are confirmed without a memory.
std::optional<std::string_view> memory_type_for(LearningKind kind);

std::expected<std::vector<LearningCandidate>, LearningError> list_learning(sqlite3* db,
                                                                           std::string_view scope);
std::expected<CandidateEvidence, LearningError> learning_evidence(sqlite3* db,
                                                                  std::string_view scope,
                                                                  std::int64_t id);
std::expected<LearningCandidate, LearningError> confirm_learning(sqlite3* db,
                                                                 std::string_view scope,
                                                                 std::int64_t id);
std::expected<void, LearningError> refuse_learning(sqlite3* db, std::string_view scope,
                                                   std::int64_t id, RefusalReason because);

}  // namespace mirevast::learning
