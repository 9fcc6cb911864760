// The Anthropic client against a double of the API over real HTTP.

#include <gtest/gtest.h>

#include <chrono>

#include "ai_diru/anthropic/client.hpp"
#include "ai_diru/anthropic/mod.hpp"
#include "support/anthropic_double.hpp"
#include "support/chat_stream_reading.hpp"
#include "support/recording_log.hpp"

namespace mirevast::ai {
namespace {

using test::AnthropicDouble;
using test::cut_off_item;
using test::done_item;
using test::kQuick;
using test::read_all;
using test::text_item;
using test::tool_call_item;

// One text event of the stream. The text is pasted into the JSON as it stands, so it must hold no
// quotes, backslashes or control characters.
std::string delta(const std::string& text) {
  return AnthropicDouble::event(
      "content_block_delta",
      R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":")" + text +
          R"("}})");
}

// The 12 input tokens given here come back in the done item of a stream that begins with this
// event.
const std::string kStart = AnthropicDouble::event(
    "message_start", R"({"type":"message_start","message":{"usage":{"input_tokens":12}}})");
const std::string kStop = AnthropicDouble::event("message_stop", R"({"type":"message_stop"})");

// The value is the count so far, not an increment: a later event replaces an earlier one.
std::string message_delta(int output_tokens) {
  return AnthropicDouble::event("message_delta",
                                R"({"type":"message_delta","usage":{"output_tokens":)" +
                                    std::to_string(output_tokens) + "}}");
}

// Each test gets its own HTTP double and log. The tests script the double first, then send a
// request, then look at the items read, the requests recorded or the events logged.
class AnthropicClientTest : public testing::Test {
 protected:
  // Builds a new client per call. The callers use it as a temporary, so a stream they read
  // afterwards has to work without the client that started it.
  AnthropicClient client() {
    return AnthropicClient({server_.base_url(), net::HttpClient(kQuick), log_.sink()});
  }

  // Returns the body of the latest request. The scripted reply is a bare message_stop, enough for
  // the call to succeed; the stream itself is not read, since only what was sent matters here.
  std::string sent_body(std::vector<ChatMessage> messages, std::optional<float> temperature) {
    server_.answer_messages({kStop});
    auto stream = client().chat_stream("key", {"claude-x", std::move(messages), temperature}).get();
    EXPECT_TRUE(stream.has_value());
    return server_.requests().back().body;
  }

  // Runs one exchange and collects the items. Each string is a piece of the response body and may
  // hold several events or part of one. If the call fails, the expectation records it and the
  // empty list avoids reading a stream that is not there.
  std::vector<ChatStreamResult> chat(std::vector<std::string> chunks) {
    server_.answer_messages(std::move(chunks));
    auto stream = client().chat_stream("key", {"claude-x", {{ChatRole::User, "Hi"}}, {}}).get();
    EXPECT_TRUE(stream.has_value());
    return stream ? read_all(*stream) : std::vector<ChatStreamResult>{};
  }

  test::RecordingLog log_;
  AnthropicDouble server_;
};

// System messages leave the message list wherever they stand and are joined by a blank line: "A"
// and "B" become "A\n\nB", while the user and assistant entries keep their order. The temperature
// 0.25 is exact in binary, so its text form is not in question.
TEST_F(AnthropicClientTest, JoinsSystemMessagesAndSendsMaxTokens) {
  EXPECT_EQ(sent_body({{ChatRole::System, "A"},
                       {ChatRole::User, "u"},
                       {ChatRole::System, "B"},
                       {ChatRole::Assistant, "a"}},
                      0.25f),
            R"({"model":"claude-x","max_tokens":4096,"system":"A\n\nB","messages":)"
            R"([{"role":"user","content":"u"},{"role":"assistant","content":"a"}],)"
            R"("stream":true,"temperature":0.25})");
  // Without a system message or a temperature, both members are missing from the body instead of
  // being null or empty.
  EXPECT_EQ(sent_body({{ChatRole::User, "u"}}, std::nullopt),
            R"({"model":"claude-x","max_tokens":4096,"messages":)"
            R"([{"role":"user","content":"u"}],"stream":true})");
  // A system message with empty text is still a system message: "system" is sent as "" and the
  // message list is empty.
  EXPECT_EQ(sent_body({{ChatRole::System, ""}}, std::nullopt),
            R"({"model":"claude-x","max_tokens":4096,"system":"","messages":[],"stream":true})");
}

