// The archive's records as the front end and the security log see them, and the two
// statements that show only current documents.

#include "domains/documents/source_record.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "db/named_columns.hpp"
#include "db/statement.hpp"
#include "documents_fixture.hpp"
#include "domains/documents/document_audit.hpp"
#include "domains/documents/source_queries.hpp"
#include "domains/documents/source_store.hpp"

namespace mirevast::documents {
namespace {

// Checks how stored documents and passages turn into JSON, which of them the list and the search
// show, and what the audit log keeps of a change. The helpers row and passage write with plain
// SQL, so a test can set up states and replacement chains directly. The helpers search and listed
// then run the production statements on a pooled connection and return hits or joined ids. The
// last test needs no database and checks the state names alone.
class SourceRecordTest : public DocumentsTest {
 protected:
  // The supersedes value is pasted in as SQL, so a caller passes NULL or an id with its own
  // quotes, such as "'v1'". The other values are quoted here and must not contain an apostrophe.
  // File name, hash, path and document key are all derived from the id.
  void row(const std::string& id, const std::string& state_name,
           const std::string& supersedes = "NULL", const std::string& scope = "local") {
    live.exec(
        "INSERT INTO sources (id, account_scope, original_filename, media_type, byte_size, "
        "content_hash, stored_path, state, supersedes_id, document_key, version) VALUES ('" +
        id + "', '" + scope + "', '" + id + ".txt', 'text/plain', 3, 'h-" + id + "', 'sources/" +
        id + "', '" + state_name + "', " + supersedes + ", '" + id + "', 1)");
  }
  // As with supersedes above, the extractor is an SQL expression: NULL, or a name in its own
  // quotes.
  void passage(const std::string& id, int ordinal, const std::string& text,
               const std::string& extractor = "NULL") {
    live.exec("INSERT INTO source_passages (source_id, ordinal, text, extractor) VALUES ('" + id +
              "', " + std::to_string(ordinal) + ", '" + text + "', " + extractor + ")");
  }
  std::vector<PassageHit> search(const std::string& match, const std::string& scope = "local") {
    auto connection = live.pool().acquire();
    auto stmt = db::Statement::prepare(connection->get(), search_passages_sql());
    EXPECT_TRUE(stmt) << stmt.error().message;
    // Account and search words go into one bound MATCH text, so the scope is part of the full-text
    // query itself. The second parameter is the row limit.
    stmt->bind_text(1, account_match(scope, match)).bind_int64(2, 10);
    auto hits = db::read_named_rows(*stmt, read_passage_hit);
    EXPECT_TRUE(hits) << hits.error().message;
    return hits.value_or(std::vector<PassageHit>{});
  }
  // The ids are joined in the order the statement returns them, so comparing the string checks
  // order and content together.
  std::string listed(const std::string& scope = "local") {
    auto connection = live.pool().acquire();
    auto sources = list_sources(connection->get(), scope);
    std::string ids;
    for (const Source& source : sources.value()) {
      ids += (ids.empty() ? "" : ",") + source.id;
    }
    return ids;
  }
};

TEST_F(SourceRecordTest, ARecordWithoutOptionalValuesHasAll18KeysNull) {
  // State and version are left out, so "received" and 1 in the expected text come from the
  // defaults of the table.
  live.exec(
      "INSERT INTO sources (id, account_scope, media_type, byte_size, content_hash, stored_path, "
      "received_at, import_writer) VALUES ('a', 'local', 'text/plain', 7, 'h', 'sources/a', "
      "'2024-05-01 10:00:00', 'geheim')");
  auto connection = live.pool().acquire();
  auto source = get_source(connection->get(), "a", "local");
  ASSERT_TRUE(source);
  // The import writer is read into the record but must not appear in the JSON. The exact
  // comparison below fails if a key is added, renamed or moved.
  EXPECT_EQ(source->import_writer, "geheim");
  EXPECT_EQ(source_json(*source).dump(),
            R"({"id":"a","accountScope":"local","originalFilename":null,"mediaType":"text/plain",)"
            R"("declaredMediaType":null,"byteSize":7,"contentHash":"h","storedPath":"sources/a",)"
            R"("receivedAt":"2024-05-01 10:00:00","businessDate":null,"state":"received",)"
            R"("extractor":null,"extractorVersion":null,"extractionError":null,)"
            R"("importError":null,"version":1,"supersedesId":null,"documentKey":null})");

  // A document of another account gives the same error as one that does not exist.
  auto foreign = get_source(connection->get(), "a", "cloud:1");
  ASSERT_FALSE(foreign);
  EXPECT_EQ(foreign.error().kind, db::DbErrorKind::row_not_found);
  EXPECT_EQ(get_source(connection->get(), "b", "local").error().kind,
            db::DbErrorKind::row_not_found);
}

TEST_F(SourceRecordTest, OnlyCurrentDocumentsAreListedNewestInsertionFirst) {
  row("fremd", "stored", "NULL", "cloud:2");
  row("v1", "extracted");
  row("v2", "stored", "'v1'");
  row("eigen", "damaged", "'eigen'");  // names itself: superseded by itself
  row("frei", "received", "'fremd'");  // replaces another account's, which stays listed there
  // All in the same second: the later insert comes first.
  EXPECT_EQ(listed(), "frei,v2");
  EXPECT_EQ(listed("cloud:2"), "fremd");
}

TEST_F(SourceRecordTest, SearchFindsCurrentSearchableDocumentsAndMarksRecognisedText) {
  // Six documents contain the word and only two may be found. "alt" is replaced, "lager" and
  // "fehl" are in states that a search does not show, and "fremd" belongs to another account.
  row("alt", "extracted");
  row("neu", "extracted", "'alt'");
  row("teil", "partially_extracted");
  row("lager", "stored");
  row("fehl", "needs_text_recognition");
  row("fremd", "extracted", "NULL", "cloud:3");
  passage("alt", 0, "Rechnung alt");
  passage("neu", 0, "Rechnung neu");
  // The two passages of one document have different extractors, which shows that the mark for
  // recognised text belongs to the passage and not to the document.
  passage("teil", 0, "Rechnung erkannt", "'mirevast-ocr'");
  passage("teil", 1, "Rechnung gelesen", "'mirevast-text'");
  passage("lager", 0, "Rechnung lager");
  passage("fehl", 0, "Rechnung fehl");
  passage("fremd", 0, "Rechnung fremd");

  std::vector<std::string> found;
  for (const PassageHit& hit : search("\"rechnung\"")) {
    found.push_back(hit.source_id + "/" + std::to_string(hit.ordinal) + "/" +
                    (hit.recognised ? "ocr" : "text"));
  }
  // Sorted because this test is about which passages are found, not about their rank.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"neu/0/text", "teil/0/ocr", "teil/1/text"}));

  const PassageHit hit = search("\"neu\"").at(0);
  // The time was set by the database at insertion, so the expected text takes it from the hit
  // instead of a fixed value.
  EXPECT_EQ(passage_hit_json(hit).dump(),
            R"({"sourceId":"neu","originalFilename":"neu.txt","mediaType":"text/plain",)"
            R"("ordinal":0,"heading":null,"page":null,"text":"Rechnung neu","receivedAt":")" +
                hit.received_at + R"(","recognised":false})");
}

