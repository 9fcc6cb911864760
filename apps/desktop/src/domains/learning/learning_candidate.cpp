/*
 * Carries a learning from its database row into a LearningCandidate and from there into JSON.
 * Kind, source class and status are stored as names, become enum values on reading and turn back
 * into names on output.
 */
#include "domains/learning/learning_candidate.hpp"

#include "db/row_reader.hpp"

namespace mirevast::learning {

// Reads by position: the indexes 0 to 9 follow kCandidateColumns, so a column added or moved there
// has to change here too.
LearningCandidate candidate_from_row(const db::Statement& row) {
  return {.id = row.column_int64(0),
          .kind = kind_named(row.column_text(1)),
          .subject = row.column_text(2),
          .proposal = row.column_text(3),
          .evidence_count = row.column_int64(4),
          .source_class = source_class_named(row.column_text(5)),
          .status = status_named(row.column_text(6)),
          .promoted_to = row.column_optional_text(7),
          .created_at = row.column_text(8),
          .last_seen_at = row.column_text(9)};
}

std::expected<std::vector<LearningCandidate>, db::DbError> collect_learning_items(
    db::Statement& rows) {
  return db::read_rows(rows, [](const db::Statement& row) { return candidate_from_row(row); });
}

Json candidate_json(const LearningCandidate& candidate) {
  Json out = Json::object();
  out["id"] = candidate.id;
  out["kind"] = kind_name(candidate.kind);
  out["subject"] = candidate.subject;
  out["proposal"] = candidate.proposal;
  out["evidenceCount"] = candidate.evidence_count;
  out["sourceClass"] = source_class_name(candidate.source_class);
  out["status"] = status_name(candidate.status);
  // Written as null when absent, so the key is present in every object.
  out["promotedTo"] = candidate.promoted_to ? Json(*candidate.promoted_to) : Json(nullptr);
  out["createdAt"] = candidate.created_at;
  out["lastSeenAt"] = candidate.last_seen_at;
  return out;
}

Json candidate_with_evidence_json(const LearningCandidate& candidate,
                                  const std::vector<LearningEvidence>& evidence) {
  // Builds on candidate_json, so both forms keep the same members and a new one is added in one
  // place.
  Json out = candidate_json(candidate);
  Json rows = Json::array();
  for (const LearningEvidence& entry : evidence) {
    Json row = Json::object();
    row["id"] = entry.id;
    // Passed on as the stored text, unlike the candidate's own class, which goes through the enum.
    row["sourceClass"] = entry.source_class;
    row["observed"] = entry.observed;
    row["observedAt"] = entry.observed_at;
    rows.push_back(std::move(row));
  }
  out["evidence"] = std::move(rows);
  return out;
}

}  // namespace mirevast::learning
