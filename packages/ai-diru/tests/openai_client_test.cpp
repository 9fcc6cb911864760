// The OpenAI client against a double of the API over real HTTP.

#include <gtest/gtest.h>

#include <chrono>

#include "ai_diru/openai/client.hpp"
#include "ai_diru/openai/mod.hpp"
#include "support/chat_stream_reading.hpp"
#include "support/openai_double.hpp"
#include "support/recording_log.hpp"

namespace mirevast::ai {
namespace {

using test::BodyEnd;
using test::cut_off_item;
using test::done_item;
using test::kQuick;
using test::read_all;
using test::sse_event;
using test::text_item;
using test::tool_call_item;

// The header checks below spell this key out as "Bearer sk-test-123", so both change together. It
// starts with "sk-", the word that the fixture's log sink redacts.
constexpr std::string_view kKey = "sk-test-123";

// The quotes in the user text force JSON escaping, which the exact body comparison then checks.
// Without a temperature the request body has no such field at all.
ChatRequest request_with(std::optional<float> temperature) {
  return ChatRequest{"gpt-4o-mini",
                     {{ChatRole::System, "Du bist knapp."}, {ChatRole::User, "Hallo \"du\""}},
                     temperature};
}

// GoogleTest builds a new fixture per test, so recorded requests and log events start empty.
// Members are destroyed in reverse order: server_ goes first and joins its thread while log_ still
// exists.
class OpenAiClientTest : public testing::Test {
 protected:
  // Each call builds a new client, which in most tests dies at the end of the statement. A stream
  // read afterwards therefore has to work without its client. The sink keeps a pointer to log_ and
  // must not be used after the fixture is gone.
  OpenAiClient client() {
    return OpenAiClient({server_.base_url(), net::HttpClient(kQuick), log_.sink("sk-")});
  }

  // Scripts one answer, opens the stream and drains it. A stream that fails to open is recorded as
  // a test failure and yields an empty list. ASSERT_TRUE cannot be used here because it returns
  // void.
  std::vector<ChatStreamResult> chat(std::vector<std::string> chunks,
                                     BodyEnd end = BodyEnd::complete) {
    server_.answer_completions(std::move(chunks), end);
    auto stream = client().chat_stream(kKey, request_with(std::nullopt)).get();
    EXPECT_TRUE(stream.has_value());
    return stream ? read_all(*stream) : std::vector<ChatStreamResult>{};
  }

  // Hands back the whole result instead of checking it, so the caller can compare the error and
  // the log.
  std::expected<ChatStream, AiError> refused(int status, std::string body) {
    server_.refuse_completions(status, std::move(body));
    return client().chat_stream(kKey, request_with(std::nullopt)).get();
  }

  test::RecordingLog log_;
  test::OpenAiDouble server_;
};

TEST_F(OpenAiClientTest, SendsExactlyTheBodyAndTheBearerKey) {
  // A scripted reply stays in place until it is replaced, so this one answers both requests of the
  // loop.
  server_.answer_completions({sse_event("[DONE]")});
  for (const auto temperature : {std::optional<float>(), std::optional<float>(0.7f)}) {
    auto stream = client().chat_stream(kKey, request_with(temperature)).get();
    ASSERT_TRUE(stream.has_value());
  }
  // The server records a request before it replies, so both are in the list, in sending order,
  // once the streams are open.
  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 2u);
  // Left without its closing brace so that the second request can append the temperature. Bodies
  // are compared as text, which makes the order of the fields part of the check.
  const std::string start =
      R"({"model":"gpt-4o-mini","messages":[{"role":"system","content":"Du bist knapp."},)"
      R"({"role":"user","content":"Hallo \"du\""}],"stream":true,)"
      R"("stream_options":{"include_usage":true})";
  EXPECT_EQ(requests[0].body, start + "}");
  // The float must be written in its short form. Widened to double first, 0.7f would print as
  // 0.699999988079071.
  EXPECT_EQ(requests[1].body, start + R"(,"temperature":0.7})");
  EXPECT_EQ(requests[0].path, "/v1/chat/completions");
  EXPECT_EQ(requests[0].header("Authorization"), "Bearer sk-test-123");
  EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
}

