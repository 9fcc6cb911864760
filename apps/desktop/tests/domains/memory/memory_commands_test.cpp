// The local memory commands through the dispatcher, on an encrypted live database in the local
// account: each change leaves its versions and one audit entry, another account's memories and
// unknown ids answer the database text and change nothing, and a memory that mirrors a cloud
// memory is refused before anything is written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/statement.hpp"
#include "domains/account/hosted_account_fixture.hpp"
#include "support/command_harness.hpp"
#include "support/live_database.hpp"
#include "support/memory_secret_store.hpp"

namespace mirevast::memory {
namespace {

// Calls the local memory commands by name, as the user interface would, and checks the answer, the
// version history and the audit log after each kind of change. Memories are placed by store() or
// plain SQL, which lets a test choose scopes and states that the commands would not produce. The
// refusal tests take a snapshot first and compare it afterwards, since an error text alone does
// not prove that nothing was written. The last fixture signs in, to show that the same commands
// then work on another scope.
constexpr std::string_view kDatabaseText = "Datenbankfehler. Bitte versuche es erneut.";
constexpr std::string_view kCloudLinkedText =
    "Diese Erinnerung gehört zu deinem Cloud-Konto. Ändere sie dort über die "
    "Cloud-Gedächtnisfunktionen (Einstellungen → Gedächtnis → Cloud), sonst überschreibt der "
    "nächste Abgleich die Änderung.";

// The error object of a refusal without code.
Json error_of(std::string_view message) {
  // Tests compare the whole object with this one, so an additional code or field in the answer
  // would fail them.
  return Json{{"message", message}};
}

// The five changing commands, each on the memory given.
std::vector<std::pair<std::string, Json>> changes_of(std::int64_t id) {
  // Superseding names its target supersedesId, the others id. The refusal tests run through this
  // list, so a new changing command belongs here too.
  return {{"confirm_memory", {{"id", id}}},
          {"reject_memory", {{"id", id}}},
          {"edit_memory_content", {{"id", id}, {"content", "geändert"}}},
          {"supersede_memory", {{"supersedesId", id}, {"content", "ersetzt"}}},
          {"delete_memory", {{"id", id}}}};
}

class MemoryCommandsTest : public ::testing::Test {
 protected:
  MemoryCommandsTest() {
    // The database owns the pool. The empty deleter keeps the shared pointer from deleting it a
    // second time.
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    // The store starts without a session, so the commands run in the local account.
    state.secrets = std::make_shared<platform::MemorySecretStore>();
    state.data_dir = live.data_dir();
  }

  Json call(std::string_view name, Json args = Json::object()) {
    return commands.call(name, std::move(args));
  }

  // A memory of the scope with its "created" version, as the store writes one; gives its id.
  std::int64_t store(std::string_view content, std::string_view status = "pending",
                     std::string_view scope = "local", std::string_view kind = "fact") {
    // The values are joined into the SQL as they are, so a text containing a single quote would
    // break the statement.
    live.exec(
        "INSERT INTO memories (type, content, source, validation_status, account_scope) "
        "VALUES ('" +
        std::string(kind) + "', '" + std::string(content) + "', 'chat:candidate', '" +
        std::string(status) + "', '" + std::string(scope) + "')");
    // Ids rise with each insert here, so the highest one belongs to the row just written.
    const std::int64_t id = live.integer("SELECT max(id) FROM memories");
    live.exec("INSERT INTO memory_versions (memory_id, content, change_type) VALUES (" +
              std::to_string(id) + ", '" + std::string(content) + "', 'created')");
    return id;
  }

  // Each history item as "changeType:content".
  std::vector<std::string> history(std::int64_t id) {
    std::vector<std::string> out;
    // The command answers oldest first, which is why the tests find the latest change with back().
    for (const Json& item : call("get_memory_history", {{"memoryId", id}})) {
      out.push_back(item["changeType"].get<std::string>() + ":" +
                    item["content"].get<std::string>());
    }
    return out;
  }

