// Chat turns answered by the hosted AI chat, through send_message, signed in to organisation o1
// at the loopback backend, whose "/ai-chat" answers as each test scripts it: the streamed and
// the buffered answer of a "trading" conversation, every way such an answer fails or is cut
// short, a stop, and the agent road of a "chat" conversation with a step held for approval.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "assistant/chat/chat_service.hpp"
#include "assistant/chat/generation_registry.hpp"
#include "base/canonical_json.hpp"
#include "domains/account/hosted_account_fixture.hpp"
#include "logging/log_file_sink.hpp"
#include "logging/logging.hpp"
#include "support/hosted/ai_chat_function.hpp"
#include "support/local_http_server.hpp"
#include "support/recording_channel.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::chat {
namespace {

using namespace std::chrono_literals;
using testing::AiChatScript;
using testing::delta_line;
using testing::done_line;

constexpr std::string_view kInterruptedNote =
    "\n\n_(Diese Antwort wurde unterbrochen und ist unvollständig.)_";
const Json kPayout = {{"amount_cents", 4200},
                      {"description", "Miete"},
                      {"currency", "EUR"},
                      {"occurred_on", "2025-03-01"}};

class CloudTurnTest : public account::HostedAccountTest {
 protected:
  void SetUp() override {
    HostedAccountTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    commands.set_channels([this](const Json&) { return channel; });
    session = sign_in(account::kOlga);
    state.service<ChatService>().hosted_chat_limits.stall = 300ms;
  }

  Json send(std::string content, std::string module = "trading", Json extra = Json::object()) {
    Json args{{"channel", 1}, {"content", std::move(content)}, {"module", std::move(module)}};
    args.update(extra);
    return commands.call("send_message", args);
  }

  std::vector<Json> events() const { return channel->chat_events(); }

  std::vector<std::string> tokens() const {
    std::vector<std::string> out;
    for (const Json& event : events()) {
      if (event["type"] == "token") {
        out.push_back(event["content"]);
      }
    }
    return out;
  }

  std::string stored_answer() {
    return live.text("SELECT content FROM messages WHERE role = 'assistant' ORDER BY id DESC");
  }
  std::int64_t answers() {
    return live.integer("SELECT count(*) FROM messages WHERE role = 'assistant'");
  }

  // The turn in the real log, which a process may install once: for a death test's child.
  bool logged(const std::string& line) {
    const mirevast::testing::TempProfile profile;
    std::filesystem::create_directories(profile.log_dir());
    {
      auto guard = logging::init_logging(profile.log_dir());
      send("Hallo?");
    }
    std::ifstream in(profile.log_dir() / logging::log_file_name(std::chrono::system_clock::now()));
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "%s", log.c_str());
    return log.find(line) != std::string::npos;
  }

  cloud::CloudSession session;
  std::shared_ptr<testing::AiChatFunction> chat = testing::AiChatFunction::serve(backend);
  std::shared_ptr<mirevast::testing::RecordingChannel> channel =
      std::make_shared<mirevast::testing::RecordingChannel>();
};

TEST_F(CloudTurnTest, AStreamedAnswerIsShownAsItComesAndStoredWhole) {
  point_settings_at(backend.url(), backend.publishable_key());
  {
    auto connection = live.pool().acquire();
    ASSERT_TRUE(connection);
    ASSERT_TRUE(cloud::store_cloud_settings(
        connection->get(),
        {true, backend.url(), backend.publishable_key(), backend.functions_url() + "//"}));
  }
  AiChatScript script = testing::streamed_reply({"Der Kurs ", "steigt."});
  script.content_type = "Application/X-NDJSON; charset=utf-8";
  chat->script({script});
  EXPECT_EQ(send("Wie steht der Kurs?"), Json(nullptr));
  const std::vector<Json> seen = events();
  ASSERT_EQ(seen.size(), 3u) << channel->lines().size();
  EXPECT_EQ(tokens(), (std::vector<std::string>{"Der Kurs ", "steigt."}));
  EXPECT_EQ(seen[2]["type"], "done");
  EXPECT_EQ(stored_answer(), "Der Kurs steigt.");

  const auto requests = backend.requests();
  const auto sent = std::find_if(requests.begin(), requests.end(), [](const auto& request) {
    return request.path() == "/functions/v1/ai-chat";
  });
  ASSERT_NE(sent, requests.end());
  EXPECT_EQ(sent->header("apikey"), backend.publishable_key());
  EXPECT_EQ(sent->header("Authorization"), "Bearer " + std::string(session.access_token.view()));
  const Json body = Json::parse(sent->body);
  EXPECT_EQ(body["model"], "claude-sonnet-4-5");
  EXPECT_EQ(body["stream"], true);
  EXPECT_FALSE(body.contains("tools"));
  EXPECT_FALSE(body.contains("runId"));
  EXPECT_EQ(body["messages"].back(), (Json{{"role", "user"}, {"content", "Wie steht der Kurs?"}}));
  EXPECT_EQ(body["messages"][0]["role"], "system");
}

