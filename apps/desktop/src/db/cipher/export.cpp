#include "db/cipher/export.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "db/cipher/reserve.hpp"
#include "db/cipher/sql_text.hpp"

namespace mirevast::db::cipher {
namespace {

struct SchemaObject {
  std::string type;  // table, index, view, trigger
  std::string name;
  std::string sql;
  std::string kind;  // for tables: table, shadow or virtual
  bool has_rowid = false;
  bool on_shadow = false;  // an index or trigger of a shadow table, made by its module
};

// SQLite stores each CREATE statement with one of these prefixes and the unqualified name
// right after, so putting the target's name there re-creates the object in the target.
constexpr std::array<std::string_view, 6> kCreatePrefixes = {
    "CREATE TABLE ",        "CREATE VIRTUAL TABLE ", "CREATE INDEX ",
    "CREATE UNIQUE INDEX ", "CREATE VIEW ",          "CREATE TRIGGER "};

using Texts = std::vector<std::string>;

std::string column_text(sqlite3_stmt* statement, int column) {
  const auto* text = sqlite3_column_text(statement, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// Each row of `sql` (with `bind` bound to ?1 when given) as its column texts.
std::expected<std::vector<Texts>, Error> query(sqlite3* db, const std::string& sql,
                                               std::optional<std::string_view> bind = {}) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  if (rc == SQLITE_OK && bind) {
    rc = sqlite3_bind_text(statement, 1, bind->data(), static_cast<int>(bind->size()),
                           SQLITE_TRANSIENT);
  }
  std::vector<Texts> rows;
  while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    Texts row;
    for (int i = 0; i < sqlite3_column_count(statement); ++i)
      row.push_back(column_text(statement, i));
    rows.push_back(std::move(row));
    rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE)
    return std::unexpected(Error{rc, sqlite3_errmsg(db)});
  return rows;
}

std::expected<std::vector<SchemaObject>, Error> read_main_schema(sqlite3* db) {
  const auto rows =
      query(db,
            "SELECT s.type, s.name, s.sql, coalesce(l.type, ''), coalesce(l.wr, 0),"
            " coalesce(t.type = 'shadow', 0)"
            " FROM main.sqlite_schema AS s"
            " LEFT JOIN pragma_table_list AS l ON l.schema = 'main' AND l.name = s.name"
            " LEFT JOIN pragma_table_list AS t ON t.schema = 'main'"
            " AND t.name = s.tbl_name"
            " WHERE s.sql IS NOT NULL AND s.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
            " ORDER BY s.rowid");
  if (!rows)
    return std::unexpected(rows.error());
  std::vector<SchemaObject> objects;
  for (const auto& row : *rows) {
    objects.push_back(
        {row[0], row[1], row[2], row[3], row[4] == "0", row[0] != "table" && row[5] == "1"});
  }
  return objects;
}

std::expected<std::string, Error> in_target(const SchemaObject& object, const std::string& target) {
  for (const auto prefix : kCreatePrefixes) {
    if (object.sql.starts_with(prefix)) {
      return std::string(prefix) + target + "." + object.sql.substr(prefix.size());
    }
  }
  return std::unexpected(Error{SQLITE_ERROR, "cannot export schema object " + object.name});
}

bool same_name(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// The columns an INSERT can set (generated ones excluded), led by a name for the rowid when
// the table has one, so that rowids other tables refer to (FTS5 among them) survive.
std::expected<std::string, Error> copy_columns(sqlite3* db, const SchemaObject& table) {
  const auto rows =
      query(db, "SELECT name FROM pragma_table_xinfo(?1, 'main') WHERE hidden = 0", table.name);
  if (!rows)
    return std::unexpected(rows.error());
  std::string columns;
  if (table.has_rowid) {
    for (const std::string_view alias : {"rowid", "_rowid_", "oid"}) {
      if (std::ranges::none_of(*rows, [&](const Texts& row) { return same_name(row[0], alias); })) {
        columns = alias;
        break;
      }
    }
  }
  for (const auto& row : *rows) {
    if (!columns.empty())
      columns += ", ";
    columns += quote_identifier(row[0]);
  }
  return columns;
}

std::expected<void, Error> copy_rows(sqlite3* db, const SchemaObject& table,
                                     const std::string& target) {
  const std::string name = quote_identifier(table.name);
  // The module has written its own first rows into a new shadow table; the source's replace them.
  if (table.kind == "shadow") {
    if (auto done = execute(db, "DELETE FROM " + target + "." + name); !done)
      return done;
  }
  const auto columns = copy_columns(db, table);
  if (!columns)
    return std::unexpected(columns.error());
  return execute(db, "INSERT INTO " + target + "." + name + "(" + *columns + ") SELECT " +
                         *columns + " FROM main." + name);
}

bool has_sequence_table(sqlite3* db, const std::string& schema) {
  const auto rows =
      query(db, "SELECT 1 FROM " + schema + ".sqlite_schema WHERE name = 'sqlite_sequence'");
  return rows && !rows->empty();
}

std::expected<void, Error> copy_header_values(sqlite3* db, const std::string& target) {
  for (const std::string pragma : {"user_version", "application_id"}) {
    const auto rows = query(db, "PRAGMA main." + pragma);
    if (!rows)
      return std::unexpected(rows.error());
    const std::string value = rows->empty() ? "0" : rows->front()[0];
    if (auto done = execute(db, "PRAGMA " + target + "." + pragma + " = " + value); !done) {
      return done;
    }
  }
  return {};
}

// Tables first, then their rows, then what reads or guards them: indexes are built once over
// the copied rows, and triggers do not fire during the copy.
std::expected<void, Error> copy_everything(sqlite3* db, const std::vector<SchemaObject>& objects,
                                           const std::string& target) {
  // Shadow tables come with their virtual table, and so do their indexes and triggers.
  const auto create = [&](std::string_view type) -> std::expected<void, Error> {
    for (const auto& object : objects) {
      if (object.type != type || object.kind == "shadow" || object.on_shadow)
        continue;
      const auto statement = in_target(object, target);
      if (!statement)
        return std::unexpected(statement.error());
      if (auto done = execute(db, *statement); !done)
        return done;
    }
    return {};
  };
  if (auto done = create("table"); !done)
    return done;
  for (const auto& object : objects) {
    if (object.type != "table" || object.kind == "virtual")
      continue;
    if (auto done = copy_rows(db, object, target); !done)
      return done;
  }
  if (has_sequence_table(db, "main") && has_sequence_table(db, target)) {
    if (auto done = execute(db, "DELETE FROM " + target + ".sqlite_sequence; INSERT INTO " +
                                    target + ".sqlite_sequence SELECT * FROM main.sqlite_sequence");
        !done) {
      return done;
    }
  }
  for (const std::string_view type : {"index", "view", "trigger"}) {
    if (auto done = create(type); !done)
      return done;
  }
  return copy_header_values(db, target);
}

// Foreign keys stay off for the copy: rows arrive table by table, children maybe first.
class ForeignKeysOff {
 public:
  explicit ForeignKeysOff(sqlite3* db) : db_(db) {
    // The out value reports the state after the call, so ask first, then switch off.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_FKEY, -1, &was_on_);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_FKEY, 0, nullptr);
  }
  ~ForeignKeysOff() { sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_FKEY, was_on_, nullptr); }
  ForeignKeysOff(const ForeignKeysOff&) = delete;
  ForeignKeysOff& operator=(const ForeignKeysOff&) = delete;

 private:
  sqlite3* db_;
  int was_on_ = 0;
};

void export_function(sqlite3_context* context, int, sqlite3_value** args) {
  const auto* target = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
  const auto done = export_database(sqlite3_context_db_handle(context), target ? target : "");
  if (!done) {
    sqlite3_result_error(context, done.error().message.c_str(), -1);
    sqlite3_result_error_code(context, done.error().code);
    return;
  }
  sqlite3_result_null(context);
}

}  // namespace

std::expected<void, Error> export_database(sqlite3* db, std::string_view target) {
  const std::string target_name(target);
  if (target_name.empty() || sqlite3_stricmp(target_name.c_str(), "main") == 0 ||
      !sqlite3_db_filename(db, target_name.c_str())) {
    return std::unexpected(Error{SQLITE_ERROR, "unknown database " + target_name});
  }
  request_cipher_reserve(db, target_name.c_str());
  const auto objects = read_main_schema(db);
  if (!objects)
    return std::unexpected(objects.error());
  ForeignKeysOff foreign_keys_off(db);
  return copy_everything(db, *objects, quote_identifier(target_name));
}

int install_export_function(sqlite3* db, char**, const sqlite3_api_routines*) {
  return sqlite3_create_function_v2(db, "sqlcipher_export", 1, SQLITE_UTF8, nullptr,
                                    &export_function, nullptr, nullptr, nullptr);
}

}  // namespace mirevast::db::cipher
