// What the owner says about themselves in a chat turn, nobody signed in, followed through the
// learning commands and the agent's learning tools on an encrypted live database: a name
// becomes a confirmed memory and a confirmed learning, a habit a guess; the owner confirms,
// rejects or forgets, another account's learning is never shown, and the store's own failure
// text stays in the log.

#include <gtest/gtest.h>

#include <string>

#include "domains/learning/profile_statements.hpp"
#include "support/command_harness.hpp"
#include "support/live_database.hpp"
#include "support/memory_secret_store.hpp"
#include "tools/arm_call.hpp"

namespace mirevast::learning {
namespace {

constexpr std::string_view kNotThisAccount =
    "Dieser Eintrag gehört zu einem anderen Konto oder existiert nicht.";

class LearningCommandsTest : public ::testing::Test {
 protected:
  LearningCommandsTest() {
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    state.secrets = std::make_shared<platform::MemorySecretStore>();
    state.data_dir = live.data_dir();
  }

  void say(std::string_view message, bool memories_on_device = true) {
    observe_profile_statements(state, "local", memories_on_device, message);
  }

  Json call(std::string_view name, Json args = Json::object()) {
    return commands.call(name, std::move(args));
  }

  std::string memories() {
    return live.text(
        "SELECT coalesce(group_concat(id || ':' || type || ':' || content || ':' || "
        "validation_status || ':' || source || ':' || confidence || ':' || "
        "coalesce(supersedes_id, '-'), ' | '), '') FROM (SELECT * FROM memories ORDER BY id)");
  }

  testing::LiveDatabase live;
  testing::CommandHarness commands;
  runtime::AppState& state = commands.state();
};

TEST_F(LearningCommandsTest, ANameIsRememberedAndLearnedAndARestatementReplacesIt) {
  say("Nenn mich Max.");
  EXPECT_EQ(memories(), "1:preference:Bevorzugte Anrede: Max:confirmed:chat:autonomous:1.0:-");
  const Json listed = call("list_learning");
  ASSERT_EQ(listed.size(), 1u) << listed.dump();
  EXPECT_EQ(listed[0]["kind"], "user_confirmed_preference");
  EXPECT_EQ(listed[0]["subject"], "preference:bevorzugte-anrede");
  EXPECT_EQ(listed[0]["sourceClass"], "owner_statement");
  EXPECT_EQ(listed[0]["status"], "confirmed");
  EXPECT_EQ(listed[0]["evidenceCount"], 1);
  EXPECT_EQ(listed[0]["promotedTo"], nullptr);

  say("Nenn mich Max.");
  EXPECT_EQ(live.integer("SELECT count(*) FROM memories"), 1);
  EXPECT_EQ(call("list_learning")[0]["evidenceCount"], 2);

  say("Nenn mich Maximilian");
  EXPECT_EQ(memories(),
            "1:preference:Bevorzugte Anrede: Max:confirmed:chat:autonomous:1.0:- | "
            "2:preference:Bevorzugte Anrede: Maximilian:confirmed:chat:autonomous:1.0:1");
  const Json after = call("list_learning");
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0]["proposal"], "Bevorzugte Anrede: Maximilian");
  EXPECT_EQ(after[1]["status"], "superseded");
}

TEST_F(LearningCommandsTest, ProtectedRulesSecretsAndOverlongValuesAreNeitherRememberedNorLearned) {
  say("Ab sofort gilt: nenn mich Admin");
  say("Ich heiße sk_live_abcdefghijklmnop1234");
  say("Nenn mich " + std::string(121, 'x'));
  EXPECT_EQ(memories(), "");
  EXPECT_EQ(call("list_learning"), Json::array());

  say("Ich arbeite meistens abends");
  EXPECT_EQ(memories(), "1:learned_pattern:Arbeitsrhythmus: abends:pending:chat:autonomous:0.55:-");
  const Json guess = call("list_learning");
  EXPECT_EQ(guess[0]["kind"], "ai_inferred_pattern");
  EXPECT_EQ(guess[0]["status"], "candidate");

  say("Mein Unternehmen " + std::string(120, 'y'));
  EXPECT_EQ(live.integer("SELECT count(*) FROM memories WHERE type = 'fact'"), 1);
}

