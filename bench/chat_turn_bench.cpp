// The chat turn's own cost, through the real program in serve mode against a loopback Ollama:
// the latency each streamed token gains between the model server writing it and the page's
// event stream delivering it (median and 99th percentile over 5,000 tokens, one token in
// flight at a time), and the time from send_message to the first token when the model answers
// at once (context, storage and dispatch; median and 99th percentile over 200 turns) in a
// stored conversation of N messages (the argument: 10 or 10,000), paired with the floor of the
// same run: the round trip of a trivial command through the same bridge. Beside the waits, the
// program's processor time per turn (less that of a trivial call) and per trivial call, which a
// loaded machine does not stretch.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "support/ollama_double.hpp"
#include "support/serve_process.hpp"
#include "support/started_profile.hpp"

#include "figures.hpp"

namespace {

using mirevast::bench::process_cpu_us;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::size_t kTokens = 5000;
constexpr int kTurns = 200;

// The token messages of serve mode's event stream, each with the instant it arrived.
class TokenArrivals {
 public:
  void add(const mirevast::Json& message) {
    {
      const std::lock_guard lock(mutex_);
      arrivals_.push_back({message.value("generationId", ""), Clock::now()});
    }
    arrived_.notify_all();
  }
  // The arrival of the `index`th token (counted from 0) once it is there; false after 10 s.
  bool wait(std::size_t index, Clock::time_point& at) {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, 10s, [&] { return arrivals_.size() > index; })) {
      return false;
    }
    at = arrivals_[index].second;
    return true;
  }
  std::size_t count() {
    const std::lock_guard lock(mutex_);
    return arrivals_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::pair<std::string, Clock::time_point>> arrivals_;
};

// Reads the event stream until `stop`; calls `subscribed` once the server holds the stream.
void read_tokens(std::uint16_t port, const httplib::Headers& auth, TokenArrivals& tokens,
                 std::promise<void>& subscribed, const std::atomic<bool>& stop) {
  httplib::Client events("127.0.0.1", port);
  events.set_read_timeout(30, 0);
  std::string stream;
  events.Get(
      "/events", auth,
      [&](const httplib::Response&) {
        subscribed.set_value();
        return true;
      },
      [&](const char* data, std::size_t length) {
        stream.append(data, length);
        for (auto end = stream.find("\n\n"); end != std::string::npos; end = stream.find("\n\n")) {
          if (stream.starts_with("data: ")) {
            const auto frame = mirevast::Json::parse(stream.substr(6, end - 6), nullptr, false);
            if (frame.is_object() && frame.value("kind", "") == "channel" &&
                frame["message"].value("type", "") == "token") {
              tokens.add(frame["message"]);
            }
          }
          stream.erase(0, end + 2);
        }
        return !stop.load();
      });
}

struct Figures {
  double median_us;
  double p99_us;
};

Figures figures(std::vector<double> micros) {
  std::ranges::sort(micros);
  return {micros[micros.size() / 2], micros[micros.size() * 99 / 100]};
}

double micros_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

// A conversation of `messages` stored messages, user and assistant in turn, with the id 1.
std::string conversation_rows(int messages) {
  return "INSERT INTO conversations (id, provider, model, module, scope) VALUES (1, 'ollama', "
         "'llama3.2', 'chat', 'local'); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
         "FROM n WHERE i < " +
         std::to_string(messages) +
         ") INSERT INTO messages (conversation_id, role, content) SELECT 1, CASE i % 2 WHEN 1 "
         "THEN 'user' ELSE 'assistant' END, 'Nachricht ' || i || ' über Rechnungen, Kunden und "
         "den Umsatz im letzten Quartal' FROM n;";
}

// One serve-mode program on a throw-away profile, its bridge and its event stream; with
// `messages`, the profile holds a conversation of that many messages.
struct Served {
  explicit Served(const mirevast::test::OllamaDouble& ollama, int messages = 0) {
    started.profile().set_variable("MIREVAST_OLLAMA_URL", ollama.base_url());
    if (messages > 0) {
      started.with_database([&](sqlite3* db) {
        sqlite3_exec(db, conversation_rows(messages).c_str(), nullptr, nullptr, nullptr);
      });
    }
    server.emplace(started.profile());
    auth = {{"Authorization", "Bearer " + server->token()}};
    std::promise<void> subscribed;
    auto ready = subscribed.get_future();
    reader = std::async(std::launch::async, [this, &subscribed] {
      read_tokens(server->port(), auth, tokens, subscribed, stop);
    });
    ready.wait();
  }
  ~Served() {
    stop = true;
    // The stream notices the stop with its next frame: one more call makes one.
    send("Ende", "end");
  }

