#pragma once
// How many rows of the full-text index hold each token, per account (table
// source_search_words). The triggers of the passages queue every row that enters or leaves the
// index; the writers of passages count the queue once their rows are in, so the counts are
// current whenever the queue is empty. Counting also keeps the list of the words' forms
// (search_forms.hpp). A reader finds the queue empty or counts through
// the index itself: a count never lags the index.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "db/upgrade_progress.hpp"

namespace mirevast::db {

// Counts the queued rows; nothing when none is queued. Inside the caller's transaction when it
// holds one, else in a transaction per batch of rows, telling the observer how many of the rows
// queued at the outset are counted after each batch (an upgrade queues the whole index).
std::expected<void, DbError> count_due_search_words(sqlite3* db,
                                                    const UpgradeObserver& observer = {});

// Whether the counts are current: no row waits in the queue.
std::expected<bool, DbError> search_words_counted(sqlite3* db);

// The one token the index makes of a query text; none when it makes several or none.
std::expected<std::optional<std::string>, DbError> single_search_token(sqlite3* db,
                                                                       std::string_view text);

// Rows of the account whose text or context holds the token, as last counted.
std::expected<std::int64_t, DbError> counted_passages(sqlite3* db, std::string_view scope,
                                                      std::string_view token);
// The same over every account.
std::expected<std::int64_t, DbError> counted_passages_everywhere(sqlite3* db,
                                                                 std::string_view token);
// Rows of the account, as last counted.
std::expected<std::int64_t, DbError> counted_index_rows(sqlite3* db, std::string_view scope);

// Every account with rows in the index and their number, as last counted.
struct ScopeRows {
  std::string scope;
  std::int64_t rows = 0;
};
std::expected<std::vector<ScopeRows>, DbError> counted_scopes(sqlite3* db);

}  // namespace mirevast::db