TEST_F(OpenAiClientTest, SendsToolsCallsAndResultsInOpenAisForm) {
  server_.answer_completions({sse_event("[DONE]")});
  ASSERT_TRUE(client().chat_stream(kKey, test::tool_turn_request("gpt-4o-mini")).get());
  // The last message of the request holds both a tool result and the text "weiter". It becomes two
  // entries, role "tool" first and then "user". Call arguments travel as an escaped JSON string,
  // whereas a tool's parameters are embedded as an object.
  EXPECT_EQ(server_.requests().back().body,
            R"({"model":"gpt-4o-mini","messages":[{"role":"user","content":"Zahle A"},)"
            R"({"role":"assistant","content":"Ich lege sie an.","tool_calls":[{"id":"c1",)"
            R"("type":"function","function":{"name":"payout_create",)"
            R"("arguments":"{\"amount_cents\":5}"}}]},)"
            R"({"role":"tool","content":"{\"status\":\"ok\"}","tool_call_id":"c1"},)"
            R"({"role":"user","content":"weiter"}],"tools":[{"type":"function","function":)"
            R"({"name":"payout_list","description":"Listet.","parameters":)"
            R"({"type":"object","properties":{}}}}],"stream":true,)"
            R"("stream_options":{"include_usage":true}})");
}

TEST_F(OpenAiClientTest, JoinsCallFragmentsPerIndexUntilTheChoiceFinishes) {
  // The helper halves the arguments by bytes: {"limit":3} has 11, so it arrives as {"lim and
  // it":3}. In the second answer index 1 arrives before index 0, yet the calls come out by index,
  // a before b. "go" and "al_list" join to "goal_list", and missing arguments become "{}". No
  // finish reason is sent there, so "[DONE]" must release the calls too, and without usage no Done
  // item follows.
  EXPECT_EQ(
      chat(test::openai_tool_call_events(
          {{"payout_list", R"({"limit":3})"}, {"goal_list", R"({"ä":"ü"})"}})),
      (std::vector<ChatStreamResult>{tool_call_item("call_0", "payout_list", R"({"limit":3})"),
                                     tool_call_item("call_1", "goal_list", R"({"ä":"ü"})"),
                                     done_item(TokenUsage{1, 1})}));
  // Fragments of two calls interleaved, the name in pieces, no arguments at all.
  EXPECT_EQ(
      chat(
          {sse_event(
               R"({"choices":[{"delta":{"tool_calls":[{"index":1,"id":"b","function":{"name":"go"}},)"
               R"({"index":0,"id":"a","function":{"name":"x","arguments":"{\"k\""}}]}}]})"),
           sse_event(
               R"({"choices":[{"delta":{"tool_calls":[{"index":1,"function":{"name":"al_list"}},)"
               R"({"index":0,"function":{"arguments":":1}"}}]}}]})"),
           sse_event("[DONE]")}),
      (std::vector<ChatStreamResult>{tool_call_item("a", "x", R"({"k":1})"),
                                     tool_call_item("b", "goal_list", "{}")}));
}

TEST_F(OpenAiClientTest, StreamsTextThenTheUsage) {
  // Events and chunks are deliberately not aligned: the first and last chunks carry two events
  // each. The opening event with the role has no text and gives no item, so three items remain.
  const auto results =
      chat({sse_event(R"({"choices":[{"delta":{"role":"assistant","content":""}}]})") +
                sse_event(R"({"choices":[{"delta":{"content":"Hal"}}]})"),
            sse_event(R"({"choices":[{"delta":{"content":"lo"}}]})"),
            sse_event(R"({"choices":[],"usage":{"prompt_tokens":12,"completion_tokens":34}})") +
                sse_event("[DONE]")});
  EXPECT_EQ(results, (std::vector<ChatStreamResult>{text_item("Hal"), text_item("lo"),
                                                    done_item(TokenUsage{12, 34})}));
}

