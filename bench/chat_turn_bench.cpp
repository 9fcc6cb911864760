// The chat turn's own cost, through the real program in serve mode against a loopback Ollama:
// the latency each streamed token gains between the model server writing it and the page's
// event stream delivering it (median and 99th percentile over 5,000 tokens, one token in
// flight at a time), and the time from send_message to the first token when the model answers
// at once (context, storage and dispatch; median and 99th percentile over 200 turns).

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "support/ollama_double.hpp"
#include "support/serve_process.hpp"

namespace {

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

// One serve-mode program on a throw-away profile, its bridge and its event stream.
struct Served {
  explicit Served(const mirevast::test::OllamaDouble& ollama) {
    profile.set_variable("MIREVAST_OLLAMA_URL", ollama.base_url());
    server.emplace(profile);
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

  void send(const std::string& content, const std::string& generation_id) {
    httplib::Client bridge("127.0.0.1", server->port());
    bridge.set_read_timeout(60, 0);
    bridge.set_tcp_nodelay(true);
    const mirevast::Json args = {
        {"channel", 1}, {"content", content}, {"generationId", generation_id}};
    bridge.Post("/ipc/send_message", auth, args.dump(), "application/json");
  }

  mirevast::testing::TempProfile profile;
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
  Served served(ollama);
  std::vector<double> waits;
  for (auto _ : state) {
    for (int turn = 0; turn < kTurns; ++turn) {
      const std::size_t index = served.tokens.count();
      const Clock::time_point sent = Clock::now();
      auto answered = std::async(std::launch::async, [&] {
        served.send("Wie viele Rechnungen sind offen?", "first-" + std::to_string(turn));
      });
      Clock::time_point arrived;
      if (!served.tokens.wait(index, arrived)) {
        state.SkipWithError("no first token");
        return;
      }
      waits.push_back(micros_between(sent, arrived));
      answered.wait();
    }
  }
  const Figures first = figures(waits);
  state.counters["first_token_median_us"] = first.median_us;
  state.counters["first_token_p99_us"] = first.p99_us;
}
BENCHMARK(BM_FirstTokenWithAnInstantModel)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
