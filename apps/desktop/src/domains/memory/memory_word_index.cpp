#include "domains/memory/memory_word_index.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "domains/memory/memory_words.hpp"

namespace mirevast::memory {

namespace {

// Read a batch at a time, so a queue of a whole upgraded table is not held at once.
constexpr std::int64_t kDueBatch = 2000;

struct DueMemory {
  std::int64_t id = 0;
  std::optional<std::string> content;  // none when the memory is gone
};

std::expected<bool, db::DbError> any_due(sqlite3* db) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, "SELECT 1 FROM memory_words_due LIMIT 1"));
  return stmt.step();
}

std::expected<std::vector<DueMemory>, db::DbError> next_due(sqlite3* db) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "SELECT d.memory_id, m.content FROM memory_words_due d LEFT JOIN "
                              "memories m ON m.id = d.memory_id ORDER BY d.memory_id LIMIT ?"));
  stmt.bind_int64(1, kDueBatch);
  return db::read_rows(stmt, [](const db::Statement& row) {
    return DueMemory{row.column_int64(0), row.column_optional_text(1)};
  });
}

std::expected<void, db::DbError> write_words(sqlite3* db, const DueMemory& due) {
  MIREVAST_TRY(auto insert,
               db::Statement::prepare(
                   db, "INSERT OR IGNORE INTO memory_words (word, memory_id) VALUES (?, ?)"));
  for (const std::string& word : indexed_words(due.content.value_or(""))) {
    MIREVAST_TRY(insert.reset().bind_text(1, word).bind_int64(2, due.id).run());
  }
  MIREVAST_TRY(auto done,
               db::Statement::prepare(db, "DELETE FROM memory_words_due WHERE memory_id = ?"));
  return done.bind_int64(1, due.id).run();
}

std::expected<void, db::DbError> index_queue(sqlite3* db) {
  for (;;) {
    MIREVAST_TRY(const auto batch, next_due(db));
    if (batch.empty()) {
      return {};
    }
    for (const DueMemory& due : batch) {
      MIREVAST_TRY(write_words(db, due));
    }
  }
}

// Past every text that starts with the key: no UTF-8 text holds the byte 0xFF.
std::string after_prefix(std::string_view key) {
  return std::string(key) + '\xFF';
}

}  // namespace

std::vector<std::string> indexed_words(std::string_view content) {
  std::vector<std::string> words;
  for (const std::string& word : word_set(content)) {
    words.push_back(fold_umlauts(word));
  }
  return words;
}

std::expected<void, db::DbError> index_due_memory_words(sqlite3* db) {
  MIREVAST_TRY(const bool due, any_due(db));
  if (!due) {
    return {};
  }
  if (sqlite3_get_autocommit(db) == 0) {
    return index_queue(db);  // part of the caller's transaction
  }
  return db::in_immediate_transaction(db, [&] { return index_queue(db); });
}

std::expected<WordHolders, db::DbError> memories_with_word_starting(
    sqlite3* db, std::string_view key, std::optional<std::int64_t> limit) {
  if (key.empty()) {
    return WordHolders{};
  }
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "SELECT memory_id FROM memory_words WHERE word >= ?1 AND word < ?2 "
                              "LIMIT ?3"));
  const std::string end = after_prefix(key);
  stmt.bind_text(1, key).bind_text(2, end).bind_int64(3, limit.value_or(-1));
  WordHolders holders;
  MIREVAST_TRY(holders.ids,
               db::read_rows(stmt, [](const db::Statement& row) { return row.column_int64(0); }));
  holders.complete = !limit || static_cast<std::int64_t>(holders.ids.size()) < *limit;
  std::ranges::sort(holders.ids);
  holders.ids.erase(std::ranges::unique(holders.ids).begin(), holders.ids.end());
  return holders;
}

}  // namespace mirevast::memory
