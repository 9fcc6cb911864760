/*
 * Reads the description of a table from SQLite's own catalogue and answers questions about its
 * columns. A name is first confirmed as a table or view, and only then are its columns read, so an
 * unknown name gives nothing instead of a table without columns.
 */
#include "support/hosted/table_schema.hpp"

#include <algorithm>

#include "db/statement.hpp"

namespace mirevast::testing::hosted {

namespace {

bool is_user_table(sqlite3* db, std::string_view name) {
  // The underscore is escaped because LIKE takes a bare one as any character, which would also
  // shut out a table named "sqlites". A statement that cannot be prepared or run counts as not
  // found.
  auto statement = db::Statement::prepare(
      db,
      "SELECT 1 FROM sqlite_schema WHERE type IN ('table', 'view') AND name = ? "
      "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
  if (!statement) {
    return false;
  }
  statement->bind_text(1, name);
  const auto found = statement->step();
  return found && *found;
}

std::vector<ColumnInfo> read_columns(sqlite3* db, std::string_view table) {
  std::vector<ColumnInfo> columns;
  auto statement = db::Statement::prepare(db, "SELECT name, type, pk FROM pragma_table_info(?)");
  if (!statement) {
    return columns;
  }
  statement->bind_text(1, table);
  while (true) {
    const auto has_row = statement->step();
    // The end of the rows and a failed step both finish the list with what was read so far.
    if (!has_row || !*has_row) {
      return columns;
    }
    columns.push_back({statement->column_text(0), column_kind(statement->column_text(1)),
                       static_cast<int>(statement->column_int64(2))});
  }
}

}  // namespace

// The pointer leads into columns and holds only while that vector is neither changed nor
// destroyed.
const ColumnInfo* TableSchema::find(std::string_view column) const {
  const auto found = std::ranges::find(columns, column, &ColumnInfo::name);
  return found == columns.end() ? nullptr : &*found;
}

std::vector<std::string> TableSchema::primary_key() const {
  std::vector<const ColumnInfo*> keyed;
  for (const auto& column : columns) {
    if (column.key_position > 0) {
      keyed.push_back(&column);
    }
  }
  // The key's own order can differ from the column order: PRIMARY KEY (b, a) on columns a, b must
  // give b, a. A table without a key gives an empty list.
  std::ranges::sort(keyed, {}, &ColumnInfo::key_position);
  std::vector<std::string> names;
  for (const auto* column : keyed) {
    names.push_back(column->name);
  }
  return names;
}

std::optional<TableSchema> load_table_schema(sqlite3* db, std::string_view name) {
  if (!is_user_table(db, name)) {
    return std::nullopt;
  }
  return TableSchema{std::string(name), read_columns(db, name)};
}

}  // namespace mirevast::testing::hosted