TEST_F(CloudTurnTest, ABufferedAnswerIsOneToken) {
  chat->script({testing::body_reply(200, {{"reply", "Hallo"}, {"usage", Json::object()}})});
  EXPECT_EQ(send("Hallo?"), Json(nullptr));
  EXPECT_EQ(tokens(), (std::vector<std::string>{"Hallo"}));
  EXPECT_EQ(events().back()["type"], "done");
  EXPECT_EQ(stored_answer(), "Hallo");
}

using CloudTurnDeathTest = CloudTurnTest;

TEST_F(CloudTurnDeathTest, TheLogSaysABufferedAnswerAndAStallApart) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  chat->script({testing::body_reply(200, {{"reply", "Hallo"}, {"usage", Json::object()}})});
  EXPECT_EXIT(std::exit(logged("backend answered buffered rather than streamed") ? 0 : 1),
              ::testing::ExitedWithCode(0), "");
  chat->script({{.lines = {delta_line("spät", 1000ms), done_line()}}});
  EXPECT_EXIT(std::exit(logged("reply stream stalled; ending the turn instead of waiting") ? 0 : 1),
              ::testing::ExitedWithCode(0), "");
}

TEST_F(CloudTurnTest, AnAnswerCutShortKeepsWhatWasShownWithTheNote) {
  const std::vector<AiChatScript> cut = {
      {.lines = {delta_line("Der Kurs "), delta_line("steigt.")}},
      // Given up at the stall after text: the text stays, as when the body ends early.
      {.lines = {delta_line("Der Kurs "), delta_line("steigt."), delta_line("x", 1000ms)}},
      {.lines = {delta_line("Der Kurs "), delta_line("steigt."), done_line({{"complete", false}})}},
  };
  for (const AiChatScript& script : cut) {
    channel = std::make_shared<mirevast::testing::RecordingChannel>();
    chat->script({script});
    EXPECT_EQ(send("Wie steht der Kurs?"), Json(nullptr));
    const std::vector<std::string> shown = tokens();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), kInterruptedNote);
    EXPECT_EQ(stored_answer(), "Der Kurs steigt." + std::string(kInterruptedNote));
    EXPECT_EQ(events().back()["type"], "done");
  }
}

TEST_F(CloudTurnTest, AFailedAnswerIsOneErrorEventAndStoresNothing) {
  const struct {
    AiChatScript script;
    const char* kind;
    const char* message;
  } cases[] = {
      {{.lines = {done_line()}}, "cloud_unavailable", "Die Antwort kam leer zurück."},
      {{.lines = {testing::error_line("Modell überlastet")}},
       "cloud_unavailable",
       "Modell überlastet"},
      {{.lines = {delta_line("spät", 1000ms), done_line()}},
       "cloud_unavailable",
       "Cloud nicht erreichbar: Die Verbindung zur Antwort ist abgerissen."},
      {testing::body_reply(402, {{"error", "quota"}, {"usage", {{"usagePercent", 100}}}}),
       "usage_limit_reached", "Dein API-Kontingent für diesen Zeitraum ist aufgebraucht."},
      {testing::body_reply(402, {{"error", "quota"}}), "cloud_unavailable",
       "Unerwartete Antwort vom Cloud-Dienst."},
      {{.status = 403, .content_type = "text/plain", .body = "nope"},
       "cloud_unavailable",
       "Zugriff verweigert: Der Cloud-Chat steht diesem Konto nicht zur Verfügung."},
      {testing::body_reply(503, {{"error", "überlastet"}}), "cloud_unavailable",
       "Cloud nicht erreichbar. Bitte versuche es später erneut."},
      {testing::body_reply(500, Json::object()), "cloud_unavailable",
       "Cloud nicht erreichbar. Bitte versuche es später erneut."},
  };
  for (const auto& c : cases) {
    channel = std::make_shared<mirevast::testing::RecordingChannel>();
    chat->script({c.script});
    EXPECT_EQ(send("Wie steht der Kurs?"), Json(nullptr));
    EXPECT_EQ(events(),
              (std::vector<Json>{{{"type", "error"}, {"kind", c.kind}, {"message", c.message}}}))
        << c.message;
  }
  EXPECT_EQ(answers(), 0);
  EXPECT_TRUE(stored_session());
}

