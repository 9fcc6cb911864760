// The Ollama client against a local double over real HTTP.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ai_diru/ollama/client.hpp"
#include "ai_diru/ollama/mod.hpp"
#include "support/chat_stream_reading.hpp"
#include "support/ollama_double.hpp"
#include "support/recording_log.hpp"

namespace mirevast::ai {
namespace {

using test::BodyEnd;
using test::cut_off_item;
using test::done_item;
using test::kQuick;
using test::read_all;
using test::text_item;
using test::tool_call_item;

// Each test has its own double and log. Most script the double, start a chat and compare the items
// read to the end; the others look at the requests the double recorded or at the logged events.
class OllamaClientTest : public testing::Test {
 protected:
  // The address is a parameter so that a test can also point the client at a port where nobody
  // listens.
  OllamaClient client_at(const std::string& base_url) {
    return OllamaClient({base_url, net::HttpClient(kQuick), log_.sink()});
  }

  // Sends the same short conversation each time, with an empty key and a temperature of 0.5. It
  // waits for the start of the answer only; the items are read from the returned stream.
  std::expected<ChatStream, AiError> start(const OllamaClient& client) {
    ChatRequest request{
        "llama3", {{ChatRole::System, "sei kurz"}, {ChatRole::User, "Hallo"}}, 0.5f};
    return client.chat_stream("", std::move(request)).get();
  }

  // Each string is sent as one chunk of the body, and end says how the body stops after the last
  // one. On a failed start the expectation records it and the list stays empty.
  std::vector<ChatStreamResult> chat(std::vector<std::string> chunks,
                                     BodyEnd end = BodyEnd::complete) {
    server_.answer_chat(std::move(chunks), end);
    const auto client = client_at(server_.base_url());
    auto stream = start(client);
    EXPECT_TRUE(stream.has_value());
    return stream ? read_all(*stream) : std::vector<ChatStreamResult>{};
  }

  std::size_t connect_failures_logged() const {
    std::size_t count = 0;
    for (const auto& event : log_.events()) {
      // The comparison adds 1 or 0. An event counts only if level, message and the presence of an
      // "error" field all match, so other log entries do not disturb the number.
      count += event.level == LogLevel::debug &&
               event.message == "Ollama request failed to connect" && event.fields.count("error");
    }
    return count;
  }

