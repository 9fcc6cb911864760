// A paused agent run continued through send_message, signed in to organisation o1 at the
// loopback hosted backend, whose hosted AI chat is the agent's model: what the turn's channel
// shows for an unknown run, a signed-out owner and an approved step.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assistant/agent/agent_doubles.hpp"
#include "assistant/agent/agent_tasks.hpp"
#include "domains/account/hosted_account_fixture.hpp"
#include "support/hosted/ai_chat_function.hpp"
#include "support/recording_channel.hpp"

namespace mirevast::chat {
namespace {

// Used both as the arguments of the held call and as those of its approval, so the two always
// agree.
const Json kEnglish = {{"key", "language"}, {"value", "en"}};

// Fixture that first brings a run to its pause with a scripted model and then resumes it through
// the send_message command. The resumed half talks to the hosted chat double, so a test can tell
// from the recorded request bodies whether the model was asked at all.
class RunResumptionTest : public account::HostedAccountTest {
 protected:
  void SetUp() override {
    HostedAccountTest::SetUp();
    // A skip in the base only ends the base's own SetUp, so it has to be checked here before
    // anything else is prepared.
    if (IsSkipped()) {
      return;
    }
    // Whatever channel a command names, it gets this one recorder. Events of several calls in a
    // test therefore add up and are not reset in between.
    commands.set_channels([this](const Json&) { return channel; });
  }

  // The defaults make a plain "continue": no decisions and no conversation named. The command
  // itself answers null, and what happened is read from the channel's events.
  Json resume(const std::string& run_id, Json confirmations = Json::array(),
              Json conversation_id = nullptr) {
    return commands.call("send_message", {{"channel", 1},
                                          {"conversationId", std::move(conversation_id)},
                                          {"content", ""},
                                          {"resumeRunId", run_id},
                                          {"confirmations", std::move(confirmations)}});
  }

  std::vector<Json> events() const { return channel->chat_events(); }

  // A run of Olga's that waits for the approval of a language change.
  std::string paused_run() {
    // The one scripted reply calls preferences_write under the id "c1", which the approvals below
    // have to name.
    agent::testing::ScriptedModel model(
        {agent::testing::calls_reply({{"c1", "preferences_write", kEnglish}}, "Ich stelle um.")});
    agent::TaskSetup setup;
    // Replaces the model for the first half only, so pausing a run leaves no request at the hosted
    // chat. The lambda holds model by reference, which is valid because the task runs before this
    // function returns.
    setup.model = [&](runtime::AppState&)
        -> std::expected<std::unique_ptr<agent::AgentModel>, agent::AgentError> {
      return std::make_unique<agent::testing::BorrowedModel>(model);
    };
    auto paused =
        agent::run_agent_task(state, {"Stell auf Englisch", std::nullopt, {}, std::nullopt}, setup);
    EXPECT_TRUE(paused && (*paused)["status"] == "awaiting_confirmation");
    // A run that failed to start has no id. The empty string avoids reading a missing result, and
    // the expectation above has already failed the test.
    return paused ? (*paused)["runId"].get<std::string>() : "";
  }

