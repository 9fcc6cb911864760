// The agent's model over the loopback backend's scripted hosted AI chat: what a round sends,
// what it hands back, and the rounds that hand back no call because they were cut short.

#include "assistant/agent/model/edge_model.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/hosted/ai_chat_function.hpp"

namespace mirevast::agent {
namespace {

using namespace std::chrono_literals;
using mirevast::testing::AiChatScript;
using mirevast::testing::delta_line;
using mirevast::testing::done_line;
using mirevast::testing::error_line;
using mirevast::testing::tool_use_line;

constexpr const char* kUser = "agent@example.test";
const Json kInput = {{"amount_cents", 4200}};

class EdgeModelTest : public ::testing::Test {
 protected:
  // The user has to exist before a session can be looked up. The token is taken from the finished
  // session, so no test here goes through a sign-in.
  EdgeModelTest() {
    backend.add_user({.email = kUser, .password = "p-agent"});
    token = backend.session_for(kUser)["access_token"];
  }

  // Each call builds a new model from the same token, so nothing carries over from one round to
  // the next except what the backend recorded.
  EdgeModel model(EdgeModelOptions options = {}) {
    return EdgeModel({true, backend.url(), backend.publishable_key(), backend.functions_url()},
                     platform::SecretText(token), std::move(options));
  }

  // The answer of one round on the script, as "text|call,call" or "error:<text>".
  std::string round(AiChatScript script, EdgeModelOptions options = {}) {
    // Scripts exactly one answer, then plays one round with a fixed user message and a single tool
    // on offer.
    chat->script({std::move(script)});
    EdgeModel edge = model(std::move(options));
    const auto reply = edge.complete("run-1-0", {Json{{"role", "user"}, {"content", "Los"}}},
                                     {{"payout_create", "Legt an.", Json{{"type", "object"}}}});
    if (!reply) {
      return "error:" + reply.error();
    }
    // The bar is written even when no call follows. An answer ending in "|" therefore means that
    // the round succeeded and handed back no call.
    std::string text = reply->text + "|";
    // Only id and name go into the text, so a mismatch in a call's arguments would not show in
    // these comparisons.
    for (const ProposedCall& call : reply->calls) {
      text += call.id + ":" + call.name + ",";
    }
    return text;
  }

  // Stands before chat because members are initialised in the order they are declared, and chat
  // needs a finished backend to be served on.
  mirevast::testing::HostedBackend backend;
  std::shared_ptr<mirevast::testing::AiChatFunction> chat =
      mirevast::testing::AiChatFunction::serve(backend);
  std::string token;
};

TEST_F(EdgeModelTest, ARoundSendsItsToolsAndRunAndHandsBackTextAndCalls) {
  std::vector<std::string> pieces;
  const std::string got =
      round({.lines = {delta_line("Ich "), delta_line("lege an."),
                       tool_use_line("toolu_1", "payout_create", kInput),
                       done_line({{"stopReason", "tool_use"}})}},
            {.text_sink = [&](std::string_view piece) { pieces.emplace_back(piece); }});
  EXPECT_EQ(got, "Ich lege an.|toolu_1:payout_create,");
  // The sink gets the pieces one by one as they were streamed, while the reply holds them joined.
  EXPECT_EQ(pieces, (std::vector<std::string>{"Ich ", "lege an."}));
  const auto bodies = mirevast::testing::ai_chat_bodies(backend);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0]["runId"], "run-1-0");
  EXPECT_EQ(bodies[0]["model"], "claude-sonnet-4-5");
  // The tool was given as name, description and schema. The request carries the schema under
  // input_schema.
  EXPECT_EQ(bodies[0]["tools"], Json::parse(R"([{"description":"Legt an.",)"
                                            R"("input_schema":{"type":"object"},)"
                                            R"("name":"payout_create"}])"));

  // With no tools and an empty run id, both fields must be left out of the request and not sent as
  // empty values.
  chat->script({mirevast::testing::streamed_reply({"ok"})});
  EdgeModel bare = model();
  ASSERT_TRUE(bare.complete("", {Json{{"role", "user"}, {"content", "Los"}}}, {}));
  const Json plain = mirevast::testing::ai_chat_bodies(backend).back();
  EXPECT_FALSE(plain.contains("tools"));
  EXPECT_FALSE(plain.contains("runId"));
}

TEST_F(EdgeModelTest, ARoundThatWasCutShortHandsBackNoCall) {
  const auto call = tool_use_line("toolu_1", "payout_create", kInput);
  // What decides is how the stream ends. "complete": false or an error after the call keeps the
  // round but drops the call and adds a notice, so with no text before it the answer starts with
  // two line breaks. An error with nothing before it, or a stream without its done line, fails the
  // round even if text had arrived. A plain JSON reply fails too, with status 200 as with 402.
  const struct {
    AiChatScript script;
    std::string answer;
  } cases[] = {
      {{.lines = {delta_line("Ich lege an."), call, done_line({{"complete", false}})}},
       "Ich lege an.\n\nDie Antwort wurde unterbrochen; der Schritt wird nicht ausgeführt.|"},
      {{.lines = {call, error_line("Modell überlastet")}}, "\n\nModell überlastet|"},
      {{.lines = {error_line("Modell überlastet")}}, "error:Modell überlastet"},
      {{.lines = {delta_line("Ich lege an."), call}},
       "error:Die Verbindung zur Antwort ist abgerissen."},
      {mirevast::testing::body_reply(200, {{"reply", "Hallo"}, {"usage", Json::object()}}),
       "error:Dieses Backend unterstützt den Werkzeugablauf nicht."},
      {mirevast::testing::body_reply(402, {{"error", "quota"}, {"usage", Json::object()}}),
       "error:Dein API-Kontingent für diesen Zeitraum ist aufgebraucht."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(round(c.script), c.answer);
  }
}

TEST_F(EdgeModelTest, AnExpiredSessionIsToldApart) {
  chat->script({mirevast::testing::body_reply(401, {{"error", "expired"}})});
  EdgeModel edge = model();
  const auto reply = edge.complete("run-1-0", {Json{{"role", "user"}, {"content", "Los"}}}, {});
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "Bitte melde dich erneut an.");
  // The flag lets a caller recognise the expired session without comparing the message text.
  EXPECT_TRUE(edge.session_expired());
}

TEST_F(EdgeModelTest, ACancelEndsTheRoundAlthoughTextWasShown) {
  // Shared between the model's options and the stopping thread, so the flag lives as long as
  // either of them still uses it.
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  std::thread stopper([cancel] {
    std::this_thread::sleep_for(200ms);
    cancel->store(true);
  });
  const auto started = std::chrono::steady_clock::now();
  // The first piece arrives at once and the second only after 1500 ms, while the cancel comes
  // after about 200 ms. The round is then waiting between two pieces.
  const std::string got =
      round({.lines = {delta_line("Ich "), delta_line("später", 1500ms), done_line()}},
            {.cancel = cancel});
  // Joined before the checks, because destroying a thread that is still joinable ends the program.
  stopper.join();
  EXPECT_EQ(got, "error:Abgebrochen.");
  // The limit lies between the cancel and the late piece. A round that noticed the flag only on
  // the next line would need at least 1500 ms and fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1000ms);
}

}  // namespace
}  // namespace mirevast::agent
