// What the search keeps beside the full-text index: the word counts per account, which must
// equal what the index itself holds after any change; the owner token, which tells the passages
// a search may show from the others; passage_rank, which must rank like bm25; and the ranking
// from the postings a connection keeps, which must give the rows and values passage_rank gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "db/kept_ranking.hpp"
#include "db/passage_rank.hpp"
#include "db/search_memory.hpp"
#include "db/search_words.hpp"
#include "support/test_database.hpp"

namespace mirevast::db {
namespace {

using testing::TestDatabase;

void add_source(TestDatabase& db, const std::string& id, const std::string& scope,
                const std::string& state = "extracted", const std::string& supersedes = "NULL") {
  db.exec(
      "INSERT INTO sources (id, account_scope, original_filename, media_type, byte_size, "
      "content_hash, stored_path, state, supersedes_id, document_key) VALUES ('" +
      id + "', '" + scope + "', '" + id + ".txt', 'text/plain', 1, 'h-" + id + "', 'sources/" + id +
      "', '" + state + "', " + supersedes + ", '" + id + "')");
}

void add_passage(TestDatabase& db, const std::string& source, int ordinal, const std::string& text,
                 const std::string& heading = "NULL") {
  db.exec("INSERT INTO source_passages (source_id, ordinal, heading, text) VALUES ('" + source +
          "', " + std::to_string(ordinal) + ", " + heading + ", '" + text + "')");
}

// What the index holds, counted by the engine: rows per account and token of text or context.
std::string counts_in_index(TestDatabase& db) {
  db.exec(
      "CREATE VIRTUAL TABLE IF NOT EXISTS temp.index_words USING fts5vocab(main, "
      "source_search, instance)");
  return db.text(
      "SELECT group_concat(line, ' ') FROM (SELECT scope || ':' || token || '=' || rows AS line "
      "FROM (SELECT f.account_scope AS scope, v.term AS token, count(DISTINCT v.doc) AS rows "
      "FROM temp.index_words v JOIN source_search f ON f.rowid = v.doc WHERE v.col IN ('text', "
      "'context') GROUP BY 1, 2 UNION ALL SELECT account_scope, '', count(*) FROM source_search "
      "GROUP BY 1) ORDER BY scope, token)");
}

std::string counts_kept(TestDatabase& db) {
  return db.text(
      "SELECT group_concat(line, ' ') FROM (SELECT account_scope || ':' || token || '=' || "
      "passages AS line FROM source_search_words ORDER BY account_scope, token)");
}

TEST(SearchWords, CountsFollowEveryChangeOfTheIndex) {
  TestDatabase db(testing::migrated_template());
  add_source(db, "a", "local");
  add_source(db, "b", "cloud:o2", "failed");
  add_passage(db, "a", 0, "Der Vertrag mit Müller", "'Fristen'");
  add_passage(db, "a", 1, "vertrag VERTRAG Frist");
  add_passage(db, "b", 0, "Frist für den Vertrag");
  ASSERT_TRUE(count_due_search_words(db.handle()));
  EXPECT_EQ(counts_kept(db), counts_in_index(db));
  EXPECT_NE(counts_kept(db).find("local:vertrag=2"), std::string::npos);
  EXPECT_NE(counts_kept(db).find("local:müller=1"), std::string::npos);  // umlauts kept

  const char* changes[] = {
      "UPDATE source_passages SET text = 'Angebot' WHERE ordinal = 1 AND source_id = 'a'",
      "UPDATE source_passages SET heading = NULL WHERE source_id = 'a'",
      "DELETE FROM source_passages WHERE source_id = 'b'",
      "DELETE FROM sources WHERE id = 'a'",
  };
  for (const char* change : changes) {
    db.exec(change);
    EXPECT_FALSE(*search_words_counted(db.handle())) << change;
    ASSERT_TRUE(count_due_search_words(db.handle()));
    EXPECT_TRUE(*search_words_counted(db.handle()));
    EXPECT_EQ(counts_kept(db), counts_in_index(db)) << change;
  }
  EXPECT_EQ(db.integer("SELECT count(*) FROM source_search_words"), 0);
}

TEST(SearchWords, AQueryTextCountsOnlyAsOneToken) {
  TestDatabase db(testing::migrated_template());
  EXPECT_EQ(single_search_token(db.handle(), "Müller").value(), "müller");
  EXPECT_EQ(single_search_token(db.handle(), "2023").value(), "2023");
  EXPECT_EQ(single_search_token(db.handle(), "e-mail").value(), std::nullopt);
  EXPECT_EQ(single_search_token(db.handle(), "–").value(), std::nullopt);
}

// 'x' marks what a search may show: a readable document no newer version of its account
// replaces. Which states are readable is tied to the program's own list in the documents' tests.
std::string owners_of(TestDatabase& db, const std::string& source) {
  return db.text(
      "SELECT group_concat(DISTINCT substr(owner, 1, 1)) FROM source_search WHERE "
      "source_id = '" +
      source + "'");
}

TEST(SearchWords, TheOwnerTokenFollowsStateAndReplacement) {
  TestDatabase db(testing::migrated_template());
  add_source(db, "a", "local");
  add_passage(db, "a", 0, "text");
  EXPECT_EQ(owners_of(db, "a"), "x");
  add_source(db, "v1", "local", "stored");
  add_passage(db, "v1", 0, "alt");
  db.exec("UPDATE sources SET state = 'extracted' WHERE id = 'v1'");
  EXPECT_EQ(owners_of(db, "v1"), "x");
  add_source(db, "v2", "local", "extracted", "'v1'");
  EXPECT_EQ(owners_of(db, "v1"), "y");
  add_source(db, "other", "cloud:o2", "extracted", "'a'");  // another account's
  EXPECT_EQ(owners_of(db, "a"), "x");
  db.exec("UPDATE sources SET supersedes_id = NULL WHERE id = 'v2'");
  EXPECT_EQ(owners_of(db, "v1"), "x");
  db.exec("UPDATE sources SET supersedes_id = 'v1' WHERE id = 'v2'");
  EXPECT_EQ(owners_of(db, "v1"), "y");
  db.exec("DELETE FROM sources WHERE id = 'v2'");
  EXPECT_EQ(owners_of(db, "v1"), "x");
  db.exec("UPDATE sources SET state = 'failed' WHERE id = 'v1'");
  EXPECT_EQ(owners_of(db, "v1"), "y");
  EXPECT_EQ(db.text("SELECT DISTINCT substr(owner, 2) FROM source_search"), "6C6F63616C");
}

// A few thousand passages of a small vocabulary, so that common words have thousands of
// matches and many rows share a value; some are longer than a byte of the stored sizes counts.
void seed_passages(TestDatabase& db) {
  const std::vector<std::string> words = {"der",   "die",   "vertrag", "frist", "rechnung",
                                          "kunde", "orion", "anlage",  "preis", "termin"};
  std::mt19937 random(5);
  db.exec("BEGIN");
  for (int d = 0; d < 60; ++d) {
    add_source(db, "d" + std::to_string(d), d % 7 == 6 ? "cloud:o2" : "local");
    for (int p = 0; p < 50; ++p) {
      std::string text;
      const int length = static_cast<int>(p % 17 == 3 ? 130 + random() % 200 : 1 + random() % 40);
      for (int w = 0; w < length; ++w) {
        text += (w ? " " : "") + words[random() % (w % 3 == 0 ? 3 : words.size())];
      }
      add_passage(db, "d" + std::to_string(d), p, text,
                  p % 5 == 0 ? "'" + words[random() % words.size()] + "'" : "NULL");
    }
  }
  db.exec("COMMIT");
}

struct Ranked {
  std::vector<std::int64_t> rows;
  std::vector<double> values;
  bool operator==(const Ranked&) const = default;
};

Ranked ranked(TestDatabase& db, const std::string& sql, const std::string& match,
              const std::vector<std::int64_t>* hits = nullptr) {
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db.handle());
  sqlite3_bind_text(stmt, 1, match.c_str(), -1, SQLITE_TRANSIENT);
  if (hits != nullptr) {
    sqlite3_bind_blob(stmt, 2, hits->data(), static_cast<int>(hits->size() * sizeof(std::int64_t)),
                      SQLITE_TRANSIENT);
  }
  Ranked out;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    out.rows.push_back(sqlite3_column_int64(stmt, 0));
    out.values.push_back(sqlite3_column_double(stmt, 1));
  }
  sqlite3_finalize(stmt);
  return out;
}