  // Each audit entry as "action|risk|result|details", oldest first.
  std::vector<std::string> audit_entries() {
    auto connection = live.pool().acquire().value();
    // The filter also checks the form of the entries: one that filled entity_id or request_id
    // would be missing from the result. The connection is declared before the statement, so the
    // statement is finished before the connection goes back.
    auto stmt = db::Statement::prepare(connection.get(),
                                       "SELECT action || '|' || risk_level || '|' || result || "
                                       "'|' || details_json FROM audit_logs WHERE entity_type = "
                                       "'memory' AND entity_id IS NULL AND request_id IS NULL "
                                       "ORDER BY id")
                    .value();
    std::vector<std::string> out;
    while (stmt.step().value()) {
      out.push_back(stmt.column_text(0));
    }
    return out;
  }

  std::int64_t count(const std::string& table) {
    return live.integer("SELECT count(*) FROM " + table);
  }

  testing::LiveDatabase live;
  testing::CommandHarness commands;
  // Refers into the harness above, so the harness has to be declared first.
  runtime::AppState& state = commands.state();
};

TEST_F(MemoryCommandsTest, ConfirmingTwiceLeavesTwoVersionsAndTwoAuditEntries) {
  const std::int64_t id = store("Ich trinke Tee.");
  const Json first = call("confirm_memory", {{"id", id}});
  // Comparing the dumped text fixes the order of the fields as well. store() sets neither
  // confidence nor sensitivity, so 0.5 and normal are what a row has without them.
  EXPECT_EQ(first.dump(), R"({"id":1,"kind":"fact","cloudId":null,"content":"Ich trinke Tee.",)"
                          R"("source":"chat:candidate","confidence":0.5,)"
                          R"("validationStatus":"confirmed","sensitivity":"normal",)"
                          R"("supersedesId":null,"createdAt":")" +
                              live.text("SELECT created_at FROM memories") + R"(","updatedAt":")" +
                              live.text("SELECT updated_at FROM memories") + R"("})");
  // Confirming a confirmed memory is not skipped: it adds another version and another audit entry.
  EXPECT_EQ(call("confirm_memory", {{"id", id}})["validationStatus"], "confirmed");
  EXPECT_EQ(history(id),
            (std::vector<std::string>{"created:Ich trinke Tee.", "confirmed:Ich trinke Tee.",
                                      "confirmed:Ich trinke Tee."}));
  // The details name the memory by its id, as text, with kind and sensitivity, but leave out what
  // it says.
  const std::string entry =
      R"(memory_confirm|low_write|success|{"memory":"1","kind":"fact","sensitivity":"normal"})";
  EXPECT_EQ(audit_entries(), (std::vector<std::string>{entry, entry}));

  // Rejecting records the unchanged content as a correction.
  EXPECT_EQ(call("reject_memory", {{"id", id}})["validationStatus"], "rejected");
  EXPECT_EQ(history(id).back(), "corrected:Ich trinke Tee.");
  EXPECT_EQ(
      audit_entries().back(),
      R"(memory_reject|low_write|success|{"memory":"1","kind":"fact","sensitivity":"normal"})");

  // The first item is the version written by store(), with its own id beside that of the memory.
  const Json history_item = call("get_memory_history", {{"memoryId", id}})[0];
  EXPECT_EQ(history_item.dump(),
            R"({"id":1,"memoryId":1,"content":"Ich trinke Tee.","changeType":"created",)"
            R"("createdAt":")" +
                live.text("SELECT created_at FROM memory_versions WHERE id = 1") + R"("})");
}

