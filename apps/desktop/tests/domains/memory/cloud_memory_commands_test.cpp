// The cloud memory commands against the loopback hosted backend, on a live database and the
// real keyring: what they send, how the local copy follows (also when it cannot at once), what
// a lost answer leaves behind and how the lag settles it, and that an account sees only its own
// organisation's memories.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domains/account/account_error_commands.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/memory/hosted_memory_fixture.hpp"

namespace mirevast::memory {
namespace {

using account::kOlga;
using account::kOtto;

// Runs the cloud memory commands as a signed-in user and compares what the backend logged, what it
// holds and what the local database holds. Rows are seeded straight into the backend, so the
// device learns of them only through a command. Injected faults and SQL triggers make one side
// fail on purpose; the tests then ask for the lag or repeat the command and expect both sides to
// agree again. The backend's request log grows over a test, so request counts depend on the calls
// made before them unless the log is cleared.
class CloudMemoryCommandsTest : public HostedMemoryTest {
 protected:
  void SetUp() override {
    HostedMemoryTest::SetUp();
    // A skip raised in the base SetUp returns only from that function, so it has to be asked about
    // here before signing in.
    if (!IsSkipped()) {
      sign_in(kOlga);
    }
  }

  // Writes to the backend's tables without going through a command, as another device's change
  // would look from here. The defaults give a confirmed fact of Olga's organisation without a
  // predecessor.
  void cloud_memory(const std::string& id, const std::string& content,
                    const std::string& status = "confirmed", const Json& supersedes = nullptr,
                    const std::string& type = "fact", const std::string& organization = "o1") {
    // The age in minutes is 100 - seeded_, so the first row is 100 minutes old, the second 99:
    // rows seeded later are newer, and no two of a test share a creation time.
    backend.query(
        "INSERT INTO memories (id, organization_id, type, content, confidence, "
        "validation_status, source, created_at, supersedes_id) VALUES (?, ?, ?, ?, 0.9, ?, "
        "'manual', strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || ? || ' minutes'), ?)",
        {id, organization, type, content, status, 100 - seeded_++, supersedes});
  }

  // The copies of Olga's organisation: cloud id, status and content.
  std::string copies() {
    // The inner query sorts by cloud id, so the expected strings do not depend on insertion order.
    // Without copies the text is empty.
    return live.text(
        "SELECT group_concat(cloud_id || ':' || validation_status || ':' || content, ' | ') FROM "
        "(SELECT * FROM memories WHERE account_scope = 'cloud:o1' ORDER BY cloud_id)");
  }

  // Matches by prefix on the target including its query, so a prefix ending in "?" picks out only
  // requests that carry filters.
  std::vector<testing::LoggedRequest> sent(std::string_view path_prefix) {
    std::vector<testing::LoggedRequest> matching;
    for (auto& request : backend.requests()) {
      if (request.target.starts_with(path_prefix)) {
        matching.push_back(std::move(request));
      }
    }
    return matching;
  }

  // Copies refused by the local store while their content starts with the word.
  void refuse_copies(const std::string& word) {
    // The word becomes part of the trigger's name, which lets a test drop it again as
    // refuse_Kaffee. Only inserts are refused; updates of copies already present still go through.
    live.exec("CREATE TRIGGER refuse_" + word +
              " BEFORE INSERT ON memories WHEN NEW.content LIKE '" + word +
              "%' BEGIN SELECT RAISE(ABORT, 'local store refused " + word + "'); END");
  }

  // More than a read: asking for the lag also works off what is owed or unclear, and the answer
  // describes the state after that.
  Json lag() { return commands.call("memory_mirror_lag"); }

