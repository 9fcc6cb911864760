#include "domains/documents/passage_search.hpp"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <span>

#include "base/german_forms.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "db/immediate_transaction.hpp"
#include "db/kept_ranking.hpp"
#include "db/named_columns.hpp"
#include "db/search_memory.hpp"
#include "db/search_words.hpp"
#include "db/statement.hpp"
#include "domains/documents/query_terms.hpp"
#include "domains/documents/source_queries.hpp"
#include "domains/documents/word_forms.hpp"

namespace mirevast::documents {

namespace {

// A term every passage holds is dropped only from this many passages on: with fewer, "every"
// is too small a sample to call the term meaningless.
constexpr std::int64_t kCommonTermFloor = 4;
// Shorter absent terms are typing noise ("xyz"), not something the user expects to be there.
constexpr std::size_t kLeastUnknownTermLength = 4;

// The one count the statement answers, its text parameters bound in order.
std::expected<std::int64_t, db::DbError> count_rows(
    sqlite3* db, std::string_view sql, std::initializer_list<std::string_view> values) {
  MIREVAST_TRY(db::Statement stmt, db::Statement::prepare(db, sql));
  int index = 1;
  for (std::string_view value : values) {
    stmt.bind_text(index++, value);
  }
  MIREVAST_TRY(const bool row, stmt.step());
  if (!row) {
    return std::unexpected(db::row_not_found_error());
  }
  return stmt.column_int64(0);
}

// Each term's one token of the index and the rows of the whole index holding it, as
// passage_rank takes them. None unless every term is one token; the counts must be current.
struct TermToken {
  std::string token;
  std::int64_t hits = 0;
};

std::expected<std::optional<std::vector<TermToken>>, db::DbError> term_tokens(
    sqlite3* db, const std::vector<std::string>& terms) {
  std::vector<TermToken> tokens;
  for (const std::string& term : terms) {
    MIREVAST_TRY(auto token, db::single_search_token(db, term));
    if (!token) {
      return std::nullopt;
    }
    MIREVAST_TRY(const std::int64_t count, db::counted_passages_everywhere(db, *token));
    tokens.push_back({std::move(*token), count});
  }
  return tokens;
}

std::expected<std::optional<std::vector<std::int64_t>>, db::DbError> term_hits(
    sqlite3* db, const std::vector<std::string>& terms) {
  MIREVAST_TRY(const auto tokens, term_tokens(db, terms));
  if (!tokens) {
    return std::nullopt;
  }
  std::vector<std::int64_t> hits;
  for (const TermToken& token : *tokens) {
    hits.push_back(token.hits);
  }
  return hits;
}

// The other accounts of the index when their rows are no more than the account's own; none
// when they are more, and the account's own token is then the cheaper filter.
std::optional<std::vector<std::string>> fewer_other_scopes(const std::vector<db::ScopeRows>& scopes,
                                                           std::string_view scope) {
  std::int64_t own_rows = 0;
  std::int64_t other_rows = 0;
  std::vector<std::string> others;
  for (const db::ScopeRows& counted : scopes) {
    if (counted.scope == scope) {
      own_rows = counted.rows;
    } else {
      other_rows += counted.rows;
      others.push_back(counted.scope);
    }
  }
  if (other_rows > own_rows) {
    return std::nullopt;
  }
  return others;
}

// Whether a term could match the owner column, which holds one token: an owner's, of one of
// the index's accounts.
std::expected<bool, db::DbError> names_an_owner(sqlite3* db, const std::vector<std::string>& terms,
                                                const std::vector<db::ScopeRows>& scopes) {
  std::vector<std::string> owners;
  for (const db::ScopeRows& counted : scopes) {
    owners.push_back(counted.scope);
  }
  for (const std::string& term : terms) {
    MIREVAST_TRY(const auto token, db::single_search_token(db, term));
    if (token && is_owner_token(*token, owners)) {
      return true;
    }
  }
  return false;
}

// The expression of the account's rows a search may show that hold every term, with the rows
// of the whole index that hold each of its phrases where they are known (-1 for a phrase
// passage_rank counts only if a row ever weighs it; an owner phrase never is).
struct RankedMatch {
  std::string expression;
  std::optional<std::vector<std::int64_t>> hits;
};

std::expected<RankedMatch, db::DbError> ranked_match(sqlite3* db, std::string_view scope,
                                                     const std::vector<std::string>& terms) {
  const std::string phrases = match_terms(terms);
  MIREVAST_TRY(const bool counted, db::search_words_counted(db));
  if (!counted) {
    return RankedMatch{account_match(scope, in_text_columns(phrases)), std::nullopt};
  }
  MIREVAST_TRY(auto hits, term_hits(db, terms));
  MIREVAST_TRY(const auto scopes, db::counted_scopes(db));
  // Limiting the phrases to text and context costs a look at the columns of every match; it
  // is needed only where the owner column could hold a term.
  MIREVAST_TRY(const bool owner_like, names_an_owner(db, terms, scopes));
  const std::string expression = owner_like ? in_text_columns(phrases) : "(" + phrases + ")";
  const auto others = fewer_other_scopes(scopes, scope);
  if (!others) {
    if (hits) {
      hits->insert(hits->begin(), -1);
    }
    return RankedMatch{account_match(scope, expression), std::move(hits)};
  }
  if (hits) {
    hits->resize(hits->size() + 1 + 2 * others->size(), -1);
  }
  return RankedMatch{visible_match(scope, *others, expression), std::move(hits)};
}

// What the kept postings need of a search: none where only the index can answer it (a term of
// several tokens, counts not current, a term that could match the owner column).
std::expected<std::optional<db::KeptQuestion>, db::DbError> kept_question(
    sqlite3* db, std::string_view scope, const std::vector<std::string>& terms,
    std::int64_t limit) {
  MIREVAST_TRY(const bool counted, db::search_words_counted(db));
  if (!counted) {
    return std::nullopt;
  }
  MIREVAST_TRY(auto tokens, term_tokens(db, terms));
  MIREVAST_TRY(const auto scopes, db::counted_scopes(db));
  MIREVAST_TRY(const bool owner_like, names_an_owner(db, terms, scopes));
  if (!tokens || owner_like) {
    return std::nullopt;
  }
  db::KeptQuestion question{{}, {}, account_match(scope), kPassageWeights, limit};
  for (TermToken& token : *tokens) {
    question.tokens.push_back(std::move(token.token));
    question.hits.push_back(token.hits);
  }
  return question;
}

std::expected<std::vector<PassageHit>, db::DbError> passages_of(
    sqlite3* db, const std::vector<db::RankedRow>& rows) {
  MIREVAST_TRY(db::Statement stmt, db::Statement::prepare(db, passage_hit_sql()));
  std::vector<PassageHit> hits;
  for (const db::RankedRow& row : rows) {
    stmt.reset().bind_int64(1, row.row);
    MIREVAST_TRY(auto found, db::read_named_rows(stmt, read_passage_hit));
    std::ranges::move(found, std::back_inserter(hits));
  }
  return hits;
}

// The best passages from the postings the connection keeps, ranked and read in one state of
// the database; none where the index must answer.
std::expected<std::optional<std::vector<PassageHit>>, db::DbError> kept_passages(
    sqlite3* db, std::string_view scope, const std::vector<std::string>& terms,
    std::int64_t limit) {
  std::optional<std::vector<PassageHit>> found;
  MIREVAST_TRY(db::in_read_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(const auto question, kept_question(db, scope, terms, limit));
    if (!question) {
      return {};
    }
    MIREVAST_TRY(const auto rows, db::rank_kept_rows(db, *question));
    if (rows) {
      MIREVAST_TRY(found, passages_of(db, *rows));
    }
    return {};
  }));
  return found;
}

