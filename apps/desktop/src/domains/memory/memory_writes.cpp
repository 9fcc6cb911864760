/*
 * Stores new memories in SQLite unless the scope already keeps the same text. Both insert
 * functions fill a NewMemory and hand it to store_unless_duplicate, which looks for the text,
 * inserts the row with its first version when nothing is found, and reads the record back. Lookup
 * and insert are separate statements, so they act as one only inside a transaction;
 * write_confirmed_memory opens one, the other two functions do not.
 */
#include "domains/memory/memory_writes.hpp"

#include <optional>
#include <string>

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "domains/memory/memory_sensitivity.hpp"
#include "domains/memory/memory_versions.hpp"

namespace mirevast::memory {

namespace {

// The rule of SQL's lower(trim(x)): blanks off both ends, then only A to Z lowered.
std::string normalized_content(std::string_view content) {
  // Only the space character counts, as in SQLite's trim with one argument; a tab or a newline
  // stays. For "  Likes Tea " first is 2 and the last non-blank is at 10, so 9 characters are
  // copied.
  const auto first = content.find_first_not_of(' ');
  // Empty or all-blank content ends here; substr would throw std::out_of_range for npos.
  if (first == std::string_view::npos) {
    return {};
  }
  std::string out(content.substr(first, content.find_last_not_of(' ') - first + 1));
  for (char& c : out) {
    // SQLite's built-in lower() also leaves other bytes alone. A locale-aware conversion here
    // could make the two sides of the comparison in find_same_memory disagree.
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

// The views borrow the caller's text, so a NewMemory must not outlive the call it is built for.
struct NewMemory {
  std::string_view scope;
  std::string_view kind;
  std::string_view content;
  std::string_view source;
  double confidence;
  std::string_view status;
};

// Inserts the row and its "created" version; gives the new id.
std::expected<std::int64_t, db::DbError> insert_new_memory(sqlite3* db, const NewMemory& memory) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "INSERT INTO memories (account_scope, type, content, source, "
                              "confidence, sensitivity, validation_status) VALUES (?, ?, ?, ?, ?, "
                              "?, ?) RETURNING id"));
  stmt.bind_text(1, memory.scope)
      .bind_text(2, memory.kind)
      .bind_text(3, memory.content)
      .bind_text(4, memory.source)
      .bind_text(6, is_sensitive_memory_text(memory.content))
      .bind_text(7, memory.status);
  // Placeholder 5 is left out of the chain above and filled through the raw handle. It has to be
  // bound before the statement runs, or the confidence would go in as NULL.
  sqlite3_bind_double(stmt.handle(), 5, memory.confidence);
  MIREVAST_TRY(const std::int64_t id, db::returned_id(stmt));
  // The row is already inserted at this point, so if the version fails, only a rollback of the
  // surrounding transaction takes the row out again.
  MIREVAST_TRY(insert_memory_version(db, id, memory.content, "created"));
  return id;
}

std::expected<MemoryRecord, db::DbError> store_unless_duplicate(sqlite3* db,
                                                                const NewMemory& memory) {
  MIREVAST_TRY(const auto duplicate, find_same_memory(db, memory.scope, memory.content));
  // The existing row wins and the new kind, source, confidence and status are dropped: a confirmed
  // text that meets a pending one gives back the pending record.
  if (duplicate) {
    return get_memory(db, *duplicate, memory.scope);
  }
  MIREVAST_TRY(const std::int64_t id, insert_new_memory(db, memory));
  return get_memory(db, id, memory.scope);
}

}  // namespace

std::expected<std::optional<std::int64_t>, db::DbError> find_same_memory(sqlite3* db,
                                                                         std::string_view scope,
                                                                         std::string_view content) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "SELECT id FROM memories WHERE account_scope = ? AND "
                              "lower(trim(content)) = ? AND validation_status != 'rejected' "
                              "ORDER BY id LIMIT 1"));
  // SQL normalizes the column and normalized_content the argument, so both must follow one rule:
  // stored "Likes Tea" and a new " likes tea " meet as "likes tea". A rejected row does not match,
  // so its text can be stored anew.
  stmt.bind_text(1, scope).bind_text(2, normalized_content(content));
  MIREVAST_TRY(const bool found, stmt.step());
  if (!found) {
    return std::nullopt;
  }
  return stmt.column_int64(0);
}

std::expected<MemoryRecord, db::DbError> insert_memory_candidate(
    sqlite3* db, std::string_view scope, std::string_view kind, std::string_view content,
    std::string_view source, double confidence) {
  return store_unless_duplicate(db, {scope, kind, content, source, confidence, "pending"});
}

std::expected<MemoryRecord, db::DbError> insert_confirmed_memory(sqlite3* db,
                                                                 std::string_view scope,
                                                                 std::string_view kind,
                                                                 std::string_view content,
                                                                 std::string_view source) {
  return store_unless_duplicate(db, {scope, kind, content, source, 1.0, "confirmed"});
}

std::expected<MemoryRecord, db::DbError> write_confirmed_memory(sqlite3* db, std::string_view scope,
                                                                std::string_view kind,
                                                                std::string_view content,
                                                                std::string_view source) {
  MemoryRecord stored;
  MIREVAST_TRY(db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    // The callback returns no value, so the record leaves through the captured variable. An error
    // takes the early return and stored is never handed out half filled.
    MIREVAST_TRY(stored, insert_confirmed_memory(db, scope, kind, content, source));
    return {};
  }));
  return stored;
}

}  // namespace mirevast::memory