// Calls and results become content blocks here, not messages of role "tool". The result joins the
// text "weiter" in one user message and comes first, tied to its call by the id "c1". The call's
// input is an object, whereas the result's content stays a string with its quotes escaped.
TEST_F(AnthropicClientTest, SendsToolsCallsAndResultsAsBlocks) {
  server_.answer_messages({kStop});
  ASSERT_TRUE(client().chat_stream("key", test::tool_turn_request("claude-x")).get());
  EXPECT_EQ(server_.requests().back().body,
            R"({"model":"claude-x","max_tokens":4096,"messages":[)"
            R"({"role":"user","content":"Zahle A"},)"
            R"({"role":"assistant","content":[{"type":"text","text":"Ich lege sie an."},)"
            R"({"type":"tool_use","id":"c1","name":"payout_create","input":{"amount_cents":5}}]},)"
            R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"c1",)"
            R"("content":"{\"status\":\"ok\"}"},{"type":"text","text":"weiter"}]}],)"
            R"("tools":[{"name":"payout_list","description":"Listet.","input_schema":)"
            R"({"type":"object","properties":{}}}],"stream":true})");
}

// A call arrives in pieces, so it can be handed on only once its block ends. The second call has
// no input text at all and must come out as "{}", so that a reader can parse the input of both
// calls alike.
TEST_F(AnthropicClientTest, HandsOnEachToolUseBlockWhenItEnds) {
  server_.answer_messages(
      AnthropicDouble::tool_call_events({{"payout_list", R"({"limit":3})"}, {"goal_list", ""}}));
  auto stream = client().chat_stream("key", test::tool_turn_request("claude-x")).get();
  ASSERT_TRUE(stream.has_value());
  EXPECT_EQ(read_all(*stream),
            (std::vector<ChatStreamResult>{
                tool_call_item("toolu_0", "payout_list", R"({"limit":3})"),
                tool_call_item("toolu_1", "goal_list", "{}"), done_item(TokenUsage{1, 1})}));
}

TEST_F(AnthropicClientTest, SendsBothHeadersOnBothRequests) {
  // Called for the request alone; the returned body is ignored. It has to run before the
  // connection check, because the checks below expect the messages request at index 0 and the
  // models request at index 1.
  sent_body({{ChatRole::User, "u"}}, std::nullopt);
  server_.answer_models({200, "application/json", {"{}"}});
  EXPECT_TRUE(client().check_connection("key").get().has_value());
  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/v1/messages");
  EXPECT_EQ(requests[1].path, "/v1/models");
  for (const auto& request : requests) {
    EXPECT_EQ(request.header("x-api-key"), "key");
    EXPECT_EQ(request.header("anthropic-version"), "2023-06-01");
    EXPECT_FALSE(request.has_header("Authorization"));
  }
}

// Six events come in three chunks, so chunk borders do not decide the items. The counts 3 and 5
// give 5 output tokens, not 8, and the 12 input tokens come from the first event. The
// message_delta events yield no items of their own.
TEST_F(AnthropicClientTest, StreamsTextAndCountsUntilMessageStop) {
  const auto results =
      chat({kStart + delta("Hel"), delta("lo") + message_delta(3), message_delta(5) + kStop});
  EXPECT_EQ(results, (std::vector<ChatStreamResult>{text_item("Hel"), text_item("lo"),
                                                    done_item(TokenUsage{12, 5})}));
}

// The body ends in an orderly way, yet without message_stop the answer counts as incomplete: the
// text received is kept and a cut-off item follows it.
TEST_F(AnthropicClientTest, StreamWithoutMessageStopIsCutOff) {
  EXPECT_EQ(chat({kStart, delta("Hel")}),
            (std::vector<ChatStreamResult>{text_item("Hel"), cut_off_item()}));
}

