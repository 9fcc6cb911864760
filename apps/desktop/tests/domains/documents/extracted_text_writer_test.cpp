// Storing extraction outcomes on an encrypted live database: passages replaced together with
// state, extractor and note, the full-text index following through the triggers, failures
// leaving no passages, and nothing changed for another account or on a failed write.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/statement.hpp"
#include "domains/documents/extracted_text_writer.hpp"
#include "domains/documents/source_store.hpp"
#include "domains/documents/text_extraction.hpp"
#include "platform/linux/pdf/linux_pdf_reader.hpp"
#include "support/live_database.hpp"

namespace mirevast::documents {
namespace {

// Checks that saving an extraction outcome changes a document's passages, state, extractor and
// note as one unit. Two documents are set up, one in the local account and one in another, and
// outcomes are saved for them directly on a pooled connection. Each test then reads back the
// source row, the passages and the full-text index, because the index is filled by triggers and
// must agree with the passages after a replacement, a failure or a rollback.
constexpr std::string_view kId = "0123456789abcdef0123456789abcdef";
constexpr std::string_view kOtherId = "fedcba9876543210fedcba9876543210";

// Leaves the two remaining optional fields unset, so a test states just the ordinal, the text and,
// if needed, a heading.
ExtractedPassage passage(std::int64_t ordinal, std::string text,
                         std::optional<std::string> heading = std::nullopt) {
  return {std::nullopt, std::move(text), std::move(heading), std::nullopt, ordinal};
}

class ExtractedTextWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    add_source(kId, "local", "vertrag.txt", "h1");
    add_source(kOtherId, "cloud:o7", "fremd.txt", "h2");
  }

  // Writes the row alone, with no file behind its stored path: saving extracted text works from
  // the outcome it is given and not from the original.
  void add_source(std::string_view id, std::string_view scope, std::string_view name,
                  std::string_view hash) {
    live.exec(
        "INSERT INTO sources (id, account_scope, original_filename, media_type, byte_size, "
        "content_hash, stored_path, state) VALUES ('" +
        std::string(id) + "', '" + std::string(scope) + "', '" + std::string(name) +
        "', 'text/plain', 10, '" + std::string(hash) + "', 'sources/" + std::string(id) +
        "', 'stored')");
  }

  std::string column(std::string_view id, std::string_view name) {
    // A NULL comes back as the text 'NULL', so an empty note can be compared like any other value.
    // The column name is joined into the SQL because names cannot be bound as parameters.
    return live.text("SELECT coalesce(" + std::string(name) +
                     ", 'NULL') FROM sources WHERE id = '" + std::string(id) + "'");
  }

  // Sorted by ordinal, so comparing the result also checks the order of the passages.
  std::vector<std::string> passage_texts(std::string_view id) {
    auto stmt = db::Statement::prepare(
        db(), "SELECT text FROM source_passages WHERE source_id = ? ORDER BY ordinal");
    stmt->bind_text(1, id);
    std::vector<std::string> out;
    while (stmt->step().value_or(false)) {
      out.push_back(stmt->column_text(0));
    }
    return out;
  }

  // Hits in the passages' own text (the file name and heading stand in another column).
  std::int64_t search_hits(std::string_view word) {
    // The "text :" filter matters because the file name vertrag.txt is indexed as context: without
    // it, a search for "Vertrag" could still hit after the passage with that word has been
    // replaced.
    return live.integer("SELECT count(*) FROM source_search WHERE source_search MATCH 'text : \"" +
                        std::string(word) + "\"'");
  }

  sqlite3* db() { return connection.get(); }

  testing::LiveDatabase live;
  // Must stay below the database: it is acquired from that pool, and members are destroyed in
  // reverse order, so the connection goes back before the pool ends.
  db::PooledConnection connection = live.pool().acquire().value();
};