TEST_F(MemoryCommandsTest, AnotherAccountsMemoryOrAnUnknownIdChangesNothing) {
  const std::int64_t foreign = store("Fremd.", "confirmed", "cloud:o1");
  // A memory without an owner counts as foreign too, although nobody else claims it.
  const std::int64_t old = store("Alt.", "confirmed", "unattributed");
  store("Meins.");
  const std::string before = live.text(
      "SELECT group_concat(id || content || validation_status || updated_at) FROM memories");
  // Three ids with five commands each. The answer is the same for a foreign and an absent memory,
  // so it does not reveal whether an id exists.
  for (const std::int64_t id : {foreign, old, std::int64_t{99}}) {
    for (const auto& [name, args] : changes_of(id)) {
      const Json answer = call(name, args);
      EXPECT_EQ(answer, error_of(kDatabaseText)) << name << " " << id;
    }
    EXPECT_EQ(call("get_memory_history", {{"memoryId", id}}), Json::array()) << id;
  }
  EXPECT_EQ(
      live.text(
          "SELECT group_concat(id || content || validation_status || updated_at) FROM memories"),
      before);
  // These are the three versions written by store(); the refused commands left neither versions
  // nor audit entries.
  EXPECT_EQ(count("memory_versions"), 3);
  EXPECT_EQ(count("audit_logs"), 0);
  EXPECT_EQ(call("list_memories").size(), 1u);
  // The bridge refuses a missing or mistyped id before anything runs.
  EXPECT_TRUE(call("confirm_memory").is_string());
  // The text "1" is not converted to a number. The refusal is a plain string, unlike the error
  // object of a command that ran.
  EXPECT_TRUE(call("delete_memory", {{"id", "1"}}).is_string());
}

TEST_F(MemoryCommandsTest, SupersedingGoesToTheNewestOfTheChainAndDeletingTakesTheChain) {
  // A kind other than the default shows that a correction takes it over from the memory it
  // replaces.
  const std::int64_t first = store("Ich wohne in Berlin.", "pending", "local", "preference");
  const Json second =
      call("supersede_memory", {{"supersedesId", first}, {"content", "Ich wohne in Hamburg."}});
  // The rest is set anew: the correction is manual, confirmed and fully certain, although the
  // original is a pending candidate from the chat.
  EXPECT_EQ(second["id"], 2);
  EXPECT_EQ(second["source"], "manual");
  EXPECT_EQ(second["kind"], "preference");
  EXPECT_EQ(second["validationStatus"], "confirmed");
  EXPECT_EQ(second["confidence"], 1.0);
  EXPECT_EQ(second["supersedesId"], first);
  EXPECT_EQ(history(2), (std::vector<std::string>{"created:Ich wohne in Hamburg."}));
  // The replaced memory keeps its content and status; only its history notes which memory took its
  // place.
  EXPECT_EQ(history(first).back(), "corrected:superseded by memory #2");
  EXPECT_EQ(live.text("SELECT validation_status FROM memories WHERE id = 1"), "pending");

  // The original again: the correction replaces the newest memory, and the entry says so.
  const Json third =
      call("supersede_memory", {{"supersedesId", first}, {"content", "Ich wohne in Köln."}});
  // Memory 1 was already replaced by 2, so the new one attaches to 2. Attaching it to 1 would
  // split the chain into two newest memories.
  EXPECT_EQ(third["supersedesId"], 2);
  EXPECT_EQ(history(2).back(), "corrected:superseded by memory #3");
  // The second entry says "2 → 3" although the call named 1: what is logged is the memory actually
  // replaced.
  EXPECT_EQ(
      audit_entries(),
      (std::vector<std::string>{
          R"(memory_supersede|medium|success|{"memory":"1 → 2","kind":"preference","sensitivity":"normal"})",
          R"(memory_supersede|medium|success|{"memory":"2 → 3","kind":"preference","sensitivity":"normal"})"}));

  // The middle is still replaced by the newest and cannot go alone.
  EXPECT_EQ(call("delete_memory", {{"id", 2}})["message"], kDatabaseText);
  // The refused deletion has removed nothing, not even the older part of the chain.
  EXPECT_EQ(count("memories"), 3);

  // Deleting the newest takes along those it replaced: 3, then 2 and 1, together with their
  // versions. A remaining older memory would otherwise come back into force.
  EXPECT_EQ(call("delete_memory", {{"id", 3}}), nullptr);
  EXPECT_EQ(count("memories"), 0);
  EXPECT_EQ(count("memory_versions"), 0);
  // Two corrections and one deletion. The deletion counts once for the whole chain, and the
  // refused attempt on 2 is not logged.
  EXPECT_EQ(audit_entries().size(), 3u);
  EXPECT_EQ(
      audit_entries().back(),
      R"(memory_delete|high|success|{"memory":"3","kind":"preference","sensitivity":"normal"})");
  // A second deletion finds nothing and is an error, again without an audit entry.
  EXPECT_EQ(call("delete_memory", {{"id", 3}})["message"], kDatabaseText);
  EXPECT_EQ(audit_entries().size(), 3u);
}

