/*
 * Reads the row a statement stands on into a JSON object, choosing the JSON type by how each value
 * is stored, not by the column's declared type.
 */
#include "db/row_json.hpp"

#include <cmath>
#include <string>

#include "base/base64.hpp"

namespace mirevast::db {

namespace {

nlohmann::json column_value(sqlite3_stmt* row, int column) {
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER:
      return sqlite3_column_int64(row, column);
    case SQLITE_FLOAT: {
      double value = sqlite3_column_double(row, column);
      // JSON has no number for infinity, which SQLite can store (9e999 reads as one).
      return std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(nullptr);
    }
    case SQLITE_TEXT:
      // The byte count keeps text that follows an embedded zero byte.
      return std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, column)),
                         static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
    case SQLITE_BLOB:
      return base::base64_encode(
          {static_cast<const std::uint8_t*>(sqlite3_column_blob(row, column)),
           static_cast<std::size_t>(sqlite3_column_bytes(row, column))});
    default:
      return nullptr;
  }
}

}  // namespace

nlohmann::json row_to_json(const Statement& statement) {
  sqlite3_stmt* row = statement.handle();
  nlohmann::json object = nlohmann::json::object();
  for (int column = 0; column < sqlite3_column_count(row); ++column) {
    // Two columns of one name leave one key with the later value, so a join needs aliases.
    object[sqlite3_column_name(row, column)] = column_value(row, column);
  }
  return object;
}

}  // namespace mirevast::db
