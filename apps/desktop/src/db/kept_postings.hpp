#pragma once
// The postings of the passage index's common tokens, held in memory by each connection: for
// every row that holds the token, the row and its weighted frequency there. A search whose
// terms stand in a large share of the passages then intersects and ranks them in the program
// instead of walking the index document by document, which at a million passages is most of
// its time. Like the row lengths, the postings belong to one state of the index, known by its
// structure record; another state drops them all. A token is loaded on its first use; all
// connections together keep at most kKeptPostingsBudget bytes, the least recently used go
// first, and a token that does not fit is not kept (its search runs in the index).

#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "db/db_error.hpp"

namespace mirevast::db {

inline constexpr std::size_t kKeptPostingsBudget = std::size_t{96} << 20;

// The indexed columns of source_search: text, context, owner.
inline constexpr int kIndexedColumns = 3;

// The weight of a match in each indexed column.
using ColumnWeights = std::array<double, kIndexedColumns>;

struct Postings {
  std::vector<std::uint32_t> rows;         // ascending
  std::vector<std::uint16_t> frequencies;  // weighted, one per row; none where not asked for
  std::size_t bytes() const;
};

class KeptPostings {
 public:
  // `budget`: the bytes all connections may keep together when this one loads a token.
  explicit KeptPostings(std::size_t budget = kKeptPostingsBudget) : budget_(budget) {}
  KeptPostings(const KeptPostings&) = delete;
  KeptPostings& operator=(const KeptPostings&) = delete;
  ~KeptPostings();

  // Drops everything kept unless it was read from the index in the state `structure` with
  // these weights.
  void follow(std::span<const unsigned char> structure, const ColumnWeights& weights);

  // The postings of `match`, an expression of one phrase, read from the index on first use,
  // with or without the frequencies (a filter needs only the rows, which read several times
  // faster); none when they would not fit the budget or cannot be kept (a row id or frequency
  // too large).
  enum class Reading { weighed, rows_only };
  std::expected<std::shared_ptr<const Postings>, DbError> of(sqlite3* db, const std::string& match,
                                                             Reading reading = Reading::weighed);

 private:
  struct Kept {
    std::shared_ptr<const Postings> postings;
    std::uint64_t used = 0;
  };

  bool make_room(std::size_t bytes);
  void drop(std::map<std::string, Kept>::iterator entry);

  std::vector<unsigned char> structure_;
  ColumnWeights weights_{};
  std::map<std::string, Kept> kept_;
  std::set<std::string> refused_;  // read once and found not to fit
  std::uint64_t uses_ = 0;
  std::size_t budget_;
};

// The bytes all connections keep now.
std::size_t kept_postings_bytes();

// Each row matching `match` with one weighted frequency per phrase of it, in row order; the
// frequencies are summed as passage_rank sums them.
struct PhraseRows {
  std::vector<std::int64_t> rows;
  std::vector<double> frequencies;  // rows.size() * phrases
};
std::expected<PhraseRows, DbError> phrase_rows(sqlite3* db, const std::string& match,
                                               const ColumnWeights& weights);

// Adds each match in the row to its phrase's frequency, weighted by its column, and notes the
// last offset of a match in each column (-1: none); the engine's result code.
int weigh_instances(const Fts5ExtensionApi* api, Fts5Context* fts, const ColumnWeights& weights,
                    std::span<double> frequencies, std::array<int, kIndexedColumns>& last_offsets);

// passage_frequencies(source_search, <weight per indexed column>...): a blob of one double per
// phrase of the query, its weighted frequency in the row.
std::expected<void, DbError> register_passage_frequencies(sqlite3* db, fts5_api* api);

}  // namespace mirevast::db