// Ties broken by row, which neither function does, so that the lists compare.
std::string every_bm25_sql() {
  return "SELECT rowid, bm25(source_search, 10.0, 4.0, 0.0) AS v FROM source_search WHERE "
         "source_search MATCH ?1 ORDER BY v, rowid";
}

std::string every_rank_sql() {
  return "SELECT rowid, passage_rank(source_search, 10.0, 4.0, 0.0, NULL, ?2) AS v FROM "
         "source_search WHERE source_search MATCH ?1 ORDER BY v, rowid";
}

// The best rows as a search takes them, at several limits: bm25's best values, each row's value
// its own.
void expect_best_of(TestDatabase& db, const std::string& match, const Ranked& all,
                    const std::vector<std::int64_t>* hits) {
  for (const int limit : {1, 4, 10, 50}) {
    const std::string best =
        "SELECT rowid, passage_rank(source_search, 10.0, 4.0, 0.0, " + std::to_string(limit) +
        ", ?2) AS v FROM source_search WHERE source_search MATCH ?1 ORDER BY v LIMIT " +
        std::to_string(limit);
    const Ranked top = ranked(db, best, match, hits);
    ASSERT_EQ(top.values.size(), std::min<std::size_t>(limit, all.values.size())) << match;
    EXPECT_TRUE(std::equal(top.values.begin(), top.values.end(), all.values.begin()))
        << match << " " << limit;
    for (std::size_t i = 0; i < top.rows.size(); ++i) {
      const auto at = std::find(all.rows.begin(), all.rows.end(), top.rows[i]);
      ASSERT_NE(at, all.rows.end());
      EXPECT_EQ(all.values[static_cast<std::size_t>(at - all.rows.begin())], top.values[i]);
    }
  }
}

