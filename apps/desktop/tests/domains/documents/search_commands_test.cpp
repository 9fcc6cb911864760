// The archive's read commands through the dispatcher, on an encrypted live database in the
// local account, with another account's documents beside it.

#include "domains/documents/search_commands.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "db/search_words.hpp"
#include "domains/documents/archive_rows.hpp"
#include "support/command_harness.hpp"
#include "support/memory_secret_store.hpp"

namespace mirevast::documents {
namespace {

using archive_rows::add_passage;
using archive_rows::add_source;

// Calls the archive's three read commands by name through the command harness and compares the
// JSON they answer. The harness's application state is given the pool and data directory of a live
// database, and the tests put documents and passages straight into that database, so no import
// runs. Each test then asks through call, search or passage and checks hits, links, clamped limits
// or the form of an error. Tests that drop a table do so after seeding, to see how the same
// command answers once its statement fails.
class SearchCommandsTest : public ::testing::Test {
 protected:
  SearchCommandsTest() {
    // The pool belongs to live, so this pointer gets a deleter that does nothing. With the default
    // deleter the last owner would delete an object that it never allocated.
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    state.secrets = std::make_shared<platform::MemorySecretStore>();
    state.data_dir = live.data_dir();
  }

  Json call(std::string_view name, Json args = Json::object()) {
    return commands.call(name, std::move(args));
  }
  Json search(Json args) { return call("search_documents", std::move(args)); }
  // The ordinal is passed as Json rather than as an integer so that a test can also send a value
  // of the wrong type, such as 0.5.
  Json passage(std::string_view id, Json ordinal) {
    return call("document_passage", {{"id", id}, {"ordinal", std::move(ordinal)}});
  }

