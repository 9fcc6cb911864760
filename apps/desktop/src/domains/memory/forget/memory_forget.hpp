#pragma once
// Forgetting what a request names by words: the one live memory that mentions every
// significant word, with its chain, and the pending or rejected memories of the same words,
// so the text does not linger elsewhere. Several live matches delete nothing and are listed.

#include <sqlite3.h>

#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "db/db_error.hpp"
#include "domains/memory/memory_store.hpp"
#include "domains/memory/memory_words.hpp"

namespace mirevast::memory {

// The memories deleted, as they were before.
struct Forgotten {
  std::vector<MemoryRecord> memories;
};

// The live memories the words fit; the caller asks which one is meant.
struct ForgetAmbiguous {
  std::vector<std::string> contents;
};

struct ForgetNothing {};

using ForgetOutcome = std::variant<Forgotten, ForgetAmbiguous, ForgetNothing>;

// The rows whose content mentions all the words, in their order; an empty set keeps none.
std::vector<MemoryRecord> filter_memory_rows(const std::vector<MemoryRecord>& rows,
                                             const WordSet& words);

// Each chain is deleted in a transaction of its own; a failure stops the forgetting with the
// error, and what was deleted before stays deleted.
std::expected<ForgetOutcome, db::DbError> forget_matching_memories(sqlite3* db,
                                                                   std::string_view scope,
                                                                   std::string_view subject);

}  // namespace mirevast::memory
