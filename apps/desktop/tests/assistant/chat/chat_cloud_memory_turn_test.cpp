// Memory requests in a chat turn while an account is signed in: remembering and correcting in
// the cloud with the local copy following, so that the next turn's model reads it, and a
// forget request whose deletions end in every way a deletion can.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "domains/memory/hosted_memory_fixture.hpp"
#include "support/hosted/ai_chat_function.hpp"
#include "support/recording_channel.hpp"

namespace mirevast::chat {
namespace {

class ChatCloudMemoryTurnTest : public memory::HostedMemoryTest {
 protected:
  // A skip in the base SetUp only leaves that function, so it is looked up here; otherwise the
  // sign-in would still run for a skipped test.
  void SetUp() override {
    HostedMemoryTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    sign_in(account::kOlga);
    // Whatever channel argument a call passes, it gets this one recorder, so the lines of all
    // turns in a test gather in one list.
    commands.set_channels([this](const Json&) { return channel; });
  }

  // The whole answer of a turn the model did not answer: one token, then done.
  std::string direct_answer(std::string_view message) {
    // Channel lines and chat requests pile up over the whole test, so both counts are taken before
    // the call and only the growth is judged.
    const std::size_t before = channel->lines().size();
    const std::size_t asked = testing::ai_chat_bodies(backend).size();
    EXPECT_EQ(commands.call("send_message", {{"content", message}, {"channel", 1}}), Json(nullptr));
    // An unchanged number of chat requests shows that the turn was answered without the model.
    EXPECT_EQ(testing::ai_chat_bodies(backend).size(), asked) << "the model was asked";
    EXPECT_EQ(channel->lines().size(), before + 2);
    // The first new line sits at the old count: with 2 lines before the turn there are 4 after it,
    // the token at index 2 and done at index 3.
    return Json::parse(channel->lines().at(before))["content"];
  }

  // Every message content of the model's request for the question, joined.
  std::string prompt_for(std::string_view question) {
    // The reply has to be scripted before the send, because the model is asked while send_message
    // runs; the request is read back right after the call returns.
    chat->script({testing::streamed_reply({"Gern."})});
    EXPECT_EQ(commands.call("send_message", {{"content", question}, {"channel", 1}}),
              Json(nullptr));
    // The newest chat request belongs to this question; those of earlier turns stay in front of
    // it.
    const Json body = testing::ai_chat_bodies(backend).back();
    std::string text;
    for (const Json& message : body["messages"]) {
      text += message["content"].get<std::string>() + "\n";
    }
    return text;
  }

  // Filters the backend's request log by the exact path and parses each body. The order of sending
  // is kept, so index 0 is the first memory request of the test and back() the latest.
  std::vector<Json> memory_actions() {
    std::vector<Json> actions;
    for (const auto& request : backend.requests()) {
      if (request.target == "/functions/v1/memory") {
        actions.push_back(Json::parse(request.body));
      }
    }
    return actions;
  }

  // Writes straight into the backend's table, past the commands, so no memory request is logged
  // for it. The age becomes an SQLite modifier: 2 gives '-2 minutes', and different ages give the
  // rows a definite order in time.
  void cloud_memory(const std::string& id, const std::string& content, const std::string& status,
                    int minutes_ago) {
    backend.query(
        "INSERT INTO memories (id, organization_id, type, content, confidence, "
        "validation_status, source, created_at) VALUES (?, 'o1', 'fact', ?, 1.0, ?, 'manual', "
        "strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || ? || ' minutes'))",
        {id, content, status, minutes_ago});
  }

