// Serve-mode round trip of a synchronous command over loopback, side by side with a bare
// cpp-httplib echo server in the same run: median and 99th percentile over 10,000 calls.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/serve_process.hpp"

namespace {

constexpr int kCalls = 10000;

struct Latencies {
  double median_us;
  double p99_us;
};

Latencies measure(httplib::Client& client, const std::string& path, const httplib::Headers& h) {
  std::vector<double> us;
  us.reserve(kCalls);
  for (int i = 0; i < kCalls; ++i) {
    auto start = std::chrono::steady_clock::now();
    auto res = client.Post(path.c_str(), h, "{}", "application/json");
    auto end = std::chrono::steady_clock::now();
    if (!res || res->status != 200) {
      std::abort();
    }
    us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us[us.size() * 99 / 100]};
}

void BM_ServeRoundTripVersusEcho(benchmark::State& state) {
  mirevast::testing::TempProfile profile;
  mirevast::testing::ServeProcess served(profile);

  httplib::Server echo;
  echo.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.body, "application/json");
  });
  echo.set_tcp_nodelay(true);
  int echo_port = echo.bind_to_any_port("127.0.0.1");
  std::thread echo_thread([&] { echo.listen_after_bind(); });

  httplib::Client mirevast_client("127.0.0.1", served.port());
  httplib::Client echo_client("127.0.0.1", echo_port);
  mirevast_client.set_keep_alive(true);
  echo_client.set_keep_alive(true);
  mirevast_client.set_tcp_nodelay(true);
  echo_client.set_tcp_nodelay(true);
  httplib::Headers auth{{"Authorization", "Bearer " + served.token()}};

  for (auto _ : state) {
    Latencies bridge = measure(mirevast_client, "/ipc/get_runtime_mode", auth);
    Latencies bare = measure(echo_client, "/echo", {});
    state.counters["bridge_median_us"] = bridge.median_us;
    state.counters["bridge_p99_us"] = bridge.p99_us;
    state.counters["echo_median_us"] = bare.median_us;
    state.counters["echo_p99_us"] = bare.p99_us;
    state.counters["median_ratio"] = bridge.median_us / bare.median_us;
  }
  echo.stop();
  echo_thread.join();
}
BENCHMARK(BM_ServeRoundTripVersusEcho)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