TEST_F(OpenAiClientTest, ErrorObjectInTheStreamIsAnErrorItem) {
  const auto results =
      chat({sse_event(R"({"choices":[{"delta":{"content":"Hal"}}]})"),
            sse_event(R"({"error":{"message":"The server had an error","type":"server_error"}})")});
  // The items after the error are left open, so only a minimum size is required before results[1]
  // is read.
  ASSERT_GE(results.size(), 2u);
  // The HTTP status was already 200, so the error can come only from the event. Its message is
  // kept, and its "type" does not change the kind.
  EXPECT_EQ(results[1], std::unexpected(AiError::unknown("The server had an error")));
}

TEST_F(OpenAiClientTest, MarksAnAnswerWithoutEndMarkerAsCutOff) {
  // The HTTP body ends properly here. The missing "[DONE]" alone makes the answer count as cut
  // off, which is an item and not an error.
  EXPECT_EQ(chat({sse_event(R"({"choices":[{"delta":{"content":"Hal"}}]})")}),
            (std::vector<ChatStreamResult>{text_item("Hal"), cut_off_item()}));
  // "[DONE]" without a usage chunk is a complete answer with no usage known.
  EXPECT_EQ(chat({sse_event(R"({"choices":[{"delta":{"content":"Hal"}}]})") + sse_event("[DONE]")}),
            (std::vector<ChatStreamResult>{text_item("Hal")}));
}

TEST_F(OpenAiClientTest, BrokenBodyIsANetworkItem) {
  // BodyEnd::close drops the connection without the final chunk of the chunked encoding. That is a
  // transport failure, unlike a well-formed body that merely lacks "[DONE]".
  const auto results =
      chat({sse_event(R"({"choices":[{"delta":{"content":"a"}}]})")}, BodyEnd::close);
  ASSERT_GE(results.size(), 2u);
  ASSERT_FALSE(results[1].has_value());
  EXPECT_EQ(results[1].error().kind, AiErrorKind::Network);
  EXPECT_TRUE(results[1].error().message.starts_with("Transport error: "))
      << results[1].error().message;
}

TEST_F(OpenAiClientTest, StallFailsWithinTheIdleTimeOut) {
  // After its one chunk the server holds the connection open until the fixture is destroyed, so
  // only the client's own time-out can end the second read.
  server_.answer_completions({sse_event(R"({"choices":[{"delta":{"content":"a"}}]})")},
                             BodyEnd::stall);
  auto stream = client().chat_stream(kKey, request_with(std::nullopt)).get();
  ASSERT_TRUE(stream.has_value());
  EXPECT_EQ(stream->next(), ChatStreamResult(text_item("a")));
  // Started after the first item has arrived, so it measures the silence alone. The limit in
  // kQuick is 1000 ms, and the bound of 3000 ms leaves room for a slow machine.
  const auto waited_from = std::chrono::steady_clock::now();
  const auto failure = stream->next();
  EXPECT_LT(std::chrono::steady_clock::now() - waited_from, std::chrono::milliseconds(3000));
  // There are two layers: the outer value says that the stream has not ended, the inner one is
  // missing because the item is an error. Both must hold before error() may be read.
  ASSERT_TRUE(failure.has_value() && !failure->has_value());
  EXPECT_EQ(failure->error(), AiError::network("Transport error: no data received for 1000 ms"));
}

TEST_F(OpenAiClientTest, ServerThatNeverAnswersFailsAsNetwork) {
  // The last value makes the server wait before it sends even the status line.
  server_.script("POST", "/v1/chat/completions", {200, "text/event-stream", {}, {}, true});
  // With no status received there is no stream, so the failure comes from the future itself and
  // its message lacks the "Transport error: " prefix of errors met while reading.
  const auto stream = client().chat_stream(kKey, request_with(std::nullopt)).get();
  ASSERT_FALSE(stream.has_value());
  EXPECT_EQ(stream.error(), AiError::network("no data received for 1000 ms"));
}