// The schema marks the passages a search may show by the same states as is_searchable_state.
TEST_F(SourceRecordTest, TheIndexMarksExactlyTheSearchableStates) {
  for (const SourceState each : kSourceStates) {
    const std::string name(source_state_name(each));
    row(name, name);
    passage(name, 0, "Rechnung");
    EXPECT_EQ(search("\"rechnung\"").size(), is_searchable_state(each) ? 1u : 0u) << name;
    // The document is removed before the next round, so that each count belongs to a single state.
    live.exec("DELETE FROM sources WHERE id = '" + name + "'");
  }
}

TEST_F(SourceRecordTest, TheAuditDetailsAreCompactJsonWhateverTheName) {
  // Quotes and backslashes are the characters that JSON has to escape. Details joined together
  // without escaping would not parse back to the same name.
  const std::string name = "Angebot \"final\" C:\\Ablage\\x.pdf";
  audit_document_change(live.pool(), kDocumentAddAction, "abc", name, 1234);
  const std::string details = live.text("SELECT details_json FROM audit_logs");
  EXPECT_EQ(details,
            R"({"source":"abc","name":"Angebot \"final\" C:\\Ablage\\x.pdf","bytes":1234})");
  EXPECT_EQ(Json::parse(details)["name"], name);
  // In SQL, joining text with NULL gives NULL, so coalesce is needed to show the missing entity id
  // as "none". The document's id stands only in the details.
  EXPECT_EQ(live.text("SELECT action || ' ' || entity_type || ' ' || coalesce(entity_id, 'none') "
                      "|| ' ' || risk_level || ' ' || result FROM audit_logs"),
            "document_add document none low_write success");
}

TEST(SourceStates, NamesAndGroupsFollowTheFixedOrder) {
  std::vector<std::string_view> names;
  for (const SourceState state : kSourceStates) {
    names.push_back(source_state_name(state));
    // Every name must lead back to its own state, so a state added with a name on one side only
    // fails here.
    EXPECT_EQ(parse_source_state(source_state_name(state)), state);
  }
  EXPECT_EQ(names, (std::vector<std::string_view>{"received", "stored", "damaged", "extracted",
                                                  "failed", "unsupported", "needs_text_recognition",
                                                  "partially_extracted"}));
  // Names are matched with their case, so "Stored" is no state.
  EXPECT_FALSE(parse_source_state("Stored"));
}

}  // namespace
}  // namespace mirevast::documents
