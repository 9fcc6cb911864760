// The hosted AI chat read from the loopback backend's scripted "/ai-chat": what the request
// carries, how lines and chunks become events, how a stream ends (done, error, broken, buffered),
// and the stall, total and stop limits, shortened so that each shows within a second.

#include "cloud/ai_chat_stream.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "support/hosted/ai_chat_function.hpp"

namespace mirevast::cloud {
namespace {

using namespace std::chrono_literals;
using testing::AiChatLine;
using testing::AiChatScript;
using testing::delta_line;
using testing::done_line;

constexpr const char* kChatUser = "chat@example.test";

class AiChatStreamTest : public ::testing::Test {
 protected:
  AiChatStreamTest() {
    backend.add_user({.email = kChatUser, .password = "p-chat"});
    token = backend.session_for(kChatUser)["access_token"];
    settings = {true, backend.url(), backend.publishable_key(), backend.functions_url()};
  }

  struct Read {
    std::expected<StreamOutcome, CloudChatError> outcome;
    std::vector<std::string> events;  // "delta:<text>", "tool_use:<name>", "done", "error:<text>"
  };

  Read read(AiChatScript script, HostedChatLimits limits = {},
            const HostedChatStopCheck& stop = nullptr) {
    chat->script({std::move(script)});
    Read result{std::unexpected(CloudChatError{CloudChatError::Kind::not_configured}), {}};
    result.outcome = stream_hosted_chat(
        {.settings = settings,
         .access_token = token,
         .model = kHostedChatModel,
         .messages = Json::array({{{"role", "user"}, {"content", "Hallo?"}}}),
         .limits = limits},
        [&](const HostedChatEvent& event) {
          std::visit(
              [&](const auto& e) {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, hosted_event::Delta>) {
                  result.events.push_back("delta:" + e.text);
                } else if constexpr (std::is_same_v<E, hosted_event::ToolUse>) {
                  result.events.push_back("tool_use:" + e.name);
                } else if constexpr (std::is_same_v<E, hosted_event::Done>) {
                  result.events.push_back("done");
                } else {
                  result.events.push_back("error:" + e.message);
                }
              },
              event);
          return true;
        },
        stop);
    return result;
  }

  testing::HostedBackend backend;
  std::shared_ptr<testing::AiChatFunction> chat = testing::AiChatFunction::serve(backend);
  std::string token;
  CloudSettings settings;
};

TEST_F(AiChatStreamTest, TheRequestCarriesTheKeyTheTokenAndTheConversation) {
  settings.functions_base_url += "//";
  AiChatScript script = testing::streamed_reply({"Hal", "lo"});
  script.content_type = "Application/X-NDJSON; charset=utf-8";
  const Read got = read(script);
  ASSERT_TRUE(got.outcome) << describe_chat_error(got.outcome.error());
  EXPECT_EQ(got.outcome->kind, StreamOutcome::Kind::streamed);
  EXPECT_FALSE(got.outcome->stopped);
  EXPECT_EQ(got.events, (std::vector<std::string>{"delta:Hal", "delta:lo", "done"}));
  const auto requests = backend.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, "/functions/v1/ai-chat");
  EXPECT_EQ(requests[0].header("apikey"), backend.publishable_key());
  EXPECT_EQ(requests[0].header("Authorization"), "Bearer " + token);
  EXPECT_EQ(Json::parse(requests[0].body),
            (Json{{"model", "claude-sonnet-4-5"},
                  {"messages", Json::array({{{"role", "user"}, {"content", "Hallo?"}}})},
                  {"stream", true}}));
}

TEST_F(AiChatStreamTest, LinesAreFramedAcrossChunksAndReadingEndsAtDone) {
  const Read got = read({.lines = {
                             AiChatLine{R"({"type":"delta",)", 0ms, false},
                             AiChatLine{R"("text":"eins"})", 50ms},
                             AiChatLine{"\n  \r\nkein JSON\n" + delta_line("zwei").text},
                             AiChatLine{done_line().text + "\n" + delta_line("drei").text},
                             delta_line("vier"),
                         }});
  ASSERT_TRUE(got.outcome);
  EXPECT_EQ(got.events, (std::vector<std::string>{"delta:eins", "delta:zwei", "done"}));
}

