#pragma once
// Reads of the local memories of one account scope.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "domains/memory/memory_reference.hpp"

namespace mirevast::memory {

struct MemoryRecord {
  std::int64_t id = 0;
  std::string type;
  std::string content;
  std::string source;
  double confidence = 0;
  std::string validation_status;  // "pending", "confirmed" or "rejected"
  std::string sensitivity;        // "normal" or "sensitive"
  std::optional<std::int64_t> supersedes_id;
  std::string account_scope;
  std::optional<std::string> cloud_id;
  std::optional<std::string> cloud_supersedes_id;
  std::string created_at;
  std::string updated_at;
};

// Every memory of the scope, of one type when one is given.
std::expected<std::vector<MemoryRecord>, db::DbError> list_memories(
    sqlite3* db, std::string_view scope, std::optional<std::string_view> type = std::nullopt);

// The memory with this id in the scope; row-not-found for an unknown id or another scope's.
std::expected<MemoryRecord, db::DbError> get_memory(sqlite3* db, std::int64_t id,
                                                    std::string_view scope);

// The live memories, newest first: confirmed and replaced by no correction, local or cloud,
// that still stands. A rejected correction hides nothing, so its original stays live.
std::expected<std::vector<MemoryRecord>, db::DbError> list_confirmed_memories(
    sqlite3* db, std::string_view scope);

// Each live memory in turn, newest first, with only what a chat turn's context reads of it
// filled in: id, type, content and confidence. A turn looks at every live memory, so it
// neither reads more of each nor holds them all at once.
std::expected<void, db::DbError> for_each_context_memory(
    sqlite3* db, std::string_view scope, const std::function<void(MemoryRecord)>& visit);

// The id and content of each live memory, in the same order: all that matching by words
// needs, without reading whole records.
std::expected<std::vector<MemoryText>, db::DbError> list_live_memory_texts(sqlite3* db,
                                                                           std::string_view scope);

// The pending and rejected memories that no other memory replaces, newest first: the ones a
// forget request removes beside the live memory it names.
std::expected<std::vector<MemoryRecord>, db::DbError> list_unconfirmed_heads(
    sqlite3* db, std::string_view scope);

}  // namespace mirevast::memory
