#pragma once
// The best rows of a passage search worked out from the postings the connection keeps
// (KeptPostings) instead of by the index's walk: the rows holding every term and the owner
// token, ranked as passage_rank ranks them, equal values in row order, as "ORDER BY
// passage_rank(...) LIMIT" leaves them. It answers only where that is cheaper and exact: at
// least one term is common (in 1/kCommonShare of the rows or more) and kept, the rare terms are
// matched by the index, every row's length is kept, and the connection has not written in its
// transaction. The caller reads the rows' details in the same transaction.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "db/db_error.hpp"
#include "db/kept_postings.hpp"

namespace mirevast::db {

inline constexpr std::int64_t kCommonShare = 64;

struct KeptQuestion {
  std::vector<std::string> tokens;  // the terms, one token of the index each
  std::vector<std::int64_t> hits;   // the rows of the whole index holding each token
  std::string owner_match;          // the phrase of the rows a search may show
  ColumnWeights weights{};
  std::int64_t limit = 0;
};

struct RankedRow {
  std::int64_t row = 0;
  double score = 0;
  bool operator==(const RankedRow&) const = default;
};

// Best first; none where the index must answer.
std::expected<std::optional<std::vector<RankedRow>>, DbError> rank_kept_rows(
    sqlite3* db, const KeptQuestion& question);

}  // namespace mirevast::db
