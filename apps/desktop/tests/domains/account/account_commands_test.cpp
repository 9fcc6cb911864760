// delete_local_account and export_all_data through the dispatcher, over an encrypted live
// database: only the current account's rows and files are touched.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "domains/account/account_files.hpp"
#include "domains/account/pending_removals.hpp"
#include "support/command_harness.hpp"
#include "support/live_database.hpp"
#include "support/memory_secret_store.hpp"

namespace mirevast::account {
namespace {

namespace fs = std::filesystem;

// The constructor wires a live database, an in-memory secret store and a data directory into the
// harness's state, then seeds rows and files of the local account beside those of others. Most
// tests send a command as JSON through call() and check its effect in the tables and on disk. The
// tests for owed and refused removals call the account functions directly. The export of imported
// documents builds its own environment, so the seeded rows cannot affect it.
class AccountDataCommandsTest : public ::testing::Test {
 protected:
  AccountDataCommandsTest() {
    // The pool belongs to the live database. The empty deleter lets the state share it without
    // ever freeing it.
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    // Nobody is signed in with this empty store, so the commands act for the local account.
    state.secrets = std::make_shared<platform::MemorySecretStore>();
    state.data_dir = live.data_dir();
    live.exec(
        "INSERT INTO conversations (title, scope) VALUES ('mine', 'local'), ('theirs', "
        "'cloud:9'), ('old', 'unattributed')");
    live.exec(
        "INSERT INTO sources (id, account_scope, media_type, byte_size, content_hash, "
        "stored_path) VALUES ('11111111-1111-4111-8111-111111111111', 'local', 'text/plain', 1, "
        "'h1', 'sources/mine.txt'), ('22222222-2222-4222-8222-222222222222', 'cloud:9', "
        "'text/plain', 1, 'h2', 'sources/theirs.txt')");
    put("sources/mine.txt");
    put("sources/theirs.txt");
    put("exports/mirevast-export-lokal-20240101-000000.json");
    // This name bears another account's folder hash, so a deletion by the local export prefix must
    // pass it by.
    put("exports/mirevast-export-konto-8e5a1fc21a56da2e-20240101-000000.json");
  }

  // Missing parent folders are created first, so a test can name any path below the data
  // directory.
  void put(const std::string& path) {
    fs::create_directories((live.data_dir() / path).parent_path());
    testing::write_bytes(live.data_dir() / path, "x");
  }
  bool exists(const std::string& path) { return fs::exists(live.data_dir() / path); }

  Json call(std::string_view name, Json args) { return commands.call(name, std::move(args)); }