TEST_F(OpenAiClientTest, MapsRefusalsByStatusAndCode) {
  struct Case {
    int status;
    std::string body;
    AiError expected;
  };
  // 401 ignores the body. 429 means exhausted quota only for the code "insufficient_quota";
  // another code, null, a number or a body that is not JSON means rate limited. 500 and 502 keep
  // their status, with error.message if there is one and the raw body otherwise. 403 and 404
  // become unknown errors with the message.
  const std::vector<Case> cases{
      {401, "whatever", AiError::of(AiErrorKind::InvalidApiKey)},
      {429, R"({"error":{"message":"no money","code":"insufficient_quota"}})",
       AiError::of(AiErrorKind::QuotaExceeded)},
      {429, R"({"error":{"message":"slow down","code":"rate_limit_exceeded"}})",
       AiError::of(AiErrorKind::RateLimited)},
      {429, R"({"error":{"message":"x","code":null}})", AiError::of(AiErrorKind::RateLimited)},
      {429, R"({"error":{"message":"x","code":42}})", AiError::of(AiErrorKind::RateLimited)},
      {429, "not json", AiError::of(AiErrorKind::RateLimited)},
      {502, "<html>bad gateway</html>", AiError::server(502, "<html>bad gateway</html>")},
      {500, R"({"error":{"message":"boom"}})", AiError::server(500, "boom")},
      {403, R"({"error":{"message":"region not supported","code":"unsupported_country"}})",
       AiError::unknown("region not supported")},
      {404, R"({"error":{"message":"no such model"}})", AiError::unknown("no such model")},
  };
  for (const auto& c : cases) {
    // Each round replaces the reply scripted by the one before.
    const auto result = refused(c.status, c.body);
    ASSERT_FALSE(result.has_value()) << c.status;
    EXPECT_EQ(result.error(), c.expected) << c.status << " " << c.body;
  }
}

TEST_F(OpenAiClientTest, LogsARefusedChatOnceRedactedAndCapped) {
  // The parenthesis after "abc" closes the raw string and is not part of the body, so the x's
  // follow "sk-abc" directly.
  const std::string body =
      R"({"error":{"message":"bad key sk-abc)" + std::string(600, 'x') + R"("}})";
  ASSERT_FALSE(refused(400, body).has_value());
  const auto events = log_.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].level, LogLevel::warn);
  EXPECT_EQ(events[0].target, "ai_diru::openai::client");
  EXPECT_EQ(events[0].message, "OpenAI chat completions request failed");
  EXPECT_EQ(events[0].fields.at("status"), "400");
  const std::string& logged = events[0].fields.at("body");
  EXPECT_EQ(logged.find("sk-abc"), std::string::npos);
  // Only the word given to the sink is replaced, so "sk-abc" turns into "[REDACTED]abc". This
  // shows that the body went through the redaction and was not simply dropped.
  EXPECT_NE(logged.find("[REDACTED]abc"), std::string::npos);
  // The mark for shortened text may come on top of the limit. size() counts bytes, and "…" takes
  // three in UTF-8.
  EXPECT_LE(logged.size(), kLoggedBodyLimit + std::string("…").size());
}

TEST_F(OpenAiClientTest, ChecksTheKeyAgainstTheModelList) {
  // The status alone decides: a 200 passes although its body is no JSON.
  server_.answer_models({200, "text/plain", {"not json at all"}});
  EXPECT_TRUE(client().check_connection(kKey).get().has_value());
  server_.answer_models({401, "application/json", {R"({"error":{"message":"bad"}})"}});
  EXPECT_EQ(client().check_connection(kKey).get(),
            std::unexpected(AiError::of(AiErrorKind::InvalidApiKey)));
  const auto requests = server_.requests();
  EXPECT_EQ(requests.back().method, "GET");
  EXPECT_EQ(requests.back().path, "/v1/models");
  EXPECT_EQ(requests.back().header("Authorization"), "Bearer sk-test-123");
  // Unlike a refused chat, a refused connection check writes no log event.
  EXPECT_TRUE(log_.events().empty());
}

