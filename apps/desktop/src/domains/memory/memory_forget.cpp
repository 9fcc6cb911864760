#include "domains/memory/memory_forget.hpp"

#include <algorithm>
#include <cstdint>

#include "base/try.hpp"
#include "db/statement.hpp"
#include "domains/memory/memory_delete.hpp"
#include "domains/memory/memory_forget_match.hpp"

namespace mirevast::memory {

namespace {

// The newest memory that replaced this one; for a live memory only rejected corrections can,
// and they go with what they tried to correct.
std::expected<std::optional<std::int64_t>, db::DbError> single_successor(sqlite3* db,
                                                                         std::int64_t id,
                                                                         std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "SELECT id FROM memories WHERE supersedes_id = ? AND "
                                      "account_scope = ? ORDER BY id DESC LIMIT 2"));
  stmt.bind_int64(1, id).bind_text(2, scope);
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

}  // namespace

std::vector<MemoryRecord> filter_memory_rows(const std::vector<MemoryRecord>& rows,
                                             const WordSet& words) {
  const WordStems stems(words);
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
  // Only the live memories that mention the words are held; the match then decides.
  const WordStems stems(significant_words(subject));
  std::vector<MemoryText> mentioning;
  MIREVAST_TRY(for_each_context_memory(db, scope, [&](MemoryRecord memory) {
    if (stems.all_in(memory.content)) {
      mentioning.push_back({std::to_string(memory.id), std::move(memory.content)});
    }
  }));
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
  MIREVAST_TRY(const auto heads, list_unconfirmed_heads(db, scope));
  for (const MemoryRecord& row : filter_memory_rows(heads, significant_words(subject))) {
    MIREVAST_TRY(delete_memory_chain(db, row.id, scope));
    forgotten.memories.push_back(row);
  }
  if (forgotten.memories.empty()) {
    return ForgetNothing{};
  }
  return forgotten;
}

}  // namespace mirevast::memory
