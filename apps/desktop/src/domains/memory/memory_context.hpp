#pragma once
// The memories a chat turn shows the model: the live memories that hold words of the user's
// message, best first, written as one block grouped by kind. A memory holds a word where it
// holds it in a form, a spelling or a compound, by the program's one German word rule; a
// compound of the message ("Kontostand", "Rechnungsnummer") also stands for its first part, so
// a question about the balance finds a memory about the account.

#include <sqlite3.h>

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"

#include "domains/memory/memory_store.hpp"
#include "domains/memory/memory_words.hpp"

namespace mirevast::memory {

// The words that carry meaning, with the first part of each compound among them.
WordSet context_words(const WordSet& words);

// 10 per word of the query the memory holds, plus its confidence; none without such a word.
std::optional<double> rate_memory_for_query(const WordMatcher& query, const MemoryRecord& memory);

// At most `limit` memories, highest weight first; equal weights keep the order given.
std::vector<MemoryRecord> select_context_memories(std::string_view message,
                                                  std::vector<MemoryRecord> memories,
                                                  std::size_t limit);

// select_context_memories over the live memories of the scope, newest first (equal times by
// id), found through the word index: only the memories that hold a word of the message are
// read, and of a word held by a great many memories only as many as can still rank.
std::expected<std::vector<MemoryRecord>, db::DbError> find_context_memories(
    sqlite3* db, std::string_view scope, std::string_view message, std::size_t limit);

// The block for the model's instructions; none for no memory.
std::optional<std::string> format_memory_context(const std::vector<MemoryRecord>& memories);

}  // namespace mirevast::memory
