// list_documents, document_detail and delete_document through the dispatcher, over a live
// database and the real originals folder.

#include "domains/documents/documents_commands.hpp"

#include <gtest/gtest.h>

#include "documents_fixture.hpp"
#include "domains/documents/source_deletion.hpp"

namespace mirevast::documents {
namespace {

namespace fs = std::filesystem;

// Checks what the list, detail and delete commands answer, and what they leave in the tables and
// the originals folder. Each test stores documents through the fixture, sends a command, and
// compares the JSON answer with rows read by SQL. Deletion gets the closest look: it takes the
// whole version chain, commits the row changes together with a note for each original, and then
// removes the files. SQL triggers make chosen steps fail, which shows on which side of the commit
// each step lies.
constexpr std::string_view kNotInAccount =
    "Dieses Dokument gehört zu einem anderen Konto oder existiert nicht.";

class DocumentsCommandsTest : public DocumentsTest {
 protected:
  // Three versions of one report, oldest first.
  std::vector<std::string> three_versions() {
    std::vector<std::string> ids;
    for (const char* text : {"eins", "zwei", "drei"}) {
      // The same name with new bytes makes each document the successor of the one before, so index
      // 0 is the oldest version and index 2 the newest.
      ids.push_back(store(text, "Bericht.txt").id);
    }
    return ids;
  }
  std::int64_t count(const std::string& sql) { return live.integer(sql); }
};

// Keeps the order of the answer, so comparing the result checks sorting as well as membership.
std::vector<std::string> ids_of(const Json& sources) {
  std::vector<std::string> ids;
  for (const Json& source : sources) {
    ids.push_back(source["id"]);
  }
  return ids;
}

TEST_F(DocumentsCommandsTest, TheListShowsOnlyTheNewestVersionNewestFirst) {
  const auto versions = three_versions();
  const std::string other = store("anderes", "Notiz.txt").id;
  // Belongs to another account and is the newest of all, so it would stand first if the list
  // ignored the account.
  store("fremd", "Fremd.txt", "cloud:9");
  const Json listed = call("list_documents");
  EXPECT_EQ(ids_of(listed), (std::vector<std::string>{other, versions[2]})) << listed.dump();
  // Pins the number of fields the page receives: a field added to the list entry must be counted
  // here, and the import writer must stay internal.
  ASSERT_EQ(listed[0].size(), 19U);
  EXPECT_EQ(listed[0]["reading"], false);
  EXPECT_FALSE(listed[0].contains("importWriter"));
}

TEST_F(DocumentsCommandsTest, TheDetailOfAnOlderVersionShowsItsWholeChain) {
  const auto versions = three_versions();
  store("zwei", "Zweitname.txt");  // the same bytes again: a second arrival
  // Asks for the middle version, so the chain has to be followed both to its successor and to its
  // predecessor.
  const Json detail = call("document_detail", {{"id", versions[1]}});
  ASSERT_TRUE(detail.contains("source")) << detail.dump();
  EXPECT_EQ(detail["source"]["id"], versions[1]);
  // The fixture stores the original without extracting its text, hence no passages.
  EXPECT_EQ(detail["passages"], 0);
  EXPECT_EQ(ids_of(detail["versions"]),
            (std::vector<std::string>{versions[2], versions[1], versions[0]}));
  // Storing "zwei" again under another name adds an arrival to the existing version. The chain
  // still has three versions, while this one lists two arrivals, oldest first.
  ASSERT_EQ(detail["arrivals"].size(), 2U);
  EXPECT_EQ(detail["arrivals"][0]["arrivedAs"], "Bericht.txt");
  EXPECT_EQ(detail["arrivals"][1]["arrivedAs"], "Zweitname.txt");
  EXPECT_EQ(detail["arrivals"][1]["origin"], "upload");
}

TEST_F(DocumentsCommandsTest, AnUnknownOrForeignIdIsNotInTheAccount) {
  const std::string foreign = store("fremd", "Fremd.txt", "cloud:9").id;
  // A foreign document and an id that no row has get the same message, so the answer does not
  // reveal whether the document exists.
  for (const std::string& id : {foreign, std::string(32, '0')}) {
    EXPECT_EQ(call("document_detail", {{"id", id}})["message"], kNotInAccount) << id;
    EXPECT_EQ(call("delete_document", {{"id", id}})["message"], kNotInAccount) << id;
  }
  // The one remaining row is the foreign document. A refused deletion leaves neither a note nor an
  // audit entry behind.
  EXPECT_EQ(count("SELECT count(*) FROM sources"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM pending_source_deletions"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs"), 0);
}

TEST_F(DocumentsCommandsTest, DeletingTheMiddleVersionRemovesAllThree) {
  const auto versions = three_versions();
  const Json answer = call("delete_document", {{"id", versions[1]}});
  EXPECT_EQ(answer.dump(), R"({"originalRemoved":true,"reason":null})");
  EXPECT_EQ(count("SELECT count(*) FROM sources"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM source_origins"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM pending_source_deletions"), 0);
  for (const std::string& id : versions) {
    EXPECT_FALSE(original_exists(id)) << id;
  }
  // The audit entry names the version that was asked for, not the newest or the oldest, and
  // records an empty name and zero bytes.
  EXPECT_EQ(live.text("SELECT action || ' ' || entity_type || ' ' || risk_level || ' ' || result "
                      "|| ' ' || details_json FROM audit_logs"),
            "document_delete document low_write success {\"source\":\"" + versions[1] +
                "\",\"name\":\"\",\"bytes\":0}");
  EXPECT_EQ(call("list_documents"), Json::array());
}

TEST_F(DocumentsCommandsTest, AnOriginalThatCannotGoIsReportedAndRetriedAtTheNextStart) {
  const auto versions = three_versions();
  // The file has to go first, because a folder cannot be created where a file of that name stands.
  fs::remove(originals() / versions[1]);
  fs::create_directories(originals() / versions[1]);  // a folder in its place

  // The oldest version is asked for while the middle one's original is stuck: the answer covers
  // the files of the whole chain.
  const Json answer = call("delete_document", {{"id", versions[0]}});
  EXPECT_EQ(answer.dump(), R"({"originalRemoved":false,"reason":"Pfad ist ein Ordner"})");
  EXPECT_EQ(call("list_documents"), Json::array());
  // The note stays for the stuck original alone and already counts the attempt made by the command
  // itself.
  EXPECT_EQ(live.text("SELECT source_id || ' ' || attempts || ' ' || last_error FROM "
                      "pending_source_deletions"),
            versions[1] + " 1 Pfad ist ein Ordner");
  // One original that cannot be removed does not keep the others from being removed.
  EXPECT_FALSE(original_exists(versions[0]));
  EXPECT_FALSE(original_exists(versions[2]));

  auto still = retry_pending_source_deletions(live.pool(), live.data_dir());
  ASSERT_TRUE(still);
  EXPECT_EQ(still->done, 0U);
  EXPECT_EQ(still->still, 1U);
  // The retry met the same folder and raised the count from 1 to 2.
  EXPECT_EQ(count("SELECT attempts FROM pending_source_deletions"), 2);

  // With the empty folder gone nothing is left at the path; the next retry counts that as done and
  // drops the note.
  fs::remove(originals() / versions[1]);
  auto done = retry_pending_source_deletions(live.pool(), live.data_dir());
  ASSERT_TRUE(done);
  EXPECT_EQ(done->done, 1U);
  EXPECT_EQ(done->still, 0U);
  EXPECT_EQ(count("SELECT count(*) FROM pending_source_deletions"), 0);
}

TEST_F(DocumentsCommandsTest, ADatabaseFailureAfterTheCommitStillAnswersTheDeletion) {
  const std::string id = store("eins", "a.txt").id;
  // Blocks the removal of notes, a step that follows the commit. The documents are gone by then,
  // so the command must answer with a reason and not with an error.
  live.exec(
      "CREATE TRIGGER keep_notes BEFORE DELETE ON pending_source_deletions BEGIN SELECT "
      "RAISE(ABORT, 'Notizen gesperrt'); END");
  const Json answer = call("delete_document", {{"id", id}});
  EXPECT_EQ(answer.dump(),
            R"({"originalRemoved":false,"reason":"Datenbankfehler: Notizen gesperrt"})");
  EXPECT_EQ(count("SELECT count(*) FROM sources"), 0);
  // The surviving note is what a later retry works from.
  EXPECT_EQ(count("SELECT count(*) FROM pending_source_deletions"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs WHERE action = 'document_delete'"), 1);
}

TEST_F(DocumentsCommandsTest, AFailureBeforeTheCommitChangesNothing) {
  const auto versions = three_versions();
  // Refuses the note of the oldest version only. Notes for the other two can be written, so a
  // count of zero below shows that they were rolled back with the rest.
  live.exec(
      "CREATE TRIGGER refuse_notes BEFORE INSERT ON pending_source_deletions WHEN new.source_id "
      "= '" +
      versions[0] + "' BEGIN SELECT RAISE(ABORT, 'voll'); END");
  EXPECT_EQ(call("delete_document", {{"id", versions[2]}})["message"], "Datenbankfehler: voll");
  EXPECT_EQ(count("SELECT count(*) FROM sources"), 3);
  EXPECT_EQ(count("SELECT count(*) FROM pending_source_deletions"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs"), 0);
  // The originals are untouched, which holds only if files are removed after the commit.
  for (const std::string& id : versions) {
    EXPECT_TRUE(original_exists(id)) << id;
  }
}

TEST_F(DocumentsCommandsTest, EveryVersionOfALongChainIsDeleted) {
  // 205 versions, each replacing the one before; the first is asked for.
  live.exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 205) "
      "INSERT INTO sources (id, account_scope, media_type, byte_size, content_hash, stored_path, "
      "state, version, supersedes_id, document_key) SELECT printf('%032d', i), 'local', "
      "'text/plain', 1, 'h' || i, 'sources/' || printf('%032d', i), 'stored', i, CASE WHEN i > 1 "
      "THEN printf('%032d', i - 1) END, 'lang.txt' FROM n");
  // Matches printf('%032d', 1): 31 zeros and a 1, the oldest row of the chain.
  const std::string first = std::string(31, '0') + "1";
  EXPECT_EQ(call("document_detail", {{"id", first}})["versions"].size(), 205U);
  // These rows were inserted without files on disk, so an original that is already missing counts
  // as removed.
  EXPECT_EQ(call("delete_document", {{"id", first}})["originalRemoved"], true);
  EXPECT_EQ(count("SELECT count(*) FROM sources"), 0);
  EXPECT_EQ(call("list_documents"), Json::array());
}

TEST_F(DocumentsCommandsTest, AChainThatLoopsIsWalkedOnceAndDeletedWhole) {
  const auto versions = three_versions();
  // The first version claims to replace the last: every walk must still end.
  live.exec("UPDATE sources SET supersedes_id = '" + versions[2] + "' WHERE id = '" + versions[0] +
            "'");
  const std::string self = store("selbst", "Selbst.txt").id;
  // The shortest loop, a document that replaces itself.
  live.exec("UPDATE sources SET supersedes_id = id WHERE id = '" + self + "'");

  // The loop through three versions yields three entries and the self-reference yields one: a
  // version already visited is not listed again.
  EXPECT_EQ(call("document_detail", {{"id", versions[1]}})["versions"].size(), 3U);
  EXPECT_EQ(call("document_detail", {{"id", self}})["versions"].size(), 1U);
  EXPECT_EQ(call("delete_document", {{"id", versions[1]}})["originalRemoved"], true);
  EXPECT_EQ(call("delete_document", {{"id", self}})["originalRemoved"], true);
  EXPECT_EQ(count("SELECT count(*) FROM sources"), 0);
}

TEST_F(DocumentsCommandsTest, APredecessorOfAnotherAccountEndsTheWalkThere) {
  const auto versions = three_versions();
  // The chain now runs from the local newest through a foreign middle to a local oldest.
  live.exec("UPDATE sources SET account_scope = 'cloud:9' WHERE id = '" + versions[1] + "'");
  // The oldest version is local too, but it can be reached only through the foreign one, so it is
  // not shown.
  EXPECT_EQ(ids_of(call("document_detail", {{"id", versions[2]}})["versions"]),
            std::vector<std::string>{versions[2]});
  EXPECT_EQ(call("delete_document", {{"id", versions[2]}})["originalRemoved"], true);
  // Deletion stops at the same border as the detail: the foreign version and the local one behind
  // it both survive.
  EXPECT_EQ(
      live.text("SELECT group_concat(id, ',') FROM (SELECT id FROM sources ORDER BY version)"),
      versions[0] + "," + versions[1]);
}

}  // namespace
}  // namespace mirevast::documents
