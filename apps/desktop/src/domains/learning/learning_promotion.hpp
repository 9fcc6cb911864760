#pragma once
// The owner's answer to a learning. Confirming makes it the one confirmed learning on its
// subject and, for most kinds, a confirmed memory; a memory with the same text that the owner
// already keeps is taken over (confirmed if it was only proposed) rather than written twice.
// Refusing takes it out of use, removes a memory its confirmation created, and leaves a
// tombstone so that older evidence cannot bring the subject back. Each runs in one immediate
// transaction: nothing of it stays when a step fails.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "db/db_error.hpp"
#include "domains/learning/learning_candidate.hpp"

namespace mirevast::learning {

inline constexpr std::string_view kPromotedSource = "learning_confirmed";

enum class RefusalReason { rejected, forgotten };

// None for an id that is no candidate of the scope.
std::expected<std::optional<LearningCandidate>, db::DbError> get_learning_candidate(
    sqlite3* db, std::string_view scope, std::int64_t id);

// The candidate as read after the confirmation; none for an id that is no candidate of the
// scope. Without a memory type no memory is written. Any status may be confirmed.
std::expected<std::optional<LearningCandidate>, db::DbError> confirm_learning_candidate(
    sqlite3* db, std::string_view scope, std::int64_t id,
    std::optional<std::string_view> memory_type);

// False for an id that is no candidate of the scope. A refused hypothesis leaves no tombstone.
std::expected<bool, db::DbError> refuse_learning_candidate(sqlite3* db, std::string_view scope,
                                                           std::int64_t id, RefusalReason because);

}  // namespace mirevast::learning