TEST_F(AiChatStreamTest, ABodyWithoutItsEndIsBrokenUnlessItsLastLineEndsIt) {
  const Read broken = read({.lines = {delta_line("Hal"), delta_line("lo")}});
  ASSERT_TRUE(broken.outcome);
  EXPECT_EQ(broken.outcome->kind, StreamOutcome::Kind::broken);
  EXPECT_EQ(broken.events, (std::vector<std::string>{"delta:Hal", "delta:lo"}));

  const Read unterminated =
      read({.lines = {delta_line("Hallo"), AiChatLine{done_line().text, 0ms, false}}});
  ASSERT_TRUE(unterminated.outcome);
  EXPECT_EQ(unterminated.outcome->kind, StreamOutcome::Kind::streamed);
  const Read failed = read({.lines = {testing::error_line("Modell überlastet"), delta_line("x")}});
  ASSERT_TRUE(failed.outcome);
  EXPECT_EQ(failed.events, (std::vector<std::string>{"error:Modell überlastet"}));
}

TEST_F(AiChatStreamTest, AWholeBodyIsJudgedByItsStatus) {
  const Read buffered =
      read(testing::body_reply(200, {{"reply", "Hallo"}, {"usage", Json::object()}}));
  ASSERT_TRUE(buffered.outcome);
  EXPECT_EQ(buffered.outcome->kind, StreamOutcome::Kind::buffered);
  EXPECT_EQ(buffered.outcome->reply, "Hallo");
  EXPECT_EQ(buffered.outcome->usage->status, "ok");
  EXPECT_TRUE(buffered.events.empty());
  // An error status is read whole even under the stream's content type.
  AiChatScript refused = testing::body_reply(403, {{"error", "nope"}});
  refused.content_type = "application/x-ndjson";
  const Read forbidden = read(refused);
  ASSERT_FALSE(forbidden.outcome);
  EXPECT_EQ(describe_chat_error(forbidden.outcome.error()),
            "Zugriff verweigert: Der Cloud-Chat steht diesem Konto nicht zur Verfügung.");
}

TEST_F(AiChatStreamTest, AQuietStreamIsGivenUpAtTheStallAndASlowOneAtTheTotalLimit) {
  const auto stalled_at = std::chrono::steady_clock::now();
  const Read stalled =
      read({.lines = {delta_line("Hallo", 1000ms), done_line()}}, {.stall = 300ms});
  ASSERT_FALSE(stalled.outcome);
  EXPECT_EQ(describe_chat_error(stalled.outcome.error()),
            "Cloud nicht erreichbar: Die Verbindung zur Antwort ist abgerissen.");
  EXPECT_LT(std::chrono::steady_clock::now() - stalled_at, 900ms);

  std::vector<AiChatLine> steady;
  for (int i = 0; i < 8; ++i) {
    steady.push_back(delta_line("x", 150ms));
  }
  const Read slow = read({.lines = steady}, {.stall = 400ms, .total = 500ms});
  ASSERT_FALSE(slow.outcome);
  EXPECT_EQ(describe_chat_error(slow.outcome.error()),
            "Cloud nicht erreichbar: Die Antwort wurde nicht innerhalb der maximalen Zeit "
            "abgeschlossen.");
  EXPECT_GE(slow.events.size(), 3u);
}

TEST_F(AiChatStreamTest, AStopIsSeenWithinASliceOfAQuietStream) {
  const auto started = std::chrono::steady_clock::now();
  const Read stopped = read({.lines = {delta_line("Hallo"), delta_line("spät", 1500ms)}}, {},
                            [&] { return std::chrono::steady_clock::now() - started > 200ms; });
  ASSERT_TRUE(stopped.outcome);
  EXPECT_TRUE(stopped.outcome->stopped);
  EXPECT_EQ(stopped.events, (std::vector<std::string>{"delta:Hallo"}));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 400ms);
}

TEST_F(AiChatStreamTest, NothingIsSentWithoutTheConnectionOrOverPlainHttpElsewhere) {
  settings.supabase_anon_key = "   ";
  const Read blank = read(testing::streamed_reply({"x"}));
  ASSERT_FALSE(blank.outcome);
  EXPECT_EQ(describe_chat_error(blank.outcome.error()), "Cloud-Verbindung ist nicht konfiguriert.");
  settings.supabase_anon_key = backend.publishable_key();
  settings.functions_base_url = "http://example.test/functions/v1";
  const Read plain = read(testing::streamed_reply({"x"}));
  ASSERT_FALSE(plain.outcome);
  EXPECT_EQ(plain.outcome.error().kind, CloudChatError::Kind::insecure_address);
  EXPECT_TRUE(backend.requests().empty());
}

}  // namespace
}  // namespace mirevast::cloud