TEST_F(CloudTurnTest, AnExpiredSessionSignsTheUserOut) {
  chat->script({testing::body_reply(401, {{"error", "expired"}})});
  EXPECT_EQ(send("Wie steht der Kurs?"), Json(nullptr));
  EXPECT_EQ(events(), (std::vector<Json>{{{"type", "error"},
                                          {"kind", "cloud_session_expired"},
                                          {"message",
                                           "Deine Sitzung ist abgelaufen. Bitte melde "
                                           "dich erneut an."}}}));
  EXPECT_FALSE(stored_session());
  EXPECT_EQ(answers(), 0);
}

TEST_F(CloudTurnTest, AStopBeforeTextCancelsAndOneMidStreamKeepsThePart) {
  const auto stop_after = [&](const std::string& generation, std::size_t seen) {
    return std::async(std::launch::async, [this, generation, seen] {
      EXPECT_TRUE(channel->wait_for(seen, 5s));
      std::this_thread::sleep_for(100ms);
      EXPECT_TRUE(cancel_generation(generation));
    });
  };
  state.service<ChatService>().hosted_chat_limits.stall = 10s;
  chat->script({{.lines = {delta_line("spät", 1500ms), done_line()}}});
  auto first = stop_after("gen-stop-1", 0);
  EXPECT_EQ(send("Hallo?", "trading", {{"generationId", "gen-stop-1"}}), Json(nullptr));
  first.get();
  EXPECT_EQ(
      events(),
      (std::vector<Json>{{{"type", "error"}, {"kind", "cancelled"}, {"message", "Abgebrochen."}}}));

  channel = std::make_shared<mirevast::testing::RecordingChannel>();
  chat->script({{.lines = {delta_line("Der Kurs "), delta_line("steigt.", 1500ms), done_line()}}});
  auto second = stop_after("gen-stop-2", 1);
  EXPECT_EQ(send("Hallo?", "trading", {{"generationId", "gen-stop-2"}}), Json(nullptr));
  second.get();
  EXPECT_EQ(tokens(), (std::vector<std::string>{"Der Kurs "}));
  EXPECT_EQ(events().back()["type"], "done");
  EXPECT_EQ(stored_answer(), "Der Kurs ");

  // On the agent road the run ends with the round, and what was shown is kept.
  channel = std::make_shared<mirevast::testing::RecordingChannel>();
  chat->script({{.lines = {delta_line("Ich schaue "), delta_line("nach.", 1500ms), done_line()}}});
  auto third = stop_after("gen-stop-3", 1);
  EXPECT_EQ(send("Was steht an?", "chat", {{"generationId", "gen-stop-3"}}), Json(nullptr));
  third.get();
  EXPECT_EQ(tokens(), (std::vector<std::string>{"Ich schaue "}));
  EXPECT_EQ(events().back()["type"], "done");
  EXPECT_EQ(stored_answer(), "Ich schaue ");
}

