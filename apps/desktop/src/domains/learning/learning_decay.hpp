#pragma once
// Guesses nobody has seen evidence for in 90 days retire at start-up. Measured from the last
// evidence, never from when the guess was made; what the owner said or confirmed never ages.

#include <sqlite3.h>

#include <cstdint>
#include <expected>

#include "db/db_error.hpp"

namespace mirevast::learning {

// How many rows expired. The scopes "unattributed" and empty are never touched.
std::expected<std::int64_t, db::DbError> expire_stale_learnings(sqlite3* db);

}  // namespace mirevast::learning
