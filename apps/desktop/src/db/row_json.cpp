#include "db/row_json.hpp"

#include <openssl/evp.h>

#include <cmath>
#include <string>

namespace mirevast::db {

namespace {

std::string base64(const unsigned char* bytes, int size) {
  std::string text(static_cast<std::size_t>(4 * ((size + 2) / 3)), '\0');
  int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes, size);
  text.resize(static_cast<std::size_t>(written));
  return text;
}

nlohmann::json column_value(sqlite3_stmt* row, int column) {
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER:
      return sqlite3_column_int64(row, column);
    case SQLITE_FLOAT: {
      double value = sqlite3_column_double(row, column);
      return std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(nullptr);
    }
    case SQLITE_TEXT:
      return std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, column)),
                         static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
    case SQLITE_BLOB:
      return base64(static_cast<const unsigned char*>(sqlite3_column_blob(row, column)),
                    sqlite3_column_bytes(row, column));
    default:
      return nullptr;
  }
}

}  // namespace

nlohmann::json row_to_json(sqlite3_stmt* row) {
  nlohmann::json object = nlohmann::json::object();
  for (int column = 0; column < sqlite3_column_count(row); ++column) {
    object[sqlite3_column_name(row, column)] = column_value(row, column);
  }
  return object;
}

}  // namespace mirevast::db
