#include "domains/memory/memory_word_index.hpp"

#include <algorithm>
#include <set>

#include "base/german_stem.hpp"
#include "base/try.hpp"
#include "base/unicode_case.hpp"
#include "base/utf8.hpp"
#include "base/word_character.hpp"
#include "db/immediate_transaction.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "db/trigram_phrase.hpp"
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
  // A changed memory's words left the index with its old text (the update's trigger).
  if (due.content) {
    MIREVAST_TRY(
        auto insert,
        db::Statement::prepare(db, "INSERT INTO memory_word_parts (rowid, words) VALUES (?, ?)"));
    MIREVAST_TRY(insert.bind_int64(1, due.id).bind_text(2, indexed_words(*due.content)).run());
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

}  // namespace

std::string indexed_words(std::string_view content) {
  std::set<std::string> words;
  for (std::string_view piece : base::word_pieces(content)) {
    if (base::utf8_length(piece) >= db::kLeastTrigramText) {
      words.insert(base::without_diacritics(base::to_lower(piece)));
    }
  }
  std::string text;
  for (const std::string& word : words) {
    text += (text.empty() ? "" : " ") + word;
  }
  return text;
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

std::expected<WordHolders, db::DbError> memories_with_word_holding(
    sqlite3* db, std::string_view key, std::optional<std::int64_t> limit) {
  if (base::utf8_length(key) < db::kLeastTrigramText) {
    return WordHolders{};
  }
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "SELECT rowid FROM memory_word_parts WHERE memory_word_parts MATCH "
                              "?1 ORDER BY rowid LIMIT ?2"));
  stmt.bind_text(1, db::trigram_phrase(key)).bind_int64(2, limit.value_or(-1));
  WordHolders holders;
  MIREVAST_TRY(holders.ids,
               db::read_rows(stmt, [](const db::Statement& row) { return row.column_int64(0); }));
  holders.complete = !limit || static_cast<std::int64_t>(holders.ids.size()) < *limit;
  return holders;
}

std::expected<WordHolders, db::DbError> memories_with_word_holding_any(
    sqlite3* db, const std::vector<std::string>& keys, std::optional<std::int64_t> limit) {
  WordHolders all;
  for (const std::string& key : keys) {
    MIREVAST_TRY(auto holders, memories_with_word_holding(db, key, limit));
    all.complete = all.complete && holders.complete;
    all.ids.insert(all.ids.end(), holders.ids.begin(), holders.ids.end());
  }
  std::ranges::sort(all.ids);
  all.ids.erase(std::ranges::unique(all.ids).begin(), all.ids.end());
  return all;
}

}  // namespace mirevast::memory
