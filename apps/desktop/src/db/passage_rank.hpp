#pragma once
// passage_rank, the ranking function of passage search, for every pooled connection:
//   passage_rank(source_search, <weight per indexed column>..., limit, hits)
// It gives exactly the value of the engine's bm25() with the same column weights, with two
// savings that leave the best `limit` rows and their values as they are:
// - a phrase's rarity is worked out only once a row holds it (the account filter, weighted 0,
//   is never walked), from `hits` (a blob of one 64-bit count per phrase, -1 where unknown)
//   where the caller knows it;
// - a row's length comes from the lengths the connection keeps of source_search (RowLengths),
//   not from the stored size of each match;
// - where a length must be read from the index after all (inside a transaction that wrote), a row
// that
//   cannot reach the best `limit` rows seen so far, even at the least length its matches
//   allow, is not measured and gets +infinity.
// So the best `limit` rows of "ORDER BY passage_rank(...) LIMIT limit" are those of bm25.
// The registration also makes the connection's SearchMemory and passage_frequencies, which
// reads the postings kept there.

#include <sqlite3.h>

#include <expected>

#include "db/db_error.hpp"

namespace mirevast::db {

std::expected<void, DbError> register_passage_rank(sqlite3* db);

}  // namespace mirevast::db
