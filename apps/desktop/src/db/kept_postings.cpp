/*
 * Reads the rows and weighted frequencies of full-text matches from the index and caches them in a
 * compact form. A caller first names the index state and weights with follow, which empties the
 * cache when either changed, then asks of, which answers from the cache or queries the index and
 * makes room for the result. The byte count is shared by all connections, while each object evicts
 * only its own entries. Weighted reads call an SQL function defined here, so it must be registered
 * on the connection first.
 */
#include "db/kept_postings.hpp"

#include <algorithm>
#include <atomic>
#include <limits>

#include "base/try.hpp"
#include "db/statement.hpp"

namespace mirevast::db {

namespace {

constexpr std::size_t kFewPhrases = 8;

// Bytes kept by all connections together.
std::atomic<std::size_t> kept_bytes{0};

// `values` holds the arguments after the table name: weights left out stay 1.0, surplus ones are
// ignored.
void weighted_frequencies(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* result,
                          int count, sqlite3_value** values) {
  ColumnWeights weights = {1.0, 1.0, 1.0};
  for (int column = 0; column < kIndexedColumns && column < count; ++column) {
    weights[static_cast<std::size_t>(column)] = sqlite3_value_double(values[column]);
  }
  // Called for every row of a loaded token: no allocation for a question's few phrases.
  const auto phrases = static_cast<std::size_t>(api->xPhraseCount(fts));
  std::array<double, kFewPhrases> few{};
  std::vector<double> many(phrases > kFewPhrases ? phrases : 0, 0.0);
  const std::span<double> frequencies =
      phrases > kFewPhrases ? std::span<double>(many) : std::span<double>(few).first(phrases);
  std::array<int, kIndexedColumns> last_offsets{};
  const int rc = weigh_instances(api, fts, weights, frequencies, last_offsets);
  if (rc != SQLITE_OK) {
    sqlite3_result_error_code(result, rc);
    return;
  }
  // SQLITE_TRANSIENT has SQLite copy the blob, since both buffers end with this call.
  sqlite3_result_blob(result, frequencies.data(), static_cast<int>(frequencies.size_bytes()),
                      SQLITE_TRANSIENT);
}

// The postings as kept, or none when a row id or a frequency does not fit their types.
std::optional<Postings> compact(const PhraseRows& found) {
  Postings postings;
  postings.rows.reserve(found.rows.size());
  postings.frequencies.reserve(found.frequencies.size());
  for (const std::int64_t row : found.rows) {
    if (row < 0 || row > std::numeric_limits<std::uint32_t>::max()) {
      return std::nullopt;
    }
    postings.rows.push_back(static_cast<std::uint32_t>(row));
  }
  for (const double frequency : found.frequencies) {
    // The negated range also refuses NaN, and it is tested before the cast, which is undefined
    // outside the range. 2.5 passes the range but comes back from the cast as 2, so it is refused:
    // only whole numbers up to 65535 are kept.
    if (!(frequency >= 0 && frequency <= std::numeric_limits<std::uint16_t>::max()) ||
        frequency != static_cast<double>(static_cast<std::uint16_t>(frequency))) {
      return std::nullopt;
    }
    postings.frequencies.push_back(static_cast<std::uint16_t>(frequency));
  }
  return postings;
}

// Leaves the frequencies empty, so the postings made from it hold rows only.
std::expected<PhraseRows, DbError> matching_rows(sqlite3* db, const std::string& match) {
  MIREVAST_TRY(auto stmt, Statement::prepare(db,
                                             "SELECT rowid FROM source_search WHERE "
                                             "source_search MATCH ?"));
  stmt.bind_text(1, match);
  PhraseRows found;
  for (;;) {
    MIREVAST_TRY(const bool row, stmt.step());
    if (!row) {
      return found;
    }
    found.rows.push_back(stmt.column_int64(0));
  }
}

}  // namespace

// Only adds to `frequencies`, so the caller passes it zeroed, with one slot per phrase. With
// weights 2, 1, 1, a phrase found twice in column 0 and once in column 2 gets 2 + 2 + 1 = 5.
int weigh_instances(const Fts5ExtensionApi* api, Fts5Context* fts, const ColumnWeights& weights,
                    std::span<double> frequencies, std::array<int, kIndexedColumns>& last_offsets) {
  last_offsets.fill(-1);
  int instances = 0;
  int rc = api->xInstCount(fts, &instances);
  for (int i = 0; rc == SQLITE_OK && i < instances; ++i) {
    int phrase = 0;
    int column = 0;
    int offset = 0;
    rc = api->xInst(fts, i, &phrase, &column, &offset);
    if (rc == SQLITE_OK && column >= 0 && column < kIndexedColumns) {
      const auto at = static_cast<std::size_t>(column);
      frequencies[static_cast<std::size_t>(phrase)] += weights[at];
      last_offsets[at] = std::max(last_offsets[at], offset);
    }
  }
  return rc;
}

std::size_t kept_postings_bytes() {
  return kept_bytes.load();
}

// Capacity is what the vectors really occupy. Kept postings are const, so the number added on
// keeping them equals the one taken off on dropping them.
std::size_t Postings::bytes() const {
  return rows.capacity() * sizeof(std::uint32_t) + frequencies.capacity() * sizeof(std::uint16_t);
}

// Entries leave through drop, so that their bytes also leave the count shared with the other
// connections.
KeptPostings::~KeptPostings() {
  while (!kept_.empty()) {
    drop(kept_.begin());
  }
}

void KeptPostings::follow(std::span<const unsigned char> structure, const ColumnWeights& weights) {
  if (std::ranges::equal(structure, structure_) && weights == weights_) {
    return;
  }
  while (!kept_.empty()) {
    drop(kept_.begin());
  }
  // A refusal holds for one state and one set of weights: under others the same phrase may fit.
  refused_.clear();
  structure_.assign(structure.begin(), structure.end());
  weights_ = weights;
}

std::expected<std::shared_ptr<const Postings>, DbError> KeptPostings::of(sqlite3* db,
                                                                         const std::string& match,
                                                                         Reading reading) {
  // The prefix keeps the two readings of a phrase apart, so an entry without frequencies never
  // answers a weighed request.
  const std::string key = (reading == Reading::weighed ? "w " : "r ") + match;
  if (const auto entry = kept_.find(key); entry != kept_.end()) {
    entry->second.used = ++uses_;
    return entry->second.postings;
  }
  if (refused_.contains(key)) {
    return nullptr;
  }
  MIREVAST_TRY(const PhraseRows found, reading == Reading::weighed
                                           ? phrase_rows(db, match, weights_)
                                           : matching_rows(db, match));
  auto postings = compact(found);
  if (!postings || !make_room(postings->bytes())) {
    // Noted so that later requests do not read the index again only to be refused; it stays until
    // follow sees a change.
    refused_.insert(key);
    return nullptr;
  }
  auto kept = std::make_shared<const Postings>(std::move(*postings));
  kept_bytes += kept->bytes();
  kept_[key] = Kept{kept, ++uses_};
  return kept;
}

// Evicts this connection's least recently used entries until `bytes` fit. With a budget of 100, 90
// kept in all and own entries of 10 and 20, a request for 25 drops both: 115, then 105, then 85.
// With nothing of its own left to drop it gives up, as the rest belongs to other connections.
bool KeptPostings::make_room(std::size_t bytes) {
  while (kept_bytes.load() + bytes > budget_) {
    if (kept_.empty()) {
      return false;
    }
    drop(std::ranges::min_element(kept_, {}, [](const auto& entry) { return entry.second.used; }));
  }
  return true;
}

void KeptPostings::drop(std::map<std::string, Kept>::iterator entry) {
  // The size is read from the entry, so this comes before the erase. A caller still holding the
  // shared pointer keeps the postings alive.
  kept_bytes -= entry->second.postings->bytes();
  kept_.erase(entry);
}

std::expected<PhraseRows, DbError> phrase_rows(sqlite3* db, const std::string& match,
                                               const ColumnWeights& weights) {
  MIREVAST_TRY(auto stmt, Statement::prepare(db,
                                             "SELECT rowid, passage_frequencies(source_search, "
                                             "?2, ?3, ?4) FROM source_search WHERE "
                                             "source_search MATCH ?1"));
  stmt.bind_text(1, match);
  for (int column = 0; column < kIndexedColumns; ++column) {
    // Parameters count from 1 and ?1 is the match, so column 0 has its weight in ?2.
    stmt.bind_double(column + 2, weights[static_cast<std::size_t>(column)]);
  }
  PhraseRows found;
  for (;;) {
    MIREVAST_TRY(const bool row, stmt.step());
    if (!row) {
      return found;
    }
    sqlite3_stmt* handle = stmt.handle();
    found.rows.push_back(sqlite3_column_int64(handle, 0));
    // The blob is valid only until the next step, so its values are copied out at once. With two
    // phrases each row appends two doubles, and those of row i start at 2 * i.
    const auto* frequencies = static_cast<const double*>(sqlite3_column_blob(handle, 1));
    const auto phrases = static_cast<std::size_t>(sqlite3_column_bytes(handle, 1)) / sizeof(double);
    found.frequencies.insert(found.frequencies.end(), frequencies, frequencies + phrases);
  }
}

// Registered through the FTS5 interface because only an auxiliary function is given the match
// context that the weighing reads.
std::expected<void, DbError> register_passage_frequencies(sqlite3* db, fts5_api* api) {
  if (api->xCreateFunction(api, "passage_frequencies", nullptr, weighted_frequencies, nullptr) !=
      SQLITE_OK) {
    return std::unexpected(engine_error(db));
  }
  return {};
}

}  // namespace mirevast::db