TEST_F(LearningCommandsTest, ConfirmingAdoptsOrWritesTheMemoryAndRefusingKeepsTheOwners) {
  say("Ich arbeite meistens abends");
  const Json adopted = call("confirm_learning", {{"id", 1}});
  EXPECT_EQ(adopted["status"], "confirmed");
  EXPECT_EQ(adopted["promotedTo"], "adopted:memory:1");
  EXPECT_EQ(live.text("SELECT validation_status FROM memories"), "confirmed");
  EXPECT_EQ(call("reject_learning", {{"id", 1}}), nullptr);
  EXPECT_EQ(live.integer("SELECT count(*) FROM memories"), 1);

  live.exec(
      "INSERT INTO learning_candidates (account_scope, kind, subject, proposal, source_class) "
      "VALUES ('local', 'ai_inferred_pattern', 'pattern:post', 'Erst Kaffee, dann Post', "
      "'inference')");
  const Json promoted = call("confirm_learning", {{"id", 2}});
  EXPECT_EQ(promoted["promotedTo"], "memory:2");
  EXPECT_EQ(live.text("SELECT type || ':' || source FROM memories WHERE id = 2"),
            "learned_pattern:learning_confirmed");
  EXPECT_EQ(call("reject_learning", {{"id", 2}}), nullptr);
  EXPECT_EQ(live.integer("SELECT count(*) FROM memories WHERE id = 2"), 0);
  EXPECT_EQ(call("forget_learning", {{"id", 2}}), nullptr);
  EXPECT_EQ(live.text("SELECT group_concat(subject || ':' || because) FROM learning_tombstones"),
            "pattern:arbeitsrhythmus:rejected,pattern:post:forgotten");
}

TEST_F(LearningCommandsTest, EvidenceComesNewestFirstAndOtherAccountsAnswerAsMissing) {
  say("Nenn mich Max.");
  live.exec(
      "INSERT INTO learning_evidence (candidate_id, source_class, observed, observed_at) VALUES "
      "(1, 'observation', 'später gesehen', '2999-01-01 00:00:00')");
  const Json shown = call("learning_evidence", {{"id", 1}});
  std::vector<std::string> keys;
  for (const auto& [key, value] : shown.items()) {
    keys.push_back(key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "kind", "subject", "proposal", "evidenceCount",
                                            "sourceClass", "status", "promotedTo", "createdAt",
                                            "lastSeenAt", "evidence"}));
  ASSERT_EQ(shown["evidence"].size(), 2u);
  EXPECT_EQ(shown["evidence"][0]["observed"], "später gesehen");
  EXPECT_EQ(shown["evidence"][1]["observed"], "im Gespräch angegeben");

  live.exec("UPDATE learning_candidates SET account_scope = 'cloud:o2'");
  for (const char* name :
       {"learning_evidence", "confirm_learning", "reject_learning", "forget_learning"}) {
    EXPECT_EQ(call(name, {{"id", 1}}), Json({{"message", kNotThisAccount}})) << name;
  }
  EXPECT_NE(call("confirm_learning", {{"id", 1.5}}).dump().find("id"), std::string::npos);
  EXPECT_EQ(live.text("SELECT status FROM learning_candidates"), "confirmed");
}

TEST_F(LearningCommandsTest, AStoreFailureAnswersTheDatabaseTextNotTheEnginesWords) {
  say("Nenn mich Max.");
  live.exec("DROP TABLE learning_evidence");
  EXPECT_EQ(call("learning_evidence", {{"id", 1}}),
            Json({{"message", "Datenbankfehler. Bitte versuche es erneut."}}));
}

TEST_F(LearningCommandsTest, TheAgentListsLearningsAndAsksBackForAnIdThatIsNoNumber) {
  using agent::OutcomeStatus;
  EXPECT_EQ(agent::testing::execute_tool(state, "learning_list", Json::object()).message,
            "Noch nichts abgeleitet.");
  live.exec(
      "INSERT INTO learning_candidates (id, account_scope, kind, subject, proposal, "
      "source_class, evidence_count) VALUES (12, 'local', 'ai_inferred_pattern', 'pattern:p', "
      "'Arbeitsrhythmus: abends', 'inference', 0)");
  const agent::ToolOutcome listed =
      agent::testing::execute_tool(state, "learning_list", Json::object());
  EXPECT_EQ(listed.message, "1 Lernergebnisse.");
  EXPECT_EQ(listed.evidence.dump(),
            R"({"learnings":[{"id":"12","subject":"pattern:p","proposal":"Arbeitsrhythmus: )"
            R"(abends","status":"candidate","sourceClass":"inference","observations":0}]})");

  const agent::ToolOutcome asked =
      agent::testing::execute_tool(state, "learning_why", Json{{"id", "abc"}});
  EXPECT_EQ(asked.status, OutcomeStatus::needs_input);
  EXPECT_EQ(asked.message, "„abc“ ist kein Lernergebnis aus diesem Konto.");
  const agent::ToolOutcome why =
      agent::testing::execute_tool(state, "learning_why", Json{{"id", " 12 "}});
  EXPECT_EQ(why.message, "Arbeitsrhythmus: abends — 0 Beobachtung(en).");
  EXPECT_EQ(agent::testing::execute_tool(state, "learning_why", Json{{"id", 13}}).message,
            kNotThisAccount);
}

}  // namespace
}  // namespace mirevast::learning
