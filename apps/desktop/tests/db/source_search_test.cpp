// The full-text index over document passages is fed only by triggers: it follows inserts,
// changes and deletions of passages and of whole documents.

#include <gtest/gtest.h>

#include "support/test_database.hpp"

namespace mirevast::db {
namespace {

// SetUp stores two documents under different account scopes with three passages, and each test
// then queries the index, some after changing or deleting rows. Expected results are joined
// passage ids, so the ids 1 to 3 given in the seed are what the assertions refer to.
class SourceSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_.exec(R"(
INSERT INTO sources (id, account_scope, original_filename, media_type, byte_size, content_hash,
                     stored_path, state) VALUES
  ('doc-1', 'local', 'Angebot.pdf', 'application/pdf', 10, 'h1', 'sources/1', 'extracted'),
  ('doc-2', 'cloud:org-7', 'Notizen.txt', 'text/plain', 5, 'h2', 'sources/2', 'extracted');
INSERT INTO source_origins (source_id, origin) VALUES ('doc-1', 'upload');
INSERT INTO source_passages (id, source_id, ordinal, heading, text) VALUES
  (1, 'doc-1', 0, 'Preise', 'Lieferung von Regalen'),
  (2, 'doc-1', 1, NULL, 'Zahlbar in vierzehn Tagen'),
  (3, 'doc-2', 0, NULL, 'Angebot nachfassen');
)");
  }

  // The inner select sorts before group_concat joins, so the result does not depend on match
  // order. Without a match the aggregate is SQL NULL, which the tests see as "NULL". The query is
  // pasted into a quoted literal and must contain no single quote.
  std::string found(const char* query) {
    return db_.text(std::string("SELECT group_concat(passage_id, ',') FROM (SELECT passage_id FROM "
                                "source_search WHERE source_search MATCH '") +
                    query + "' ORDER BY passage_id)");
  }

  testing::TestDatabase db_{testing::migrated_template()};
};

TEST_F(SourceSearchTest, FindsPassagesByTextAndByFileName) {
  EXPECT_EQ(found("Regalen"), "1");
  // Passages 1 and 2 match through their document's name, Angebot.pdf, and passage 3 through its
  // own text.
  EXPECT_EQ(found("Angebot"), "1,2,3");
  // The column filter limits the match to context, where the heading of passage 1 is indexed.
  EXPECT_EQ(found("context:Preise"), "1");
  EXPECT_EQ(db_.text("SELECT group_concat(passage_id) FROM source_search WHERE source_search "
                     "MATCH 'Angebot' AND account_scope = 'cloud:org-7'"),
            "3");
}

TEST_F(SourceSearchTest, ChangedTextReplacesTheOldWords) {
  db_.exec("UPDATE source_passages SET text = 'Montage von Schränken' WHERE id = 1");

  EXPECT_EQ(found("Regalen"), "NULL");
  EXPECT_EQ(found("Montage"), "1");
  // An update that added a second index row would still find the new word, so the rows are counted
  // too.
  EXPECT_EQ(db_.integer("SELECT COUNT(*) FROM source_search WHERE passage_id = 1"), 1);
}

TEST_F(SourceSearchTest, DeletingADocumentLeavesNoTraceInTheIndex) {
  // Only the sources row is deleted here; passages, origins and index rows have to follow from it.
  db_.exec("DELETE FROM sources WHERE id = 'doc-1'");

  EXPECT_EQ(db_.integer("SELECT COUNT(*) FROM source_search WHERE source_id = 'doc-1'"), 0);
  EXPECT_EQ(db_.integer("SELECT COUNT(*) FROM source_passages WHERE source_id = 'doc-1'"), 0);
  EXPECT_EQ(db_.integer("SELECT COUNT(*) FROM source_origins"), 0);
  EXPECT_EQ(found("Angebot"), "3");
}

TEST_F(SourceSearchTest, DeletingAPassageRemovesOnlyItsRow) {
  db_.exec("DELETE FROM source_passages WHERE id = 2");

  EXPECT_EQ(found("vierzehn"), "NULL");
  EXPECT_EQ(found("Angebot"), "1,3");
}

}  // namespace
}  // namespace mirevast::db
