// The account export over an encrypted live database: only the account's rows, sorted keys,
// every table, and each original checked against its stored hash.

#include "domains/account/data_export.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/all_tables.hpp"
#include "db/pool.hpp"
#include "db/row_json.hpp"
#include "db/statement.hpp"
#include "support/live_database.hpp"

namespace mirevast::account {
namespace {

namespace fs = std::filesystem;

// Fixture tests seed rows into a live database, place original files under its data directory,
// export the scope "local" and then read the written JSON file back from disk. A source row and
// its file are set up separately, so a test makes an original match, differ or be absent by
// choosing hash, path and bytes on their own. The result object is checked against the same file,
// since both carry completeness and the list of missing originals. The last test leaves the
// fixture aside and checks on an in-memory SQLite connection how one row turns into JSON.
constexpr std::string_view kId1 = "11111111111111111111111111111111";
constexpr std::string_view kId2 = "22222222222222222222222222222222";
constexpr std::string_view kId3 = "33333333333333333333333333333333";
// SHA-256 of "abc".
constexpr std::string_view kAbcHash =
    "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

class DataExportTest : public ::testing::Test {
 protected:
  // Inserts the row directly, so malformed ids and paths reach the export just as given. The
  // values are pasted into the SQL unescaped and must not hold a single quote. byte_size stays 3,
  // the length of "abc", whose hash is the default.
  void add_source(std::string_view id, std::string_view scope, std::string_view name,
                  std::string_view path, std::string_view received_at,
                  std::string_view hash = kAbcHash) {
    live.exec(fmt::format(
        "INSERT INTO sources (id, account_scope, original_filename, media_type, byte_size, "
        "content_hash, stored_path, received_at) VALUES ('{}', '{}', '{}', 'text/plain', 3, "
        "'{}', '{}', '{}')",
        id, scope, name, hash, path, received_at));
  }

  // Takes the bare file name, while the stored_path given to add_source is relative to the data
  // directory: "gut.txt" here pairs with "sources/gut.txt" there.
  void write_original(std::string_view name, std::string_view bytes) {
    fs::create_directories(live.data_dir() / "sources");
    testing::write_bytes(live.data_dir() / "sources" / name, std::string(bytes));
  }

  // Parses what was written to disk rather than the returned struct; text that isn't valid JSON
  // throws and so fails the test.
  nlohmann::json document(const account::ExportResult& result) {
    return nlohmann::json::parse(testing::file_bytes(result.path));
  }

