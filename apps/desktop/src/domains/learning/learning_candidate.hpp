#pragma once
// A learning as the store reads it, with the observations behind it, and the forms the front
// end and the agent see of both.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "db/statement.hpp"
#include "domains/learning/learning_vocabulary.hpp"

namespace mirevast::learning {

struct LearningCandidate {
  std::int64_t id = 0;
  LearningKind kind = LearningKind::ai_inferred_pattern;
  std::string subject;
  std::string proposal;
  std::int64_t evidence_count = 0;
  SourceClass source_class = SourceClass::external_source;
  LearningStatus status = LearningStatus::candidate;
  std::optional<std::string> promoted_to;
  std::string created_at;
  std::string last_seen_at;
};

struct LearningEvidence {
  std::int64_t id = 0;
  std::string source_class;  // as stored
  std::string observed;
  std::string observed_at;
};

// The condition on the statuses of the live rows, of which a subject has one per kind.
inline constexpr std::string_view kLiveStatus = "status IN ('candidate', 'active', 'confirmed')";
// Every kind: said beside an account scope, a subject and kLiveStatus, it lets a lookup by
// subject alone probe the index of live rows (scope, kind, subject) instead of reading every
// live row of the scope.
inline constexpr std::string_view kAnyKind =
    "kind IN ('user_confirmed_fact', 'user_confirmed_preference', 'system_observed_pattern', "
    "'ai_inferred_pattern', 'workflow_pattern', 'tool_performance_pattern', 'failure_lesson', "
    "'success_lesson', 'project_relationship', 'domain_relationship', 'hypothesis', "
    "'improvement_candidate')";

// The columns candidate_from_row reads, in its order, for "SELECT <these> FROM
// learning_candidates".
inline constexpr std::string_view kCandidateColumns =
    "id, kind, subject, proposal, evidence_count, source_class, status, promoted_to, created_at, "
    "last_seen_at";

LearningCandidate candidate_from_row(const db::Statement& row);
std::expected<std::vector<LearningCandidate>, db::DbError> collect_learning_items(
    db::Statement& rows);

// {"id", "kind", "subject", "proposal", "evidenceCount", "sourceClass", "status",
// "promotedTo", "createdAt", "lastSeenAt"}.
Json candidate_json(const LearningCandidate& candidate);
// The candidate's members, then "evidence": [{"id", "sourceClass", "observed", "observedAt"}].
Json candidate_with_evidence_json(const LearningCandidate& candidate,
                                  const std::vector<LearningEvidence>& evidence);

}  // namespace mirevast::learning