TEST_F(AnthropicClientTest, MapsRefusalsAndLogsThemWithTheReasonPhrase) {
  struct Case {
    int status;
    std::string body;
    AiError expected;
  };
  // 401 needs no readable body. For 503 and 529 the message is taken out of the error object, so
  // "down" is left of the first. A body that is plain text, or an error object without a type, is
  // kept whole as the message of an unknown error.
  const std::vector<Case> cases{
      {401, "{}", AiError::of(AiErrorKind::InvalidApiKey)},
      {429, R"({"error":{"type":"rate_limit_error","message":"slow"}})",
       AiError::of(AiErrorKind::RateLimited)},
      {503, R"({"type":"error","error":{"type":"api_error","message":"down"}})",
       AiError::server(503, "down")},
      {529, R"({"error":{"type":"overloaded_error","message":"Overloaded"}})",
       AiError::server(529, "Overloaded")},
      {400, "plain text", AiError::unknown("plain text")},
      {404, R"({"error":{"message":"no type"}})",
       AiError::unknown(R"({"error":{"message":"no type"}})")},
  };
  for (const auto& c : cases) {
    server_.refuse_messages(c.status, c.body);
    const auto result = client().chat_stream("key", {"m", {}, {}}).get();
    // The status is printed on failure, as it is what tells the cases of this loop apart.
    ASSERT_FALSE(result.has_value()) << c.status;
    EXPECT_EQ(result.error(), c.expected) << c.status;
  }
  const auto events = log_.events();
  // One event per refusal, in the order of the cases, which is why index 1 below is the 429 case.
  // The logged body is the raw reply, not the message taken from it.
  ASSERT_EQ(events.size(), cases.size());
  EXPECT_EQ(events[1].message, "Anthropic messages request failed");
  EXPECT_EQ(events[1].target, "ai_diru::anthropic::client");
  EXPECT_EQ(events[1].fields.at("status"), "429 Too Many Requests");
  EXPECT_EQ(events[1].fields.at("body"), cases[1].body);
}

// Feeds single events to the parser without HTTP. The outer optional is empty when an event yields
// no item; otherwise it holds an item or an error.
TEST(AnthropicStreamEvent, MapsEachKindOfEvent) {
  const auto error_event = [](const std::string& type) {
    return R"({"type":"error","error":{"type":")" + type + R"(","message":"m"}})";
  };
  // An input_json_delta with no tool block open yields nothing, while a text_delta with empty text
  // still gives an item. Errors inside a stream have no HTTP status, so their type decides:
  // overloaded_error becomes server error 529, and api_error becomes unknown.
  const std::vector<std::pair<std::string, std::optional<ChatStreamResult>>> cases{
      {R"({"type":"ping"})", std::nullopt},
      {R"({"type":"content_block_start","index":0})", std::nullopt},
      {R"({"type":"content_block_start","content_block":{"type":"text","text":""}})", std::nullopt},
      {R"({"type":"content_block_stop","index":0})", std::nullopt},
      {R"({"type":"content_block_delta","delta":{"type":"input_json_delta","partial_json":"{"}})",
       std::nullopt},
      {R"({"type":"content_block_delta","delta":{"type":"text_delta","text":""}})", text_item("")},
      {R"({"type":"message_stop"})", done_item(TokenUsage{0, 0})},
      {error_event("authentication_error"),
       std::unexpected(AiError::of(AiErrorKind::InvalidApiKey))},
      {error_event("rate_limit_error"), std::unexpected(AiError::of(AiErrorKind::RateLimited))},
      {error_event("overloaded_error"), std::unexpected(AiError::server(529, "m"))},
      {error_event("api_error"), std::unexpected(AiError::unknown("m"))},
  };
  for (const auto& [data, expected] : cases) {
    // The counters carry state from one event to the next. New ones per case keep the cases apart
    // and explain the 0 and 0 in the message_stop case.
    anthropic::StreamCounters counters;
    EXPECT_EQ(anthropic::parse_stream_event(data, counters), expected) << data;
  }
  // Each text breaks one expectation: no JSON, usage missing, type missing, a negative count, a
  // text delta without text, a member given twice, a tool block without an id, an input delta
  // without its piece.
  for (const std::string data :
       {"not json", R"({"type":"message_delta"})", R"({"kind":"message_stop"})",
        R"({"type":"message_start","message":{"usage":{"input_tokens":-1}}})",
        R"({"type":"content_block_delta","delta":{"type":"text_delta"}})",
        R"({"type":"message_stop","type":"ping"})",
        R"({"type":"content_block_start","content_block":{"type":"tool_use","name":"x"}})",
        R"({"type":"content_block_delta","delta":{"type":"input_json_delta"}})"}) {
    anthropic::StreamCounters counters;
    const auto result = anthropic::parse_stream_event(data, counters);
    // The outer value must be there and hold an error: an unreadable event is reported, not
    // skipped like a ping.
    ASSERT_TRUE(result.has_value() && !result->has_value()) << data;
    EXPECT_TRUE(result->error().message.starts_with("failed to parse Anthropic stream event: "))
        << data;
  }
}

}  // namespace
}  // namespace mirevast::ai