  test::RecordingLog log_;
  test::OllamaDouble server_;
};

TEST_F(OllamaClientTest, JoinsLinesAndAnUmlautSplitAcrossChunks) {
  // "ü" is C3 BC: the first chunk ends after C3.
  const auto results =
      chat({"{\"message\":{\"content\":\"Gr\xC3", "\xBC\xC3\x9F\"}}\n{\"message\":{\"conte",
            "nt\":\"e\"}}\n{\"done\":true,\"prompt_eval_count\":26,", "\"eval_count\":290}\n"});
  // Four chunks hold three lines, so there are three items. The second cut falls inside the name
  // "content" and the third between the two counts; lines must be put together as bytes before
  // they are parsed.
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(test::joined_text(results), "Grüße");
  EXPECT_EQ(results[2], done_item(TokenUsage{26, 290}));
}

// Six threads share one const client and ask five times each. Bytes kept over between chunks
// belong to a single stream; if they were held in the client, the halves of "ü" from different
// answers could mix.
TEST_F(OllamaClientTest, ServesConcurrentStreamsFromOneClient) {
  server_.answer_chat({"{\"message\":{\"content\":\"Gr\xC3", "\xBC\xC3\x9F\"}}\n",
                       "{\"message\":{\"content\":\"e\"}}\n{\"done\":true}\n"});
  const auto client = client_at(server_.base_url());
  // Sized before the threads start, so the elements do not move and each thread writes to its own
  // string without a lock.
  std::vector<std::string> answers(6);
  std::vector<std::thread> readers;
  for (auto& answer : answers) {
    readers.emplace_back([&] {
      for (int round = 0; round < 5; ++round) {
        auto stream = start(client);
        // A failed start leaves "failed" in the text, so the comparison below shows it without an
        // assertion inside the thread.
        answer += stream ? test::joined_text(read_all(*stream)) : "failed";
      }
    });
  }
  // Joining comes before the comparison, as the strings may still be written until then.
  for (auto& reader : readers) {
    reader.join();
  }
  for (const auto& answer : answers) {
    EXPECT_EQ(answer, "GrüßeGrüßeGrüßeGrüßeGrüße");
  }
}

TEST_F(OllamaClientTest, SendsModelMessagesAndStreamOnly) {
  chat({"{\"done\":true}\n"});
  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/api/chat");
  // The request carried a temperature of 0.5, yet the body holds just model, messages and stream.
  EXPECT_EQ(requests[0].body,
            R"({"model":"llama3","messages":[{"role":"system","content":"sei kurz"},)"
            R"({"role":"user","content":"Hallo"}],"stream":true})");
  EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
  EXPECT_FALSE(requests[0].has_header("Authorization"));
}

// The arguments go out as an object, not as text, and the call has no id. The result is a message
// of its own that names its tool, and it stands before the user text "weiter" that came in the
// same message.
TEST_F(OllamaClientTest, SendsToolsCallsAndResultsInOllamasForm) {
  server_.answer_chat({"{\"done\":true}\n"});
  const auto client = client_at(server_.base_url());
  ASSERT_TRUE(client.chat_stream("", test::tool_turn_request("llama3")).get().has_value());
  EXPECT_EQ(server_.requests().back().body,
            R"({"model":"llama3","messages":[{"role":"user","content":"Zahle A"},)"
            R"({"role":"assistant","content":"Ich lege sie an.","tool_calls":)"
            R"([{"function":{"name":"payout_create","arguments":{"amount_cents":5}}}]},)"
            R"({"role":"tool","content":"{\"status\":\"ok\"}","tool_name":"payout_create"},)"
            R"({"role":"user","content":"weiter"}],"tools":[{"type":"function","function":)"
            R"({"name":"payout_list","description":"Listet.","parameters":)"
            R"({"type":"object","properties":{}}}}],"stream":true})");
}

// Two requests to one client get different answers: tool calls first, then plain text. The calls
// carry an empty id, and the one without arguments is handed on with "{}".
TEST_F(OllamaClientTest, StreamsTheCallsOfEachRound) {
  server_.answer_rounds({test::tool_call_lines({{"payout_list", {{"limit", 3}}}, {"goal_list"}}),
                         test::delta_lines({"fertig"})});
  const auto client = client_at(server_.base_url());
  auto first = client.chat_stream("", {"llama3", {{ChatRole::User, "Hallo"}}, {}}).get();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(read_all(*first),
            (std::vector<ChatStreamResult>{tool_call_item("", "payout_list", R"({"limit":3})"),
                                           tool_call_item("", "goal_list", "{}"),
                                           done_item(TokenUsage{1, 1})}));
  // One assistant entry: the second round.
  auto second = client.chat_stream("", test::tool_turn_request("llama3")).get();
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(test::joined_text(read_all(*second)), "fertig");
}

// A bad line costs one error item, not the stream: "a" before it and "b" after it both arrive, so
// a reader must not take an error item for the end.
TEST_F(OllamaClientTest, MalformedLineGivesUnknownAndLaterLinesStillArrive) {
  const auto results = chat({"{\"message\":{\"content\":\"a\"}}\nnot json\n",
                             "{\"message\":{\"content\":\"b\"}}\n{\"done\":true}"});
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[0], text_item("a"));
  ASSERT_FALSE(results[1].has_value());
  EXPECT_EQ(results[1].error().kind, AiErrorKind::Unknown);
  EXPECT_TRUE(results[1].error().message.starts_with("failed to parse Ollama stream line: "));
  EXPECT_EQ(results[2], text_item("b"));
  EXPECT_EQ(results[3], done_item(std::nullopt));  // last line without LF still read
}

// The body itself ends properly here; what is missing is the line with "done", and that alone
// makes the answer cut off.
TEST_F(OllamaClientTest, BodyWithoutDoneLineEndsCutOff) {
  const auto results = chat({"{\"message\":{\"content\":\"halb\"}}\n"});
  EXPECT_EQ(results, (std::vector<ChatStreamResult>{text_item("halb"), cut_off_item()}));
}

