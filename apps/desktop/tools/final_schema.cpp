// Build step: replays every embedded migration into an empty database, as the schema runner
// does, and writes the schema and rows that result as one SQL script, in a C++ file defining
// db::final_schema_script(). A new database then gets its whole schema in one step.
// Tables and their rows come first, then indexes and views, the triggers last, so that no
// trigger fires on the copied rows. A value a clock default wrote during the replay is left to
// that default, so each new database holds the moment it was made. The script is checked on a
// second empty database before it is written. Usage: final_schema <output .cpp>

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "db/migrations.hpp"

namespace {

struct SchemaEntry {
  std::string type;
  std::string name;
  std::string sql;
};

[[noreturn]] void fail(const std::string& what, sqlite3* db) {
  std::fprintf(stderr, "final_schema: %s: %s\n", what.c_str(), db ? sqlite3_errmsg(db) : "");
  std::exit(1);
}

void exec(sqlite3* db, const std::string& sql) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    fail("cannot run\n" + sql, db);
  }
}

sqlite3* empty_database() {
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
    fail("cannot open a database", db);
  }
  exec(db, "PRAGMA foreign_keys = ON");
  return db;
}

// Each row of the query as its columns' texts.
std::vector<std::vector<std::string>> rows(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    fail("cannot read\n" + sql, db);
  }
  std::vector<std::vector<std::string>> out;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      const auto* text = sqlite3_column_text(stmt, i);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    out.push_back(std::move(row));
  }
  sqlite3_finalize(stmt);
  return out;
}

std::string quoted_name(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    out += c == '"' ? std::string("\"\"") : std::string(1, c);
  }
  return out + "\"";
}

// The value as an SQL literal that reads back as the same value of the same type.
std::string literal(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
      return "NULL";
    case SQLITE_INTEGER:
      return std::to_string(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT: {
      const double value = sqlite3_column_double(stmt, column);
      if (!std::isfinite(value)) {
        fail("a stored real is not finite", nullptr);
      }
      char text[40];
      std::snprintf(text, sizeof text, "%.17g", value);
      std::string out = text;
      return out.find_first_of(".e") == std::string::npos ? out + ".0" : out;
    }
    case SQLITE_BLOB: {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, column));
      std::string out = "X'";
      for (int i = 0; i < sqlite3_column_bytes(stmt, column); ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
      }
      return out + "'";
    }
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      std::string out = "'";
      for (int i = 0; i < sqlite3_column_bytes(stmt, column); ++i) {
        out += text[i] == '\'' ? std::string("''") : std::string(1, text[i]);
      }
      return out + "'";
    }
  }
}

bool has_rowid(sqlite3* db, const std::string& table) {
  sqlite3_stmt* stmt = nullptr;
  const bool prepared = sqlite3_prepare_v2(db, ("SELECT rowid FROM " + quoted_name(table)).c_str(),
                                           -1, &stmt, nullptr) == SQLITE_OK;
  sqlite3_finalize(stmt);
  return prepared;
}

struct Column {
  std::string name;
  std::string clock_default;  // a default that reads the clock ('now'), else empty
};

std::vector<Column> columns_of(sqlite3* db, const std::string& table) {
  std::vector<Column> columns;
  for (auto& column :
       rows(db, "SELECT name, coalesce(dflt_value, '') FROM pragma_table_info('" + table + "')")) {
    std::string lowered = column[1];
    for (char& c : lowered) {
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    columns.push_back({column[0], lowered.find("'now'") != std::string::npos ? column[1] : ""});
  }
  return columns;
}

// What each clock default read while the migrations ran: a value among these was the moment of
// the replay, not data, and is left to the default so that a new database gets its own.
using ClockValues = std::map<std::string, std::set<std::string>>;

std::string replaced_now(std::string expression, const std::string& moment) {
  for (auto at = expression.find("'now'"); at != std::string::npos;
       at = expression.find("'now'", at + moment.size())) {
    expression.replace(at, 5, moment);
  }
  return expression;
}

// Every clock default of the schema at every second from `first` to `last` (Unix time).
ClockValues clock_values(sqlite3* db, long long first, long long last) {
  ClockValues seen;
  for (auto& table : rows(db, "SELECT name FROM sqlite_schema WHERE type = 'table'")) {
    for (const Column& column : columns_of(db, table[0])) {
      if (column.clock_default.empty()) {
        continue;
      }
      for (long long second = first; second <= last; ++second) {
        const std::string moment = "datetime(" + std::to_string(second) + ", 'unixepoch')";
        seen[column.clock_default].insert(
            rows(db, "SELECT " + replaced_now(column.clock_default, moment))[0][0]);
      }
    }
  }
  return seen;
}

long long unix_now(sqlite3* db) {
  return std::stoll(rows(db, "SELECT unixepoch('now')")[0][0]);
}

// Every row of the table as INSERT statements, rowids kept.
std::string table_rows(sqlite3* db, const std::string& table, const ClockValues& clock) {
  const std::vector<Column> columns = columns_of(db, table);
  std::string names;
  for (const Column& column : columns) {
    names += (names.empty() ? "" : ", ") + quoted_name(column.name);
  }
  const bool rowid = has_rowid(db, table);
  const std::string select = "SELECT " + std::string(rowid ? "rowid, " : "") + names + " FROM " +
                             quoted_name(table) + (rowid ? " ORDER BY rowid" : "");
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, select.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    fail("cannot read the rows of " + table, db);
  }
  std::string out;
  const int first = rowid ? 1 : 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::string written = rowid ? "rowid" : "";
    std::string values = rowid ? literal(stmt, 0) : "";
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const int at = first + static_cast<int>(i);
      if (!columns[i].clock_default.empty() && sqlite3_column_type(stmt, at) == SQLITE_TEXT) {
        const auto read = clock.find(columns[i].clock_default);
        const std::string value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, at));
        if (read != clock.end() && read->second.contains(value)) {
          continue;
        }
      }
      written += (written.empty() ? "" : ", ") + quoted_name(columns[i].name);
      values += (values.empty() ? "" : ", ") + literal(stmt, at);
    }
    out += "INSERT INTO " + quoted_name(table) + " (" + written + ") VALUES (" + values + ");\n";
  }
  sqlite3_finalize(stmt);
  return out;
}