TEST_F(ExtractedTextWriterTest, ExtractedTextIsStoredAndIndexed) {
  const std::string markdown = "# Projekt Orion\n\nDer Vertrag läuft bis 2025.";
  platform::LinuxPdfReader pdf;
  // Runs the real extractor, so this test covers the way from bytes to index. The span only points
  // into the string, which has to outlive the call.
  const auto outcome = extract_document_text(
      pdf, std::span(reinterpret_cast<const std::uint8_t*>(markdown.data()), markdown.size()),
      "text/markdown");
  const auto saved = save_extracted_text(db(), "local", kId, outcome);
  ASSERT_TRUE(saved) << describe(saved.error());
  // The value returned on success is the note for the user; complete text has none.
  EXPECT_EQ(*saved, std::nullopt);
  EXPECT_EQ(column(kId, "state"), "extracted");
  EXPECT_EQ(column(kId, "extractor"), "mirevast-text");
  EXPECT_EQ(column(kId, "extractor_version"), "3");
  EXPECT_EQ(column(kId, "extraction_error"), "NULL");
  // The heading line does not become a passage of its own; it is kept as the heading of the
  // paragraph below it.
  EXPECT_EQ(passage_texts(kId), (std::vector<std::string>{"Der Vertrag läuft bis 2025."}));
  // Markdown has no pages, so page stays NULL, and ordinals start at 0.
  EXPECT_EQ(live.text("SELECT heading || '|' || coalesce(page, 'NULL') || '|' || "
                      "coalesce(extractor, 'NULL') || '|' || ordinal FROM source_passages"),
            "Projekt Orion|NULL|NULL|0");
  EXPECT_EQ(search_hits("Vertrag"), 1);
  // The file name and the heading are joined as context, which makes a passage searchable by both.
  EXPECT_EQ(live.text("SELECT context FROM source_search"), "vertrag.txt Projekt Orion");

  // A second extraction replaces the first one's passages entirely.
  ASSERT_TRUE(save_extracted_text(db(), "local", kId,
                                  Extracted{{passage(0, "Neu eins"), passage(1, "Neu zwei")}}));
  EXPECT_EQ(passage_texts(kId), (std::vector<std::string>{"Neu eins", "Neu zwei"}));
  // The old passage has left the index too, not just the passage table.
  EXPECT_EQ(search_hits("Vertrag"), 0);
  EXPECT_EQ(search_hits("Neu"), 2);
}

TEST_F(ExtractedTextWriterTest, PartlyReadTextKeepsItsPassagesAndTheNote) {
  const std::string note = "Auf 1 von 4 Seiten steht wenig oder kein Text (ohne Text: Seite 2).";
  const auto saved = save_extracted_text(
      db(), "local", kId,
      PartiallyExtracted{{passage(0, "eins"), passage(1, "zwei"), passage(2, "drei")}, note});
  ASSERT_TRUE(saved) << describe(saved.error());
  // The note is both returned and stored in the row, here beside passages that are kept.
  EXPECT_EQ(*saved, note);
  EXPECT_EQ(column(kId, "state"), "partially_extracted");
  EXPECT_EQ(column(kId, "extraction_error"), note);
  EXPECT_EQ(column(kId, "extractor"), "mirevast-text");
  EXPECT_EQ(live.text("SELECT group_concat(ordinal, ',') FROM source_passages"), "0,1,2");
}

TEST_F(ExtractedTextWriterTest, FailuresRemoveThePassagesAndKeepTheExtractor) {
  // The three outcomes that carry a reason and no passages, each with the state text expected in
  // the row.
  const struct {
    ExtractionOutcome outcome;
    std::string state;
    std::string reason;
  } cases[] = {
      {NeedsTextRecognition{"gescannt"}, "needs_text_recognition", "gescannt"},
      {Failed{"kaputt"}, "failed", "kaputt"},
      {Unsupported{"unbekannt"}, "unsupported", "unbekannt"},
  };
  for (const auto& c : cases) {
    // Every round starts from extracted text, so the removal of passages is tested for each
    // outcome and no state is left over from the round before.
    ASSERT_TRUE(save_extracted_text(db(), "local", kId, Extracted{{passage(0, "Altbestand")}}));
    const auto saved = save_extracted_text(db(), "local", kId, c.outcome);
    ASSERT_TRUE(saved) << describe(saved.error());
    EXPECT_EQ(*saved, c.reason);
    EXPECT_EQ(column(kId, "state"), c.state);
    EXPECT_EQ(column(kId, "extraction_error"), c.reason);
    // The extractor and its version are recorded for failures as well, so the row tells which
    // extractor gave up.
    EXPECT_EQ(column(kId, "extractor"), "mirevast-text");
    EXPECT_EQ(column(kId, "extractor_version"), "3");
    EXPECT_EQ(count_passages(db(), kId), 0);
    // The delete has to reach the index, or a search would find text of a document that no longer
    // has any.
    EXPECT_EQ(search_hits("Altbestand"), 0);
  }
}