TEST_F(CloudTurnTest, TheAgentHoldsARiskyStepUntilItIsApproved) {
  chat->script({{.lines = {delta_line("Ich lege die Miete an."),
                           testing::tool_use_line("toolu_1", "payout_create", kPayout),
                           done_line({{"stopReason", "tool_use"}})}},
                testing::streamed_reply({"Erledigt."})});
  EXPECT_EQ(send("Lege die Miete an", "chat"), Json(nullptr));
  const std::vector<Json> paused = events();
  const auto found = std::find_if(paused.begin(), paused.end(),
                                  [](const Json& e) { return e["type"] == "needs_confirmation"; });
  ASSERT_NE(found, paused.end()) << channel->lines().size();
  const Json held = *found;
  const std::string run_id = held["runId"];
  EXPECT_EQ(held["callId"], "toolu_1");
  EXPECT_EQ(held["tool"], "payout_create");
  EXPECT_EQ(held["risk"], "medium");
  EXPECT_TRUE(held["summary"].is_string());
  EXPECT_EQ(base::canonical_json(held["arguments"]), base::canonical_json(kPayout));
  EXPECT_EQ(paused.back()["type"], "done");
  const Json conversation = paused.back()["conversationId"];
  const Json asked = testing::ai_chat_bodies(backend).back();
  EXPECT_EQ(asked["runId"], run_id);
  EXPECT_FALSE(asked["tools"].empty());
  EXPECT_EQ(live.text("SELECT status || ' ' || account_key || ' ' || scope FROM agent_runs"),
            "awaiting_confirmation " + olga_id + " cloud:o1");

  const Json reordered = Json::parse(
      R"({"occurred_on":"2025-03-01","currency":"EUR","description":"Miete","amount_cents":4200})");
  const Json approve = Json::array({Json{{"callId", "toolu_1"},
                                         {"tool", "payout_create"},
                                         {"arguments", reordered},
                                         {"decision", "approve"}}});
  const std::string row = live.text("SELECT memory || updated_at FROM agent_runs");
  channel = std::make_shared<mirevast::testing::RecordingChannel>();
  EXPECT_EQ(
      send("und 10 % Rabatt", "chat",
           {{"conversationId", conversation}, {"resumeRunId", run_id}, {"confirmations", approve}}),
      Json(nullptr));
  EXPECT_EQ(events(),
            (std::vector<Json>{
                {{"type", "error"},
                 {"kind", "unknown"},
                 {"message",
                  "Eine Freigabe gilt für genau die gezeigten Angaben. Mit einer Ergänzung ist das "
                  "ein Änderungswunsch — bitte „Ändern“ wählen, damit die Aktion mit den neuen "
                  "Werten neu vorgeschlagen wird."}}}));
  EXPECT_EQ(live.text("SELECT memory || updated_at FROM agent_runs"), row);

  channel = std::make_shared<mirevast::testing::RecordingChannel>();
  EXPECT_EQ(
      send("", "chat",
           {{"conversationId", conversation}, {"resumeRunId", run_id}, {"confirmations", approve}}),
      Json(nullptr));
  const std::vector<Json> resumed = events();
  ASSERT_FALSE(resumed.empty());
  EXPECT_EQ(resumed[0], (Json{{"type", "token"}, {"content", "Erledigt."}}));
  const auto step = std::find_if(resumed.begin(), resumed.end(),
                                 [](const Json& e) { return e["type"] == "tool_step"; });
  ASSERT_NE(step, resumed.end());
  EXPECT_EQ((*step)["tool"], "payout_create");
  EXPECT_EQ(resumed.back()["type"], "done");
  const Json answered = testing::ai_chat_bodies(backend).back()["messages"].back();
  EXPECT_EQ(answered["role"], "user");
  EXPECT_EQ(answered["content"][0]["type"], "tool_result");
  EXPECT_EQ(answered["content"][0]["tool_use_id"], "toolu_1");
}

// The "chat" module's agent road as well: a cloud that fails or cannot be reached before any
// word or step is the turn's error, told without the service's body or the transport's words,
// and no answer is stored in its place.
TEST_F(CloudTurnTest, AnAgentTurnThatFindsNoCloudIsItsErrorInOurWords) {
  const Json unreachable = {
      {"type", "error"},
      {"kind", "cloud_unavailable"},
      {"message", "Cloud nicht erreichbar. Bitte versuche es später erneut."}};
  chat->script({testing::body_reply(500, Json::object())});
  EXPECT_EQ(send("Was steht an?", "chat"), Json(nullptr));
  EXPECT_EQ(events(), std::vector<Json>{unreachable});

  channel = std::make_shared<mirevast::testing::RecordingChannel>();
  {
    auto connection = live.pool().acquire();
    ASSERT_TRUE(connection);
    ASSERT_TRUE(cloud::store_cloud_settings(
        connection->get(), {true, backend.url(), backend.publishable_key(),
                            "http://127.0.0.1:" + std::to_string(testing::unused_local_port())}));
  }
  EXPECT_EQ(send("Was steht an?", "chat"), Json(nullptr));
  EXPECT_EQ(events(), std::vector<Json>{unreachable});
  EXPECT_EQ(answers(), 0);
  EXPECT_TRUE(stored_session());
}

TEST_F(CloudTurnTest, TheAgentsLastWordsAndAnExpiredSessionReachThePage) {
  chat->script({{.lines = {testing::error_line("Modell überlastet")}}});
  EXPECT_EQ(send("Was steht an?", "chat"), Json(nullptr));
  EXPECT_EQ(tokens().size(), 1u);
  EXPECT_NE(stored_answer().find("Modell überlastet"), std::string::npos) << stored_answer();

  channel = std::make_shared<mirevast::testing::RecordingChannel>();
  chat->script({testing::body_reply(401, {{"error", "expired"}})});
  EXPECT_EQ(send("Was steht an?", "chat"), Json(nullptr));
  EXPECT_EQ(events().back(),
            (Json{{"type", "error"},
                  {"kind", "cloud_session_expired"},
                  {"message", "Deine Sitzung ist abgelaufen. Bitte melde dich erneut an."}}));
  EXPECT_FALSE(stored_session());
}

}  // namespace
}  // namespace mirevast::chat