std::expected<std::vector<PassageHit>, db::DbError> matching_passages(
    sqlite3* db, std::string_view scope, const std::vector<std::string>& terms,
    std::int64_t limit) {
  if (db::reads_committed_index(db)) {
    MIREVAST_TRY(auto kept, kept_passages(db, scope, terms, limit));
    if (kept) {
      return std::move(*kept);
    }
  }
  MIREVAST_TRY(const RankedMatch match, ranked_match(db, scope, terms));
  MIREVAST_TRY(db::Statement stmt, db::Statement::prepare(db, search_passages_sql()));
  stmt.bind_text(1, match.expression).bind_int64(2, limit);
  if (match.hits) {
    stmt.bind_blob(3, std::span(reinterpret_cast<const unsigned char*>(match.hits->data()),
                                match.hits->size() * sizeof(std::int64_t)));
  }
  return db::read_named_rows(stmt, read_passage_hit);
}

std::expected<std::int64_t, SourceError> count_index_rows(sqlite3* db, std::string_view scope) {
  auto counted = db::search_words_counted(db);
  if (!counted) {
    return std::unexpected(source_error(counted.error()));
  }
  if (*counted) {
    return base::map_error(db::counted_index_rows(db, scope), source_error);
  }
  return base::map_error(
      count_rows(db, "SELECT count(*) FROM source_search WHERE source_search MATCH ?",
                 {account_rows_match(scope)}),
      source_error);
}

