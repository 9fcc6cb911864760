#pragma once
// Reads of the local memories of one account scope.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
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

// The highest memory id given out, of any scope: a bound of how many memories there are that
// costs one index step.
std::expected<std::int64_t, db::DbError> highest_memory_id(sqlite3* db);

// The live memories among the given ids, newest first, with only what a chat turn's context
// reads of them filled in: id, type, content, confidence and created_at.
std::expected<std::vector<MemoryRecord>, db::DbError> live_memories_among(
    sqlite3* db, std::string_view scope, std::span<const std::int64_t> ids);

// Each live memory in turn, highest confidence first, then newest first, filled in as by
// live_memories_among, until `visit` answers false.
std::expected<void, db::DbError> walk_live_memories_by_confidence(
    sqlite3* db, std::string_view scope, const std::function<bool(MemoryRecord)>& visit);

// The id and content of each live memory, in the same order: all that matching by words
// needs, without reading whole records.
std::expected<std::vector<MemoryText>, db::DbError> list_live_memory_texts(sqlite3* db,
                                                                           std::string_view scope);

// The pending and rejected memories among the given ids that no other memory replaces, newest
// first: the ones a forget request removes beside the live memory it names.
std::expected<std::vector<MemoryRecord>, db::DbError> unconfirmed_heads_among(
    sqlite3* db, std::string_view scope, std::span<const std::int64_t> ids);

}  // namespace mirevast::memory