TEST(PassageRank, RanksExactlyLikeBm25) {
  TestDatabase db(testing::migrated_template());
  ASSERT_TRUE(register_passage_rank(db.handle()));
  seed_passages(db);
  ASSERT_TRUE(count_due_search_words(db.handle()));
  const std::string owner = "owner : \"x6c6f63616c\" AND {text context} : ";
  const std::string every_bm25 = every_bm25_sql();
  const std::string every_rank = every_rank_sql();
  const std::vector<std::vector<std::string>> questions = {
      {"orion"}, {"vertrag"}, {"der", "frist"}, {"kunde", "preis", "termin"}, {"fehlt"}};
  for (const auto& question : questions) {
    std::string terms;
    // Given hits instead of counted ones; the owner's left to the function.
    std::vector<std::int64_t> hits = {-1};
    for (const std::string& term : question) {
      terms += (terms.empty() ? "" : " ") + ("\"" + term + "\"");
      hits.push_back(counted_passages_everywhere(db.handle(), term).value());
    }
    terms = "(" + terms + ")";
    const std::string match = owner + terms;
    const Ranked all = ranked(db, every_bm25, match);
    EXPECT_EQ(ranked(db, every_rank, match), all) << terms;
    EXPECT_EQ(ranked(db, every_rank, match, &hits), all) << terms;
    expect_best_of(db, match, all, &hits);
  }
}

// The lengths the ranking keeps in memory must follow the index through every write: a passage
// that shrinks in place, one grown inside a transaction that has not committed yet, one
// removed and one added. Every passage holds the word once and the best are the shortest, last
// in row order, so a stale or skipped length shows in the best rows.
TEST(PassageRank, KeptLengthsFollowEveryWriteOfTheIndex) {
  TestDatabase db(testing::migrated_template());
  ASSERT_TRUE(register_passage_rank(db.handle()));
  add_source(db, "a", "local");
  for (int p = 0; p < 120; ++p) {
    std::string text = "vertrag";
    for (int w = 0; w < 160 - p; ++w) {
      text += " wort";
    }
    add_passage(db, "a", p, text);
  }
  const std::string match = "{text context} : vertrag";
  // The best row, as bm25 has it.
  const auto expect_like_bm25 = [&](const std::string& step) -> std::int64_t {
    SCOPED_TRACE(step);
    const Ranked all = ranked(db, every_bm25_sql(), match);
    EXPECT_EQ(ranked(db, every_rank_sql(), match), all);
    expect_best_of(db, match, all, nullptr);
    return all.rows.empty() ? -1 : all.rows.front();
  };
  const std::int64_t first = db.integer("SELECT min(id) FROM source_passages");
  EXPECT_EQ(expect_like_bm25("as written"), first + 119);
  db.exec("UPDATE source_passages SET text = 'vertrag' WHERE id = " + std::to_string(first));
  EXPECT_EQ(expect_like_bm25("shrunk in place"), first);
  std::string longer = "vertrag";
  for (int w = 0; w < 100; ++w) {
    longer += " wort";
  }
  db.exec("BEGIN");
  db.exec("UPDATE source_passages SET text = '" + longer + "' WHERE id = " + std::to_string(first));
  EXPECT_EQ(expect_like_bm25("grown, not committed"), first + 119);
  db.exec("COMMIT");
  EXPECT_EQ(expect_like_bm25("grown"), first + 119);
  db.exec("DELETE FROM source_passages WHERE id = " + std::to_string(first + 119));
  add_passage(db, "a", 200, "vertrag");
  EXPECT_EQ(expect_like_bm25("replaced"), db.integer("SELECT max(id) FROM source_passages"));
}