// A usable term of the question with its forms in the account's index.
struct Candidate {
  std::string term;
  std::int64_t exact = 0;  // rows holding the term itself
  std::int64_t count = 0;  // with the rows of its forms
  std::vector<std::string> forms;
  bool maybe_held = false;  // a word that may be a form was found, taken or not
  bool plain = false;       // says nothing of what is sought
};

// Rarest first, the words without meaning of their own after the others, so that narrowing
// drops them first; equal counts keep the question's order.
std::vector<Candidate> ranked_terms(std::vector<Candidate> known) {
  std::ranges::stable_sort(known, {}, [](const Candidate& candidate) {
    return std::pair(candidate.plain, candidate.count);
  });
  return known;
}

std::vector<std::string> terms_of(std::span<const Candidate> candidates) {
  std::vector<std::string> terms;
  terms.reserve(candidates.size());
  for (const Candidate& candidate : candidates) {
    terms.push_back(candidate.term);
  }
  return terms;
}

// Every candidate as one of its words: ("rose" OR "rosen" OR "schnittrosen") AND (…).
std::string forms_expression(std::span<const Candidate> candidates) {
  std::string expression;
  for (const Candidate& candidate : candidates) {
    std::string group = match_terms({candidate.term});
    for (const std::string& form : candidate.forms) {
      group += " OR " + match_terms({form});
    }
    expression += (expression.empty() ? "(" : " AND (") + group + ")";
  }
  return expression;
}

bool same_passage(const PassageHit& a, const PassageHit& b) {
  return a.ordinal == b.ordinal && a.source_id == b.source_id;
}

// The passages that hold each candidate in one of its forms, ranked by bm25 over all of them.
std::expected<std::vector<PassageHit>, db::DbError> passages_with_forms(
    sqlite3* db, std::string_view scope, std::span<const Candidate> candidates,
    std::int64_t limit) {
  MIREVAST_TRY(db::Statement stmt, db::Statement::prepare(db, search_passages_sql()));
  stmt.bind_text(1, account_match(scope, in_text_columns(forms_expression(candidates))))
      .bind_int64(2, limit);
  return db::read_named_rows(stmt, read_passage_hit);
}

