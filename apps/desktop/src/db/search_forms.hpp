#pragma once
// The word forms of the passage index's tokens (table source_search_forms): each token the index
// holds for any account, with its German stem, its spelling key and its letters without
// diacritics, so that a search finds the account's tokens of one stem, those spelt alike but for
// umlauts, ß and their spelt-out forms, those among a list of forms and those that hold a text
// (the compounds of a word: a trigram index of the bare letters), each with one look-up. The
// counting of the index's words keeps the list (search_words.hpp); a token listed by an upgrade
// without its forms gets them at start-up.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "db/statement.hpp"
#include "db/upgrade_progress.hpp"

namespace mirevast::db {

// Keeps the list beside the counts, on statements prepared once per pass. The index of the
// words' parts takes a pass's words in one statement each way, at `finish`: it writes each
// statement's words apart, and one statement a word would cost an upgrade's many thousand words
// several times their forms.
class SearchFormWriter {
 public:
  static std::expected<SearchFormWriter, DbError> prepare(sqlite3* db);

  // A token the index now holds; stemmed once.
  std::expected<void, DbError> note(std::string_view token);
  // A token that one account no longer holds: off the list when no account does.
  std::expected<void, DbError> forget(std::string_view token);
  // The pass's words into the index of parts, and the forgotten ones out; before its commit.
  std::expected<void, DbError> finish();

 private:
  SearchFormWriter(Statement note, Statement forget, Statement add_parts, Statement drop_parts)
      : note_(std::move(note)),
        forget_(std::move(forget)),
        add_parts_(std::move(add_parts)),
        drop_parts_(std::move(drop_parts)) {}
  Statement note_;
  Statement forget_;
  Statement add_parts_;
  Statement drop_parts_;
  std::vector<std::int64_t> noted_;
  std::vector<std::int64_t> forgotten_;
};

// Works out the forms of the listed tokens that have none yet, telling the observer how far.
std::expected<void, DbError> stem_owed_search_forms(sqlite3* db,
                                                    const UpgradeObserver& observer = {});

// One token of the account with its stem and the account's rows that hold it, as last counted.
struct FormRow {
  std::string token;
  std::string stem;
  std::int64_t passages = 0;
};

// The account's tokens by their forms, on statements prepared once for all the terms of a
// search. At most `limit` rows each, the most passages first.
class FormLookup {
 public:
  static std::expected<FormLookup, DbError> prepare(sqlite3* db, std::int64_t limit);

  // The tokens of exactly this stem.
  std::expected<std::vector<FormRow>, DbError> of_stem(std::string_view scope,
                                                       std::string_view stem);
  // The tokens of this spelling key (base::spelling_key).
  std::expected<std::vector<FormRow>, DbError> of_spelling(std::string_view scope,
                                                           std::string_view key);
  // The tokens among these.
  std::expected<std::vector<FormRow>, DbError> among(std::string_view scope,
                                                     const std::vector<std::string>& tokens);
  // The tokens whose letters without diacritics hold the text (at least three letters).
  std::expected<std::vector<FormRow>, DbError> holding(std::string_view scope,
                                                       std::string_view bare);
  // Whether the account's index holds the token.
  std::expected<bool, DbError> holds(std::string_view scope, std::string_view token);

 private:
  FormLookup(Statement stem, Statement spelling, Statement among, Statement holding, Statement held,
             std::int64_t limit)
      : stem_(std::move(stem)),
        spelling_(std::move(spelling)),
        among_(std::move(among)),
        holding_(std::move(holding)),
        held_(std::move(held)),
        limit_(limit) {}
  Statement stem_;
  Statement spelling_;
  Statement among_;
  Statement holding_;
  Statement held_;
  std::int64_t limit_;
};

}  // namespace mirevast::db
