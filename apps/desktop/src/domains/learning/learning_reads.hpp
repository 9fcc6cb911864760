#pragma once
// The two reads the owner and the agent make of the learning store: every learning of the
// account, best established first, and the observations behind one.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "domains/learning/learning_candidate.hpp"

namespace mirevast::learning {

// Confirmed, then active, then candidates, then every other status together; each group by
// the last evidence, newest first, then by id, highest first. No limit: refused, replaced and
// retired learnings are listed too.
std::expected<std::vector<LearningCandidate>, db::DbError> list_learning_candidates(
    sqlite3* db, std::string_view scope);

// Newest first, then by id, highest first. The caller has checked the candidate's scope.
std::expected<std::vector<LearningEvidence>, db::DbError> list_learning_evidence(
    sqlite3* db, std::int64_t candidate_id);

}  // namespace mirevast::learning
