#include "db/passage_rank.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <queue>
#include <vector>

#include "db/bm25.hpp"
#include "db/index_tokens.hpp"
#include "db/kept_postings.hpp"
#include "db/search_memory.hpp"

namespace mirevast::db {

namespace {

constexpr int kLimitArgument = kIndexedColumns;
constexpr int kHitsArgument = kIndexedColumns + 1;

// What one query needs for every row, made on its first row.
struct RankQuery {
  sqlite3_int64 rows = 0;
  double average_length = 0;
  ColumnWeights weights{};
  std::vector<sqlite3_int64> given_hits;  // -1: count them
  std::vector<double> idf;
  std::vector<bool> idf_known;
  std::vector<double> frequency;
  std::size_t keep = 0;
  std::priority_queue<double> kept;  // the best values so far, the worst of them on top
  sqlite3_int64 last_kept_row = 0;
  bool any_kept = false;
  const RowLengths* lengths = nullptr;  // none: each row's length is read from the index
};

int count_row(const Fts5ExtensionApi*, Fts5Context*, void* hits) {
  ++*static_cast<sqlite3_int64*>(hits);
  return SQLITE_OK;
}

void free_memory(void* memory) {
  forget_search_memory(static_cast<SearchMemory*>(memory));
}

void free_query(void* query) {
  delete static_cast<RankQuery*>(query);
}

RankQuery* make_query(const Fts5ExtensionApi* api, Fts5Context* fts, int count,
                      sqlite3_value** values, int& rc) {
  auto query = std::make_unique<RankQuery>();
  const int phrases = api->xPhraseCount(fts);
  sqlite3_int64 tokens = 0;
  rc = api->xRowCount(fts, &query->rows);
  if (rc == SQLITE_OK) {
    rc = api->xColumnTotalSize(fts, -1, &tokens);
  }
  if (rc != SQLITE_OK) {
    return nullptr;
  }
  query->average_length = static_cast<double>(tokens) / static_cast<double>(query->rows);
  for (int column = 0; column < kIndexedColumns; ++column) {
    query->weights[static_cast<std::size_t>(column)] =
        count > column ? sqlite3_value_double(values[column]) : 1.0;
  }
  if (count > kLimitArgument && sqlite3_value_type(values[kLimitArgument]) == SQLITE_INTEGER) {
    query->keep = static_cast<std::size_t>(
        std::max<sqlite3_int64>(0, sqlite3_value_int64(values[kLimitArgument])));
  }
  query->given_hits.assign(static_cast<std::size_t>(phrases), -1);
  if (count > kHitsArgument && sqlite3_value_type(values[kHitsArgument]) == SQLITE_BLOB &&
      sqlite3_value_bytes(values[kHitsArgument]) ==
          phrases * static_cast<int>(sizeof(std::int64_t))) {
    std::memcpy(query->given_hits.data(), sqlite3_value_blob(values[kHitsArgument]),
                query->given_hits.size() * sizeof(std::int64_t));
  }
  query->idf.assign(static_cast<std::size_t>(phrases), 0.0);
  query->idf_known.assign(static_cast<std::size_t>(phrases), false);
  query->frequency.assign(static_cast<std::size_t>(phrases), 0.0);
  RowLengths& lengths = static_cast<SearchMemory*>(api->xUserData(fts))->lengths;
  if (lengths.current(query->rows)) {
    query->lengths = &lengths;
  }
  RankQuery* made = query.release();
  rc = api->xSetAuxdata(fts, made, free_query);  // frees it on failure too
  return rc == SQLITE_OK ? made : nullptr;
}

// As bm25 works it out, negative rarities raised to a minimum.
int find_idf(const Fts5ExtensionApi* api, Fts5Context* fts, RankQuery& query, std::size_t phrase) {
  sqlite3_int64 hits = query.given_hits[phrase];
  if (hits < 0) {
    hits = 0;
    const int rc = api->xQueryPhrase(fts, static_cast<int>(phrase), &hits, count_row);
    if (rc != SQLITE_OK) {
      return rc;
    }
  }
  query.idf[phrase] = bm25_rarity(query.rows, hits);
  query.idf_known[phrase] = true;
  return SQLITE_OK;
}

double score_at(const RankQuery& query, double length) {
  return bm25_value(query.idf, query.frequency, length, query.average_length);
}

// The phrases' weighted frequencies in the row and the rarities not known yet, and the least
// length its matches show: a column holds at least one token past the last match in it.
int weigh_row(const Fts5ExtensionApi* api, Fts5Context* fts, RankQuery& query, int& least_length) {
  std::fill(query.frequency.begin(), query.frequency.end(), 0.0);
  std::array<int, kIndexedColumns> last_offset{};
  int rc = weigh_instances(api, fts, query.weights, query.frequency, last_offset);
  for (std::size_t i = 0; rc == SQLITE_OK && i < query.frequency.size(); ++i) {
    if (query.frequency[i] != 0.0 && !query.idf_known[i]) {
      rc = find_idf(api, fts, query, i);
    }
  }
  for (const int offset : last_offset) {
    least_length += offset + 1;
  }
  return rc;
}

// Among the best scores of the query so far, as many as it keeps.
void keep_score(RankQuery& query, sqlite3_int64 row, double value) {
  query.kept.push(value);
  if (query.kept.size() > query.keep) {
    query.kept.pop();
  }
  query.last_kept_row = row;
  query.any_kept = true;
}

// Whether a row of at least that length scores worse than every score the query keeps.
bool below_kept(const RankQuery& query, int least_length) {
  return query.keep > 0 && query.kept.size() == query.keep &&
         score_at(query, least_length) > query.kept.top();
}

void rank(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* result, int count,
          sqlite3_value** values) {
  int rc = SQLITE_OK;
  auto* query = static_cast<RankQuery*>(api->xGetAuxdata(fts, 0));
  if (query == nullptr) {
    query = make_query(api, fts, count, values, rc);
    if (query == nullptr) {
      sqlite3_result_error_code(result, rc == SQLITE_OK ? SQLITE_NOMEM : rc);
      return;
    }
  }
  int least_length = 0;
  rc = weigh_row(api, fts, *query, least_length);
  if (rc != SQLITE_OK) {
    sqlite3_result_error_code(result, rc);
    return;
  }
  const sqlite3_int64 row = api->xRowid(fts);
  const bool seen = query->any_kept && query->last_kept_row == row;
  const auto kept_length =
      query->lengths != nullptr ? query->lengths->of(row) : std::optional<int>();
  // Only a length read from the index is worth a bound first.
  if (!kept_length && !seen && below_kept(*query, least_length)) {
    sqlite3_result_double(result, std::numeric_limits<double>::infinity());
    return;
  }
  int length = kept_length.value_or(0);
  if (!kept_length) {
    rc = api->xColumnSize(fts, -1, &length);
  }
  if (rc != SQLITE_OK) {
    sqlite3_result_error_code(result, rc);
    return;
  }
  const double value = score_at(*query, length);
  if (query->keep > 0 && !seen) {
    keep_score(*query, row, value);
  }
  sqlite3_result_double(result, value);
}

}  // namespace

std::expected<void, DbError> register_passage_rank(sqlite3* db) {
  auto api = full_text_interface(db);
  if (!api) {
    return std::unexpected(api.error());
  }
  SearchMemory* memory = remember_search_memory(db);
  if ((*api)->xCreateFunction(*api, "passage_rank", memory, rank, free_memory) != SQLITE_OK) {
    forget_search_memory(memory);
    return std::unexpected(engine_error(db));
  }
  return register_passage_frequencies(db, *api);
}

}  // namespace mirevast::db