  std::shared_ptr<testing::AiChatFunction> chat = testing::AiChatFunction::serve(backend);
  std::shared_ptr<testing::RecordingChannel> channel =
      std::make_shared<testing::RecordingChannel>();
};

TEST_F(ChatCloudMemoryTurnTest, RememberedAndCorrectedInTheCloudTheNextTurnReadsIt) {
  EXPECT_EQ(direct_answer("Merke dir, dass mein Steuerberater Herr Klein heißt"),
            "Gemerkt: „mein Steuerberater Herr Klein heißt“");
  // An ASSERT, because the next check reads index 0; exactly one request also rules out a repeated
  // create.
  ASSERT_EQ(memory_actions().size(), 1u);
  EXPECT_EQ(memory_actions()[0], Json::parse(R"({"action":"create","type":"fact",)"
                                             R"("content":"mein Steuerberater Herr Klein heißt",)"
                                             R"("source":"chat:explicit","explicit":true})"));
  // The id isn't known beforehand, so it is read from the cloud row and used below to recognise
  // the local copy and the superseded memory.
  const std::string cloud_id =
      backend.query("SELECT id FROM memories").at(0)["id"].get<std::string>();
  // The three columns are joined into one text, so a single comparison shows that the local row
  // points to the cloud row, belongs to the account and is confirmed.
  EXPECT_EQ(live.text("SELECT cloud_id || ' ' || account_scope || ' ' || validation_status FROM "
                      "memories"),
            cloud_id + " cloud:o1 confirmed");
  // The remembered sentence must appear as a list line in what the hosted chat receives, which
  // shows the memory is usable in the very next turn.
  const std::string first = prompt_for("Wie heißt mein Steuerberater?");
  EXPECT_NE(first.find("- mein Steuerberater Herr Klein heißt"), std::string::npos) << first;

  EXPECT_EQ(direct_answer("Ersetze Klein durch Groß"),
            "Korrigiert: „mein Steuerberater Herr Klein heißt“ → „mein Steuerberater Herr Groß "
            "heißt“\n\nDie alte Version bleibt als Verlauf erhalten. War das die falsche "
            "Erinnerung? Unter Einstellungen → Gedächtnis kannst du beide sehen und die Änderung "
            "zurücknehmen.");
  // A correction creates a memory that names the one it replaces; the old text is not overwritten,
  // as the answer above tells the user.
  EXPECT_EQ(memory_actions().back()["supersedesId"], cloud_id);
  const std::string prompt = prompt_for("Wie heißt mein Steuerberater?");
  EXPECT_NE(prompt.find("- mein Steuerberater Herr Groß heißt"), std::string::npos) << prompt;
  // The search covers every message of the request, so the replaced name must not return by way of
  // any of them.
  EXPECT_EQ(prompt.find("Klein"), std::string::npos) << prompt;
  // The pattern would list all matching chat actions. One pair in the result means that
  // remembering left no audit row of this kind and the correction left exactly one.
  EXPECT_EQ(live.text("SELECT group_concat(action || ' ' || result) FROM audit_logs WHERE action "
                      "LIKE 'memory_%chat'"),
            "memory_correct_from_chat success");
}

// Three memories match the request and are deleted newest first, h1, h2, h3, each in its own call.
// The faults below let the first succeed, refuse the second and cut off the answer to the third,
// whatever the validation status of the row.
TEST_F(ChatCloudMemoryTurnTest, AForgetAnswersForDeletedFailedAndUnansweredDeletions) {
  cloud_memory("h1", "Mein Hund heißt Rex.", "confirmed", 1);
  cloud_memory("h2", "Mein Hund Rex mag Karotten.", "pending", 2);
  cloud_memory("h3", "Der Hund Rex war krank.", "rejected", 3);
  const std::string rpc = "/rest/v1/rpc/delete_memory_operation";
  // skip = 1 lets the deletion of h1 through, and times = 1 limits the refusal to the next call,
  // the one for h2.
  backend.add_fault({.method = "POST",
                     .path_prefix = rpc,
                     .status = 403,
                     .body = R"({"code":"42501","message":"nicht erlaubt"})",
                     .times = 1,
                     .skip = 1});
  // With two calls skipped this hits h3. The backend carries out the deletion first and then drops
  // the connection, so the client can't tell that it worked.
  backend.add_fault({.method = "POST",
                     .path_prefix = rpc,
                     .action = testing::FaultAction::serve_then_cut,
                     .times = 1,
                     .skip = 2});

  // The answer keeps the three outcomes apart: the deleted memory is quoted, while the refused and
  // the unanswered one are only counted, 1 each.
  EXPECT_EQ(
      direct_answer("Vergiss meinen Hund Rex"),
      "Vergessen: „Mein Hund heißt Rex.“\n\n1 weitere konnte ich nicht löschen — sie sind "
      "noch in deinem Konto. Du kannst sie unter Einstellungen → Gedächtnis entfernen.\n\nBei "
      "1 weiteren ist unklar, ob die Löschung ausgeführt wurde — die Anfrage wurde nicht "
      "beantwortet. Ich frage nach; das Ergebnis steht unter Einstellungen → Gedächtnis.");
  // Only the refused h2 is left; h3 is gone although its deletion got no answer.
  EXPECT_EQ(backend.query("SELECT group_concat(id) AS ids FROM memories").dump(),
            R"([{"ids":"h2"}])");
  const Json lag = commands.call("memory_mirror_lag");
  // The doubt about h3 doesn't last: by the time this command answers, no deletion counts as
  // unclear any more.
  EXPECT_EQ(lag["unclear"], 0) << lag.dump();
  // The inner query sorts by id so that the results are joined in the order written. The
  // unanswered deletion is recorded as failed, although the row is gone.
  EXPECT_EQ(live.text("SELECT group_concat(result) FROM (SELECT result FROM audit_logs WHERE "
                      "action = 'memory_forget_from_chat' ORDER BY id)"),
            "success,failed,failed");
}

TEST_F(ChatCloudMemoryTurnTest, SignedInAStatementIsLearnedButNotWrittenAsAMemory) {
  // Only the turn matters, so the returned prompt is dropped; the helper still scripts the reply
  // this turn needs, because the model does answer it.
  prompt_for("Nenn mich Max.");
  // The statement reaches neither store: no local row and no request to the cloud. It is kept only
  // as a proposal under the account's scope.
  EXPECT_EQ(live.integer("SELECT count(*) FROM memories"), 0);
  EXPECT_TRUE(memory_actions().empty());
  EXPECT_EQ(live.text("SELECT account_scope || ' / ' || proposal FROM learning_candidates"),
            "cloud:o1 / Bevorzugte Anrede: Max");
}

}  // namespace
}  // namespace mirevast::chat
