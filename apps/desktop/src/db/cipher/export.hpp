#pragma once
// sqlcipher_export('target'): copies the schema and every row of the connection's main
// database into the attached database `target`, whichever of the two is encrypted. Tables
// (virtual ones included, an FTS5 index copied as its shadow tables hold it), rows with their
// rowids, autoincrement counters, indexes, views, triggers, user_version and application_id.
// Foreign keys are not enforced while it runs; each step commits on its own unless the caller
// holds a transaction, so a failed export leaves a partial target for the caller to delete.

#include <sqlite3.h>

#include <expected>
#include <string_view>

#include "db/cipher/error.hpp"

namespace mirevast::db::cipher {

std::expected<void, Error> export_database(sqlite3* db, std::string_view target);

// Registers sqlcipher_export() on `db`; an auto-extension entry point (see register_vfs()).
int install_export_function(sqlite3* db, char** error, const sqlite3_api_routines* api);

}  // namespace mirevast::db::cipher
