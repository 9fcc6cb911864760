#pragma once
// The memories a chat turn shows the model: the live memories that share search terms with the
// user's message, best first, written as one block grouped by kind. Search terms are the match
// keys of the words, with German compounds ("Kontostand", "Rechnungsnummer") also standing for
// their leading part, so a question about the balance finds a memory about the account.

#include <sqlite3.h>

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/db_error.hpp"

#include "domains/memory/memory_store.hpp"
#include "domains/memory/memory_words.hpp"

namespace mirevast::memory {

// The match keys of the words, filler words left out, plus the leading part of a compound.
WordSet expand_search_terms(const WordSet& words);

// 10 per shared term plus the memory's confidence; none without a shared term.
std::optional<double> rate_memory_for_query(const WordSet& query_terms, const MemoryRecord& memory);

// The best memories for a message among those offered one by one, newest first: at most
// `limit`, highest weight first, equal weights in the order offered. Only those kept are held,
// so a turn over thousands of memories never holds them all.
class ContextMemoryRanking {
 public:
  ContextMemoryRanking(std::string_view message, std::size_t limit);

  void offer(MemoryRecord memory);
  std::vector<MemoryRecord> take() &&;

 private:
  WordSet query_terms_;
  std::size_t limit_;
  std::vector<std::pair<double, MemoryRecord>> kept_;  // best first
};

// At most `limit` memories, highest weight first; equal weights keep the order given.
std::vector<MemoryRecord> select_context_memories(std::string_view message,
                                                  std::vector<MemoryRecord> memories,
                                                  std::size_t limit);

// select_context_memories over the live memories of the scope, read one by one. Of each
// memory only id, type, content and confidence are read: all the block needs.
std::expected<std::vector<MemoryRecord>, db::DbError> find_context_memories(
    sqlite3* db, std::string_view scope, std::string_view message, std::size_t limit);

// The block for the model's instructions; none for no memory.
std::optional<std::string> format_memory_context(const std::vector<MemoryRecord>& memories);

}  // namespace mirevast::memory
