#pragma once
// The word index of the memories (table memory_words): which memories hold a word that starts
// with a given key. A chat turn and a forget request look their candidates up here and judge
// only those by their text, so what they cost follows the memories that share a word with the
// request, not the number of memories. The triggers queue every memory whose text is new;
// its words are written here before the next look-up, whoever wrote the row.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"

namespace mirevast::memory {

// The words a text is indexed by: those of word_set, with their umlauts folded.
std::vector<std::string> indexed_words(std::string_view content);

// Writes the words of the memories queued since the last call; nothing when none is.
std::expected<void, db::DbError> index_due_memory_words(sqlite3* db);

// The memories, of every scope and status, with an indexed word that starts with a key:
// their ids, ascending, and whether that is all of them. With a limit, reading stops after
// `limit` index entries, so that a key held by a great many memories is told from one held
// by few without reading them all.
struct WordHolders {
  std::vector<std::int64_t> ids;
  bool complete = true;
};

std::expected<WordHolders, db::DbError> memories_with_word_starting(
    sqlite3* db, std::string_view key, std::optional<std::int64_t> limit = std::nullopt);

}  // namespace mirevast::memory