  // The order of these members matters. The state refers into commands and must be initialised
  // after it, and live comes first so that it is destroyed last, because the state holds only a
  // borrowed pointer to its pool.
  mirevast::testing::LiveDatabase live;
  mirevast::testing::CommandHarness commands;
  runtime::AppState& state = commands.state();
};

TEST_F(SearchCommandsTest, SearchReportsTermsAndUnknownTermsAndNothingForAnEmptyQuery) {
  add_source(live, {.id = "a", .name = "Vertrag.pdf"});
  add_passage(live, {.source = "a", .text = "Der Vertrag beginnt im Mai."});
  add_passage(live, {.source = "a", .ordinal = 1, .text = "Kündigung nur schriftlich."});
  // Counted, as the writers of passages leave the words: only then is a word known absent.
  auto connection = live.pool().acquire();
  ASSERT_TRUE(connection && db::count_due_search_words(connection->get()));
  // The absent word is named and keeps nobody from what the other word finds.
  const Json found = search({{"query", "Vertrag Wartungsplan"}});
  EXPECT_EQ(found["terms"], Json::array({"vertrag"}));
  EXPECT_EQ(found["unknown"], Json::array({"wartungsplan"}));
  ASSERT_EQ(found["hits"].size(), 2u);  // the second by its file name
  // The passage with the word in its own text comes before the one that matches only through the
  // file name.
  EXPECT_EQ(found["hits"][0]["text"], "Der Vertrag beginnt im Mai.");
  EXPECT_EQ(search({{"query", ""}}).dump(),
            R"({"hits":[],"terms":[],"narrowed":false,"unknown":[]})");

  // A plural with its umlaut finds the singular, and is not called absent.
  add_passage(live, {.source = "a", .ordinal = 2, .text = "Der große Topf steht im Lager."});
  // The words are counted again because a passage was added after the first count. The check for
  // an empty unknown list below is made against counted words.
  ASSERT_TRUE(db::count_due_search_words(connection->get()));
  const Json plural = search({{"query", "Töpfe"}});
  ASSERT_EQ(plural["hits"].size(), 1u) << plural.dump();
  EXPECT_EQ(plural["hits"][0]["text"], "Der große Topf steht im Lager.");
  EXPECT_EQ(plural["unknown"], Json::array());

  // Known words must all match. "Vertrag" alone reaches all three passages through the file name,
  // and "Mai" leaves only the first. The null limit is accepted like a missing one.
  const Json hits = search({{"query", "Vertrag Mai"}, {"limit", nullptr}});
  ASSERT_EQ(hits["hits"].size(), 1u);
  EXPECT_EQ(hits["hits"][0]["text"], "Der Vertrag beginnt im Mai.");
}

TEST_F(SearchCommandsTest, TheRowLimitIsTenByDefaultAndHeldBetweenOneAndFifty) {
  add_source(live, {.id = "many", .name = "angebote.txt"});
  // The recursion runs from 0 to 59 and gives sixty passages with the word, more than the cap of
  // fifty, so the limit alone decides how many hits come back.
  live.exec(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 59) "
      "INSERT INTO source_passages (source_id, ordinal, text) SELECT 'many', i, 'angebot ' || i "
      "FROM n; INSERT INTO source_passages (source_id, ordinal, text) VALUES ('many', 60, 'x')");
  // Values outside the range are moved to its nearest end instead of being refused: 0 and -5
  // become 1, and 51 becomes 50. INT64_MIN checks that the lowest integer also ends at 1.
  const struct {
    Json limit;
    std::size_t hits;
  } cases[] = {{nullptr, 10}, {0, 1}, {-5, 1}, {7, 7}, {51, 50}, {INT64_MIN, 1}};
  for (const auto& c : cases) {
    Json args = {{"query", "Angebot"}};
    // The null case leaves the key out altogether, so it tests the default of ten for an absent
    // limit.
    if (!c.limit.is_null()) {
      args["limit"] = c.limit;
    }
    EXPECT_EQ(search(args)["hits"].size(), c.hits) << c.limit;
  }
  // An argument that is missing or of the wrong type is answered with a bare string. A database
  // failure is an object with a message, so the two can be told apart by their form.
  EXPECT_TRUE(search({{"query", "angebot"}, {"limit", 1.5}}).is_string());
  EXPECT_TRUE(search({{"query", 7}}).is_string());
  EXPECT_TRUE(search(Json::object()).is_string());
}

TEST_F(SearchCommandsTest, AFailingStatementAnswersTheDatabaseTextWithoutACode) {
  add_source(live, {.id = "a", .name = "a.txt"});
  add_passage(live, {.source = "a", .text = "vertrag"});
  // The search reads this table, so its statement now fails although the query and the stored
  // passage are valid.
  live.exec("DROP TABLE source_search");
  const Json failed = search({{"query", "vertrag"}});
  EXPECT_TRUE(failed["message"].get<std::string>().starts_with("Datenbankfehler: "))
      << failed.dump();
  EXPECT_FALSE(failed.contains("code"));
  // An empty query runs no statement, so it still answers.
  EXPECT_EQ(search({{"query", "?"}})["hits"], Json::array());
}

TEST_F(SearchCommandsTest, APassageIsReadWholeByIdAndOrdinalWithinTheAccountOnly) {
  // "v1" is both failed and replaced by "v2", yet its passage is read below. Reading by id does
  // not apply the filters for state and current version that a search applies.
  add_source(live, {.id = "v1", .name = "plan.txt", .state = "failed"});
  add_source(live, {.id = "v2", .name = "plan.txt", .supersedes = "v1"});
  add_source(live, {.id = "other", .name = "fremd.txt", .scope = "cloud:o2"});
  // The extractor name is what makes recognised true in the answer. The passage of "v2" has none
  // and reports false.
  add_passage(live, {.source = "v1",
                     .ordinal = 0,
                     .text = "alte Fassung",
                     .heading = "Teil",
                     .page = 2,
                     .extractor = "mirevast-ocr"});
  add_passage(live, {.source = "v2", .ordinal = 0, .text = "neue Fassung"});
  add_passage(live, {.source = "other", .ordinal = 0, .text = "geheim"});

  EXPECT_EQ(passage("v1", 0).dump(),
            R"({"sourceId":"v1","originalFilename":"plan.txt","mediaType":"text/plain",)"
            R"("ordinal":0,"heading":"Teil","page":2,"text":"alte Fassung",)"
            R"("receivedAt":"2024-01-01 10:00:00","recognised":true})");
  EXPECT_EQ(passage("v2", 0)["recognised"], false);
  // An ordinal past the end, a negative one, another account's document and an unknown id all give
  // null, so the answer does not reveal that "other" exists.
  for (const auto& [id, ordinal] :
       {std::pair<std::string, std::int64_t>{"v2", 1}, {"v2", -1}, {"other", 0}, {"missing", 0}}) {
    EXPECT_EQ(passage(id, ordinal), nullptr) << id << " " << ordinal;
  }
  EXPECT_TRUE(passage("v2", 0.5).is_string());
  EXPECT_TRUE(call("document_passage", {{"id", "v2"}}).is_string());

  // Here the failure gives a general sentence without the database's own text, unlike the search,
  // which appends it.
  live.exec("DROP TABLE source_passages");
  EXPECT_EQ(passage("v2", 0).dump(), R"({"message":"Datenbankfehler. Bitte versuche es erneut."})");
}

TEST_F(SearchCommandsTest, MentionsLinkDocumentsThatNameEachOthersTitles) {
  EXPECT_EQ(call("document_mentions").dump(),
            R"({"links":[],"searchableTitles":0,"documents":0,"partial":false})");

  add_source(live, {.id = "orion", .name = "Projekt Orion.md"});
  add_source(live, {.id = "notes", .name = "Notizen.txt"});
  // Two documents share the title "Bericht" and neither has the word in its text. They still link
  // to each other, because a title is also found in the other's file name.
  add_source(live, {.id = "b-pdf", .name = "Bericht.pdf"});
  add_source(live, {.id = "b-doc", .name = "Bericht.docx"});
  add_source(live, {.id = "empty", .name = "Lieferplan.csv"});
  add_source(live, {.id = "unnamed"});
  add_source(live, {.id = "img", .name = "IMG_0042.jpg"});
  // This document's text names three of the titles. If the account filter were lost, links from
  // "fremd" would appear and the count of documents would rise to eight.
  add_source(live, {.id = "fremd", .name = "Fremd.txt", .scope = "cloud:o2"});
  add_passage(live, {.source = "orion", .text = "Projekt Orion startet im Herbst"});
  add_passage(live, {.source = "notes", .text = "Siehe Projekt Orion und den Lieferplan"});
  add_passage(live, {.source = "b-pdf", .text = "Zusammenfassung"});
  add_passage(live, {.source = "b-doc", .text = "Entwurf"});
  add_passage(live, {.source = "unnamed", .text = "Notizen zum Lieferplan"});
  add_passage(live, {.source = "fremd", .text = "Projekt Orion Notizen Lieferplan"});

  const Json mentions = call("document_mentions");
  // Sorted by from, then to; nobody links to itself; the empty document is only a target.
  EXPECT_EQ(mentions["links"].dump(),
            R"([{"from":"b-doc","to":"b-pdf"},{"from":"b-pdf","to":"b-doc"},)"
            R"({"from":"notes","to":"empty"},{"from":"notes","to":"orion"},)"
            R"({"from":"unnamed","to":"empty"},{"from":"unnamed","to":"notes"}])");
  // Seven examined: each title may be found in two others. All five searched titles count.
  EXPECT_EQ(mentions["searchableTitles"], 5);
  EXPECT_EQ(mentions["documents"], 7);
  EXPECT_EQ(mentions["partial"], false);
}

TEST_F(SearchCommandsTest, ATitleFoundInMoreThanAQuarterOfTheDocumentsIsTooCommon) {
  // Ten documents: a title may be found in three others.
  for (int i = 0; i < 10; ++i) {
    const std::string id = fmt::format("d{}", i);
    add_source(live, {.id = id, .name = fmt::format("Dokument{}.txt", i)});
  }
  add_source(live, {.id = "t3", .name = "Dreimal.txt", .received_at = "2023-01-01 00:00:00"});
  add_source(live, {.id = "t4", .name = "Viermal.txt", .received_at = "2023-01-01 00:00:00"});
  // With two documents removed, d0 to d7 and the two titled ones make ten, the number the limit of
  // three is worked out from.
  live.exec("DELETE FROM sources WHERE id IN ('d8', 'd9')");
  // "Dreimal" appears in d0, d1 and d2, which is just allowed. "Viermal" also appears in d3, and
  // that fourth document removes the title with all its links, not only the link beyond the limit.
  for (int i = 0; i < 4; ++i) {
    add_passage(
        live, {.source = fmt::format("d{}", i), .text = i < 3 ? "dreimal und viermal" : "viermal"});
  }
  const Json mentions = call("document_mentions");
  EXPECT_EQ(mentions["links"].dump(),
            R"([{"from":"d0","to":"t3"},{"from":"d1","to":"t3"},{"from":"d2","to":"t3"}])");
  EXPECT_EQ(mentions["searchableTitles"], 9);  // the ten less "Viermal"
  EXPECT_EQ(mentions["documents"], 10);
}

TEST_F(SearchCommandsTest, OnlyThe400NewestTitlesAreSearched) {
  // Four hundred newer documents fill the whole search window, so the one from 2020 added next is
  // number 401. Their picture names yield no searchable title, which is why the count below is 0.
  live.exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
      "INSERT INTO sources (id, account_scope, original_filename, media_type, byte_size, "
      "content_hash, stored_path, received_at, state, document_key) SELECT printf('n%03d', i), "
      "'local', 'IMG_' || i || '.jpg', 'image/jpeg', 1, 'h' || i, 'sources/n' || i, "
      "'2024-05-01 00:00:00', 'extracted', 'n' || i FROM n");
  add_source(live, {.id = "oldest", .name = "Ältestes.txt", .received_at = "2020-01-01 00:00:00"});
  // This text names the oldest document's title. A link would appear here if that title were
  // searched, so the empty list shows that the cut took effect.
  add_passage(live, {.source = "n001", .text = "siehe ältestes"});
  add_passage(live, {.source = "oldest", .text = "verweist auf IMG"});
  const Json mentions = call("document_mentions");
  EXPECT_EQ(mentions["documents"], 401);
  EXPECT_EQ(mentions["partial"], true);
  EXPECT_EQ(mentions["links"], Json::array());
  EXPECT_EQ(mentions["searchableTitles"], 0);
}

}  // namespace
}  // namespace mirevast::documents
