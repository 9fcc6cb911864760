/*
 * Turns queued index row changes into stored counts per token and account, and answers lookups
 * from those counts. count_due_search_words leaves at once when the queue is empty; else it
 * repeats count_next_batch, in the caller's transaction or in one per batch, until a pass finds
 * nothing. A pass sums the changes in memory, writes the sums and deletes the rows it read.
 * Writing and deleting must share a transaction, or a failure between them would count the same
 * rows twice.
 */
#include "db/search_words.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/index_tokens.hpp"
#include "db/row_reader.hpp"
#include "db/search_forms.hpp"
#include "db/statement.hpp"

namespace mirevast::db {

namespace {

// Rows counted per pass: the changes of a pass are summed per token before they are written,
// so a word common to many rows costs one write per pass.
constexpr std::int64_t kDueBatch = 5000;
// The token under which an account's rows are counted; the tokenizer never makes it.
constexpr std::string_view kRowsToken = "";

// One queued change to the index. The change is signed and goes to each distinct token of the row,
// so -1 takes the row out of the counts that +1 put it into.
struct DueRow {
  std::int64_t id = 0;
  std::string scope;
  std::string text;
  std::string context;
  std::int64_t change = 0;
};

using Changes = std::map<std::pair<std::string, std::string>, std::int64_t>;

std::expected<std::vector<DueRow>, DbError> next_due(sqlite3* db) {
  MIREVAST_TRY(auto stmt, Statement::prepare(db,
                                             "SELECT id, account_scope, text, context, change "
                                             "FROM source_search_words_due ORDER BY id LIMIT ?"));
  stmt.bind_int64(1, kDueBatch);
  return read_rows(stmt, [](const Statement& row) {
    return DueRow{row.column_int64(0), row.column_text(1), row.column_text(2), row.column_text(3),
                  row.column_int64(4)};
  });
}

// Each token once per row, whichever column holds it.
std::expected<void, DbError> add_row(const IndexTokenizer& tokenizer, const DueRow& row,
                                     Changes& changes) {
  // If the tokenizer gives a, b, a for the text and b, c for the context, a change of 1 adds 1 to
  // each of a, b and c.
  std::set<std::string> tokens;
  for (const std::string* column : {&row.text, &row.context}) {
    MIREVAST_TRY(auto found, tokenizer.tokens(*column));
    tokens.insert(std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  }
  for (const std::string& token : tokens) {
    changes[{token, row.scope}] += row.change;
  }
  // Added even when the row yields no token, so this entry counts rows and not words.
  changes[{std::string(kRowsToken), row.scope}] += row.change;
  return {};
}

std::expected<void, DbError> write_changes(sqlite3* db, const Changes& changes) {
  // Inserts the change itself for a new token and account, else adds it: a stored 7 with a change
  // of -3 becomes 4.
  MIREVAST_TRY(auto add, Statement::prepare(db,
                                            "INSERT INTO source_search_words (token, "
                                            "account_scope, passages) VALUES (?, ?, ?) ON "
                                            "CONFLICT (token, account_scope) DO UPDATE SET "
                                            "passages = passages + excluded.passages"));
  MIREVAST_TRY(auto drop, Statement::prepare(db,
                                             "DELETE FROM source_search_words WHERE token = ? "
                                             "AND account_scope = ? AND passages <= 0"));
  MIREVAST_TRY(SearchFormWriter forms, SearchFormWriter::prepare(db));
  for (const auto& [key, change] : changes) {
    // A new token whose changes cancel out, +1 and -1, would otherwise be inserted with 0 passages
    // and stay, since the drop below runs for a fall only.
    if (change == 0) {
      continue;
    }
    MIREVAST_TRY(
        add.reset().bind_text(1, key.first).bind_text(2, key.second).bind_int64(3, change).run());
    // A stored 3 with a change of -3 is now 0 and its row goes, which also keeps an emptied
    // account out of counted_scopes.
    if (change < 0) {
      MIREVAST_TRY(drop.reset().bind_text(1, key.first).bind_text(2, key.second).run());
    }
    // The rows token is no word and has no forms. For the others the account is not passed on, and
    // a fall is told even while passages remain.
    if (key.first != kRowsToken) {
      MIREVAST_TRY(change > 0 ? forms.note(key.first) : forms.forget(key.first));
    }
  }
  return forms.finish();
}

// One pass: a batch of queued rows counted and taken off the queue; none when none was queued,
// else how many.
std::expected<std::size_t, DbError> count_next_batch(sqlite3* db, const IndexTokenizer& tokenizer) {
  MIREVAST_TRY(const auto batch, next_due(db));
  if (batch.empty()) {
    return 0;
  }
  Changes changes;
  for (const DueRow& row : batch) {
    MIREVAST_TRY(add_row(tokenizer, row, changes));
  }
  MIREVAST_TRY(write_changes(db, changes));
  MIREVAST_TRY(auto done,
               Statement::prepare(db, "DELETE FROM source_search_words_due WHERE id <= ?"));
  // next_due reads in ascending order, so the last id is the highest: ids 4, 9 and 12 are cleared
  // by id <= 12, and later rows stay queued.
  MIREVAST_TRY(done.bind_int64(1, batch.back().id).run());
  return batch.size();
}

// Neither begins nor ends a transaction, so undoing a failed run is up to the caller. 12000 queued
// rows take passes of 5000, 5000 and 2000, then one that finds nothing.
std::expected<void, DbError> count_queue(sqlite3* db, const IndexTokenizer& tokenizer) {
  for (;;) {
    MIREVAST_TRY(const std::size_t counted, count_next_batch(db, tokenizer));
    if (counted == 0) {
      return {};
    }
  }
}

std::expected<std::int64_t, DbError> queued_rows(sqlite3* db) {
  MIREVAST_TRY(auto stmt, Statement::prepare(db, "SELECT count(*) FROM source_search_words_due"));
  MIREVAST_TRY(const bool found, stmt.step());
  return found ? stmt.column_int64(0) : 0;
}

// A batch per transaction: a long text's tens of thousands of rows hold the database's write
// lock for one batch at a time, not for all of them, so another writer waits seconds, not
// until it gives up.
std::expected<void, DbError> count_queue_in_batches(sqlite3* db, const IndexTokenizer& tokenizer,
                                                    const UpgradeObserver& observer) {
  UpgradeProgress progress{.step = UpgradeProgress::Step::counting_search_words};
  if (observer) {
    MIREVAST_TRY(progress.total, queued_rows(db));
    observer(progress);
  }
  // The 1 only lets the loop start; the lambda sets the real number, and a pass that counts 0 ends
  // it. Batches finished before a failure stay counted, so the next call goes on from there.
  for (std::size_t counted = 1; counted > 0;) {
    MIREVAST_TRY(in_immediate_transaction(db, [&]() -> std::expected<void, DbError> {
      MIREVAST_TRY(counted, count_next_batch(db, tokenizer));
      return {};
    }));
    if (observer && counted > 0) {
      // Rows queued meanwhile are counted too, beyond the total told at the outset.
      progress.done = std::min(progress.total, progress.done + static_cast<std::int64_t>(counted));
      observer(progress);
    }
  }
  return {};
}

// The token takes the first parameter of the SQL and the scope the second, so a scope must be
// given exactly when the SQL has two. A token without a row counts as 0.
std::expected<std::int64_t, DbError> single_count(sqlite3* db, std::string_view sql,
                                                  std::string_view token,
                                                  std::optional<std::string_view> scope) {
  MIREVAST_TRY(auto stmt, Statement::prepare(db, sql));
  stmt.bind_text(1, token);
  if (scope) {
    stmt.bind_text(2, *scope);
  }
  MIREVAST_TRY(const bool found, stmt.step());
  return found ? stmt.column_int64(0) : 0;
}

}  // namespace

std::expected<void, DbError> count_due_search_words(sqlite3* db, const UpgradeObserver& observer) {
  MIREVAST_TRY(const bool counted, search_words_counted(db));
  if (counted) {
    return {};
  }
  MIREVAST_TRY(const IndexTokenizer tokenizer, IndexTokenizer::open(db));
  // SQLite has autocommit off inside an open transaction and refuses a nested BEGIN, so the
  // batches cannot have their own transactions here. The observer is not told on this path.
  if (sqlite3_get_autocommit(db) == 0) {
    return count_queue(db, tokenizer);  // part of the caller's transaction
  }
  return count_queue_in_batches(db, tokenizer, observer);
}

std::expected<bool, DbError> search_words_counted(sqlite3* db) {
  MIREVAST_TRY(auto stmt, Statement::prepare(db, "SELECT 1 FROM source_search_words_due LIMIT 1"));
  MIREVAST_TRY(const bool due, stmt.step());
  return !due;
}

std::expected<std::optional<std::string>, DbError> single_search_token(sqlite3* db,
                                                                       std::string_view text) {
  MIREVAST_TRY(const IndexTokenizer tokenizer, IndexTokenizer::open(db));
  MIREVAST_TRY(auto tokens, tokenizer.tokens(text));
  // Counts are kept per token, so they cannot tell how many rows hold several tokens together;
  // none is an answer here, not an error.
  if (tokens.size() != 1) {
    return std::nullopt;
  }
  return std::move(tokens.front());
}

std::expected<std::int64_t, DbError> counted_passages(sqlite3* db, std::string_view scope,
                                                      std::string_view token) {
  return single_count(db,
                      "SELECT passages FROM source_search_words WHERE token = ? AND "
                      "account_scope = ?",
                      token, scope);
}

std::expected<std::int64_t, DbError> counted_passages_everywhere(sqlite3* db,
                                                                 std::string_view token) {
  return single_count(db,
                      "SELECT coalesce(sum(passages), 0) FROM source_search_words WHERE token = ?",
                      token, std::nullopt);
}

std::expected<std::int64_t, DbError> counted_index_rows(sqlite3* db, std::string_view scope) {
  return counted_passages(db, scope, kRowsToken);
}

std::expected<std::vector<ScopeRows>, DbError> counted_scopes(sqlite3* db) {
  // The rows token, '', spelt out.
  MIREVAST_TRY(auto stmt, Statement::prepare(db,
                                             "SELECT account_scope, passages FROM "
                                             "source_search_words WHERE token = ''"));
  return read_rows(stmt, [](const Statement& row) {
    return ScopeRows{row.column_text(0), row.column_int64(1)};
  });
}

}  // namespace mirevast::db