  int seeded_ = 0;
};

TEST_F(CloudMemoryCommandsTest, ImportReadsEveryPageLinksCorrectionsAndRemovesWhatTheCloudDropped) {
  // The superseded memory is rejected in the cloud and is still expected as a copy, since an
  // import takes over the status instead of filtering by it.
  cloud_memory("a", "Ich wohne in Berlin.", "rejected");
  cloud_memory("b", "Ich wohne in Hamburg.", "confirmed", "a");
  cloud_memory("x", "Heute gut gelaunt.", "confirmed", nullptr, "mood");  // no local kind
  cloud_memory("other", "Fremd.", "confirmed", nullptr, "fact", "o2");
  // Olga's organisation has three rows, so with two per answer an import that stopped after the
  // first page would miss one.
  backend.set_max_rows(2);

  // The mood row counts as found but not as added: 3 found, 2 added. The row of o2 is not even
  // found.
  EXPECT_EQ(commands.call("import_cloud_memories"),
            Json::parse(R"({"found":3,"added":2,"updated":0,"unchanged":0,"localOnly":0,)"
                        R"("removed":0})"));
  EXPECT_EQ(sent("/rest/v1/memories").size(), 2u) << "the row cap hides the third memory";
  EXPECT_EQ(copies(), "a:rejected:Ich wohne in Berlin. | b:confirmed:Ich wohne in Hamburg.");
  // The cloud's reference "a" is translated into the local row id of that copy.
  EXPECT_EQ(live.text("SELECT supersedes_id FROM memories WHERE cloud_id = 'b'"),
            live.text("SELECT id FROM memories WHERE cloud_id = 'a'"));

  EXPECT_EQ(commands.call("import_cloud_memories")["unchanged"], 2);

  // Deleted on another device: the next complete read removes the copy.
  backend.execute("DELETE FROM memories WHERE id = 'b'");
  // Dates the copies a minute back, so that they are clearly older than the next import instead of
  // possibly sharing its second.
  live.exec("UPDATE memories SET updated_at = datetime('now', '-1 minute')");
  const Json pruned = commands.call("import_cloud_memories");
  // Left in the cloud are a and the mood row; only b's copy has lost its counterpart.
  EXPECT_EQ(pruned["found"], 2);
  EXPECT_EQ(pruned["removed"], 1);
  EXPECT_EQ(copies(), "a:rejected:Ich wohne in Berlin.");
  // One entry per import, also for the second one, which changed nothing.
  EXPECT_EQ(live.text("SELECT group_concat(action || ' ' || result) FROM audit_logs WHERE "
                      "action = 'memory_import_from_cloud'"),
            "memory_import_from_cloud success,memory_import_from_cloud success,"
            "memory_import_from_cloud success");
}

TEST_F(CloudMemoryCommandsTest, AnEditKeepsTheRowsOwnStatusAndRefusalsReachTheUser) {
  // The id contains characters with a meaning in a query string. It is not imported first, so the
  // edit itself has to create the copy.
  cloud_memory("a&b=c", "Ich trinke Tee.", "pending");
  const Json edited = commands.call("edit_cloud_memory_content",
                                    {{"memoryId", "a&b=c"}, {"content", "Ich trinke Mate."}});
  EXPECT_EQ(edited["validationStatus"], "pending");
  EXPECT_EQ(edited["content"], "Ich trinke Mate.");
  const auto patches = sent("/rest/v1/memories?");
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0].method, "PATCH");
  // Unescaped, the id filter would end at "a" and "b=c" would become a filter of its own. The
  // organisation is part of the condition as well.
  EXPECT_EQ(patches[0].target, "/rest/v1/memories?id=eq.a%26b%3Dc&organization_id=eq.o1");
  EXPECT_EQ(patches[0].header("Prefer"), "return=representation");
  // Only the content is sent, so the row's status cannot be changed by the edit.
  EXPECT_EQ(patches[0].body, R"({"content":"Ich trinke Mate."})");
  // A proposal stays out of the prompts after an edit.
  EXPECT_EQ(copies(), "a&b=c:pending:Ich trinke Mate.");

  // A fault without a path prefix stands for no fault at all; the loop then edits an unknown id
  // instead.
  struct Refusal {
    testing::HostedFault fault;
    const char* message;
  };
  // The first case matches no row, which must not pass for a successful edit. The other two are
  // answered by the backend with an error status, and each has its own text for the user.
  const std::vector<Refusal> refusals = {
      {{}, "Unerwartete Antwort vom Cloud-Dienst."},
      {{.method = "PATCH",
        .path_prefix = "/rest/v1/memories",
        .status = 401,
        .body = "{}",
        .times = 1},
       "Bitte melde dich erneut an."},
      {{.method = "PATCH",
        .path_prefix = "/rest/v1/memories",
        .status = 404,
        .body = R"({"code":"PGRST202","message":"gone"})",
        .times = 1},
       "Diese Aktion ist auf dem Server noch nicht eingerichtet. Es wurde nichts geändert."},
  };
  for (const Refusal& refusal : refusals) {
    const bool faulted = !refusal.fault.path_prefix.empty();
    if (faulted) {
      // Each fault serves one request, so it is used up by the edit that follows and cannot reach
      // the next case.
      backend.add_fault(refusal.fault);
    }
    const Json failed =
        commands.call("edit_cloud_memory_content",
                      {{"memoryId", faulted ? "a&b=c" : "nope"}, {"content", "Neu."}});
    EXPECT_EQ(failed, Json({{"message", refusal.message}})) << refusal.message;
  }
  // None of the refused edits has touched the copy, which still holds the text of the successful
  // one.
  EXPECT_EQ(copies(), "a&b=c:pending:Ich trinke Mate.");
  EXPECT_EQ(live.text("SELECT group_concat(result) FROM (SELECT result FROM audit_logs WHERE "
                      "action = 'memory_edit_cloud' ORDER BY id)"),
            "success,failed,failed,failed");
}

