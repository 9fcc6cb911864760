#pragma once
// The word index of the memories (table memory_word_parts, a trigram index of each memory's
// words without diacritics): which memories hold a word that holds a given key (the keys of the
// word rule, base::TypedWord::keys), so that a form, a spelling or a compound of a word is found.
// A chat turn and a forget request look their candidates up here and judge only those by their
// text, so what they cost follows the memories that share a word with the request, not the
// number of memories. The triggers queue every memory whose text is new; its words are written
// here before the next look-up, whoever wrote the row.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"

namespace mirevast::memory {

// What a text is indexed by: its words of three letters or more without diacritics, each once,
// between blanks.
std::string indexed_words(std::string_view content);

// Writes the words of the memories queued since the last call; nothing when none is.
std::expected<void, db::DbError> index_due_memory_words(sqlite3* db);

// The memories, of every scope and status, with an indexed word that holds a key of three
// letters or more: their ids, ascending, and whether that is all of them. With a limit,
// reading stops after `limit` memories, so that a key held by a great many memories is told
// from one held by few without reading them all.
struct WordHolders {
  std::vector<std::int64_t> ids;
  bool complete = true;
};

std::expected<WordHolders, db::DbError> memories_with_word_holding(
    sqlite3* db, std::string_view key, std::optional<std::int64_t> limit = std::nullopt);

// The memories with a word that holds any of the keys: one word's candidates.
std::expected<WordHolders, db::DbError> memories_with_word_holding_any(
    sqlite3* db, const std::vector<std::string>& keys,
    std::optional<std::int64_t> limit = std::nullopt);

}  // namespace mirevast::memory