  // Order matters: the state refers into the harness, so it is declared after it, and the harness,
  // whose state points at the pool, is destroyed before the database.
  testing::LiveDatabase live;
  testing::CommandHarness commands;
  runtime::AppState& state = commands.state();
};

TEST_F(AccountDataCommandsTest, WithoutConfirmationNothingChanges) {
  // Both values are tried, because the missing confirmation must decide whatever is to be kept.
  for (bool keep : {false, true}) {
    Json answer = call("delete_local_account", {{"confirm", false}, {"keepBusinessRecords", keep}});
    EXPECT_EQ(answer["message"], "Das Löschen des Kontos muss ausdrücklich bestätigt werden.");
  }
  EXPECT_EQ(live.integer("SELECT COUNT(*) FROM conversations"), 3);
  EXPECT_EQ(live.integer("SELECT COUNT(*) FROM sources"), 2);
  // The refusal comes before any file is noted for removal.
  EXPECT_EQ(live.integer("SELECT COUNT(*) FROM pending_source_deletions"), 0);
  EXPECT_TRUE(exists("sources/mine.txt"));
  EXPECT_TRUE(exists("exports/mirevast-export-lokal-20240101-000000.json"));
}

TEST_F(AccountDataCommandsTest, DeletesOnlyTheAccountsRowsAndFiles) {
  Json answer = call("delete_local_account", {{"confirm", true}, {"keepBusinessRecords", false}});
  // Comparing the dumped text fixes the names and order of the keys as well as their values. The
  // two removed files are the local document and the local export.
  EXPECT_EQ(answer.dump(), R"({"complete":true,"keptBusinessRecords":false,"filesRemoved":2,)"
                           R"("filesOutstanding":[],"remaining":[]})");
  EXPECT_EQ(live.text("SELECT group_concat(scope, ',') FROM (SELECT scope FROM conversations "
                      "ORDER BY scope)"),
            "cloud:9,unattributed");
  EXPECT_EQ(live.text("SELECT group_concat(account_scope) FROM sources"), "cloud:9");
  EXPECT_FALSE(exists("sources/mine.txt"));
  EXPECT_FALSE(exists("exports/mirevast-export-lokal-20240101-000000.json"));
  EXPECT_TRUE(exists("sources/theirs.txt"));
  EXPECT_TRUE(exists("exports/mirevast-export-konto-8e5a1fc21a56da2e-20240101-000000.json"));
  EXPECT_EQ(live.integer("SELECT COUNT(*) FROM pending_source_deletions"), 0);

  // A repeated deletion finds nothing to remove and still reports itself complete.
  Json again = call("delete_local_account", {{"confirm", true}, {"keepBusinessRecords", false}});
  EXPECT_EQ(again["filesRemoved"], 0);
  EXPECT_EQ(again["complete"], true);
}

TEST_F(AccountDataCommandsTest, ExportAnswersAndIsAudited) {
  Json answer = call("export_all_data", Json::object());
  ASSERT_TRUE(answer.contains("path")) << answer.dump();
  EXPECT_EQ(answer["documentsExported"], 0);
  EXPECT_EQ(answer["complete"], false);  // the stored hash "h1" does not match
  // An export is audited even when it is incomplete, as this one is.
  EXPECT_EQ(live.integer("SELECT COUNT(*) FROM audit_logs WHERE action = 'data_exported' AND "
                         "entity_type = 'account' AND entity_id IS NULL"),
            1);
}

TEST_F(AccountDataCommandsTest, AnOwedRemovalIsFinishedAtTheNextRun) {
  // The managed folder becomes a link to a folder beside the data directory. The noted path looks
  // like an inside one, and only resolving the link shows where it leads.
  const fs::path outside = live.data_dir().parent_path() / "draussen";
  fs::create_directories(outside);
  testing::write_bytes(outside / "r.pdf", "x");
  fs::create_symlink(outside, live.data_dir() / "invoices");
  live.exec(
      "INSERT INTO pending_file_removals (account_scope, managed_dir, path) VALUES ('local', "
      "'invoices', 'invoices/r.pdf')");

  auto first = account::finish_pending_removals(live.pool(), live.data_dir(), std::nullopt);
  ASSERT_TRUE(first) << first.error().message;
  EXPECT_EQ(first->outstanding,
            std::vector<std::string>{
                "Datei in „invoices“: verwalteter Ordner zeigt aus dem Datenordner heraus"});
  // The refused attempt is counted and the note stays, so a later run can try again.
  EXPECT_EQ(live.integer("SELECT attempts FROM pending_file_removals"), 1);
  EXPECT_TRUE(fs::exists(outside / "r.pdf"));

  // Removing the path takes away the link and not its target. Without this step put() would write
  // through the link into the outside folder.
  fs::remove(live.data_dir() / "invoices");
  put("invoices/r.pdf");
  auto second = account::finish_pending_removals(live.pool(), live.data_dir(), "local");
  ASSERT_TRUE(second) << second.error().message;
  // Now that invoices is a real folder, the same note is carried out and then dropped.
  EXPECT_EQ(second->removed, 1U);
  EXPECT_TRUE(second->outstanding.empty());
  EXPECT_FALSE(exists("invoices/r.pdf"));
  EXPECT_EQ(live.integer("SELECT COUNT(*) FROM pending_file_removals"), 0);
}

// The folder of a note is read back from the database: one that is no managed folder is never
// touched.
TEST_F(AccountDataCommandsTest, AFileOutsideTheManagedFoldersIsNeverRemoved) {
  put("projekte/x.txt");
  // The file does exist, so the refusal comes from the folder name and not from a missing file.
  const auto removed = account::remove_account_file(live.data_dir(), "projekte", "projekte/x.txt");
  ASSERT_FALSE(removed);
  EXPECT_EQ(removed.error(), "„projekte“ ist kein verwalteter Ordner");
  EXPECT_TRUE(exists("projekte/x.txt"));
}

std::string file_bytes(const fs::path& file) {
  // Binary mode avoids newline translation on platforms that do it. A file that cannot be opened
  // yields an empty string, which then fails the comparison or the parse.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

Json byte_array(std::string_view bytes) {
  Json array = Json::array();
  for (const char byte : bytes) {
    // char may be signed: the first byte of "ä" in UTF-8 is 0xC3, which must be sent as 195 and
    // not as -61.
    array.push_back(static_cast<unsigned char>(byte));
  }
  return array;
}

// Documents handed in through add_document carry the archive's own ids; each original must
// come out of the export as it went in.
TEST(ExportOfImportedDocuments, KeepsEveryOriginalByteForByte) {
  testing::LiveDatabase live;
  testing::CommandHarness commands;
  commands.state().pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
  commands.state().secrets = std::make_shared<platform::MemorySecretStore>();
  commands.state().data_dir = live.data_dir();
  // All 256 values include zero, line breaks and sequences that are not valid UTF-8, so any
  // treatment as text would show.
  std::string every_byte;
  for (int value = 0; value < 256; ++value) {
    every_byte.push_back(static_cast<char>(value));
  }
  const std::vector<std::pair<std::string, std::string>> files = {
      {"Quittung.txt", "Bäckerei Sonnenschein, Brötchen 2,40 €"}, {"Rohdaten.bin", every_byte}};
  for (const auto& [name, bytes] : files) {
    const Json added =
        commands.call("add_document", {{"fileName", name}, {"bytes", byte_array(bytes)}});
    ASSERT_TRUE(added.contains("source")) << added.dump();
  }

  const Json answer = commands.call("export_all_data");
  ASSERT_TRUE(answer.contains("path")) << answer.dump();
  // Unlike the seeded rows with their made-up hashes, documents stored by add_document must pass
  // the export's hash check.
  EXPECT_EQ(answer["complete"], true) << answer.dump();
  EXPECT_EQ(answer["documentsExported"], 2);
  const Json document = Json::parse(file_bytes(answer["path"].get<std::string>()));
  ASSERT_EQ(document["documents"].size(), files.size());
  // Both arrived within the same second, so their order is not the test's business.
  for (const Json& entry : document["documents"]) {
    EXPECT_EQ(entry["status"], "exportiert") << entry.dump();
    // The projection searches the pairs by file name, which is unique in this list.
    const auto file = std::ranges::find(files, entry["originalFilename"].get<std::string>(),
                                        &std::pair<std::string, std::string>::first);
    // This must stop the test, since the next expectation reads through the iterator.
    ASSERT_NE(file, files.end()) << entry.dump();
    // The file named in an entry is relative to the exports folder, while the path in the answer
    // is opened as it stands.
    EXPECT_EQ(file_bytes(live.data_dir() / "exports" / entry["file"].get<std::string>()),
              file->second);
  }
}

}  // namespace
}  // namespace mirevast::account