TEST_F(CloudMemoryCommandsTest, AChangeTheDeviceCouldNotTakeIsOwedAndArrivesLater) {
  cloud_memory("old", "Kaffee mit Zucker.");
  // The old copy has to exist before the trigger does, because its text starts with the refused
  // word too.
  ASSERT_EQ(commands.call("import_cloud_memories")["added"], 1);
  refuse_copies("Kaffee");

  // The cloud has taken the correction, so the command answers with the new memory even though its
  // copy was refused.
  const Json corrected = commands.call("cloud_correct_memory",
                                       {{"supersedesId", "old"}, {"content", "Kaffee schwarz."}});
  ASSERT_TRUE(corrected.contains("id")) << corrected.dump();
  const std::string new_id = corrected["id"];
  // The trigger is still in place, so the change stays owed, and the store's own text is given as
  // the reason.
  const Json behind = lag();
  EXPECT_EQ(behind["pending"], 1);
  EXPECT_EQ(behind["lastError"], "local store refused Kaffee");

  // Confirmed again before the copy could be written: the memory must still arrive.
  ASSERT_TRUE(commands.call("cloud_confirm_memory", {{"memoryId", new_id}}).contains("id"));
  // With the obstacle gone, the next lag call delivers what is owed and reports nothing left.
  live.exec("DROP TRIGGER refuse_Kaffee");
  EXPECT_EQ(lag(), Json::parse(R"({"pending":0,"unclear":0,"since":null,"lastError":null,)"
                               R"("parked":0})"));
  // Both halves of the correction have arrived: the new memory and the rejection of the old one.
  // The comparison relies on the generated id sorting before "old".
  EXPECT_EQ(copies(), new_id + ":confirmed:Kaffee schwarz. | old:rejected:Kaffee mit Zucker.");
}

TEST_F(CloudMemoryCommandsTest, ADeletionWhoseAnswerWasLostIsSettledByTheLag) {
  cloud_memory("c1", "Mein Hund heißt Rex.");
  ASSERT_EQ(commands.call("import_cloud_memories")["added"], 1);
  // The backend carries the deletion out and then cuts the connection, so the command cannot know
  // whether it happened.
  backend.add_fault({.method = "POST",
                     .path_prefix = "/rest/v1/rpc/delete_memory_operation",
                     .action = testing::FaultAction::serve_then_cut,
                     .times = 1});

  EXPECT_EQ(commands.call("delete_cloud_memory", {{"memoryId", "c1"}})["message"],
            "Unklar: Die Anfrage wurde nicht beantwortet. Mirevast fragt nach und zeigt das "
            "Ergebnis unter Einstellungen → Gedächtnis.");
  // The memory is gone from the cloud, yet the copy stays: an unclear outcome does not change the
  // device.
  EXPECT_EQ(backend.query("SELECT count(*) AS n FROM memories").dump(), R"([{"n":0}])");
  EXPECT_EQ(copies(), "c1:confirmed:Mein Hund heißt Rex.");
  const auto asked = sent("/rest/v1/rpc/delete_memory_operation");
  // A single request shows that the deletion was not simply sent again.
  ASSERT_EQ(asked.size(), 1u);
  const std::string operation = Json::parse(asked[0].body)["p_operation_id"];
  EXPECT_TRUE(operation.starts_with("memory-delete-")) << operation;
  EXPECT_EQ(operation.size(), std::string("memory-delete-").size() + 32);

  // This call asks the backend about the operation, learns that it was carried out and removes the
  // copy.
  EXPECT_EQ(lag(), Json::parse(R"({"pending":0,"unclear":0,"since":null,"lastError":null,)"
                               R"("parked":0})"));
  const auto settled = sent("/rest/v1/rpc/cancel_write_operation");
  ASSERT_EQ(settled.size(), 1u);
  // The question names the id sent with the deletion; with another id the outcome could not be
  // matched to it.
  EXPECT_EQ(Json::parse(settled[0].body), Json({{"org_id", "o1"}, {"p_operation_id", operation}}));
  EXPECT_EQ(copies(), "");

  // Answered in full, a deletion leaves the device in step at once.
  cloud_memory("c2", "Meine Katze heißt Mia.");
  ASSERT_EQ(commands.call("import_cloud_memories")["added"], 1);
  EXPECT_EQ(commands.call("delete_cloud_memory", {{"memoryId", "c2"}}),
            Json({{"locallyInStep", true}}));
  EXPECT_EQ(copies(), "");
}

