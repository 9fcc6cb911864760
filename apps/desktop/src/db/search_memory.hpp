#pragma once
// What one connection keeps of the passage index between searches: the length of every row and
// the postings of common tokens, both of one state of the index, and how that state is known.
// passage_rank's registration makes it; it goes when the connection closes.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "db/kept_postings.hpp"
#include "db/row_lengths.hpp"

namespace mirevast::db {

struct SearchMemory {
  explicit SearchMemory(sqlite3* db) : lengths(db) {}
  RowLengths lengths;
  KeptPostings postings;
};

// Makes the connection's memory, found by search_memory until forget_search_memory.
SearchMemory* remember_search_memory(sqlite3* db);
void forget_search_memory(SearchMemory* memory);
// None for a connection without passage_rank.
SearchMemory* search_memory(sqlite3* db);

// The index's structure record: its segments and a counter of their writes, which every
// committed write of the index changes.
std::optional<std::vector<unsigned char>> index_structure(sqlite3* db);

// The index's number of rows and of tokens over all columns, as bm25 reads them.
struct IndexTotals {
  std::int64_t rows = 0;
  std::int64_t tokens = 0;
};
std::optional<IndexTotals> index_totals(sqlite3* db);

// Whether what is kept may stand for the index as this connection reads it: not while the
// connection's own writes may be waiting in the engine's memory.
bool reads_committed_index(sqlite3* db);

}  // namespace mirevast::db
