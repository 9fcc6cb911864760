#include "db/search_forms.hpp"

#include "base/german_stem.hpp"
#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/row_reader.hpp"

namespace mirevast::db {

namespace {

// Tokens stemmed per pass of the start-up's stemming.
constexpr std::int64_t kOwedBatch = 5000;

constexpr std::string_view kFormColumns =
    "SELECT f.token, f.stem, w.passages FROM source_search_forms f JOIN source_search_words w ON "
    "w.token = f.token AND w.account_scope = ?2 WHERE ";

// The least text above every text that begins with `prefix`, as the byte order of the index
// compares them; none for an empty prefix. UTF-8 never holds the byte 0xFF, so the last byte
// of a non-empty text can always be raised.
std::string above_prefix(std::string_view prefix) {
  std::string bound(prefix);
  bound.back() = static_cast<char>(static_cast<unsigned char>(bound.back()) + 1);
  return bound;
}

std::expected<Statement, DbError> form_statement(sqlite3* db, std::string_view condition) {
  return Statement::prepare(db, std::string(kFormColumns) + std::string(condition) +
                                    " ORDER BY w.passages DESC, f.token LIMIT ?4");
}

std::expected<std::vector<FormRow>, DbError> form_rows(Statement& stmt, std::string_view scope,
                                                       std::string_view from,
                                                       std::string_view below, std::int64_t limit) {
  stmt.reset().bind_text(1, from).bind_text(2, scope).bind_text(3, below).bind_int64(4, limit);
  return read_rows(stmt, [](const Statement& row) {
    return FormRow{row.column_text(0), row.column_text(1), row.column_int64(2)};
  });
}

std::expected<void, DbError> stem_owed_batch(sqlite3* db, bool& more) {
  MIREVAST_TRY(auto owed, Statement::prepare(db,
                                             "SELECT token FROM source_search_forms WHERE stem "
                                             "IS NULL LIMIT ?"));
  owed.bind_int64(1, kOwedBatch);
  MIREVAST_TRY(const auto tokens,
               read_rows(owed, [](const Statement& row) { return row.column_text(0); }));
  MIREVAST_TRY(SearchFormWriter writer, SearchFormWriter::prepare(db));
  for (const std::string& token : tokens) {
    MIREVAST_TRY(writer.note(token));
  }
  more = static_cast<std::int64_t>(tokens.size()) == kOwedBatch;
  return {};
}

}  // namespace

std::expected<SearchFormWriter, DbError> SearchFormWriter::prepare(sqlite3* db) {
  MIREVAST_TRY(auto note, Statement::prepare(db,
                                             "INSERT INTO source_search_forms (token, stem, "
                                             "stem_backward, spelling) VALUES (?1, ?2, ?3, ?4) "
                                             "ON CONFLICT (token) DO UPDATE SET stem = "
                                             "excluded.stem, stem_backward = "
                                             "excluded.stem_backward, spelling = "
                                             "excluded.spelling WHERE stem IS NULL"));
  MIREVAST_TRY(auto forget, Statement::prepare(db,
                                               "DELETE FROM source_search_forms WHERE token = ?1 "
                                               "AND NOT EXISTS (SELECT 1 FROM source_search_words "
                                               "WHERE token = ?1)"));
  return SearchFormWriter(std::move(note), std::move(forget));
}

std::expected<void, DbError> SearchFormWriter::note(std::string_view token) {
  const std::string stem = base::german_stem(token);
  return note_.reset()
      .bind_text(1, token)
      .bind_text(2, stem)
      .bind_text(3, base::reversed_characters(stem))
      .bind_text(4, base::spelling_key(token))
      .run();
}

std::expected<void, DbError> SearchFormWriter::forget(std::string_view token) {
  return forget_.reset().bind_text(1, token).run();
}

std::expected<void, DbError> stem_owed_search_forms(sqlite3* db) {
  for (bool more = true; more;) {
    MIREVAST_TRY(in_immediate_transaction(db, [&] { return stem_owed_batch(db, more); }));
  }
  return {};
}

std::expected<FormLookup, DbError> FormLookup::prepare(sqlite3* db, std::int64_t limit) {
  // Each statement takes its bounds as ?1 and ?3; the stem is its own upper bound.
  MIREVAST_TRY(auto stem, form_statement(db, "f.stem >= ?1 AND f.stem <= ?3"));
  MIREVAST_TRY(auto beginning, form_statement(db, "f.token >= ?1 AND f.token < ?3"));
  MIREVAST_TRY(auto ending, form_statement(db, "f.stem_backward >= ?1 AND f.stem_backward < ?3"));
  MIREVAST_TRY(auto spelling, form_statement(db, "f.spelling >= ?1 AND f.spelling <= ?3"));
  MIREVAST_TRY(auto held, Statement::prepare(db,
                                             "SELECT 1 FROM source_search_words WHERE token = ?1 "
                                             "AND account_scope = ?2"));
  return FormLookup(std::move(stem), std::move(beginning), std::move(ending), std::move(spelling),
                    std::move(held), limit);
}

std::expected<std::vector<FormRow>, DbError> FormLookup::of_stem(std::string_view scope,
                                                                 std::string_view stem) {
  return form_rows(stem_, scope, stem, stem, limit_);
}

std::expected<std::vector<FormRow>, DbError> FormLookup::beginning(std::string_view scope,
                                                                   std::string_view prefix) {
  if (prefix.empty()) {
    return std::vector<FormRow>{};
  }
  return form_rows(beginning_, scope, prefix, above_prefix(prefix), limit_);
}

std::expected<std::vector<FormRow>, DbError> FormLookup::of_stems_ending(std::string_view scope,
                                                                         std::string_view stem) {
  if (stem.empty()) {
    return std::vector<FormRow>{};
  }
  const std::string backward = base::reversed_characters(stem);
  return form_rows(ending_, scope, backward, above_prefix(backward), limit_);
}

std::expected<std::vector<FormRow>, DbError> FormLookup::of_spelling(std::string_view scope,
                                                                     std::string_view key) {
  return form_rows(spelling_, scope, key, key, limit_);
}

std::expected<bool, DbError> FormLookup::holds(std::string_view scope, std::string_view token) {
  held_.reset().bind_text(1, token).bind_text(2, scope);
  return held_.step();
}

}  // namespace mirevast::db
