// Serve-mode round trip of a synchronous command over loopback, side by side with a bare
// cpp-httplib echo server in the same run: median and 99th percentile over 10,000 calls.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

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

// Starts `mirevast --serve` on a throw-away profile; answers pid, port and token.
struct Served {
  pid_t pid;
  int port;
  std::string token;
};

Served start_serve(const std::filesystem::path& profile) {
  int fds[2];
  if (pipe(fds) != 0) {
    std::abort();
  }
  std::vector<std::string> env_texts;
  for (char** e = environ; *e != nullptr; ++e) {
    env_texts.emplace_back(*e);
  }
  env_texts.push_back("HOME=" + profile.string());
  env_texts.push_back("XDG_DATA_HOME=" + (profile / "data").string());
  env_texts.push_back("XDG_STATE_HOME=" + (profile / "state").string());
  std::vector<char*> envp;
  for (auto& t : env_texts) {
    envp.push_back(t.data());
  }
  envp.push_back(nullptr);
  std::string bin = MIREVAST_BINARY;
  std::string a1 = "--serve", a2 = "--port", a3 = "0";
  char* argv[] = {bin.data(), a1.data(), a2.data(), a3.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  pid_t pid = 0;
  if (posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv, envp.data()) != 0) {
    std::abort();
  }
  close(fds[1]);
  std::string line;
  for (char c; read(fds[0], &c, 1) == 1 && c != '\n';) {
    line += c;
  }
  std::smatch m;
  if (!std::regex_match(line, m, std::regex(R"(http://127\.0\.0\.1:(\d+)/#token=(\w+))"))) {
    std::abort();
  }
  return {pid, std::stoi(m[1]), m[2]};
}

void BM_ServeRoundTripVersusEcho(benchmark::State& state) {
  auto profile = std::filesystem::temp_directory_path() / "mirevast-bench-serve";
  std::filesystem::remove_all(profile);
  Served served = start_serve(profile);

  httplib::Server echo;
  echo.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.body, "application/json");
  });
  echo.set_tcp_nodelay(true);
  int echo_port = echo.bind_to_any_port("127.0.0.1");
  std::thread echo_thread([&] { echo.listen_after_bind(); });

  httplib::Client mirevast_client("127.0.0.1", served.port);
  httplib::Client echo_client("127.0.0.1", echo_port);
  mirevast_client.set_keep_alive(true);
  echo_client.set_keep_alive(true);
  mirevast_client.set_tcp_nodelay(true);
  echo_client.set_tcp_nodelay(true);
  httplib::Headers auth{{"Authorization", "Bearer " + served.token}};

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
  kill(served.pid, SIGTERM);
  waitpid(served.pid, nullptr, 0);
  std::filesystem::remove_all(profile);
}
BENCHMARK(BM_ServeRoundTripVersusEcho)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