// Here the transport breaks, which gives two items after the text: first the connection error,
// then the cut-off mark as the last one. The break is logged once, under the same message as a
// failed connect.
TEST_F(OllamaClientTest, ConnectionClosedMidBodyGivesLocalUnavailableItem) {
  const auto results = chat({"{\"message\":{\"content\":\"a\"}}\n"}, BodyEnd::close);
  ASSERT_GE(results.size(), 2u);
  EXPECT_EQ(results[0], text_item("a"));
  EXPECT_EQ(results[1], std::unexpected(AiError::of(AiErrorKind::LocalUnavailable)));
  EXPECT_EQ(results.back(), cut_off_item());
  EXPECT_EQ(connect_failures_logged(), 1u);
}

// A byte now and then never meets the idle limit; the whole answer's limit still ends it.
TEST_F(OllamaClientTest, ATrickleEndsAtTheWholeAnswerLimit) {
  // A copy is needed, since the vector returned here is gone at the end of the statement.
  const std::string line = test::delta_lines({"langsam"})[0];
  test::ScriptedReply reply{200, "application/x-ndjson", {}, test::BodyEnd::complete};
  // Each byte becomes a chunk of its own, so the pause set below falls between single bytes. The
  // line is sent four times to make the answer last long enough.
  for (int i = 0; i < 4; ++i) {
    for (const char byte : line) {
      reply.chunks.emplace_back(1, byte);
    }
  }
  // 20 ms lies far below the smallest limit given to the client, 700 ms, so no single gap can end
  // the answer. Fifty such pauses already add up to 1000 ms.
  reply.pause_between_chunks = std::chrono::milliseconds(20);
  server_.script("POST", "/api/chat", std::move(reply));
  // Built by hand because client_at uses the time limits of kQuick, and this test depends on its
  // own.
  const OllamaClient client(
      {server_.base_url(),
       net::HttpClient({std::chrono::milliseconds(1000), std::chrono::milliseconds(700),
                        std::chrono::milliseconds(1000)}),
       log_.sink()});
  auto stream = start(client);
  ASSERT_TRUE(stream.has_value());
  const auto started = std::chrono::steady_clock::now();
  const auto results = read_all(*stream);
  // The bound is loose on purpose of a slow machine's sake: it only has to show that the reading
  // ends, not when exactly.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(3000));
  ASSERT_FALSE(results.empty());
  // The time limit's error is the last item, with no cut-off mark behind it, unlike after a broken
  // connection.
  EXPECT_EQ(results.back(),
            ChatStreamResult(std::unexpected(AiError::of(AiErrorKind::AnswerTooSlow))));
  EXPECT_EQ(describe_ai_error(AiError::of(AiErrorKind::AnswerTooSlow)),
            "Die Antwort wurde nicht innerhalb der maximalen Zeit abgeschlossen.");
}

// The server sends one line and then goes silent with the connection open. The first item must be
// handed over at once, and only the second call to next() waits.
TEST_F(OllamaClientTest, StallFailsWithinTheIdleTimeOut) {
  server_.answer_chat({"{\"message\":{\"content\":\"a\"}}\n"}, BodyEnd::stall);
  const auto client = client_at(server_.base_url());
  auto stream = start(client);
  ASSERT_TRUE(stream.has_value());
  EXPECT_EQ(stream->next(), ChatStreamResult(text_item("a")));
  // Taken after the first item, so the time measured is that of the silence alone.
  const auto waited_from = std::chrono::steady_clock::now();
  EXPECT_EQ(stream->next(),
            ChatStreamResult(std::unexpected(AiError::of(AiErrorKind::LocalUnavailable))));
  const auto waited = std::chrono::steady_clock::now() - waited_from;
  // The lower bound shows that the client really waited and did not give up early; the upper one
  // shows that the wait has an end.
  EXPECT_GE(waited, std::chrono::milliseconds(900));
  EXPECT_LT(waited, std::chrono::milliseconds(3000));
}

// Both calls must report the same error, and each failed connect is logged once, which makes two
// events.
TEST_F(OllamaClientTest, ClosedPortIsLocalUnavailableForEveryCallAndLogged) {
  const auto client = client_at(test::closed_port_origin());
  const auto unavailable = AiError::of(AiErrorKind::LocalUnavailable);
  EXPECT_EQ(client.check_connection("any key").get(), std::unexpected(unavailable));
  const auto stream = start(client);
  ASSERT_FALSE(stream.has_value());
  EXPECT_EQ(stream.error(), unavailable);
  EXPECT_EQ(connect_failures_logged(), 2u);
}