// Three thousand passages of two accounts: words in most rows, in many, and twenty in fewer
// than a 64th of the rows each, so that questions mix kept and matched terms; headings;
// replaced and unreadable documents; many rows of one length and frequency, so values tie.
void seed_mixed(TestDatabase& db) {
  const std::vector<std::string> words = {"der",   "die",   "vertrag", "frist", "rechnung",
                                          "kunde", "orion", "anlage",  "preis", "termin"};
  std::mt19937 random(11);
  db.exec("BEGIN");
  for (int d = 0; d < 60; ++d) {
    const std::string id = "d" + std::to_string(d);
    const bool other = d % 7 == 6;
    add_source(db, id, other ? "cloud:o2" : "local", d % 11 == 4 ? "failed" : "extracted",
               !other && d % 10 == 9 ? "'d" + std::to_string(d - 1) + "'" : "NULL");
    for (int p = 0; p < 50; ++p) {
      std::string text;
      const int length = static_cast<int>(p % 17 == 3 ? 130 + random() % 200 : 1 + random() % 12);
      for (int w = 0; w < length; ++w) {
        text += (w ? " " : "") + words[random() % (w % 3 == 0 ? 3 : words.size())];
      }
      if (random() % 5 == 0) {
        text += " r" + std::to_string(random() % 20);
      }
      add_passage(db, id, p, text,
                  p % 5 == 0 ? "'" + words[random() % words.size()] + "'" : "NULL");
    }
  }
  db.exec("COMMIT");
}

std::vector<RankedRow> best_rows(TestDatabase& db, const std::string& match,
                                 const std::vector<std::int64_t>& hits, int limit) {
  const Ranked best =
      ranked(db,
             "SELECT rowid, passage_rank(source_search, 10.0, 4.0, 0.0, " + std::to_string(limit) +
                 ", ?2) AS v FROM source_search WHERE source_search MATCH ?1 "
                 "ORDER BY v LIMIT " +
                 std::to_string(limit),
             match, &hits);
  std::vector<RankedRow> rows;
  for (std::size_t i = 0; i < best.rows.size(); ++i) {
    rows.push_back({best.rows[i], best.values[i]});
  }
  return rows;
}

// For every question and limit: where a term is common, the kept ranking answers, with the rows
// and values of passage_rank under both filters a search uses for the account; with rare terms
// alone it leaves the question to the index.
void expect_kept_like_statement(TestDatabase& db, bool answers) {
  const std::vector<std::vector<std::string>> questions = {
      {"der"},          {"vertrag"},
      {"der", "die"},   {"vertrag", "r3"},
      {"r7", "der"},    {"kunde", "preis", "termin"},
      {"r1", "r2"},     {"r4"},
      {"fehlt", "der"}, {"orion", "der", "die", "vertrag", "r5"}};
  const std::int64_t rows = db.integer("SELECT count(*) FROM source_search");
  const std::string local_only = "owner : \"x6c6f63616c\" AND ";
  const std::string others =
      " NOT (owner : (\"y6c6f63616c\" OR \"x636c6f75643a6f32\" OR "
      "\"y636c6f75643a6f32\"))";
  for (const auto& terms : questions) {
    KeptQuestion question{terms, {}, "owner : \"x6c6f63616c\"", {10.0, 4.0, 0.0}, 0};
    std::string phrases;
    bool common = false;
    for (const std::string& term : terms) {
      phrases += (phrases.empty() ? "(\"" : " \"") + term + "\"";
      question.hits.push_back(counted_passages_everywhere(db.handle(), term).value());
      common = common || question.hits.back() * kCommonShare >= rows;
    }
    phrases += ")";
    std::vector<std::int64_t> owner_first = {-1};
    owner_first.insert(owner_first.end(), question.hits.begin(), question.hits.end());
    std::vector<std::int64_t> owner_last = question.hits;
    owner_last.resize(owner_last.size() + 3, -1);
    for (const int limit : {1, 10, 400}) {
      SCOPED_TRACE(phrases + " limit " + std::to_string(limit));
      question.limit = limit;
      const auto kept = rank_kept_rows(db.handle(), question);
      ASSERT_TRUE(kept);
      ASSERT_EQ(kept->has_value(), answers && common);
      if (!*kept) {
        continue;
      }
      EXPECT_EQ(**kept, best_rows(db, local_only + phrases, owner_first, limit));
      EXPECT_EQ(**kept, best_rows(db, phrases + others, owner_last, limit));
    }
  }
}

