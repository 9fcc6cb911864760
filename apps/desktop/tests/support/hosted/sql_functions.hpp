#pragma once
// Functions the backend's SQL needs beyond SQLite's own: the REST operators ilike and imatch
// with Postgres's meaning (case-insensitive over all of Unicode, not only ASCII), uuids for
// column defaults, and the refusal of a row that the row rules protect.

#include <sqlite3.h>

namespace mirevast::testing::hosted {

// hosted_ilike(value, pattern): LIKE with % and _ after full lower-casing of both.
// hosted_imatch(value, pattern): a case-insensitive regular-expression search.
// gen_random_uuid(): a version-4 uuid, for DEFAULT clauses as on Postgres.
// hosted_refuse_row(table): fails the statement with SQLITE_AUTH and the row-rule message.
void register_sql_functions(sqlite3* db);

}  // namespace mirevast::testing::hosted
