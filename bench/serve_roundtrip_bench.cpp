// Serve-mode round trip of a synchronous command over loopback, side by side with a bare
// cpp-httplib echo server in the same run: median and 99th percentile over 10,000 calls.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <string>
#include <thread>

#include "support/serve_process.hpp"

namespace {

constexpr int kCalls = 10000;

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

  httplib::Client mirevast_client = mirevast::testing::loopback_client(served.port());
  httplib::Client echo_client("127.0.0.1", echo_port);
  mirevast_client.set_keep_alive(true);
  echo_client.set_keep_alive(true);
  mirevast_client.set_tcp_nodelay(true);
  echo_client.set_tcp_nodelay(true);
  httplib::Headers auth{{"Authorization", "Bearer " + served.token()}};

  for (auto _ : state) {
    auto bridge =
        mirevast::testing::time_posts(mirevast_client, "/ipc/get_runtime_mode", auth, kCalls);
    auto bare = mirevast::testing::time_posts(echo_client, "/echo", {}, kCalls);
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