  void send(const std::string& content, const std::string& generation_id,
            std::optional<int> conversation = std::nullopt) {
    httplib::Client bridge("127.0.0.1", server->port());
    bridge.set_read_timeout(60, 0);
    bridge.set_tcp_nodelay(true);
    mirevast::Json args = {{"channel", 1}, {"content", content}, {"generationId", generation_id}};
    if (conversation) {
      args["conversationId"] = *conversation;
    }
    bridge.Post("/ipc/send_message", auth, args.dump(), "application/json");
  }

  // The round trip of a trivial command, in microseconds.
  double trivial_call_us() {
    httplib::Client bridge("127.0.0.1", server->port());
    bridge.set_tcp_nodelay(true);
    const Clock::time_point sent = Clock::now();
    bridge.Post("/ipc/is_local_backend_test_build", auth, "{}", "application/json");
    return micros_between(sent, Clock::now());
  }

  mirevast::testing::StartedProfile started;
  std::optional<mirevast::testing::ServeProcess> server;
  httplib::Headers auth;
  TokenArrivals tokens;
  std::atomic<bool> stop = false;
  std::future<void> reader;
};

void BM_TokenLatencyThroughServeMode(benchmark::State& state) {
  mirevast::test::OllamaDouble ollama;
  std::vector<std::string> deltas;
  for (std::size_t i = 0; i < kTokens; ++i) {
    deltas.push_back("w" + std::to_string(i) + " ");
  }
  std::vector<Clock::time_point> written(kTokens);
  bool complete = true;
  Served served(ollama);
  // One token in flight: each line goes out once the one before it has reached the page.
  ollama.answer_deltas(deltas, 0ms, [&](std::size_t line) {
    Clock::time_point ignored;
    if (line > 0 && !served.tokens.wait(line - 1, ignored)) {
      complete = false;
    }
    if (line < kTokens) {
      written[line] = Clock::now();
    }
  });
  for (auto _ : state) {
    served.send("Erzähl lange.", "bench");
  }
  ollama.answer_deltas({"Ende"});  // for the closing call, which must not wait on this run
  std::vector<double> latencies;
  for (std::size_t i = 0; i < kTokens && complete; ++i) {
    Clock::time_point arrived;
    complete = served.tokens.wait(i, arrived);
    latencies.push_back(micros_between(written[i], arrived));
  }
  if (!complete) {
    state.SkipWithError("tokens were lost on the way");
    return;
  }
  const Figures token = figures(latencies);
  state.counters["token_median_us"] = token.median_us;
  state.counters["token_p99_us"] = token.p99_us;
}
BENCHMARK(BM_TokenLatencyThroughServeMode)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FirstTokenWithAnInstantModel(benchmark::State& state) {
  mirevast::test::OllamaDouble ollama;
  ollama.answer_deltas({"Hallo"});
  Served served(ollama, static_cast<int>(state.range(0)));
  std::vector<double> waits;
  std::vector<double> floor;
  double turns_cpu_us = 0;
  for (auto _ : state) {
    // The program's processor time per trivial call, then per turn with its trivial call.
    const double calls_started = process_cpu_us(served.server->pid());
    for (int call = 0; call < kTurns; ++call) {
      served.trivial_call_us();
    }
    const double turns_started = process_cpu_us(served.server->pid());
    state.counters["floor_cpu_us"] = (turns_started - calls_started) / kTurns;
    for (int turn = 0; turn < kTurns; ++turn) {
      const std::size_t index = served.tokens.count();
      const Clock::time_point sent = Clock::now();
      auto answered = std::async(std::launch::async, [&] {
        served.send("Wie viele Rechnungen sind offen?", "first-" + std::to_string(turn), 1);
      });
      Clock::time_point arrived;
      if (!served.tokens.wait(index, arrived)) {
        state.SkipWithError("no first token");
        return;
      }
      waits.push_back(micros_between(sent, arrived));
      answered.wait();
      floor.push_back(served.trivial_call_us());
    }
    turns_cpu_us = process_cpu_us(served.server->pid()) - turns_started;
  }
  state.counters["turn_cpu_us"] = turns_cpu_us / kTurns - state.counters["floor_cpu_us"];
  const Figures first = figures(waits);
  state.counters["first_token_median_us"] = first.median_us;
  state.counters["first_token_p99_us"] = first.p99_us;
  state.counters["floor_us"] = figures(floor).median_us;
}
BENCHMARK(BM_FirstTokenWithAnInstantModel)
    ->Arg(10)
    ->Arg(10'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