// The shadow tables a virtual table keeps for itself; its CREATE statement makes them again.
std::set<std::string> shadow_tables(const std::vector<SchemaEntry>& entries) {
  std::set<std::string> shadows;
  for (const SchemaEntry& entry : entries) {
    if (entry.sql.starts_with("CREATE VIRTUAL TABLE")) {
      for (const char* suffix : {"_data", "_idx", "_content", "_docsize", "_config"}) {
        shadows.insert(entry.name + suffix);
      }
    }
  }
  return shadows;
}

std::string script_of(sqlite3* db, const ClockValues& clock) {
  std::vector<SchemaEntry> entries;
  for (auto& row : rows(db,
                        "SELECT type, name, sql FROM sqlite_schema WHERE sql IS NOT NULL AND "
                        "name NOT LIKE 'sqlite_%' AND name != 'schema_migrations' ORDER BY "
                        "rowid")) {
    entries.push_back({row[0], row[1], row[2]});
  }
  const std::set<std::string> shadows = shadow_tables(entries);
  std::string script;
  std::string data;
  for (const SchemaEntry& entry : entries) {
    if (entry.type == "table" && !shadows.contains(entry.name)) {
      script += entry.sql + ";\n";
      data += table_rows(db, entry.name, clock);
    }
  }
  script += data;
  if (!rows(db, "SELECT name FROM sqlite_schema WHERE name = 'sqlite_sequence'").empty()) {
    script += "DELETE FROM sqlite_sequence;\n" + table_rows(db, "sqlite_sequence", clock);
  }
  for (const char* type : {"index", "view", "trigger"}) {
    for (const SchemaEntry& entry : entries) {
      if (entry.type == type) {
        script += entry.sql + ";\n";
      }
    }
  }
  return script;
}

sqlite3* replayed_database(ClockValues& clock) {
  sqlite3* db = empty_database();
  const long long started = unix_now(db);
  for (const mirevast::db::Migration& migration : mirevast::db::embedded_migrations()) {
    exec(db, "BEGIN IMMEDIATE");
    exec(db, std::string(migration.sql));
    exec(db, "COMMIT");
  }
  clock = clock_values(db, started, unix_now(db));
  return db;
}

void write_source(const std::string& path, const std::string& script) {
  const std::string delimiter = "mirevast_schema";
  if (script.find(")" + delimiter + "\"") != std::string::npos) {
    fail("the script contains the literal's end marker", nullptr);
  }
  std::ofstream out(path, std::ios::binary);
  out << "// Generated at build time by tools/final_schema.cpp from apps/desktop/migrations.\n"
         "#include \"db/final_schema.hpp\"\n\nnamespace mirevast::db {\n\n"
         "std::string_view final_schema_script() {\n  return R\""
      << delimiter << "(" << script << ")" << delimiter
      << "\";\n}\n\n}  // namespace mirevast::db\n";
  if (!out) {
    fail("cannot write " + path, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: final_schema <output .cpp>\n");
    return 2;
  }
  ClockValues clock;
  sqlite3* replayed = replayed_database(clock);
  const std::string script = script_of(replayed, clock);
  // The script must make what the replay made.
  sqlite3* direct = empty_database();
  const long long started = unix_now(direct);
  exec(direct, "BEGIN IMMEDIATE");
  exec(direct, script);
  exec(direct, "COMMIT");
  if (script_of(direct, clock_values(direct, started, unix_now(direct))) != script) {
    fail("the script does not make the schema it was read from", nullptr);
  }
  sqlite3_close(direct);
  sqlite3_close(replayed);
  write_source(argv[1], script);
  return 0;
}