TEST_F(MemoryCommandsTest, EditingJudgesSensitivityAgainAndKeepsTheStatus) {
  // Starting from rejected makes it visible that an edit does not confirm the memory along the
  // way.
  const std::int64_t id = store("Ich wohne in Köln", "rejected");
  const Json edited =
      call("edit_memory_content",
           {{"id", id}, {"content", "Ich wohne in Köln, IBAN DE02120300000000202051"}});
  // The account number in the new text raises the mark; status and source stay those of the row.
  EXPECT_EQ(edited["sensitivity"], "sensitive");
  EXPECT_EQ(edited["validationStatus"], "rejected");
  EXPECT_EQ(edited["source"], "chat:candidate");
  EXPECT_EQ(history(id).back(), "corrected:Ich wohne in Köln, IBAN DE02120300000000202051");
  // The entry carries the sensitivity after the edit, not the one before.
  EXPECT_EQ(audit_entries().back(),
            R"(memory_edit|medium|success|{"memory":"1","kind":"fact","sensitivity":"sensitive"})");

  // Stored as given: an empty text too, and with it the mark goes again.
  const Json emptied = call("edit_memory_content", {{"id", id}, {"content", ""}});
  EXPECT_EQ(emptied["content"], "");
  // The mark follows the current text, so it can be lowered again as well as raised.
  EXPECT_EQ(emptied["sensitivity"], "normal");
}