// The server was reached and said no, so the caller sees the same error as for a closed port, but
// there is no connect failure to log.
TEST_F(OllamaClientTest, RefusedChatIsLocalUnavailableWithNothingLogged) {
  server_.refuse_chat(404);
  const auto client = client_at(server_.base_url());
  const auto stream = start(client);
  ASSERT_FALSE(stream.has_value());
  EXPECT_EQ(stream.error(), AiError::of(AiErrorKind::LocalUnavailable));
  EXPECT_TRUE(log_.events().empty());
}

// The list is neither sorted nor freed of duplicates: "b:7b" comes back twice, around "a".
TEST_F(OllamaClientTest, ListsModelNamesInTheServersOrder) {
  server_.answer_tags({200,
                       "application/json",
                       {R"({"models":[{"name":"b:7b","size":1},{"name":"a"},{"name":"b:7b"}]})"}});
  const auto client = client_at(server_.base_url());
  const net::HttpClient http(kQuick);
  const auto names = ollama::list_models(http, server_.base_url(), LogSink{}).get();
  EXPECT_EQ(names, (std::vector<std::string>{"b:7b", "a", "b:7b"}));
  // The connection check asks for the same model list, so the last path recorded is /api/tags.
  EXPECT_TRUE(client.check_connection("").get().has_value());
  EXPECT_EQ(server_.requests().back().path, "/api/tags");
}

TEST(OllamaTags, ReadsTheTagsReply) {
  struct Case {
    std::string body;
    std::optional<std::size_t> models;  // nullopt: unreadable
  };
  // A missing list counts as empty, but a null one is unreadable, as is an entry whose name is
  // missing or not a string. Unknown members such as "size" or "other" do no harm, while a member
  // given twice makes the reply unreadable.
  const std::vector<Case> cases{
      {"{}", 0},
      {R"({"models":[]})", 0},
      {R"({"models":null})", std::nullopt},
      {R"({"models":[{"size":3}]})", std::nullopt},
      {R"({"models":[{"name":1}]})", std::nullopt},
      {R"({"models":[{"name":"x"}],"other":true})", 1},
      {"[1]", std::nullopt},
      {R"({"models":[],"models":[]})", std::nullopt},
      // Outside input: nesting is bounded as for every other JSON the program reads.
      {R"({"other":)" + std::string(70, '[') + std::string(70, ']') + "}", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto tags = ollama::parse_tags_response(c.body);
    EXPECT_EQ(tags.has_value(), c.models.has_value()) << c.body;
    // The counts are compared only where both sides have one; a mismatch was already reported by
    // the line above.
    if (tags && c.models) {
      EXPECT_EQ(tags->models.size(), *c.models) << c.body;
    }
  }
}

// The reply arrives with status 200, so the server is there; the failure lies in the content and
// is therefore Unknown, not LocalUnavailable.
TEST_F(OllamaClientTest, UnreadableTagsReplyIsUnknown) {
  server_.answer_tags({200, "application/json", {R"({"models":[{"size":3}]})"}});
  const auto result = client_at(server_.base_url()).check_connection("").get();
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, AiErrorKind::Unknown);
  EXPECT_TRUE(result.error().message.starts_with("failed to parse Ollama /api/tags response: "));
}

