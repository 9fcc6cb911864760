// Serve mode under hostile callers: its resident memory before, at the peak of and after 1,000
// hostile requests, and the latency of an authenticated command while 100 slow callers hold
// connections open (for longer than a head may take, so they are closed and come again),
// beside the same command with nobody else connected.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/serve_process.hpp"

namespace {

using namespace std::chrono_literals;
using mirevast::testing::RawConnection;
using mirevast::testing::ServeProcess;

constexpr int kHostileRequests = 1000;
constexpr int kSenders = 20;
constexpr int kCalls = 2000;

double mib(std::size_t kib) {
  return static_cast<double>(kib) / 1024.0;
}

// One hostile request of each kind in turn; none of them carries a usable token, except the
// deep body, which needs one to be read at all.
class HostileRequests {
 public:
  explicit HostileRequests(const ServeProcess& served)
      : served_(served), host_("Host: 127.0.0.1:" + std::to_string(served.port()) + "\r\n") {}

  void send(int index) {
    switch (index % 5) {
      case 0:
        return chunked_without_token();
      case 1:
        return deep_with_token();
      case 2:
        return twice_the_host();
      case 3:
        return endless_head();
      default:
        return stalled_head();
    }
  }

 private:
  void chunked_without_token() {
    httplib::Client client = mirevast::testing::loopback_client(served_.port());
    auto piece = std::make_shared<const std::string>(1024 * 1024, 'x');
    client.Post(
        "/ipc/get_runtime_mode", {},
        [piece](std::size_t offset, httplib::DataSink& sink) {
          if (offset >= 8 * piece->size()) {
            sink.done();
            return true;
          }
          return sink.write(piece->data(), piece->size());
        },
        "application/json");
  }
  void deep_with_token() {
    httplib::Client client = mirevast::testing::loopback_client(served_.port());
    std::string body = R"({"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    client.Post("/ipc/get_runtime_mode", {{"Authorization", "Bearer " + served_.token()}}, body,
                "application/json");
  }
  void twice_the_host() {
    RawConnection raw(served_.port());
    raw.send("POST /ipc/get_runtime_mode HTTP/1.1\r\n" + host_ + host_ +
             "Content-Length: 2\r\n\r\n{}");
    wait_until_closed(raw);
  }
  void endless_head() {
    RawConnection raw(served_.port());
    raw.send("GET / HTTP/1.1\r\n" + host_ + "X-Long: ");
    const std::string filler(64 * 1024, 'a');
    raw.send(filler);
    wait_until_closed(raw);
  }
  // Left open: the server has to close it.
  void stalled_head() {
    stalled_.push_back(std::make_unique<RawConnection>(served_.port()));
    stalled_.back()->send("POST /ipc/get_runtime_mode HTTP/1.1\r\n" + host_);
  }
  static void wait_until_closed(RawConnection& raw) {
    for (int i = 0; i < 500 && !raw.closed_by_server(); ++i) {
      std::this_thread::sleep_for(10ms);
    }
  }

  const ServeProcess& served_;
  std::string host_;
  std::vector<std::unique_ptr<RawConnection>> stalled_;
};

void BM_ResidentMemoryUnderHostileRequests(benchmark::State& state) {
  mirevast::testing::TempProfile profile;
  ServeProcess served(profile);
  std::this_thread::sleep_for(1s);  // let the start-up jobs settle
  for (auto _ : state) {
    const std::size_t before = mirevast::testing::resident_kib(served.pid());
    std::size_t peak = 0;
    {
      mirevast::testing::ResidentPeak sampler(served.pid());
      std::atomic<int> next = 0;
      std::vector<std::thread> senders;
      std::vector<std::unique_ptr<HostileRequests>> kinds;
      for (int s = 0; s < kSenders; ++s) {
        kinds.push_back(std::make_unique<HostileRequests>(served));
        senders.emplace_back([&, requests = kinds.back().get()] {
          for (int i; (i = next++) < kHostileRequests;) {
            requests->send(i);
          }
        });
      }
      for (auto& sender : senders) {
        sender.join();
      }
      std::this_thread::sleep_for(4s);  // past the time a head may take
      peak = sampler.kib();
    }
    state.counters["rss_before_mib"] = mib(before);
    state.counters["rss_peak_mib"] = mib(peak);
    state.counters["rss_after_mib"] = mib(mirevast::testing::resident_kib(served.pid()));
  }
}
BENCHMARK(BM_ResidentMemoryUnderHostileRequests)->Iterations(1)->Unit(benchmark::kSecond);

// Past the time a head may take, so that the server closes every slow caller at least once
// while commands are timed, and they connect anew.
constexpr auto kTimedSpan = 5s;

mirevast::testing::CallLatencies time_commands(const ServeProcess& served) {
  httplib::Client client = mirevast::testing::loopback_client(served.port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  return mirevast::testing::time_posts(client, "/ipc/get_runtime_mode",
                                       {{"Authorization", "Bearer " + served.token()}}, kCalls,
                                       kTimedSpan);
}

void BM_CommandLatencyWhileSlowCallersHoldConnections(benchmark::State& state) {
  mirevast::testing::TempProfile profile;
  ServeProcess served(profile);
  std::this_thread::sleep_for(1s);
  for (auto _ : state) {
    auto alone = time_commands(served);
    mirevast::testing::SlowCallers slow(served.port(), 100, 200ms);
    auto besieged = time_commands(served);
    state.counters["alone_median_us"] = alone.median_us;
    state.counters["alone_p99_us"] = alone.p99_us;
    state.counters["slow_callers_median_us"] = besieged.median_us;
    state.counters["slow_callers_p99_us"] = besieged.p99_us;
    state.counters["slow_callers_closed"] = slow.closed_by_server();
  }
}
BENCHMARK(BM_CommandLatencyWhileSlowCallersHoldConnections)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
