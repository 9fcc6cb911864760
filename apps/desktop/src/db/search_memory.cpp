/*
 * Keeps one SearchMemory per connection in a map shared by the whole process, and reads the
 * index's own records to tell its state and totals. The map owns the memories; callers get plain
 * pointers, good until the memory is forgotten or replaced.
 */
#include "db/search_memory.hpp"

#include <map>
#include <memory>
#include <mutex>

#include "db/statement.hpp"

namespace mirevast::db {

namespace {

// Guards the map only, not the contents of a memory, which are used after the lock is released.
std::mutex memories_mutex;
std::map<sqlite3*, std::unique_ptr<SearchMemory>> memories;

// No row, a failed prepare and a failed step all give none.
std::optional<std::vector<unsigned char>> data_record(sqlite3* db, const char* sql) {
  auto stmt = Statement::prepare(db, sql);
  if (!stmt) {
    return std::nullopt;
  }
  const auto row = stmt->step();
  if (!row || !*row) {
    return std::nullopt;
  }
  return stmt->column_blob(0);
}

// The engine's varint: seven bits a byte, most significant first, the ninth byte whole.
std::optional<std::int64_t> read_varint(const std::vector<unsigned char>& bytes, std::size_t& at) {
  std::uint64_t value = 0;
  for (int i = 0; i < 9; ++i) {
    if (at >= bytes.size()) {
      return std::nullopt;
    }
    const unsigned char byte = bytes[at++];
    // Eight bytes of seven bits and one of eight make 64. A shorter example: 0x81 0x00 is (1 << 7)
    // | 0 = 128.
    if (i == 8) {
      return static_cast<std::int64_t>((value << 8) | byte);
    }
    value = (value << 7) | (byte & 0x7F);
    if ((byte & 0x80) == 0) {
      return static_cast<std::int64_t>(value);
    }
  }
  return std::nullopt;
}

}  // namespace

SearchMemory* remember_search_memory(sqlite3* db) {
  const std::scoped_lock lock(memories_mutex);
  auto& memory = memories[db];
  // A second call for the same handle destroys the earlier memory.
  memory = std::make_unique<SearchMemory>(db);
  return memory.get();
}

void forget_search_memory(SearchMemory* memory) {
  const std::scoped_lock lock(memories_mutex);
  std::erase_if(memories, [&](const auto& entry) { return entry.second.get() == memory; });
}

SearchMemory* search_memory(sqlite3* db) {
  const std::scoped_lock lock(memories_mutex);
  const auto found = memories.find(db);
  return found == memories.end() ? nullptr : found->second.get();
}

std::optional<std::vector<unsigned char>> index_structure(sqlite3* db) {
  return data_record(db, "SELECT block FROM source_search_data WHERE id = 10");
}

std::optional<IndexTotals> index_totals(sqlite3* db) {
  // The averages record: the number of rows, then the tokens of each column.
  const auto record = data_record(db, "SELECT block FROM source_search_data WHERE id = 1");
  if (!record) {
    return std::nullopt;
  }
  std::size_t at = 0;
  const auto rows = read_varint(*record, at);
  // Without rows there is no average to form, so an empty index gives none.
  if (!rows || *rows <= 0) {
    return std::nullopt;
  }
  IndexTotals totals{*rows, 0};
  // The bytes 3, 5, 2 mean 3 rows and 5 + 2 = 7 tokens.
  while (at < record->size()) {
    const auto tokens = read_varint(*record, at);
    if (!tokens) {
      return std::nullopt;
    }
    totals.tokens += *tokens;
  }
  return totals;
}

bool reads_committed_index(sqlite3* db) {
  // With no schema named, SQLite reports the highest state of all attached databases, so a write
  // to any of them counts.
  return sqlite3_txn_state(db, nullptr) != SQLITE_TXN_WRITE;
}

}  // namespace mirevast::db