// An answer that would fill the memory ends in AnswerTooLarge: a line without end, an answer
// of more text than one may hold, a model list past its limit.
TEST_F(OllamaClientTest, AnAnswerPastItsLimitIsTooLarge) {
  // Looks at the last item, since text items may come before the error.
  const auto too_large = [](const std::vector<ChatStreamResult>& results) {
    return !results.empty() && !results.back() &&
           results.back().error().kind == AiErrorKind::AnswerTooLarge;
  };
  // No chunk holds a line feed, so all of them form one line. The division rounds down and the 1
  // makes up for it: a limit of 131072 would give 3 chunks, more than 196608 bytes.
  const std::vector<std::string> endless_line(
      net::kStreamLineLimit / 65536 + 1, "{\"message\":{\"content\":\"" + std::string(65536, 'a'));
  EXPECT_TRUE(too_large(chat(endless_line))) << "one line";
  // Each line is short; together they are more than an answer may be.
  const std::vector<std::string> deltas(net::kStreamedAnswerLimit / 4096 + 1,
                                        std::string(4096, 'b'));
  server_.answer_deltas(deltas);
  auto stream = start(client_at(server_.base_url()));
  ASSERT_TRUE(stream);
  const auto results = read_all(*stream);
  EXPECT_TRUE(too_large(results)) << "many lines";
  // The text handed on before the error must itself stay within the limit.
  EXPECT_LE(test::joined_text(results).size(), net::kStreamedAnswerLimit);

  // Spaces inside an array are valid JSON, so the body would be a readable empty list; its size is
  // the only reason to turn it down.
  server_.answer_tags({200,
                       "application/json",
                       {R"({"models":[)" + std::string(net::kModelListLimit, ' ') + "]}"}});
  const auto names =
      ollama::list_models(net::HttpClient(kQuick), server_.base_url(), LogSink{}).get();
  ASSERT_FALSE(names);
  EXPECT_EQ(names.error().kind, AiErrorKind::AnswerTooLarge);
  EXPECT_EQ(describe_ai_error(names.error()), "Die Antwort des Dienstes ist zu groß.");
}

// One line can give no item, one or several, which is why the parser returns a list.
TEST(OllamaStreamLine, MapsEachKindOfLine) {
  const auto unknown = [](std::string message) {
    return ChatStreamResults{std::unexpected(AiError::unknown(std::move(message)))};
  };
  const auto call = [](std::string name, std::string input) {
    return ChatStreamItem{ChatStreamItem::ToolCall{"", std::move(name), std::move(input)}};
  };
  // Usage needs both counts; eval_count alone gives none. Text on the done line is dropped, but
  // tool calls there are kept and come before the done item. An error wins over "done", and text
  // precedes the calls of the same line.
  const std::vector<std::pair<std::string, ChatStreamResults>> cases{
      {R"({"message":{"role":"assistant","content":"Hi"}})", {text_item("Hi")}},
      {R"({"message":{"content":""},"done":false})", {}},
      {R"({"message":null})", {}},
      {R"({"done":true,"prompt_eval_count":26,"eval_count":290})",
       {done_item(TokenUsage{26, 290})}},
      {R"({"done":true,"eval_count":290})", {done_item(std::nullopt)}},
      {R"({"done":true,"message":{"content":"late"}})", {done_item(std::nullopt)}},
      {R"({"error":"model not found","done":true})", unknown("model not found")},
      {R"({"message":{"content":"Ich sehe nach.","tool_calls":[{"function":{"name":"a","arguments":{"x":1,"b":[2]}}},{"function":{"name":"b"}}]}})",
       {text_item("Ich sehe nach."), call("a", R"({"x":1,"b":[2]})"), call("b", "{}")}},
      {R"({"message":{"tool_calls":[{"function":{"name":"a","arguments":{}}}]},"done":true})",
       {call("a", "{}"), done_item(std::nullopt)}},
  };
  for (const auto& [line, expected] : cases) {
    EXPECT_EQ(ollama::parse_stream_line(line), expected) << line;
  }
  // Counts must fit 32 bits without a sign: -1 is too small and 4294967296 is one too many. The
  // others have a member of the wrong type, a repeated or missing member, or arguments given as
  // text instead of an object.
  for (const std::string line :
       {R"({"done":true,"eval_count":-1})", R"({"done":true,"eval_count":4294967296})",
        R"({"done":"yes"})", R"({"message":{"content":"a"},"message":{"content":"b"}})",
        R"({"message":{"tool_calls":{}}})", R"({"message":{"tool_calls":[{"name":"a"}]}})",
        R"({"message":{"tool_calls":[{"function":{"name":"a","arguments":"{}"}}]}})"}) {
    const auto result = ollama::parse_stream_line(line);
    // A bad line gives exactly one error and none of its readable parts.
    ASSERT_TRUE(result.size() == 1 && !result[0].has_value()) << line;
    EXPECT_TRUE(result[0].error().message.starts_with("failed to parse Ollama stream line: "));
  }
}

}  // namespace
}  // namespace mirevast::ai
