// A chat turn through the real program: `mirevast call` prints each channel message on its own
// line and the answer last, a script stops a slow answer while it streams, and serve mode puts
// the messages on the page's event stream. The program's local model server is a loopback
// stand-in, never the machine's own.

#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "support/ollama_double.hpp"
#include "support/serve_process.hpp"
#include "support/started_profile.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;

// The newline that ends the output adds no empty last line: "a\nb\n" gives two lines, so tests can
// count exactly what was printed.
std::vector<std::string> lines_of(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

class ChatTurnModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
      GTEST_SKIP() << "no D-Bus session bus; run the tests through scripts/with-keyring";
    }
    started.emplace();
    started->profile().set_variable("MIREVAST_OLLAMA_URL", ollama.base_url());
  }

  // Reads the first assistant message, or an empty text if there is none. Each test that calls it
  // sends one message on a fresh profile, so the query needs no order.
  std::string assistant_text() {
    std::string text;
    started->with_database([&](sqlite3* db) {
      sqlite3_stmt* row = nullptr;
      sqlite3_prepare_v2(db, "SELECT content FROM messages WHERE role = 'assistant'", -1, &row,
                         nullptr);
      if (sqlite3_step(row) == SQLITE_ROW) {
        // The text belongs to the statement, so it is copied before the statement is finalized.
        text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
      }
      sqlite3_finalize(row);
    });
    return text;
  }

  test::OllamaDouble ollama;
  std::optional<StartedProfile> started;
};

TEST_F(ChatTurnModesTest, CallModePrintsEveryChannelMessageAndTheAnswerLast) {
  // The tag <memory_context> is split over two pieces, so it can be recognised only across the
  // border between them. It must vanish while the text around it stays: "lo " goes out before it
  // and "Welt" after it.
  ollama.answer_deltas({"Hal", "lo <memory_", "context>Welt"});
  const ProgramResult result = run_program(
      started->profile(),
      {"call", "send_message",
       R"({"content":"Hallo Mirevast, kannst du bitte meine Rechnungen von März zeigen?",)"
       R"("generationId":"g1"})"});
  ASSERT_EQ(result.exit_code, 0) << result.out;
  const auto lines = lines_of(result.out);
  // Three tokens, the done message and the answer make five lines.
  ASSERT_EQ(lines.size(), 5u) << result.out;
  const char* tokens[] = {"Hal", "lo ", "Welt"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[i], std::string(R"(channel {"generationId":"g1","type":"token","content":")") +
                            tokens[i] + "\"}");
  }
  EXPECT_TRUE(lines[3].starts_with(R"(channel {"generationId":"g1","type":"done","messageId":)"))
      << lines[3];
  EXPECT_EQ(lines[4], "null");
  EXPECT_EQ(assistant_text(), "Hallo Welt");
}

TEST_F(ChatTurnModesTest, AScriptStopsASlowAnswerAndKeepsWhatWasWritten) {
  // Twelve pieces 250 ms apart take nearly three seconds, so a stop at 1200 ms falls well after
  // "Zuerst kommt" and well before "Ende".
  ollama.answer_deltas({"Zuerst", " kommt", " dies", " und", " das", " und", " noch", " viel",
                        " mehr", " bis", " zum", " Ende"},
                       250ms);
  const auto script = started->profile().root() / "stop.txt";
  // The delayed stop stands before send_message because it has to run while that line is still
  // being answered. The first cancel names an unknown generation and the last one a finished
  // generation, so both answer false.
  std::ofstream(script) << "cancel_generation {\"generationId\":\"niemand\"}\n"
                           "after 1200 cancel_generation {\"generationId\":\"g2\"}\n"
                           "send_message {\"content\":\"Erzähl lange.\",\"generationId\":\"g2\"}\n"
                           "cancel_generation {\"generationId\":\"g2\"}\n";
  const ProgramResult result =
      run_program(started->profile(), {"call", "--script", script.string()});
  ASSERT_EQ(result.exit_code, 0) << result.out;
  std::vector<std::string> answers;
  // Channel lines are left out, since how many tokens arrive before the stop depends on timing.
  // The answers come in the order of completion: the stop's true precedes the null of the message
  // it ended.
  for (const std::string& line : lines_of(result.out)) {
    if (line.starts_with("answer ")) {
      answers.push_back(line);
    }
  }
  EXPECT_EQ(answers, (std::vector<std::string>{
                         "answer cancel_generation false", "answer cancel_generation true",
                         "answer send_message null", "answer cancel_generation false"}))
      << result.out;
  const std::string stored = assistant_text();
  EXPECT_TRUE(stored.starts_with("Zuerst kommt")) << stored;
  EXPECT_EQ(stored.find("Ende"), std::string::npos) << stored;
  EXPECT_NE(started->logs().find("generation cancelled by the customer"), std::string::npos);
}

TEST_F(ChatTurnModesTest, ServeModePutsTheChannelMessagesOnTheEventStream) {
  ollama.answer_deltas({"Guten", " Tag"});
  const ServeProcess server(started->profile());
  const httplib::Headers auth{{"Authorization", "Bearer " + server.token()}};

  // Tells the main thread that the event stream is open. A message sent earlier could be published
  // before anyone listens.
  std::promise<void> listening;
  auto subscribed = listening.get_future();
  std::vector<Json> messages;
  // Get blocks for as long as the stream lasts, so it runs on its own thread. The future is
  // declared after the locals the thread uses, so its destructor waits for the thread before they
  // are destroyed.
  auto reader = std::async(std::launch::async, [&] {
    httplib::Client events = loopback_client(server.port());
    std::string stream;
    // The server subscribes before it answers with the stream's head.
    const auto head = [&](const httplib::Response&) {
      listening.set_value();
      return true;
    };
    events.Get("/events", auth, head, [&](const char* data, std::size_t length) {
      stream.append(data, length);
      // Data can arrive cut anywhere, so it is gathered until a blank line ends a frame; one chunk
      // may also hold several frames.
      for (auto end = stream.find("\n\n"); end != std::string::npos; end = stream.find("\n\n")) {
        // Skips the six characters of "data: ". Parsing without exceptions turns a frame that is
        // not JSON into a value that is no object, and the next check drops it.
        const Json frame = Json::parse(stream.substr(6, end - 6), nullptr, false);
        // 7 is the channel number the request below picks, so frames of other kinds or channels
        // are ignored.
        if (frame.is_object() && frame.value("kind", "") == "channel" && frame["id"] == 7) {
          messages.push_back(frame["message"]);
        }
        stream.erase(0, end + 2);
      }
      // Returning false ends the otherwise open request, which happens once the last message kept
      // is "done".
      return messages.empty() || messages.back()["type"] != "done";
    });
  });
  ASSERT_EQ(subscribed.wait_for(30s), std::future_status::ready);
  httplib::Client bridge = loopback_client(server.port());
  const auto answer =
      bridge.Post("/ipc/send_message", auth,
                  R"({"channel":7,"content":"Hallo","generationId":"s1"})", "application/json");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, "null");
  // The reader thread fills messages without a lock, so they may be read only after it has
  // finished.
  ASSERT_EQ(reader.wait_for(30s), std::future_status::ready);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0], (Json{{"generationId", "s1"}, {"type", "token"}, {"content", "Guten"}}));
  EXPECT_EQ(messages[1]["content"], " Tag");
  EXPECT_EQ(messages[2]["type"], "done");
}

}  // namespace
}  // namespace mirevast::testing
