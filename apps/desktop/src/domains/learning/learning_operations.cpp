/*
 * Thin layer between the callers and the learning store: it turns database errors into
 * LearningError and a missing row into not_found. Each operation passes its scope down, and
 * confirming first reads the candidate because its kind decides the memory type.
 */
#include "domains/learning/learning_operations.hpp"

#include "base/try.hpp"
#include "domains/learning/learning_reads.hpp"

namespace mirevast::learning {

namespace {

// The error type must be changed before MIREVAST_TRY sees the result, as the macro returns the
// error from functions that fail with LearningError. It dereferences the value, so it does not fit
// a store call that returns void.
template <typename T>
std::expected<T, LearningError> from_store(std::expected<T, db::DbError> result) {
  if (!result) {
    return std::unexpected(learning_error(result.error()));
  }
  return std::move(*result);
}

// Stands alike for an id that does not exist and one in another scope, so the caller cannot tell
// them apart.
LearningError not_found() {
  return {LearningError::Kind::not_found, {}};
}

}  // namespace

std::optional<std::string_view> memory_type_for(LearningKind kind) {
  switch (kind) {
    case LearningKind::user_confirmed_fact:
      return "fact";
    case LearningKind::user_confirmed_preference:
      return "preference";
    case LearningKind::workflow_pattern:
      return "workflow";
    case LearningKind::project_relationship:
      return "project";
    case LearningKind::tool_performance_pattern:
    case LearningKind::failure_lesson:
    case LearningKind::improvement_candidate:
      return std::nullopt;
    // Catches ai_inferred_pattern and hypothesis, and also any kind added later without a case of
    // its own.
    default:
      return "learned_pattern";
  }
}

std::expected<std::vector<LearningCandidate>, LearningError> list_learning(sqlite3* db,
                                                                           std::string_view scope) {
  return from_store(list_learning_candidates(db, scope));
}

std::expected<CandidateEvidence, LearningError> learning_evidence(sqlite3* db,
                                                                  std::string_view scope,
                                                                  std::int64_t id) {
  MIREVAST_TRY(auto candidate, from_store(get_learning_candidate(db, scope, id)));
  if (!candidate) {
    return std::unexpected(not_found());
  }
  // The evidence is read by id alone, so the scoped lookup above must succeed first.
  MIREVAST_TRY(auto evidence, from_store(list_learning_evidence(db, id)));
  return CandidateEvidence{std::move(*candidate), std::move(evidence)};
}

std::expected<LearningCandidate, LearningError> confirm_learning(sqlite3* db,
                                                                 std::string_view scope,
                                                                 std::int64_t id) {
  MIREVAST_TRY(const auto candidate, from_store(get_learning_candidate(db, scope, id)));
  if (!candidate) {
    return std::unexpected(not_found());
  }
  MIREVAST_TRY(auto confirmed, from_store(confirm_learning_candidate(
                                   db, scope, id, memory_type_for(candidate->kind))));
  // The first read lies outside the confirming transaction, so the row can vanish between the two;
  // that ends as not_found as well.
  if (!confirmed) {
    return std::unexpected(not_found());
  }
  return std::move(*confirmed);
}

std::expected<void, LearningError> refuse_learning(sqlite3* db, std::string_view scope,
                                                   std::int64_t id, RefusalReason because) {
  // False means no row had this id in this scope, and nothing was written.
  MIREVAST_TRY(const bool found, from_store(refuse_learning_candidate(db, scope, id, because)));
  if (!found) {
    return std::unexpected(not_found());
  }
  return {};
}

}  // namespace mirevast::learning