  testing::LiveDatabase live;
};

// The secret part of a feed address sits in its path. What remains is the host and the last six
// characters, "ic.ics" from "basic.ics", with ellipses for the rest.
TEST_F(DataExportTest, NamesAFeedOnlyByItsShortenedAddress) {
  live.exec(
      "INSERT INTO calendar_subscriptions (organization_id, scope, name, url, source_key) VALUES "
      "(1, 'local', 'Arbeit', 'https://calendar.example.com/ical/0123456789abcdefTOKENxyz789/"
      "basic.ics', 'feed:1')");
  auto exported =
      account::export_account_data(live.pool(), app::all_tables(), "local", live.data_dir());
  ASSERT_TRUE(exported) << describe(exported.error());
  EXPECT_EQ(document(*exported)["tables"]["calendar_subscriptions"][0]["url"],
            "calendar.example.com/…/…ic.ics");
  // Searches the whole file, so the token may not slip out through another column or table either.
  EXPECT_EQ(testing::file_bytes(exported->path).find("TOKEN"), std::string::npos);
}

TEST_F(DataExportTest, HoldsOnlyTheAccountsRowsUnderSortedKeys) {
  live.exec(
      "INSERT INTO conversations (title, scope) VALUES ('mine', 'local'), ('theirs', "
      "'cloud:9'), ('old', 'unattributed')");
  // The one notification belongs to another account, so its table must still appear, as an empty
  // array.
  live.exec(
      "INSERT INTO notifications (organization_id, category, title, body, scope) VALUES (1, "
      "'c', 'n', 'b', 'cloud:9')");
  auto exported =
      account::export_account_data(live.pool(), app::all_tables(), "local", live.data_dir());
  ASSERT_TRUE(exported) << describe(exported.error());
  EXPECT_EQ(exported->path.parent_path(), live.data_dir() / "exports");
  // The scope "local" is spelled "lokal" in the file name.
  EXPECT_TRUE(exported->path.filename().string().starts_with("mirevast-export-lokal-"));
  EXPECT_EQ(exported->path.extension(), ".json");

  nlohmann::json doc = document(*exported);
  EXPECT_EQ(doc["format"], "mirevast-export-v1");
  EXPECT_EQ(doc["complete"], true);
  EXPECT_EQ(doc["documents"], nlohmann::json::array());
  // Tables without rows count too, so this number has to change whenever the set of exported
  // tables does.
  EXPECT_EQ(doc["tables"].size(), 46U);
  EXPECT_TRUE(doc["tables"]["notifications"].empty());
  ASSERT_EQ(doc["tables"]["conversations"].size(), 1U);
  EXPECT_EQ(doc["tables"]["conversations"][0]["title"], "mine");
  EXPECT_TRUE(doc["tables"]["conversations"][0]["id"].is_number_integer());
  EXPECT_EQ(exported->documents_exported, 0);

  // Written keys in byte order: the text equals its re-sorted form.
  EXPECT_EQ(testing::file_bytes(exported->path), doc.dump(2));
  std::string text = testing::file_bytes(exported->path);
  EXPECT_LT(text.find("\"complete\""), text.find("\"documents\""));
  EXPECT_LT(text.find("\"missing\""), text.find("\"tables\""));
}

// The received_at values rise in insertion order, and both the missing list and the documents
// array are expected in that order. A lost original doesn't fail the export: the call succeeds
// with complete set to false.
TEST_F(DataExportTest, OriginalsAreCopiedOrReportedByState) {
  add_source(kId1, "local", "gut.txt", "sources/gut.txt", "2024-01-01 00:00:00");
  add_source(kId2, "local", "geaendert.txt", "sources/geaendert.txt", "2024-01-02 00:00:00",
             std::string(64, '2'));
  // No file is written for this row, which makes it the plain case of an absent original.
  add_source(kId3, "local", "weg.txt", "sources/weg.txt", "2024-01-03 00:00:00",
             std::string(64, '3'));
  add_source("44444444444444444444444444444444", "local", "flucht.txt", "sources/../x",
             "2024-01-04 00:00:00", std::string(64, '4'));
  // The id becomes part of the copy's file name, so one holding "../" is refused even though its
  // original could be read.
  add_source("../../ausbruch", "local", "name.txt", "sources/gut2.txt", "2024-01-05 00:00:00",
             std::string(64, '5'));
  // Points at the same good file as the first row but belongs to another account; the count of
  // five documents below shows that it is left out.
  add_source("55555555555555555555555555555555", "cloud:9", "fremd.txt", "sources/gut.txt",
             "2024-01-06 00:00:00");
  write_original("gut.txt", "abc");
  write_original("gut2.txt", "abc");  // readable, yet its id is refused
  // One byte away from "abc", and the row's hash of 64 twos matches neither text.
  write_original("geaendert.txt", "abd");

  auto exported =
      account::export_account_data(live.pool(), app::all_tables(), "local", live.data_dir());
  ASSERT_TRUE(exported) << describe(exported.error());
  EXPECT_FALSE(exported->complete);
  EXPECT_EQ(exported->documents_exported, 1);
  EXPECT_EQ(exported->missing,
            (std::vector<std::string>{
                "geaendert.txt: Original stimmt nicht mehr mit dem gespeicherten Prüfwert "
                "überein",
                "weg.txt: Original fehlt auf der Festplatte",
                "flucht.txt: Pfad enthält „..“ oder ist leer",
                "name.txt: Dokumentkennung hat nicht die erwartete Form",
            }));

  nlohmann::json doc = document(*exported);
  ASSERT_EQ(doc["documents"].size(), 5U);
  // A hash mismatch has a status of its own, whereas an absent file, a refused path and a refused
  // id share "fehlt"; what tells those apart is the text in the missing list.
  struct Expected {
    std::string_view status;
    bool copied;
  };
  const Expected expected[] = {{"exportiert", true},
                               {"beschädigt", false},
                               {"fehlt", false},
                               {"fehlt", false},
                               {"fehlt", false}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(doc["documents"][i]["status"], expected[i].status) << i;
    EXPECT_EQ(doc["documents"][i]["file"].is_string(), expected[i].copied) << i;
  }
  std::string copy = doc["documents"][0]["file"];
  // The copy is named after the export file's stem, which ties it to its JSON file, and it lies in
  // the same directory.
  EXPECT_EQ(copy, exported->path.stem().string() + "-dokument-" + std::string(kId1));
  EXPECT_EQ(testing::file_bytes(live.data_dir() / "exports" / copy), "abc");
  EXPECT_EQ(doc["complete"], false);
  EXPECT_EQ(doc["missing"].size(), 4U);
  // Comparing dumps of an ordered_json fixes the key order as well as the values. The inner braces
  // around the copy's path make a one-element array.
  EXPECT_EQ(account::export_result_json(*exported).dump(),
            nlohmann::ordered_json({{"path", exported->path.string()},
                                    {"complete", false},
                                    {"documentsExported", 1},
                                    {"missing", exported->missing},
                                    {"originals", {(live.data_dir() / "exports" / copy).string()}}})
                .dump());
}

TEST(RowToJson, ValuesKeepTheirStoredKind) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  {
    // The expected text lists the columns by name, not in SELECT order. The bytes 00 ff 10 become
    // base64 "AP8Q", an empty blob stays an empty string apart from NULL, and 9e999 overflows to
    // infinity, which JSON can't express, so it turns into null.
    auto row = db::Statement::prepare(db,
                                      "SELECT 2.5 AS r, 0 AS i, x'00ff10' AS b, x'' AS e, NULL AS "
                                      "n, 't' AS t, 9e999 AS inf");
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->step().value_or(false));
    EXPECT_EQ(db::row_to_json(*row).dump(),
              R"({"b":"AP8Q","e":"","i":0,"inf":null,"n":null,"r":2.5,"t":"t"})");
  }
  // The inner block has ended the statement's life by now; sqlite3_close refuses to close a
  // connection that still has unfinalized statements.
  sqlite3_close(db);
}

}  // namespace
}  // namespace mirevast::account
