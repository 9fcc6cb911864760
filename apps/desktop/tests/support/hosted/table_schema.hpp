#pragma once
// The tables and columns of the in-memory database, read from its own schema. A name from a
// request reaches SQL only after it has been found here.

#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/hosted/row_values.hpp"

namespace mirevast::testing::hosted {

struct ColumnInfo {
  std::string name;
  ColumnKind kind = ColumnKind::plain;
  int key_position = 0;  // position in the primary key, from 1; 0: not part of it
};

struct TableSchema {
  std::string name;
  std::vector<ColumnInfo> columns;

  const ColumnInfo* find(std::string_view column) const;
  std::vector<std::string> primary_key() const;
};

// A table or view of the main schema; nothing for other names and for SQLite's own tables.
std::optional<TableSchema> load_table_schema(sqlite3* db, std::string_view name);

}  // namespace mirevast::testing::hosted
