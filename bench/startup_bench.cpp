// Start-up figures beside their floor: the time from process start to the first answered
// command in serve mode, on an empty profile (the database is made) and on a warm one (it
// exists), against the start of a trivial program that links the same shared libraries as
// `mirevast` (what the dynamic loader alone costs). The two are started in turns, so that the
// load of a shared machine falls on both alike; medians of 15 starts each. Beside the warm start
// stands what its first keyring read costs a fresh process (bus, encrypted session, lookup), the
// one step before the first answer that the floor cannot have. Run it inside
// `dbus-run-session -- scripts/with-keyring`.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "platform/linux/libsecret_secret_store.hpp"
#include "runtime/identity.hpp"
#include "support/child_process.hpp"
#include "support/serve_process.hpp"

namespace {

using namespace std::chrono_literals;
namespace testing = mirevast::testing;
using Clock = std::chrono::steady_clock;

constexpr int kStarts = 15;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double first_answer_ms(const testing::TempProfile& profile) {
  const auto start = Clock::now();
  testing::ServeProcess served(profile);
  testing::wait_until_answering(served);
  return ms_since(start);
}

// From the start of the floor program to its end.
double floor_ms() {
  const auto start = Clock::now();
  const auto child =
      testing::spawn_child({MIREVAST_STARTUP_FLOOR}, testing::current_environment(), {});
  int status = 0;
  waitpid(child.pid, &status, 0);
  return ms_since(start);
}

enum class KeyringCall { write, read, remove };

// The keyring as a start meets it: a forked child, which has not touched the bus yet, makes one
// call on one entry; its own time of the call comes back through a pipe, -1 on a failure. The
// parent never opens the bus, so forking it is safe.
double keyring_call_ms(const std::string& scope, KeyringCall call) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) {
    return -1;
  }
  const pid_t child = fork();
  if (child == 0) {
    mirevast::platform::LibsecretSecretStore keyring(mirevast::runtime::kAppIdentifier, scope);
    const auto start = Clock::now();
    const bool ok =
        call == KeyringCall::write
            ? keyring.set("startup-probe", mirevast::platform::SecretText("probe")).has_value()
        : call == KeyringCall::read ? keyring.get("startup-probe").has_value()
                                    : keyring.remove("startup-probe").has_value();
    const double ms = ok ? ms_since(start) : -1;
    (void)!write(pipe_ends[1], &ms, sizeof ms);
    _exit(0);
  }
  close(pipe_ends[1]);
  double ms = -1;
  if (read(pipe_ends[0], &ms, sizeof ms) != sizeof ms) {
    ms = -1;
  }
  close(pipe_ends[0]);
  waitpid(child, nullptr, 0);
  return ms;
}

// Starts on a fresh profile each time, or on one profile made once before the figures.
void measure(benchmark::State& state, bool warm) {
  for (auto _ : state) {
    std::optional<testing::TempProfile> kept;
    if (warm) {
      kept.emplace();
      first_answer_ms(*kept);
    }
    std::vector<double> program;
    std::vector<double> floor;
    std::vector<double> keyring;
    const std::string scope = "com.kelmaro.app.startup-bench-" + std::to_string(getpid());
    if (warm && keyring_call_ms(scope, KeyringCall::write) < 0) {
      state.SkipWithError("the keyring took no entry");
      return;
    }
    for (int i = 0; i < kStarts; ++i) {
      floor.push_back(floor_ms());
      if (warm) {
        program.push_back(first_answer_ms(*kept));
        keyring.push_back(keyring_call_ms(scope, KeyringCall::read));
      } else {
        testing::TempProfile profile;
        program.push_back(first_answer_ms(profile));
      }
    }
    const double program_median = median(program);
    const double floor_median = median(floor);
    state.counters["median_ms"] = program_median;
    state.counters["floor_ms"] = floor_median;
    state.counters["ratio"] = program_median / floor_median;
    state.counters["min_ms"] = *std::min_element(program.begin(), program.end());
    state.counters["max_ms"] = *std::max_element(program.begin(), program.end());
    if (warm) {
      keyring_call_ms(scope, KeyringCall::remove);
      state.counters["keyring_read_ms"] = median(keyring);
      state.counters["allowed_above_floor_ms"] = 0.15 * floor_median;
    }
  }
}

void BM_FirstAnswerEmptyProfile(benchmark::State& state) {
  measure(state, false);
}
BENCHMARK(BM_FirstAnswerEmptyProfile)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FirstAnswerWarmProfile(benchmark::State& state) {
  measure(state, true);
}
BENCHMARK(BM_FirstAnswerWarmProfile)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
