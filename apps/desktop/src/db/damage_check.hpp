#pragma once
// Whether a whole database reads as sound, page by page and row by row. A read meets damage only
// where it happens to look; a backup must not wait for that, or the damage becomes the newest
// backup: a copy of a file left in the middle of a large write can hold pages a read refuses, or
// rows of a transaction that never committed, which point at rows the file does not hold.

#include <sqlite3.h>

#include <expected>
#include <optional>
#include <string>

#include "db/db_error.hpp"

namespace mirevast::db {

enum class Damage {
  unreadable,           // a page fails its check, or a tree or an index does not fit its table
  dangling_references,  // rows refer to rows of another table that do not exist
};

struct DamageFound {
  Damage damage;
  std::string detail;  // English, for the log: the engine's first finding
};

// Every page read through the codec and every tree and index checked against its table; none
// when all are whole. An engine error that names damage counts as found; any other is returned.
std::expected<std::optional<DamageFound>, DbError> find_unreadable_pages(sqlite3* db);

// The pages first, then every declared reference of every row.
std::expected<std::optional<DamageFound>, DbError> find_damage(sqlite3* db);

}  // namespace mirevast::db
