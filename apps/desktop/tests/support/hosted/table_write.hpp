#pragma once
// POST, PATCH and DELETE on a table, each in one transaction. POST inserts one object or an
// array of them (the first object names the columns; a later one without a column gives
// null), and with "Prefer: resolution=merge-duplicates" updates the row that has the same
// "on_conflict" columns (the primary key when none are given), or with
// "resolution=ignore-duplicates" leaves that row as it is and the new one out. "Prefer:
// return=representation" answers the written rows. No write lets a row leave the user's rows
// or enter another's: a new or merged row must be the user's, a change may not name another
// owner, and an upsert onto a row of someone else is refused, not merged.

#include <sqlite3.h>

#include <expected>

#include "support/hosted/table_request.hpp"

namespace mirevast::testing::hosted {

std::expected<TableAnswer, RestError> insert_rows(sqlite3* db, const TableRequest& request);
std::expected<TableAnswer, RestError> update_rows(sqlite3* db, const TableRequest& request);
std::expected<TableAnswer, RestError> delete_rows(sqlite3* db, const TableRequest& request);

}  // namespace mirevast::testing::hosted