TEST_F(CloudMemoryCommandsTest, ANewDeletionAttemptFirstAsksWhatBecameOfTheUnclearOne) {
  const std::string rpc = "/rest/v1/rpc/delete_memory_operation";
  const std::string unclear =
      "Unklar: Die Anfrage wurde nicht beantwortet. Mirevast fragt nach und zeigt das Ergebnis "
      "unter Einstellungen → Gedächtnis.";
  struct Case {
    const char* id;
    testing::FaultAction lost;  // carried out then cut, or cut before it was carried out
    std::size_t deletions;      // delete_memory_operation calls in all
  };
  // For "done" the first attempt was carried out, so the second command sends no further deletion:
  // 1 call. For "never" nothing happened, so it deletes anew: 2 calls.
  for (const Case& c : {Case{"done", testing::FaultAction::serve_then_cut, 1},
                        Case{"never", testing::FaultAction::cut_body, 2}}) {
    cloud_memory(c.id, std::string("Notiz ") + c.id + ".");
    ASSERT_EQ(commands.call("import_cloud_memories")["added"], 1);
    // Both cases count from an empty log; otherwise the second would include the first one's
    // requests.
    backend.clear_requests();
    backend.add_fault({.method = "POST", .path_prefix = rpc, .action = c.lost, .times = 1});
    EXPECT_EQ(commands.call("delete_cloud_memory", {{"memoryId", c.id}})["message"], unclear);

    EXPECT_EQ(commands.call("delete_cloud_memory", {{"memoryId", c.id}}),
              Json({{"locallyInStep", true}}))
        << c.id;
    const auto deletions = sent(rpc);
    const auto asked = sent("/rest/v1/rpc/cancel_write_operation");
    ASSERT_EQ(asked.size(), 1u) << c.id;
    // The question concerns the first attempt, which is the first deletion in the log in both
    // cases.
    EXPECT_EQ(Json::parse(asked[0].body)["p_operation_id"],
              Json::parse(deletions.at(0).body)["p_operation_id"]);
    EXPECT_EQ(deletions.size(), c.deletions) << c.id;
    EXPECT_EQ(copies(), "") << c.id;
    EXPECT_EQ(lag()["unclear"], 0);
  }
  EXPECT_EQ(backend.query("SELECT count(*) AS n FROM memories").dump(), R"([{"n":0}])");
}

TEST_F(CloudMemoryCommandsTest, AnAccountNeverReachesAnotherOrganisationsMemories) {
  cloud_memory("mine", "Olgas Notiz.");
  sign_in(kOtto);
  EXPECT_EQ(commands.call("list_cloud_memories"), Json::array());
  EXPECT_EQ(commands.call("import_cloud_memories")["found"], 0);
  // The id exists in the cloud, so these calls are refused because of the organisation and not
  // because the memory is unknown.
  for (const auto& [name, args] : std::vector<std::pair<std::string, Json>>{
           {"cloud_confirm_memory", {{"memoryId", "mine"}}},
           {"cloud_reject_memory", {{"memoryId", "mine"}}},
           {"cloud_correct_memory", {{"supersedesId", "mine"}, {"content", "Ottos Text."}}},
           {"edit_cloud_memory_content", {{"memoryId", "mine"}, {"content", "Ottos Text."}}},
           {"delete_cloud_memory", {{"memoryId", "mine"}}}}) {
    EXPECT_TRUE(commands.call(name, args).contains("message")) << name;
  }
  // One unchanged row rules out a rejection, an edit and a deletion, and also a correction stored
  // as a second row.
  EXPECT_EQ(backend
                .query("SELECT organization_id || ':' || validation_status || ':' || content "
                       "AS row FROM memories")
                .dump(),
            R"([{"row":"o1:confirmed:Olgas Notiz."}])");
  // Counted over all scopes, so a copy filed under the wrong account would show as well.
  EXPECT_EQ(live.integer("SELECT count(*) FROM memories"), 0);

  // Olga still sees her memory, so the empty list before came from the account in use.
  sign_in(kOlga);
  const Json listed = commands.call("list_cloud_memories");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["content"], "Olgas Notiz.");
}

TEST_F(CloudMemoryCommandsTest, CloudDataNeverLandsOnTheDeviceWithTheSwitchOff) {
  // A valid session is required first, so that the refusal below can only come from the settings.
  auto session = stored_session();
  ASSERT_TRUE(session);
  // Only the leading false differs from a usable configuration; the addresses and the key are
  // those of the running backend.
  cloud::CloudSettings off{false, backend.url(), backend.publishable_key(),
                           backend.url() + "/functions/v1"};
  const auto refused = account::signed_in_account(off, std::move(*session));
  ASSERT_FALSE(refused);
  EXPECT_EQ(account::to_failure(refused.error()).message,
            "Bitte melde dich an, um Mirevast zu nutzen.");
  EXPECT_FALSE(account::signed_in_account(off, std::nullopt));
}

}  // namespace
}  // namespace mirevast::memory