// The passages holding every candidate itself, best first, then those that hold some only in
// another form, up to the limit.
std::expected<std::vector<PassageHit>, SourceError> search_candidates(
    sqlite3* db, std::string_view scope, std::span<const Candidate> candidates,
    std::int64_t limit) {
  std::vector<PassageHit> hits;
  if (std::ranges::all_of(candidates, [](const Candidate& c) { return c.exact > 0; })) {
    MIREVAST_TRY(hits, search_passages(db, scope, terms_of(candidates), limit));
  }
  const bool any_forms =
      std::ranges::any_of(candidates, [](const Candidate& c) { return !c.forms.empty(); });
  if (!any_forms || static_cast<std::int64_t>(hits.size()) >= limit) {
    return hits;
  }
  // The rows of the exact search rank among these too; asked for as many more.
  const auto widened =
      passages_with_forms(db, scope, candidates, limit + static_cast<std::int64_t>(hits.size()));
  if (!widened) {
    return std::unexpected(source_error(widened.error()));
  }
  for (const PassageHit& hit : *widened) {
    if (static_cast<std::int64_t>(hits.size()) == limit) {
      break;
    }
    if (std::ranges::none_of(hits,
                             [&](const PassageHit& kept) { return same_passage(kept, hit); })) {
      hits.push_back(hit);
    }
  }
  return hits;
}

// Drops the most common terms one at a time, the words without meaning first, until a search
// finds something; every term keeps its forms, so that a narrowed question still finds "ändern"
// for "ändere".
std::expected<PassageSearch, SourceError> narrowed_search(sqlite3* db, std::string_view scope,
                                                          const std::vector<Candidate>& candidates,
                                                          std::int64_t limit) {
  for (std::size_t k = candidates.size(); k > 0; --k) {
    const std::span<const Candidate> first(candidates.data(), k);
    MIREVAST_TRY(std::vector<PassageHit> hits, search_candidates(db, scope, first, limit));
    if (!hits.empty()) {
      return PassageSearch{std::move(hits), terms_of(first), k < candidates.size(), {}};
    }
  }
  return PassageSearch{{}, terms_of(candidates), false, {}};
}

// The term with its count and its forms, looked up where the word counts are current; the rows
// of the forms make its count, those of a hyphenated reading counted through the index. Words
// alike but for an umlaut ("zählen" for "zahlen") stand in only where the term has nothing
// closer: the typed spelling and its forms come first, the others never beside them.
std::expected<Candidate, SourceError> counted_candidate(sqlite3* db, db::FormLookup* lookup,
                                                        std::string_view scope, std::string term,
                                                        const std::vector<std::string>& terms,
                                                        bool plain) {
  MIREVAST_TRY(const std::int64_t exact, count_term_matches(db, scope, term));
  Candidate candidate{std::move(term), exact, exact, {}, false, plain};
  if (lookup == nullptr) {
    return candidate;
  }
  auto forms = term_forms(db, *lookup, scope, candidate.term, terms);
  if (!forms) {
    return std::unexpected(source_error(forms.error()));
  }
  candidate.count += forms->passages;
  candidate.forms = std::move(forms->tokens);
  candidate.maybe_held = forms->maybe_held;
  for (std::string& phrase : forms->phrases) {
    MIREVAST_TRY(const std::int64_t rows, count_term_matches(db, scope, phrase));
    if (rows > 0) {
      candidate.count += rows;
      candidate.forms.push_back(std::move(phrase));
    }
  }
  if (candidate.count == 0) {
    candidate.count = forms->other_passages;
    candidate.forms = std::move(forms->others);
  }
  return candidate;
}

// The look-up of the terms' forms; none while the word counts are not current.
std::expected<std::optional<db::FormLookup>, db::DbError> form_lookup(sqlite3* db) {
  MIREVAST_TRY(const bool counted, db::search_words_counted(db));
  if (!counted) {
    return std::nullopt;
  }
  return db::FormLookup::prepare(db, kFormRowsRead);
}

Json strings_json(const std::vector<std::string>& texts) {
  Json out = Json::array();
  for (const std::string& text : texts) {
    out.push_back(text);
  }
  return out;
}

}  // namespace

