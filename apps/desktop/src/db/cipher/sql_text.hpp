#pragma once
// Small helpers for the statements this module builds itself.

#include <sqlite3.h>

#include <expected>
#include <string>
#include <string_view>

#include "db/cipher/error.hpp"

namespace mirevast::db::cipher {

// "name" with embedded double quotes doubled, ready to stand as an identifier.
std::string quote_identifier(std::string_view name);

// Runs `sql` (one or more statements); the failure carries SQLite's message.
std::expected<void, Error> execute(sqlite3* db, const std::string& sql);

// Runs one statement with `text` bound to ?1, to the end.
std::expected<void, Error> execute_with_text(sqlite3* db, const std::string& sql,
                                             std::string_view text);

}  // namespace mirevast::db::cipher