TEST_F(ExtractedTextWriterTest, RefusalsChangeNothing) {
  // Gives both documents known text, so that any change made by a refused write would show.
  ASSERT_TRUE(save_extracted_text(db(), "cloud:o7", kOtherId, Extracted{{passage(0, "fremd")}}));
  ASSERT_TRUE(save_extracted_text(db(), "local", kId, Extracted{{passage(0, "eigen")}}));

  // Another account's document, an unknown one, and each outcome kind.
  for (const ExtractionOutcome& outcome :
       {ExtractionOutcome{Extracted{{passage(0, "x")}}},
        ExtractionOutcome{PartiallyExtracted{{passage(0, "x")}, "n"}},
        ExtractionOutcome{Failed{"f"}}}) {
    // The first id exists, but under cloud:o7, while the write claims the local account; the
    // second exists nowhere. With three outcomes that makes six refusals, all with the same
    // message.
    for (const std::string_view id :
         {kOtherId, std::string_view("00000000000000000000000000000000")}) {
      const auto saved = save_extracted_text(db(), "local", id, outcome);
      ASSERT_FALSE(saved);
      EXPECT_EQ(describe(saved.error()),
                "Dieses Dokument gehört zu einem anderen Konto oder existiert nicht.");
    }
  }
  EXPECT_EQ(passage_texts(kOtherId), (std::vector<std::string>{"fremd"}));
  EXPECT_EQ(column(kOtherId, "state"), "extracted");

  // Two passages with one ordinal: the whole write is rolled back.
  const auto clash = save_extracted_text(
      db(), "local", kId, Extracted{{passage(0, "a"), passage(1, "b"), passage(1, "c")}});
  ASSERT_FALSE(clash);
  // Only the prefix is compared, as the rest is the database's own message.
  EXPECT_TRUE(describe(clash.error()).starts_with("Datenbankfehler: ")) << describe(clash.error());
  // The same clash through the partial outcome, with ordinal 3 used twice.
  const auto partial_clash = save_extracted_text(
      db(), "local", kId, PartiallyExtracted{{passage(3, "a"), passage(3, "b")}, "n"});
  ASSERT_FALSE(partial_clash);
  // Saving replaces the old passages, so finding "eigen" again shows that their removal was undone
  // along with the inserts.
  EXPECT_EQ(passage_texts(kId), (std::vector<std::string>{"eigen"}));
  EXPECT_EQ(column(kId, "state"), "extracted");
  EXPECT_EQ(column(kId, "extraction_error"), "NULL");
  // The index changes made by the triggers belong to the same transaction and are rolled back with
  // it.
  EXPECT_EQ(search_hits("eigen"), 1);

  // A state that describes no extraction failure is refused before any database work.
  for (const SourceState state :
       {SourceState::extracted, SourceState::partially_extracted, SourceState::stored}) {
    // Called directly, since saving an outcome does not pair these states with a failure reason.
    // Accepting one would mark a document as extracted or stored while giving it an error.
    const auto refused = set_extraction_error(db(), "local", kId, state, "egal");
    ASSERT_FALSE(refused);
    EXPECT_EQ(describe(refused.error()), "Dieser Zustand beschreibt keinen Extraktionsfehler.");
  }
  EXPECT_EQ(column(kId, "state"), "extracted");
  EXPECT_EQ(count_passages(db(), kId), 1);
  // Counting for an unknown id gives 0 and not an error.
  EXPECT_EQ(count_passages(db(), "00000000000000000000000000000000"), 0);
}

}  // namespace
}  // namespace mirevast::documents
