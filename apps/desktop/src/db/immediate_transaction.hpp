#pragma once
// Runs work inside BEGIN IMMEDIATE … COMMIT: the write lock is taken before the first read, so
// a concurrent writer makes the busy time-out wait instead of failing the commit. Or inside one
// read of the database, so that several statements see one state of it.

#include <sqlite3.h>

#include <expected>
#include <functional>

#include "db/db_error.hpp"

namespace mirevast::db {

// Any failure of the work or the commit rolls everything back and is returned. Inside the
// caller's transaction the work runs in a savepoint: its failure undoes only the work, and its
// writes commit with the caller's.
std::expected<void, DbError> in_immediate_transaction(
    sqlite3* db, const std::function<std::expected<void, DbError>()>& work);

// BEGIN … COMMIT around work that only reads; inside the caller's transaction when it holds one.
std::expected<void, DbError> in_read_transaction(
    sqlite3* db, const std::function<std::expected<void, DbError>()>& work);

}  // namespace mirevast::db