Json passage_search_json(const PassageSearch& search) {
  Json hits = Json::array();
  for (const PassageHit& hit : search.hits) {
    hits.push_back(passage_hit_json(hit));
  }
  Json out = Json::object();
  out["hits"] = std::move(hits);
  out["terms"] = strings_json(search.terms);
  out["narrowed"] = search.narrowed;
  out["unknown"] = strings_json(search.unknown);
  return out;
}

std::expected<std::vector<PassageHit>, SourceError> search_passages(
    sqlite3* db, std::string_view scope, const std::vector<std::string>& terms,
    std::int64_t limit) {
  if (terms.empty()) {
    return std::vector<PassageHit>{};
  }
  return base::map_error(matching_passages(db, scope, terms, limit), source_error);
}

std::expected<std::int64_t, SourceError> count_term_matches(sqlite3* db, std::string_view scope,
                                                            std::string_view term) {
  auto counted = [&]() -> std::expected<std::optional<std::int64_t>, db::DbError> {
    MIREVAST_TRY(const bool current, db::search_words_counted(db));
    if (!current) {
      return std::nullopt;
    }
    MIREVAST_TRY(const auto token, db::single_search_token(db, term));
    if (!token) {
      return std::nullopt;
    }
    return db::counted_passages(db, scope, *token);
  }();
  if (!counted) {
    return std::unexpected(source_error(counted.error()));
  }
  if (*counted) {
    return **counted;
  }
  const std::string expression = account_rows_match(scope, match_terms({std::string(term)}));
  return base::map_error(
      count_rows(db, "SELECT count(*) FROM source_search WHERE source_search MATCH ?",
                 {expression}),
      source_error);
}

std::expected<PassageSearch, SourceError> find_passages(sqlite3* db, std::string_view scope,
                                                        std::string_view question,
                                                        std::int64_t limit,
                                                        std::span<const std::string> plain_words) {
  const std::vector<std::string> terms = split_query_terms(question);
  const auto is_plain = [&](const std::string& term) {
    return !base::carries_meaning(term) ||
           std::ranges::find(plain_words, term) != plain_words.end();
  };
  if (std::ranges::all_of(terms, is_plain)) {
    return PassageSearch{};  // nothing that is sought: a greeting, a name, "wie viele"
  }
  MIREVAST_TRY(const std::int64_t total, count_index_rows(db, scope));
  if (total == 0) {
    return PassageSearch{};
  }
  auto lookup = form_lookup(db);
  if (!lookup) {
    return std::unexpected(source_error(lookup.error()));
  }
  std::vector<Candidate> known;
  std::vector<std::string> unknown;
  for (const std::string& term : terms) {
    MIREVAST_TRY(Candidate candidate, counted_candidate(db, *lookup ? &**lookup : nullptr, scope,
                                                        term, terms, is_plain(term)));
    if (candidate.count == 0) {
      // Absent for sure only where no look-up found anything like it; a word without meaning
      // of its own is no finding, and without the forms (the word counts not yet current)
      // nobody can tell.
      if (*lookup && !candidate.maybe_held &&
          base::utf8_length(candidate.term) >= kLeastUnknownTermLength && !candidate.plain) {
        unknown.push_back(std::move(candidate.term));
      }
    } else if (total < kCommonTermFloor || candidate.exact != total) {
      known.push_back(std::move(candidate));
    }
  }
  // The terms that stand nowhere do not keep the others from their passages: the search
  // answers what the rest of the question asks, and says which words it did not find.
  std::vector<Candidate> candidates = ranked_terms(std::move(known));
  if (std::ranges::all_of(candidates, [](const Candidate& c) { return c.plain; })) {
    candidates.clear();  // only words without meaning left: they alone find nothing asked
  }
  MIREVAST_TRY(PassageSearch search, narrowed_search(db, scope, candidates, limit));
  search.unknown = std::move(unknown);
  return search;
}

}  // namespace mirevast::documents