TEST_F(OpenAiClientTest, KeyThatCannotBeAHeaderFailsBeforeSending) {
  // The line break would end the Authorization header and begin another one, so the client has to
  // fail before it connects.
  const auto result = client().check_connection("sk-1\r\nX-Injected: 1").get();
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, AiErrorKind::Unknown);
  // The error must not repeat the key, since messages may be displayed or logged.
  EXPECT_EQ(result.error().message.find("X-Injected"), std::string::npos);
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(OpenAiClientTest, EmptyKeyIsSentUnchanged) {
  server_.answer_models({200, "application/json", {"{}"}});
  EXPECT_TRUE(client().check_connection("").get().has_value());
  // Whitespace around a header value is not part of it in HTTP, so the space after the scheme is
  // not seen here.
  EXPECT_EQ(server_.requests().back().header("Authorization"), "Bearer");
}

TEST(OpenAiTransport, ClosedPortIsNetwork) {
  // Needs no fixture, because nothing is meant to listen at this address.
  const OpenAiClient client(
      {test::closed_port_origin() + "/v1", net::HttpClient(kQuick), LogSink{}});
  const auto result = client.check_connection(kKey).get();
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, AiErrorKind::Network);
}

TEST(OpenAiStreamChunk, MapsEachKindOfChunk) {
  // An empty list means that the chunk is valid but yields nothing. Text keeps its spaces, only
  // the first choice's text is used, and a chunk with both text and usage gives just the Done
  // item.
  const std::vector<std::pair<std::string, ChatStreamResults>> cases{
      {"[DONE]", {}},
      {R"({"choices":[{"delta":{"role":"assistant","content":""}}]})", {}},
      {R"({"choices":[{"delta":{},"finish_reason":"stop"}]})", {}},
      {R"({"choices":[]})", {}},
      {R"({"choices":[],"usage":null})", {}},
      {R"({"choices":[{"delta":{"content":" a "}},{"delta":{"content":"b"}}]})",
       {text_item(" a ")}},
      {R"({"choices":[{"delta":{"content":"x"}}],"usage":{"prompt_tokens":1,"completion_tokens":2}})",
       {done_item(TokenUsage{1, 2})}},
  };
  for (const auto& [data, expected] : cases) {
    // Fragments carry over from chunk to chunk, so each case needs its own.
    openai::ToolCallFragments fragments;
    EXPECT_EQ(openai::parse_stream_chunk(data, fragments), expected) << data;
  }
  // "[DONE]" must match exactly, without spaces around it. A null "choices" is an error although a
  // null "usage" is accepted above. 4294967296 is 2^32, one more than 32 unsigned bits can hold.
  // Repeated keys, text after the object and tool calls without an index are refused as well.
  for (const std::string data :
       {" [DONE]", "[DONE] ", R"({"choices":null})", R"({"choices":[{"delta":null}]})",
        R"({"usage":{"prompt_tokens":1}})",
        R"({"usage":{"prompt_tokens":1,"completion_tokens":-2}})",
        R"({"usage":{"prompt_tokens":1,"completion_tokens":4294967296}})",
        R"({"choices":[],"choices":[]})", R"({"choices":[]} x)",
        R"({"choices":[{"delta":{"tool_calls":{}}}]})",
        R"({"choices":[{"delta":{"tool_calls":[{"id":"c"}]}}]})",
        R"({"choices":[{"delta":{"tool_calls":[{"index":0,"function":{"arguments":{}}}]}}]})"}) {
    openai::ToolCallFragments fragments;
    const auto result = openai::parse_stream_chunk(data, fragments);
    ASSERT_TRUE(result.size() == 1 && !result[0].has_value()) << data;
    EXPECT_TRUE(result[0].error().message.starts_with("failed to parse OpenAI stream chunk: "))
        << data;
  }
}

}  // namespace
}  // namespace mirevast::ai
