/*
 * Keeps the table of word forms in step with the counted words and answers look-ups on it for one
 * account. SearchFormWriter changes the table token by token and gathers the ids it touched; its
 * finish then carries those ids into the trigram index of parts, so both belong in one
 * transaction. The start-up work runs the same writer over the tokens whose stem is still NULL, in
 * batches. FormLookup only reads, and joins each token found with the account's count.
 */
#include "db/search_forms.hpp"

#include <algorithm>

#include "base/german_stem.hpp"
#include "base/json.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "db/immediate_transaction.hpp"
#include "db/row_reader.hpp"
#include "db/trigram_phrase.hpp"

namespace mirevast::db {

namespace {

// Tokens given their forms per pass of the start-up's work: a pass's commit costs about as
// much as its forms, and holds the write lock well under a second.
constexpr std::int64_t kOwedBatch = 20000;

// Each statement takes its value as ?1, the account as ?2 and the limit as ?3.
std::expected<Statement, DbError> form_statement(sqlite3* db, std::string_view from,
                                                 std::string_view condition) {
  // Both text pieces become part of the SQL, so they must be fixed strings, never a search's
  // words, and `from` has to name the forms table f. The join drops tokens that only other
  // accounts hold. Ordering by token after the count makes the cut at the limit the same each time
  // when counts are equal.
  return Statement::prepare(
      db, "SELECT f.token, f.stem, w.passages FROM " + std::string(from) +
              " JOIN source_search_words w ON w.token = f.token AND w.account_scope = ?2 WHERE " +
              std::string(condition) + " ORDER BY w.passages DESC, f.token LIMIT ?3");
}

std::expected<std::vector<FormRow>, DbError> form_rows(Statement& stmt, std::string_view scope,
                                                       std::string_view value, std::int64_t limit) {
  // The statements are kept between calls, and SQLite refuses to bind to one that is still in the
  // middle of its rows, hence the reset first.
  stmt.reset().bind_text(1, value).bind_text(2, scope).bind_int64(3, limit);
  return read_rows(stmt, [](const Statement& row) {
    return FormRow{row.column_text(0), row.column_text(1), row.column_int64(2)};
  });
}

std::expected<std::int64_t, DbError> owed_tokens(sqlite3* db) {
  MIREVAST_TRY(auto count, Statement::prepare(db,
                                              "SELECT count(*) FROM source_search_forms WHERE "
                                              "stem IS NULL"));
  MIREVAST_TRY(const bool row, count.step());
  return row ? count.column_int64(0) : 0;
}

// One pass, to be run inside a transaction. The outputs are set only when the whole pass
// succeeded. A full batch means there may be more: 45000 owed tokens take passes of 20000, 20000
// and 5000, while 40000 take a third pass that finds none.
std::expected<void, DbError> stem_owed_batch(sqlite3* db, std::int64_t& formed, bool& more) {
  MIREVAST_TRY(auto owed, Statement::prepare(db,
                                             "SELECT token FROM source_search_forms WHERE stem "
                                             "IS NULL LIMIT ?"));
  owed.bind_int64(1, kOwedBatch);
  // The tokens are read to the end before the first is written, because `note` changes the very
  // rows this query selects. Filling their stem also takes them out of the next pass's selection,
  // which is what lets the loop over the passes end.
  MIREVAST_TRY(const auto tokens,
               read_rows(owed, [](const Statement& row) { return row.column_text(0); }));
  MIREVAST_TRY(SearchFormWriter writer, SearchFormWriter::prepare(db));
  for (const std::string& token : tokens) {
    MIREVAST_TRY(writer.note(token));
  }
  MIREVAST_TRY(writer.finish());
  formed = static_cast<std::int64_t>(tokens.size());
  more = formed == kOwedBatch;
  return {};
}

}  // namespace

std::expected<SearchFormWriter, DbError> SearchFormWriter::prepare(sqlite3* db) {
  // RETURNING answers a row only when the token was inserted or its forms were filled in. On a
  // token that already has a stem the update's WHERE fails, nothing is written and no id comes
  // back.
  MIREVAST_TRY(auto note, Statement::prepare(db,
                                             "INSERT INTO source_search_forms (token, stem, "
                                             "spelling, bare) VALUES (?1, ?2, ?3, ?4) ON "
                                             "CONFLICT (token) DO UPDATE SET stem = "
                                             "excluded.stem, spelling = excluded.spelling, bare = "
                                             "excluded.bare WHERE stem IS NULL RETURNING id"));
  // The check reads the counts as they stand, so the account's row in source_search_words must be
  // gone before `forget` is called. The second column tells whether the token had its forms.
  MIREVAST_TRY(auto forget, Statement::prepare(db,
                                               "DELETE FROM source_search_forms WHERE token = ?1 "
                                               "AND NOT EXISTS (SELECT 1 FROM source_search_words "
                                               "WHERE token = ?1) RETURNING id, stem IS NOT NULL"));
  MIREVAST_TRY(auto add_parts,
               Statement::prepare(db,
                                  "INSERT INTO source_search_form_parts (rowid, bare) SELECT id, "
                                  "bare FROM source_search_forms WHERE id IN (SELECT value FROM "
                                  "json_each(?1))"));
  MIREVAST_TRY(auto drop_parts,
               Statement::prepare(db,
                                  "DELETE FROM source_search_form_parts WHERE rowid IN (SELECT "
                                  "value FROM json_each(?1))"));
  return SearchFormWriter(std::move(note), std::move(forget), std::move(add_parts),
                          std::move(drop_parts));
}

// A token new to the list, or one listed without its forms, gets them; one that has them is
// left as it is.
std::expected<void, DbError> SearchFormWriter::note(std::string_view token) {
  note_.reset()
      .bind_text(1, token)
      .bind_text(2, base::german_stem(token))
      .bind_text(3, base::spelling_key(token))
      .bind_text(4, base::without_diacritics(token));
  // A row here means the forms were just written, so the id has to go into the index of parts at
  // `finish`.
  MIREVAST_TRY(const bool formed, note_.step());
  if (formed) {
    noted_.push_back(note_.column_int64(0));
  }
  // Ends the statement after its single row was read; SQLite does not commit while a writing
  // statement is still in progress.
  note_.reset();
  return {};
}

std::expected<void, DbError> SearchFormWriter::forget(std::string_view token) {
  forget_.reset().bind_text(1, token);
  MIREVAST_TRY(const bool gone, forget_.step());
  // No row means some account still holds the token. A row whose stem was NULL had not been put
  // into the index of parts, so there is nothing to take out.
  if (gone && forget_.column_int64(1) != 0) {
    forgotten_.push_back(forget_.column_int64(0));
  }
  forget_.reset();
  return {};
}

// The ids travel as one JSON array, such as [3,7], which json_each unfolds inside the statement.
// Each list is emptied only after its statement succeeded, and an empty list runs nothing.
std::expected<void, DbError> SearchFormWriter::finish() {
  if (!noted_.empty()) {
    MIREVAST_TRY(add_parts_.reset().bind_text(1, Json(noted_).dump()).run());
    noted_.clear();
  }
  if (!forgotten_.empty()) {
    MIREVAST_TRY(drop_parts_.reset().bind_text(1, Json(forgotten_).dump()).run());
    forgotten_.clear();
  }
  return {};
}

// Every batch has its own transaction, so work cut short keeps the finished batches and the next
// call goes on with the rest. The count is made only for an observer; without one, a single empty
// pass finds out that nothing is owed.
std::expected<void, DbError> stem_owed_search_forms(sqlite3* db, const UpgradeObserver& observer) {
  UpgradeProgress progress{.step = UpgradeProgress::Step::forming_search_words};
  if (observer) {
    MIREVAST_TRY(progress.total, owed_tokens(db));
    if (progress.total == 0) {
      return {};
    }
    observer(progress);
  }
  for (bool more = true; more;) {
    std::int64_t formed = 0;
    MIREVAST_TRY(in_immediate_transaction(db, [&] { return stem_owed_batch(db, formed, more); }));
    if (observer) {
      // The total was counted before the first transaction, so tokens listed since could push the
      // sum past it; the cap keeps done at or below total.
      progress.done = std::min(progress.total, progress.done + formed);
      observer(progress);
    }
  }
  return {};
}

std::expected<FormLookup, DbError> FormLookup::prepare(sqlite3* db, std::int64_t limit) {
  constexpr std::string_view kForms = "source_search_forms f";
  MIREVAST_TRY(auto stem, form_statement(db, kForms, "f.stem = ?1"));
  MIREVAST_TRY(auto spelling, form_statement(db, kForms, "f.spelling = ?1"));
  MIREVAST_TRY(auto among,
               form_statement(db, kForms, "f.token IN (SELECT value FROM json_each(?1))"));
  // Starts from the trigram index, whose rowid is the id of the token's row in the forms table.
  MIREVAST_TRY(auto holding,
               form_statement(db,
                              "source_search_form_parts p JOIN source_search_forms f ON f.id = "
                              "p.rowid",
                              "source_search_form_parts MATCH ?1"));
  MIREVAST_TRY(auto held, Statement::prepare(db,
                                             "SELECT 1 FROM source_search_words WHERE token = ?1 "
                                             "AND account_scope = ?2"));
  return FormLookup(std::move(stem), std::move(spelling), std::move(among), std::move(holding),
                    std::move(held), limit);
}

std::expected<std::vector<FormRow>, DbError> FormLookup::of_stem(std::string_view scope,
                                                                 std::string_view stem) {
  return form_rows(stem_, scope, stem, limit_);
}

std::expected<std::vector<FormRow>, DbError> FormLookup::of_spelling(std::string_view scope,
                                                                     std::string_view key) {
  return form_rows(spelling_, scope, key, limit_);
}

// An empty list is answered without a query. A token given twice still comes back once, as IN only
// tests membership.
std::expected<std::vector<FormRow>, DbError> FormLookup::among(
    std::string_view scope, const std::vector<std::string>& tokens) {
  if (tokens.empty()) {
    return std::vector<FormRow>{};
  }
  return form_rows(among_, scope, Json(tokens).dump(), limit_);
}

std::expected<std::vector<FormRow>, DbError> FormLookup::holding(std::string_view scope,
                                                                 std::string_view bare) {
  // A trigram index cannot match fewer than three characters. The length is counted in characters,
  // not bytes: "öl" has three bytes but is too short.
  if (base::utf8_length(bare) < kLeastTrigramText) {
    return std::vector<FormRow>{};
  }
  return form_rows(holding_, scope, trigram_phrase(bare), limit_);
}

// Asks the counts alone, so a token still waiting for its forms is found too.
std::expected<bool, DbError> FormLookup::holds(std::string_view scope, std::string_view token) {
  held_.reset().bind_text(1, token).bind_text(2, scope);
  return held_.step();
}

}  // namespace mirevast::db