TEST_F(MemoryCommandsTest, ListsEveryStatusNewestFirstAndFiltersByTheExactKind) {
  // The dates run against the order of insertion, so sorting by id would fail. The two foreign
  // rows are the newest and would head the list if the scope were ignored. "neu" replaces "alt",
  // yet both are listed.
  live.exec(R"sql(
    INSERT INTO memories (type, content, source, validation_status, account_scope, created_at,
                          supersedes_id)
      VALUES ('fact', 'alt', 'manual', 'confirmed', 'local', '2026-01-01 08:00:00', NULL),
             ('preference', 'mag Tee', 'manual', 'pending', 'local', '2026-03-01 08:00:00', NULL),
             ('fact', 'neu', 'manual', 'rejected', 'local', '2026-02-01 08:00:00', 1),
             ('fact', 'fremd', 'manual', 'confirmed', 'cloud:o1', '2026-04-01 08:00:00', NULL),
             ('fact', 'herrenlos', 'manual', 'confirmed', 'unattributed', '2026-05-01 08:00:00',
              NULL);
  )sql");
  // A null kind means no filter, like a missing one. An empty text is a filter and matches
  // nothing, and "Fact" differs from "fact". A kind without memories gives an empty list, not an
  // error.
  const struct {
    Json args;
    std::vector<std::string> contents;
  } cases[] = {
      {Json::object(), {"mag Tee", "neu", "alt"}},
      {{{"kind", nullptr}}, {"mag Tee", "neu", "alt"}},
      {{{"kind", "fact"}}, {"neu", "alt"}},
      {{{"kind", "Fact"}}, {}},
      {{{"kind", ""}}, {}},
      {{{"kind", "goal"}}, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> contents;
    for (const Json& item : call("list_memories", c.args)) {
      contents.push_back(item["content"].get<std::string>());
    }
    EXPECT_EQ(contents, c.contents) << c.args.dump();
  }
  // A number as kind is refused by the bridge, before the filter is applied.
  EXPECT_TRUE(call("list_memories", {{"kind", 3}}).is_string());
}

TEST_F(MemoryCommandsTest, AMemoryOfTheCloudAccountIsRefusedAndStaysAsItWas) {
  // The memory stays in the local scope and gets only a cloud id, so the refusal comes from the
  // link and not from the account.
  const std::int64_t id = store("Aus der Cloud.");
  live.exec("UPDATE memories SET cloud_id = 'c-1' WHERE id = " + std::to_string(id));
  const std::string before =
      live.text("SELECT content || validation_status || updated_at FROM memories");
  for (const auto& [name, args] : changes_of(id)) {
    EXPECT_EQ(call(name, args), error_of(kCloudLinkedText)) << name;
  }
  // The time of the last change is part of the comparison, so a write followed by a refusal would
  // show.
  EXPECT_EQ(live.text("SELECT content || validation_status || updated_at FROM memories"), before);
  EXPECT_EQ(count("memories"), 1);
  EXPECT_EQ(count("memory_versions"), 1);
  // A refused change is not logged as a failure either.
  EXPECT_EQ(count("audit_logs"), 0);
  // Reading is not changing.
  EXPECT_EQ(call("list_memories")[0]["cloudId"], "c-1");
  EXPECT_EQ(history(id), (std::vector<std::string>{"created:Aus der Cloud."}));
}

TEST_F(MemoryCommandsTest, AnAuditEntryThatCannotBeWrittenLeavesTheAnswer) {
  // The trigger aborts inserts into the audit log only; memories and versions can still be
  // written.
  live.exec(
      "CREATE TRIGGER no_audit BEFORE INSERT ON audit_logs BEGIN SELECT RAISE(ABORT, 'full'); "
      "END");
  const std::int64_t id = store("Ich trinke Kaffee.");
  // The change is kept and answered normally, so a full audit log does not block the user's work.
  EXPECT_EQ(call("confirm_memory", {{"id", id}})["validationStatus"], "confirmed");
  EXPECT_EQ(call("delete_memory", {{"id", id}}), nullptr);
  // The deletion really took place; the null answer above was not just a hidden failure.
  EXPECT_EQ(count("memories"), 0);
}

// Signed in, the commands work on the organisation's memories and no longer see the local ones.
class SignedInMemoryCommandsTest : public account::HostedAccountTest {};

TEST_F(SignedInMemoryCommandsTest, TheAccountInUseDecidesWhichMemoriesAreReached) {
  // In a new database the local memory gets id 1 and the organisation's id 2, which the calls
  // below rely on.
  live.exec(
      "INSERT INTO memories (type, content, source, validation_status, account_scope) VALUES "
      "('fact', 'lokal', 'manual', 'pending', 'local'), "
      "('fact', 'Firma', 'manual', 'pending', 'cloud:o1')");
  EXPECT_EQ(commands.call("list_memories").size(), 1u);  // signed out: local
  sign_in(account::kOlga);
  // The list does not merge the two accounts: the local memory is hidden while Olga is signed in.
  const Json listed = commands.call("list_memories");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["content"], "Firma");
  EXPECT_EQ(commands.call("confirm_memory", {{"id", 2}})["validationStatus"], "confirmed");
  // Memory 1 still exists, but after the sign-in it is answered like an unknown id.
  EXPECT_EQ(commands.call("confirm_memory", {{"id", 1}})["message"], kDatabaseText);
}

}  // namespace
}  // namespace mirevast::memory
