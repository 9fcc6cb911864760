#include "domains/memory/forget/memory_forget.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/try.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"
#include "domains/memory/forget/memory_forget_match.hpp"
#include "domains/memory/memory_delete.hpp"
#include "domains/memory/memory_word_index.hpp"

namespace mirevast::memory {

namespace {

// The newest memory that replaced this one; for a live memory only rejected corrections can,
// and they go with what they tried to correct.
std::expected<std::optional<std::int64_t>, db::DbError> single_successor(sqlite3* db,
                                                                         std::int64_t id,
                                                                         std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::account_row_statement(db,
                                         "SELECT id FROM memories WHERE supersedes_id = ? AND "
                                         "account_scope = ? ORDER BY id DESC LIMIT 2",
                                         id, scope));
  MIREVAST_TRY(const bool first, stmt.step());
  if (!first) {
    return std::nullopt;
  }
  const std::int64_t successor = stmt.column_int64(0);
  MIREVAST_TRY(const bool second, stmt.step());
  if (second) {
    return std::nullopt;
  }
  return successor;
}

// The top of the chain above a memory, where deleting starts so the whole chain can go.
std::expected<std::int64_t, db::DbError> chain_top(sqlite3* db, std::int64_t id,
                                                   std::string_view scope) {
  for (;;) {
    MIREVAST_TRY(const auto successor, single_successor(db, id, scope));
    if (!successor) {
      return id;
    }
    id = *successor;
  }
}

// The memories that hold the word of the request held by the fewest of them. Every word is read
// only up to a limit that widens until a word is read whole, so a word that most memories hold
// costs no more than the rarest word of the request.
std::expected<std::vector<std::int64_t>, db::DbError> memories_with_every_key(
    sqlite3* db, const std::vector<std::vector<std::string>>& words) {
  if (words.empty()) {
    return std::vector<std::int64_t>{};
  }
  MIREVAST_TRY(index_due_memory_words(db));
  for (std::int64_t limit = 64;; limit *= 8) {
    std::optional<std::vector<std::int64_t>> fewest;
    for (const std::vector<std::string>& keys : words) {
      MIREVAST_TRY(auto holders, memories_with_word_holding_any(db, keys, limit));
      if (holders.complete && (!fewest || holders.ids.size() < fewest->size())) {
        fewest = std::move(holders.ids);
      }
    }
    if (fewest) {
      return std::move(*fewest);
    }
  }
}

}  // namespace

std::vector<MemoryRecord> filter_memory_rows(const std::vector<MemoryRecord>& rows,
                                             const WordSet& words) {
  const WordMatcher stems(words);
  std::vector<MemoryRecord> kept;
  for (const MemoryRecord& row : rows) {
    if (stems.all_in(row.content)) {
      kept.push_back(row);
    }
  }
  return kept;
}

std::expected<ForgetOutcome, db::DbError> forget_matching_memories(sqlite3* db,
                                                                   std::string_view scope,
                                                                   std::string_view subject) {
  const WordSet words = significant_words(subject);
  const WordMatcher stems(words);
  if (stems.empty()) {
    return ForgetNothing{};  // a request naming nothing matches nothing
  }
  // Every word must stand in a memory it names, so the memories of the rarest word are all
  // there is to judge.
  MIREVAST_TRY(const auto holders, memories_with_every_key(db, stems.keys()));
  std::vector<MemoryText> mentioning;
  MIREVAST_TRY(auto live, live_memories_among(db, scope, holders));
  for (MemoryRecord& memory : live) {
    if (stems.all_in(memory.content)) {
      mentioning.push_back({std::to_string(memory.id), std::move(memory.content)});
    }
  }
  const ForgetMatch match = match_forget_subject(mentioning, subject);
  if (const auto* several = std::get_if<Ambiguous>(&match)) {
    return ForgetAmbiguous{several->contents};
  }
  Forgotten forgotten;
  if (const auto* one = std::get_if<ForgetNamesOne>(&match)) {
    const std::int64_t id = std::stoll(one->memory.id);
    MIREVAST_TRY(auto named, get_memory(db, id, scope));
    forgotten.memories.push_back(std::move(named));
    MIREVAST_TRY(const std::int64_t top, chain_top(db, id, scope));
    MIREVAST_TRY(delete_memory_chain(db, top, scope));
  }
  // Read after the live deletion, so nothing is deleted twice.
  MIREVAST_TRY(const auto heads, unconfirmed_heads_among(db, scope, holders));
  for (const MemoryRecord& row : filter_memory_rows(heads, words)) {
    MIREVAST_TRY(delete_memory_chain(db, row.id, scope));
    forgotten.memories.push_back(row);
  }
  if (forgotten.memories.empty()) {
    return ForgetNothing{};
  }
  return forgotten;
}

}  // namespace mirevast::memory