  std::shared_ptr<mirevast::testing::AiChatFunction> chat =
      mirevast::testing::AiChatFunction::serve(backend);
  std::shared_ptr<mirevast::testing::RecordingChannel> channel =
      std::make_shared<mirevast::testing::RecordingChannel>();
};

TEST_F(RunResumptionTest, AnUnknownRunAndASignedOutOwnerAreOneErrorEventEach) {
  sign_in(account::kOlga);
  EXPECT_EQ(resume("run-1-0"), Json(nullptr));
  EXPECT_EQ(events(),
            (std::vector<Json>{{{"type", "error"},
                                {"kind", "unknown"},
                                {"message",
                                 "Dieser Vorgang ist auf diesem Gerät nicht bekannt. Bitte "
                                 "die Aufgabe neu stellen."}}}));

  // Without the stored session the owner counts as signed out. The same unknown run id now gives
  // the sign-in error, so that is reported ahead of the lookup's.
  ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
  EXPECT_EQ(resume("run-1-0"), Json(nullptr));
  ASSERT_EQ(events().size(), 2u);
  // Index 1, because the recorder still holds the event of the first attempt.
  EXPECT_EQ(events()[1], (Json{{"type", "error"},
                               {"kind", "cloud_auth_required"},
                               {"message", "Bitte melde dich an, um Mirevast zu nutzen."}}));
  EXPECT_TRUE(mirevast::testing::ai_chat_bodies(backend).empty());
}

TEST_F(RunResumptionTest, AnApprovedStepIsCarriedOutAndReportedAfterTheAnswer) {
  sign_in(account::kOlga);
  const std::string run_id = paused_run();
  // Scripted before the resume, since the model is asked again once the step has been carried out.
  // Its two pieces arrive as two token events.
  chat->script({mirevast::testing::streamed_reply({"Erledigt, ", "jetzt Englisch."})});
  const Json approve = Json::array({{{"callId", "c1"},
                                     {"tool", "preferences_write"},
                                     {"arguments", kEnglish},
                                     {"decision", "approve"}}});
  EXPECT_EQ(resume(run_id, approve), Json(nullptr));
  const std::vector<Json> seen = events();
  ASSERT_EQ(seen.size(), 4u) << channel->lines().size();
  EXPECT_EQ(seen[0], (Json{{"type", "token"}, {"content", "Erledigt, "}}));
  EXPECT_EQ(seen[1], (Json{{"type", "token"}, {"content", "jetzt Englisch."}}));
  // The step is reported after the answer's text and before the final "done".
  EXPECT_EQ(seen[2]["type"], "tool_step");
  EXPECT_EQ(seen[2]["tool"], "preferences_write");
  EXPECT_EQ(seen[2]["status"], "ok");
  // Names the old and the new value, which shows that the setting stood at "de" before.
  EXPECT_EQ(seen[2]["message"], "language: de → en.");
  EXPECT_EQ(seen[3]["type"], "done");
  // Reads the setting back through its own command, so the change is proven and not only reported.
  // The empty list below shows that the run is closed.
  EXPECT_EQ(commands.call("get_general_settings")["language"], "en");
  EXPECT_EQ(commands.call("agent_open_runs"), Json::array());
}

TEST_F(RunResumptionTest, AHeldStepIsShownAgainWhenTheRunIsOnlyContinued) {
  sign_in(account::kOlga);
  const std::string run_id = paused_run();
  EXPECT_EQ(resume(run_id), Json(nullptr));
  const std::vector<Json> seen = events();
  ASSERT_FALSE(seen.empty());
  // Searched for by type, as the test does not fix what comes before it.
  const auto held = std::find_if(seen.begin(), seen.end(),
                                 [](const Json& e) { return e["type"] == "needs_confirmation"; });
  ASSERT_NE(held, seen.end()) << channel->lines().size();
  EXPECT_EQ((*held)["runId"], run_id);
  EXPECT_EQ((*held)["callId"], "c1");
  EXPECT_EQ((*held)["risk"], "medium");
  EXPECT_EQ((*held)["arguments"], kEnglish);
  // at() checks the range: with a single event, size() - 2 would wrap around and throw instead of
  // reading outside the vector.
  EXPECT_EQ(seen.at(seen.size() - 2),
            (Json{{"type", "token"}, {"content", "Wartet auf eine Freigabe."}}));
  EXPECT_EQ(seen.back()["type"], "done");
  // Showing a held step again needs no answer from the model.
  EXPECT_TRUE(mirevast::testing::ai_chat_bodies(backend).empty());
  // A plain "continue" leaves no empty message of the owner's in the conversation.
  EXPECT_EQ(live.integer("SELECT count(*) FROM messages WHERE role = 'user'"), 0);
}

// The note a waiting run left in the conversation gives way to the answer once the step is
// approved: no "Wartet auf eine Freigabe." stays behind.
TEST_F(RunResumptionTest, AnApprovedStepLeavesNoWaitingNoteBehind) {
  sign_in(account::kOlga);
  const std::string run_id = paused_run();
  EXPECT_EQ(resume(run_id), Json(nullptr));
  // The first resume named no conversation, so the one it created is looked up here to be passed
  // to the second.
  const std::int64_t conversation = live.integer("SELECT max(id) FROM conversations");
  // One message without a separator: the note is the only content so far.
  EXPECT_EQ(live.text("SELECT group_concat(content, '|') FROM messages"),
            "Wartet auf eine Freigabe.");

  chat->script({mirevast::testing::streamed_reply({"Erledigt, ", "jetzt Englisch."})});
  const Json approve = Json::array({{{"callId", "c1"},
                                     {"tool", "preferences_write"},
                                     {"arguments", kEnglish},
                                     {"decision", "approve"}}});
  // Given the same conversation, so that the answer can replace the note there.
  EXPECT_EQ(resume(run_id, approve, conversation), Json(nullptr));
  EXPECT_EQ(events().back()["type"], "done");
  // The role is joined in to show that the single message left is the assistant's answer, with no
  // note and no empty user message beside it.
  EXPECT_EQ(live.text("SELECT group_concat(role || ':' || content, '|') FROM messages"),
            "assistant:Erledigt, jetzt Englisch.");
  // The id sent to the channel must be that of the stored row, and with one message left the query
  // needs no condition.
  EXPECT_EQ(events().back()["messageId"], live.integer("SELECT id FROM messages"));
}

}  // namespace
}  // namespace mirevast::chat