// Through every kind of write the kept postings must be those of the index as it now stands:
// rows removed, a document replaced, passages rewritten in place, a write not yet committed
// (not answered then) and the other account grown. Kept postings of an earlier state give
// other rows or values.
TEST(KeptRanking, RanksLikePassageRankThroughEveryWriteOfTheIndex) {
  TestDatabase db(testing::migrated_template());
  ASSERT_TRUE(register_passage_rank(db.handle()));
  seed_mixed(db);
  const auto counted = [&](const std::string& change) {
    db.exec(change);
    ASSERT_TRUE(count_due_search_words(db.handle()));
  };
  counted("SELECT 1");
  {
    SCOPED_TRACE("as seeded");
    expect_kept_like_statement(db, true);
  }
  const std::vector<std::string> changes = {
      "DELETE FROM source_passages WHERE id % 13 = 0",
      "INSERT INTO sources (id, account_scope, original_filename, media_type, byte_size, "
      "content_hash, stored_path, state, supersedes_id, document_key) VALUES ('n5', 'local', "
      "'n5.txt', 'text/plain', 1, 'h-n5', 'sources/n5', 'extracted', 'd5', 'n5')",
      "UPDATE source_passages SET text = text || ' der der vertrag r3' WHERE id % 7 = 1",
      "UPDATE source_passages SET text = 'vertrag', heading = NULL WHERE id % 9 = 2",
      "INSERT INTO source_passages (source_id, ordinal, heading, text) SELECT 'd6', ordinal + "
      "100 * (1 + rowid % 3), heading, text FROM source_passages WHERE source_id = 'd0'",
  };
  for (const std::string& change : changes) {
    SCOPED_TRACE(change);
    counted(change);
    expect_kept_like_statement(db, true);
  }
  db.exec("BEGIN");
  counted("UPDATE source_passages SET text = 'die die die' WHERE id % 5 = 3");
  {
    SCOPED_TRACE("written, not committed");
    expect_kept_like_statement(db, false);
  }
  db.exec("COMMIT");
  SCOPED_TRACE("committed");
  expect_kept_like_statement(db, true);
}

// All connections together keep no more than the budget: the least recently used token goes
// first, a token larger than the budget is not kept, and what a connection kept goes with it.
TEST(KeptRanking, KeptPostingsStayWithinTheirBudget) {
  TestDatabase db(testing::migrated_template());
  ASSERT_TRUE(register_passage_rank(db.handle()));
  seed_mixed(db);
  const std::vector<unsigned char> structure = index_structure(db.handle()).value();
  const ColumnWeights weights = {10.0, 4.0, 0.0};
  const std::size_t before = kept_postings_bytes();
  std::size_t der = 0;
  std::size_t die = 0;
  {
    KeptPostings unbounded;
    unbounded.follow(structure, weights);
    der = unbounded.of(db.handle(), "\"der\"").value()->bytes();
    die = unbounded.of(db.handle(), "\"die\"").value()->bytes();
    EXPECT_EQ(kept_postings_bytes(), before + der + die);
  }
  EXPECT_EQ(kept_postings_bytes(), before);

  KeptPostings one_at_a_time(before + std::max(der, die) + std::min(der, die) / 2);
  one_at_a_time.follow(structure, weights);
  const auto first = one_at_a_time.of(db.handle(), "\"der\"").value();
  ASSERT_TRUE(first);
  ASSERT_TRUE(one_at_a_time.of(db.handle(), "\"die\"").value());
  EXPECT_EQ(kept_postings_bytes(), before + die);
  EXPECT_EQ(first->rows.size(), first->frequencies.size());  // still held by its user
  ASSERT_TRUE(one_at_a_time.of(db.handle(), "\"der\"").value());
  EXPECT_EQ(kept_postings_bytes(), before + der);

  KeptPostings too_small(before + der / 2);
  too_small.follow(structure, weights);
  EXPECT_EQ(too_small.of(db.handle(), "\"die\"").value(), nullptr);
  EXPECT_EQ(kept_postings_bytes(), before + der);
}

}  // namespace
}  // namespace mirevast::db
