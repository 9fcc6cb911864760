// The hosted AI chat's stream against the loopback stand-in: the latency one delta adds from
// the backend's write to the chat channel's message (through the stream reader, the plain
// turn's event handler and the marker filter; p50 and p99 over 5,000 deltas, one every
// millisecond), and how long a stop takes to end a stream that has gone quiet. Counters in
// microseconds.
//   build/bench/hosted_chat_bench

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "assistant/chat/plain_stream.hpp"
#include "base/json.hpp"
#include "cloud/ai_chat_stream.hpp"
#include "figures.hpp"
#include "support/hosted/hosted_backend.hpp"

namespace {

using namespace mirevast;
using Clock = std::chrono::steady_clock;

constexpr int kDeltas = 5000;
constexpr int kStops = 40;

double micros(Clock::duration elapsed) {
  return std::chrono::duration<double, std::micro>(elapsed).count();
}

std::int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

bool write_line(httplib::DataSink& sink, const Json& line) {
  const std::string text = line.dump() + "\n";
  return sink.write(text.data(), text.size());
}

// Each delta carries the instant it was written; a quiet stream writes one and then nothing.
testing::HostedReply stamped_deltas(int deltas, bool then_quiet) {
  testing::HostedReply reply{200, {}, "application/x-ndjson"};
  reply.stream = [deltas, then_quiet](httplib::DataSink& sink) {
    for (int i = 0; i < deltas; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (!write_line(sink, {{"type", "delta"}, {"text", std::to_string(now_ns()) + " "}})) {
        return false;
      }
    }
    // Quiet for longer than any stop takes, but not for ever: the reader may be gone already.
    const auto quiet_until = Clock::now() + std::chrono::seconds(2);
    while (then_quiet && Clock::now() < quiet_until && sink.is_writable()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return write_line(sink, {{"type", "done"}});
  };
  return reply;
}

// The channel the page would read: notes when each token arrived against its stamp.
class TimingChannel : public runtime::Channel {
 public:
  void send(const Json& message) override {
    const std::int64_t arrived = now_ns();
    const std::string content = message.value("content", "");
    std::size_t from = 0;
    while (from < content.size()) {
      const std::size_t end = content.find(' ', from);
      latencies.push_back(static_cast<double>(arrived - std::stoll(content.substr(from, end))) /
                          1e3);
      from = end + 1;
    }
    seen.store(true);
  }
  std::vector<double> latencies;
  std::atomic<bool> seen{false};
};

struct Stand {
  testing::HostedBackend backend;
  std::string token;
  cloud::CloudSettings settings;

  explicit Stand(int deltas, bool then_quiet) {
    backend.add_user({.email = "bench@example.test", .password = "p"});
    token = backend.session_for("bench@example.test")["access_token"].get<std::string>();
    settings = {true, backend.url(), backend.publishable_key(), backend.functions_url()};
    backend.on_function("ai-chat", [deltas, then_quiet](const testing::HostedCall&) {
      return stamped_deltas(deltas, then_quiet);
    });
  }

  std::expected<cloud::StreamOutcome, cloud::CloudChatError> read(chat::PlainStreamState& stream) {
    return cloud::stream_hosted_chat(
        {.settings = settings,
         .access_token = token,
         .model = cloud::kHostedChatModel,
         .messages = Json::array({{{"role", "user"}, {"content", "Hallo"}}})},
        [&stream](const cloud::HostedChatEvent& event) {
          return chat::handle_plain_stream_event(event, stream);
        },
        [&stream] { return stream.sink.stop_requested(); });
  }
};

void BM_HostedChatDeltaLatency(benchmark::State& state) {
  Stand stand(kDeltas, false);
  auto channel = std::make_shared<TimingChannel>();
  for (auto _ : state) {
    const chat::ChatEventSink sink{"gen-bench", channel, nullptr};
    chat::PlainStreamState stream(sink);
    const auto outcome = stand.read(stream);
    if (!outcome || channel->latencies.size() != kDeltas) {
      state.SkipWithError("the stream did not deliver every delta");
      return;
    }
  }
  state.counters["p50_us"] = bench::percentile(channel->latencies, 50);
  state.counters["p99_us"] = bench::percentile(channel->latencies, 99);
}
BENCHMARK(BM_HostedChatDeltaLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HostedChatStopOnAQuietStream(benchmark::State& state) {
  Stand stand(1, true);
  std::vector<double> stops;
  for (auto _ : state) {
    for (int i = 0; i < kStops; ++i) {
      auto channel = std::make_shared<TimingChannel>();
      auto flag = std::make_shared<std::atomic<bool>>(false);
      const chat::ChatEventSink sink{"gen-bench", channel, flag};
      chat::PlainStreamState stream(sink);
      Clock::time_point asked;
      std::thread stopper([&] {
        while (!channel->seen.load()) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Well into the quiet part, at a point that falls anywhere within a wait slice.
        std::this_thread::sleep_for(std::chrono::milliseconds(200 + 7 * i));
        asked = Clock::now();
        flag->store(true);
      });
      const auto outcome = stand.read(stream);
      const auto ended = Clock::now();
      stopper.join();
      if (!outcome || !outcome->stopped) {
        state.SkipWithError("the stop did not end the stream");
        return;
      }
      stops.push_back(micros(ended - asked));
    }
  }
  state.counters["p50_us"] = bench::percentile(stops, 50);
  state.counters["p99_us"] = bench::percentile(stops, 99);
  state.counters["max_us"] = *std::ranges::max_element(stops);
}
BENCHMARK(BM_HostedChatStopOnAQuietStream)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
