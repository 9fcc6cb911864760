#pragma once
// The start-up repair of conversation titles that older versions stored as placeholders: each
// automatic title still unmarked is derived again from the conversation's first user message,
// and every row looked at is marked so that it is never looked at again.

#include <cstddef>
#include <expected>

#include "db/db_error.hpp"
#include "db/pool.hpp"

namespace mirevast::chat {

// The number of titles replaced, or the first failing statement's error. Each statement runs
// by itself: rows marked before a failure stay marked, the rest wait for the next start.
std::expected<std::size_t, db::DbError> backfill_auto_titles(db::Pool& pool);

}  // namespace mirevast::chat
