// Start-up figures of the program: the time from process start to the first answered command in
// serve mode on an empty profile (median of 10 starts), and the memory of the whole process tree
// after start-up, idle, in serve mode and as a window (web processes included). Run it inside
// `dbus-run-session -- scripts/with-keyring`; the window figure needs Xvfb.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/desktop_session.hpp"
#include "support/serve_process.hpp"

namespace {

using namespace std::chrono_literals;
namespace testing = mirevast::testing;

constexpr int kStarts = 10;
constexpr auto kIdle = 15s;

void wait_for_answer(const testing::ServeProcess& served) {
  httplib::Client client("127.0.0.1", served.port());
  httplib::Headers auth{{"Authorization", "Bearer " + served.token()}};
  for (;;) {
    auto res = client.Post("/ipc/get_runtime_mode", auth, "{}", "application/json");
    if (res && res->status == 200) {
      return;
    }
    std::this_thread::sleep_for(1ms);
  }
}

// Every process of /proc by its parent.
std::multimap<pid_t, pid_t> children_by_parent() {
  std::multimap<pid_t, pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::string name = entry.path().filename();
    if (!std::all_of(name.begin(), name.end(), ::isdigit)) {
      continue;
    }
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    auto close = line.rfind(')');
    if (close == std::string::npos) {
      continue;
    }
    char state = 0;
    pid_t parent = 0;
    std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent);
    children.emplace(parent, std::stoi(name));
  }
  return children;
}

// Kibibytes of a field of /proc/<pid>/smaps_rollup ("Rss:", "Pss:").
long rollup_field(pid_t pid, const std::string& field) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string key;
  long value = 0;
  while (rollup >> key) {
    if (key == field) {
      rollup >> value;
      return value;
    }
    rollup.ignore(1 << 16, '\n');
  }
  return 0;
}

struct TreeMemory {
  double rss_mib = 0;
  double pss_mib = 0;
  int processes = 0;
};

TreeMemory tree_memory(pid_t root) {
  auto children = children_by_parent();
  std::vector<pid_t> todo{root};
  TreeMemory memory;
  while (!todo.empty()) {
    pid_t pid = todo.back();
    todo.pop_back();
    memory.rss_mib += rollup_field(pid, "Rss:") / 1024.0;
    memory.pss_mib += rollup_field(pid, "Pss:") / 1024.0;
    ++memory.processes;
    auto [first, last] = children.equal_range(pid);
    for (auto it = first; it != last; ++it) {
      todo.push_back(it->second);
    }
  }
  return memory;
}

void report(benchmark::State& state, const std::string& prefix, const TreeMemory& memory) {
  state.counters[prefix + "_rss_mib"] = memory.rss_mib;
  state.counters[prefix + "_pss_mib"] = memory.pss_mib;
  state.counters[prefix + "_processes"] = memory.processes;
}

void BM_StartToFirstAnswer(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<double> ms;
    for (int i = 0; i < kStarts; ++i) {
      testing::TempProfile profile;
      auto start = std::chrono::steady_clock::now();
      testing::ServeProcess served(profile);
      wait_for_answer(served);
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = (ms[kStarts / 2 - 1] + ms[kStarts / 2]) / 2;
    state.counters["min_ms"] = ms.front();
    state.counters["max_ms"] = ms.back();
  }
}
BENCHMARK(BM_StartToFirstAnswer)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IdleMemoryServe(benchmark::State& state) {
  for (auto _ : state) {
    testing::TempProfile profile;
    testing::ServeProcess served(profile);
    wait_for_answer(served);
    std::this_thread::sleep_for(kIdle);
    report(state, "serve", tree_memory(served.pid()));
  }
}
BENCHMARK(BM_IdleMemoryServe)->Iterations(1)->Unit(benchmark::kSecond);

void BM_IdleMemoryWindow(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::DesktopSession session;  // a private display and profile
    pid_t program = session.spawn_program({});
    std::this_thread::sleep_for(kIdle);  // start-up, the page's first frame, then idle
    report(state, "window", tree_memory(program));
    kill(program, SIGTERM);
    waitpid(program, nullptr, 0);
  }
}
BENCHMARK(BM_IdleMemoryWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
